// The soak: many seeded runs of random key presses and clicks, a million
// steps in all over the shards, each step checked for the invariants that
// keep the game inside its tables. Built with the sanitizers, any memory or
// undefined-behaviour fault on the way fails the run too.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "shell/game_state.h"
#include "shell/numbers.h"
#include "tests/game/pilot.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

constexpr int kShards = 20;
constexpr long kStepsPerShard = 50000;  // 20 × 50 000 = a million steps

// What must hold after every step, whatever the input.
std::string brokenInvariant(const Game& g) {
  auto finite = [](Single v) { return std::isfinite(v); };
  std::ostringstream why;
  for (std::size_t i = 0; i < g.Bullets.size(); ++i) {
    const Thing& t = g.Bullets[i];
    if (t.Alive != 0 && t.Alive != kTrue) why << "Bullets[" << i << "].Alive " << t.Alive << "; ";
    if (!finite(t.X) || !finite(t.Y) || !finite(t.Life)) why << "Bullets[" << i << "] not finite; ";
  }
  for (std::size_t i = 0; i < g.Asteroids.size(); ++i) {
    const Thing& t = g.Asteroids[i];
    if (t.Alive != 0 && t.Alive != kTrue) why << "Asteroids[" << i << "].Alive " << t.Alive << "; ";
    if (!finite(t.X) || !finite(t.Y)) why << "Asteroids[" << i << "] not finite; ";
  }
  for (std::size_t i = 0; i < g.FlakX.size(); ++i) {
    if (!finite(g.FlakX[i]) || !finite(g.FlakY[i]) || !finite(g.MissileX[i]) ||
        !finite(g.MissileY[i])) {
      why << "flak or missile " << i << " not finite; ";
    }
  }
  if (g.NumAsteroids < 0 || g.NumAsteroids > kAsteroidSlots)
    why << "NumAsteroids " << g.NumAsteroids << "; ";
  if (g.SlotLimit < 0 || g.SlotLimit > kBulletSlots) why << "SlotLimit " << g.SlotLimit << "; ";
  for (Single v :
       {g.P1X,      g.P1Y,        g.P2X,   g.P2Y,       g.MapX,   g.CloudX, g.CloudY, g.BonusX,
        g.BonusY,   g.BonusAngle, g.KJX,   g.KJY,       g.ZSJX,   g.ZSJY,   g.F22X,   g.F22Y,
        g.F22Angle, g.BossX,      g.BossY, g.BoomFrame, g.LightX, g.LightY}) {
    if (!finite(v)) why << "a position is not finite; ";
  }
  if (g.screen() == Screen::Play && g.Lives < 0)
    why << "Lives " << g.Lives << " after the explosion step; ";
  if (g.Stage < 1 || g.Stage > 7) why << "Stage " << g.Stage << "; ";
  return why.str();
}

// Random input: keys pressed and released at random, clicks on the
// buttons, and, in half the runs, the test pilot flying under the noise so
// that the later stages are reached too.
class Monkey {
 public:
  Monkey(HeadlessRunner& runner, std::uint64_t seed, bool withPilot)
      : runner_(runner), rnd_(seed ^ 0x5eedull), pilot_(runner), withPilot_(withPilot) {}

  void act(Game& g, long step) {
    if (withPilot_) pilot_.fly(g, step);
    ScriptedKeys& keys = runner_.keys();
    for (int k : vk::kGameKeys) {
      const float r = rnd_.next();
      if (k == vk::Escape) {
        // Esc only rarely during play, so runs last; always on an ending screen.
        if (g.screen() == Screen::Victory || g.screen() == Screen::GameOver)
          keys.hold(k);
        else if (r < 0.00002f)
          keys.hold(k);
        continue;
      }
      if (r < 0.03f)
        keys.hold(k);
      else if (r < 0.08f)
        keys.release(k);
    }
    // The pause and the options too, rarely enough that play goes on most
    // of the time; on the options screen, clicks anywhere and keys to bind.
    for (int k : vk::kComfortKeys) {
      const float r = rnd_.next();
      if (r < 0.002f)
        keys.hold(k);
      else if (r < 0.05f)
        keys.release(k);
    }
    const float c = rnd_.next();
    if (c < 0.01f) runner_.events().click(static_cast<Button>(int(c * 300) % 3));
    if (g.screen() == Screen::Options) {
      const float p = rnd_.next();
      if (p < 0.05f) runner_.events().clickAt(int(p * 16000) % 800, int(p * 12000) % 600);
      if (p > 0.95f) runner_.events().pressKey(4 + int(p * 1000) % 100);
    }
  }

 private:
  HeadlessRunner& runner_;
  Random rnd_;
  test::Pilot pilot_;
  bool withPilot_;
};

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomPlayKeepsEveryInvariant) {
  long remaining = kStepsPerShard;
  std::uint64_t seed = std::uint64_t(GetParam()) * 1000;
  while (remaining > 0) {
    Options o;
    o.headless = true;
    o.seed = seed;
    o.steps = remaining;
    o.stepMs = 10 + seed % 13;  // uneven frame lengths
    HeadlessRunner runner(o, {}, test::dataDir());
    Monkey monkey(runner, seed, seed % 2 == 0);
    std::string broken;
    runner.beforeStep = [&](Game& g, long step) {
      if (broken.empty()) {
        broken = brokenInvariant(g);
        if (!broken.empty())
          broken = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " + broken;
      }
      monkey.act(g, step);
    };
    ASSERT_EQ(runner.run(), 0);
    ASSERT_TRUE(broken.empty()) << broken;
    remaining -= runner.step() + 1;
    ++seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

}  // namespace
}  // namespace skyrend
