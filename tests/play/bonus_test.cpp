// The bonus pickup: bounce, spin, the two take tests and their effects.
#include "play/bonus.h"

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace skyrend {
namespace {

using test::TestGame;

TEST(BonusMotion, FlipsItsStepOutsideTheBandAndSoHoversAtTheEdge) {
  struct Case {
    Single x, stepX, y, stepY;
    Single wantX, wantStepX, wantY, wantStepY;
  };
  // FrameMs 10; the bonus moves against its steps.
  const Case cases[] = {
      {300, 0.2f, 200, 0.2f, 298, 0.2f, 198, 0.2f},
      {61, 0.2f, 200, 0.2f, 59, -0.2f, 198, 0.2f},
      {649, -0.2f, 399, -0.2f, 651, 0.2f, 401, 0.2f},
      {300, 0.2f, 50, -0.2f, 298, 0.2f, 52, 0.2f},  // set up at y 50: flips again
      {300, 0.2f, 52, 0.2f, 298, 0.2f, 50, -0.2f},  // and again: it hovers
  };
  for (const Case& c : cases) {
    TestGame t;
    t.startPlaying(1, 100);
    Game& g = t.g;
    g.FrameMs = 10;
    g.P1X = g.P1Y = -1000;  // out of reach
    g.BonusX = c.x;
    g.BonusStepX = c.stepX;
    g.BonusY = c.y;
    g.BonusStepY = c.stepY;
    bonusStep(g);
    EXPECT_FLOAT_EQ(g.BonusX, c.wantX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(g.BonusStepX, c.wantStepX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(g.BonusY, c.wantY) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(g.BonusStepY, c.wantStepY) << c.x << "," << c.y;
  }
}

TEST(BonusMotion, SpinsWithTheKJ1StepAndWrapsOnlyAt360) {
  struct Case {
    Single angle, kjStep;
    Long frameMs;
    Single want;
  };
  const Case cases[] = {
      {350, 2, 1, 358},     {358, 2, 1, 0},  // 366: back to 0, not to 6
      {352, 2, 1, 0},                        // exactly 360
      {0, -2, 16, -128},                     // the other way, without a floor
      {-128, -2, 16, -256},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.startPlaying(1, 100);
    Game& g = t.g;
    g.P1X = g.P1Y = -1000;
    g.FrameMs = c.frameMs;
    g.KJStep = c.kjStep;
    g.BonusAngle = c.angle;
    bonusStep(g);
    EXPECT_EQ(g.BonusAngle, c.want) << c.angle << " step " << c.kjStep;
  }
}

TEST(BonusTake, TheBoxIsStrictOnEverySide) {
  struct Case {
    Single dx, dy;  // bonus minus plane
    bool taken;
  };
  const Case cases[] = {{0, 0, false},    {1, 0, true},       {129, 0, true},    {130, 0, false},
                        {50, -19, false}, {50, -18.5f, true}, {50, 18.5f, true}, {50, 19, false}};
  for (const Case& c : cases) {
    TestGame t;
    t.startPlaying(1, 100);
    Game& g = t.g;
    g.FrameMs = 0;  // the bonus stays where it is put
    g.P1X = 200;
    g.P1Y = 200;
    g.BonusX = 200 + c.dx;
    g.BonusY = 200 + c.dy;
    bonusStep(g);
    EXPECT_EQ(g.BonusTaken, c.taken ? 1 : 0) << c.dx << "," << c.dy;
  }
}

TEST(BonusTake, EffectsByStageAndPlayerAndPlayerOneWinsATie) {
  struct Case {
    Long stage;
    int takers;  // 1, 2, or 3 for both planes in the box
    Integer players;
    Single planeSpeed, bulletSpeed;
    Integer lives;
  };
  const Case cases[] = {
      {1, 1, 1, 0.25f, 0.3f, 100}, {1, 2, 2, 0.25f, 0.3f, 100}, {2, 1, 1, 0.1f, 0.4f, 100},
      {2, 2, 2, 0.1f, 0.4f, 100},  {3, 1, 2, 0.1f, 0.3f, 105},  {4, 2, 2, 0.1f, 0.3f, 120},
      {5, 3, 2, 0.1f, 0.3f, 105},  // the tie goes to player 1
      {5, 2, 1, 0.1f, 0.3f, 100},  // no player 2 in a one-player game
  };
  for (const Case& c : cases) {
    TestGame t;
    t.startPlaying(c.players, 100);
    Game& g = t.g;
    g.Stage = c.stage;
    g.FrameMs = 0;
    g.BonusX = 300;
    g.BonusY = 300;
    g.P1X = g.P1Y = g.P2X = g.P2Y = -1000;
    if (c.takers & 1) {
      g.P1X = 250;
      g.P1Y = 300;
    }
    if (c.takers & 2) {
      g.P2X = 260;
      g.P2Y = 295;
    }
    bonusStep(g);
    const bool taken = c.players == 2 || (c.takers & 1) != 0;
    EXPECT_FLOAT_EQ(g.PlaneSpeed, c.planeSpeed) << c.stage << " " << c.takers;
    EXPECT_FLOAT_EQ(g.BulletSpeed, c.bulletSpeed) << c.stage << " " << c.takers;
    EXPECT_EQ(g.Lives, c.lives) << c.stage << " " << c.takers;
    EXPECT_EQ(g.BonusTaken, taken ? 1 : 0);
    if (taken) {
      EXPECT_EQ(g.BonusX, -100);
      EXPECT_EQ(g.BonusY, -100);
      EXPECT_EQ(t.sounds(), (std::vector<std::string>{"cue SOUND\\BOUND.wav"}));
    }
  }
}

// A plane thrown far to the upper left by one long frame could meet the
// bonus where a take parks it; it is still taken only once.
TEST(BonusTake, AParkedBonusIsNotTakenASecondTime) {
  TestGame t;
  t.startPlaying(2, 100);
  Game& g = t.g;
  g.Stage = 3;
  g.FrameMs = 0;
  g.BonusX = 300;
  g.BonusY = 300;
  g.P1X = 250;
  g.P1Y = 300;
  g.P2X = -150;  // around (-100, -100)
  g.P2Y = -100;
  bonusStep(g);
  EXPECT_EQ(g.Lives, 105);
  EXPECT_EQ(t.sounds().size(), 1u);
}

TEST(BonusInPlay, ShowsOnlyOncePastProgress1AndUntilTaken) {
  for (Integer progress : {0, 1, 2}) {
    TestGame t;
    t.startPlaying(1, 100);
    Game& g = t.g;
    g.Progress = progress;
    t.frame();
    t.frame();
    t.frame();  // 16 ms frames from here
    EXPECT_EQ(g.BonusX != 650, progress > 1) << progress;
  }
  TestGame t;
  t.startPlaying(1, 100);
  t.g.Progress = 2;
  t.g.BonusTaken = 1;
  t.frame();
  t.frame();
  t.frame();
  EXPECT_EQ(t.g.BonusX, 650);
}

// The bonus step does not look at StageClear, and the planes fly on during
// the fly-off, so a plane can still take it then.
TEST(BonusInPlay, CanStillBeTakenDuringTheStageClearFlyOff) {
  TestGame t;
  t.startPlaying(1, 100);
  Game& g = t.g;
  g.Stage = 3;
  g.StageClear = 1;
  g.Progress = 2;
  g.BonusX = g.P1X + 50;
  g.BonusY = g.P1Y;
  t.frame();
  EXPECT_EQ(g.BonusTaken, 1);
  EXPECT_EQ(g.Lives, 105);
}

}  // namespace
}  // namespace skyrend
