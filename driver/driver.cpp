#include "driver/driver.h"

#include "driver/game_loop.h"
#include "flow/ending_screens.h"
#include "comforts/options_screen.h"
#include "comforts/pause_screen.h"
#include "shell/title.h"

namespace skyrend {

namespace {

void enter(Game& g, Screen s) {
  const Screen from = g.screen;
  switch (s) {
    case Screen::Title:
      if (from == Screen::Options) leaveOptions(g);
      g.screen = Screen::Title;
      break;
    case Screen::Play:
      if (from == Screen::Paused)
        resumePlay(g);
      else
        enterPlay(g);
      break;
    case Screen::Paused:
      if (from == Screen::Options) {
        leaveOptions(g);
        returnToPause(g);
      } else {
        enterPause(g);
      }
      break;
    case Screen::Options:
      enterOptions(g);
      break;
    case Screen::Victory:
      enterVictory(g);
      break;
    case Screen::GameOver:
      enterGameOver(g);
      break;
  }
}

void runScreen(Game& g) {
  switch (g.screen) {
    case Screen::Title:
      // The options open over the menu, before this tick could change it.
      if (g.tickerEnabled && g.MenuShown == 1 && g.TitleMode != 1 && optionsAsked(g)) {
        g.options.returnTo = Screen::Title;
        g.nextScreen = Screen::Options;
        break;
      }
      if (g.tickerEnabled) TimerTick(g);
      break;
    case Screen::Play:
      // A pause begins before the frame: no frame of play runs while paused.
      if (pauseAsked(g)) {
        g.nextScreen = Screen::Paused;
        break;
      }
      GAMELOOP(g);
      break;
    case Screen::Paused:
      pauseStep(g);
      break;
    case Screen::Options:
      optionsStep(g);
      break;
    case Screen::Victory:
      victoryStep(g);
      break;
    case Screen::GameOver:
      gameOverStep(g);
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
  while (!g.ended && g.nextScreen) {
    const Screen next = *g.nextScreen;
    g.nextScreen.reset();
    enter(g, next);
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
