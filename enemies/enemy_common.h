#pragma once
// What every enemy kind shares: the players it tests and the per-Progress
// numbers it draws.
#include "shell/game.h"

namespace skyrend {

// Every hit test looks at player 1 and, in a two-player game, then at
// player 2 on the positions as player 1's test left them.
inline int playersToTest(const Game& g) { return g.Players == 2 ? 2 : 1; }
inline Single playerX(const Game& g, int n) { return n == 2 ? g.P2X : g.P1X; }
inline Single playerY(const Game& g, int n) { return n == 2 ? g.P2Y : g.P1Y; }

// A random whole number Int(r * span + base) as the Single the tables hold.
// Worked out in double, where it is exact: summed in float, a draw just under
// 1 can round up onto the next whole number and land a missile at x 1100 or
// the ship at y 500, one past the places the draw is meant to give.
inline Single randomWhole(Single r, double span, double base) {
  return static_cast<Single>(Int(static_cast<double>(r) * span + base));
}

}  // namespace skyrend
