#pragma once
// Rules that several parts of play apply: enemies, shots and explosions all
// raise Progress, and every enemy kind can hurt a player.
#include <array>

#include "shell/game.h"

namespace skyrend {

// The Progress values at which the wave script fires its events, in the
// order a stage meets them; the script's events are listed in the same order.
inline constexpr std::array<Integer, 6> kWaveTriggers = {7, 11, 14, 23, 27, 29};

// True for the Progress values at which the wave script fires an event.
bool isWaveTrigger(Integer progress);

// Progress + 1 for an enemy destroyed, rammed or gone, or a big enemy's
// death explosion ended. Every raise goes through here: a raise that finds
// Progress waiting at a trigger value does nothing, so two raises in one
// frame cannot carry Progress past the trigger and leave the stage without
// its next phase. Only the event itself moves Progress on from a trigger.
void raiseProgress(Game& g);

// A hit on player n (1 or 2): a life less and the player explosion at the
// middle of that plane. Every site that hurts a player calls this.
void hitPlayer(Game& g, int n);

// Puts missile i (of either kind) in at the right: x from 800 over spanX,
// y from baseY over spanY, x drawn before y.
void reseedMissile(Game& g, int i, double spanX, double spanY, double baseY);

// Puts the KJ1 plane's flak shell i in along the plane's 156 px, y from
// KJY + offsetY over spanY, x drawn before y.
void reseedRadarFlak(Game& g, int i, double spanY, double offsetY);

}  // namespace skyrend
