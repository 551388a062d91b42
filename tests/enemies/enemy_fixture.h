#pragma once
// A game in play with the planes parked where nothing can reach them, so a
// test places only what it looks at. Steps are called directly, with the
// frame time the test chooses.
#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace skyrend::test {

struct EnemyTest : ::testing::Test {
  TestGame t;
  Game& g = t.g;

  void SetUp() override {
    t.startPlaying(1, 100);
    parkPlayers();
  }
  void parkPlayers() {
    g.P1X = g.P2X = -5000;
    g.P1Y = g.P2Y = -5000;
  }
  void clearAsteroids() {
    for (Thing& e : g.Asteroids) e = Thing{};
  }
  std::vector<std::string> cues() const { return t.sound.operations; }
  // The random numbers the game will draw next, without drawing them.
  Random upcoming() const { return g.rnd; }
};

// The whole part of r * span + base, worked out exactly.
inline Single whole(Single r, double span, double base) {
  return static_cast<Single>(Int(static_cast<double>(r) * span + base));
}

}  // namespace skyrend::test
