#include "driver/driver.h"

#include "comforts/online_screen.h"
#include "comforts/options_screen.h"
#include "comforts/pause_screen.h"
#include "driver/game_loop.h"
#include "flow/ending_screens.h"
#include "shell/startup.h"
#include "shell/title.h"

namespace skyrend {

namespace {

void noWork(Game&) {}

void titleStep(Game& g) {
  // The options open over the menu, before this tick could change it.
  if (g.tickerEnabled && g.MenuShown == 1 && g.TitleMode != 1) {
    if (optionsAsked(g)) {
      g.screens.push(Screen::Options);
      return;
    }
    if (onlineAsked(g)) {
      g.screens.push(Screen::Online);
      return;
    }
  }
  if (g.tickerEnabled) TimerTick(g);
}

void playStep(Game& g) {
  // A pause begins before the frame: no frame of play runs while paused.
  if (pauseAsked(g)) {
    g.screens.push(Screen::Paused);
    return;
  }
  GAMELOOP(g);
}

// Each screen is entered when it comes onto the stack and left when it goes
// off it; a screen that an overlay covered simply runs again once the
// overlay is gone, as the overlay's leaving left it.
struct ScreenFunctions {
  void (*enter)(Game&);
  void (*step)(Game&);
  void (*leave)(Game&);
};

ScreenFunctions functionsOf(Screen s) {
  switch (s) {
    case Screen::Title:
      // Start-up begins the first title; an ending screen asks for the next.
      return {startAgain, titleStep, noWork};
    case Screen::Play:
      return {enterPlay, playStep, noWork};
    case Screen::Paused:
      return {enterPause, pauseStep, leavePause};
    case Screen::Options:
      return {enterOptions, optionsStep, leaveOptions};
    case Screen::Online:
      return {enterOnline, onlineStep, leaveOnline};
    case Screen::Victory:
      return {enterVictory, victoryStep, noWork};
    case Screen::GameOver:
      return {enterGameOver, gameOverStep, noWork};
  }
  return {noWork, noWork, noWork};
}

void runScreen(Game& g) { functionsOf(g.screen()).step(g); }

void change(Game& g, const ScreenChange& c) {
  ScreenStack& stack = g.screens;
  switch (c.kind) {
    case ScreenChange::Kind::Push:
      stack.placeOnTop(c.screen);
      functionsOf(c.screen).enter(g);
      break;
    case ScreenChange::Kind::Pop:
      if (stack.depth() < 2) break;
      functionsOf(stack.top()).leave(g);
      stack.removeTop();
      break;
    case ScreenChange::Kind::Switch:
      functionsOf(stack.top()).leave(g);
      stack.replaceTop(c.screen);
      functionsOf(c.screen).enter(g);
      break;
  }
}

}  // namespace

void runStep(Game& g) {
  if (g.ended) return;
  readComfortKeys(g);
  runScreen(g);
  switchScreens(g);
}

void switchScreens(Game& g) {
  while (!g.ended) {
    const std::optional<ScreenChange> asked = g.screens.takeChange();
    if (!asked) break;
    change(g, *asked);
    runScreen(g);
  }
}

bool runStepAndPace(Game& g) {
  runStep(g);
  if (g.ended) return false;
  pacingPoint(g);
  return !g.ended;
}

void runGame(Game& g, const std::function<bool()>& nextStep) {
  if (g.ended) return;  // start-up's caller may already have ended it
  while (runStepAndPace(g)) {
    if (nextStep && !nextStep()) return;
  }
}

}  // namespace skyrend
