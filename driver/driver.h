#pragma once
// The driver: the one place that decides what runs. Each step runs the
// current screen's work and returns; the driver then ends the step at the
// pacing point (the window picture is composed and shown, and the pace is
// kept), switches screens when a step has asked for it, and stops once
// Endit has been called.
#include <functional>

#include "shell/game.h"

namespace skyrend {

// One step's work, without its pacing point. A step that asks for another
// screen hands over at once: that screen is entered and its first step runs
// within this one (the tick that starts a game runs on into the first
// frame; a frame that ends the game runs on into the ending screen).
void runStep(Game& g);

// The rest of a step whose work has asked for another screen: each screen
// asked for is entered and runs its first step.
void switchScreens(Game& g);

// One step and, unless the program ended in it, its pacing point. Returns
// false once the program has ended.
bool runStepAndPace(Game& g);

// Steps until the program ends, or until `nextStep` (asked before every step
// after the first) says that no more may run.
void runGame(Game& g, const std::function<bool()>& nextStep = {});

}  // namespace skyrend
