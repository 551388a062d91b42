#include "driver/driver.h"

#include "driver/game_loop.h"
#include "flow/ending_screens.h"
#include "shell/title.h"

namespace skyrend {

namespace {

void enter(Game& g, Screen s) {
  switch (s) {
    case Screen::Title:
      g.screen = Screen::Title;
      break;
    case Screen::Play:
      enterPlay(g);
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
      if (g.tickerEnabled) TimerTick(g);
      break;
    case Screen::Play:
      GAMELOOP(g);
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
