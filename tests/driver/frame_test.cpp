// The frame loop's timing, the scrolling map with its labels, and the cloud.
#include <gtest/gtest.h>

#include "play/scenery.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

using test::TestGame;

TEST(FrameTiming, TheFirstFrameHasNoTimeAndTheMapMovesByThePreviousFrame) {
  TestGame t;
  t.startPlaying(1, 100);
  Game& g = t.g;
  const Single startX = g.P1X;
  t.keys.hold(vk::Right);
  t.clock.advance(10);  // frame 1 ends 10 ms after the start
  t.frame();
  EXPECT_EQ(g.FrameMs, 0);
  EXPECT_EQ(g.MapX, 0);
  EXPECT_EQ(g.P1X, startX);  // nothing moves by time in the first frame
  t.frame();                 // frame 2: 10 ms, but the map uses frame 1's 0
  EXPECT_EQ(g.FrameMs, 10);
  EXPECT_EQ(g.MapX, 0);
  EXPECT_FLOAT_EQ(g.P1X, startX + 10 * 0.1f);
  t.frame();  // frame 3: the map moves by frame 2's 10 ms
  EXPECT_EQ(g.FrameMs, 16);
  EXPECT_FLOAT_EQ(g.MapX, -0.5f);
}

TEST(FrameTiming, ALongFrameIsTakenWhole) {
  TestGame t;
  t.startPlaying(1, 100);
  t.frame();
  t.frame();
  t.clock.advance(5000);  // a stall before frame 3, seen by frame 4
  t.frame();
  t.frame();
  EXPECT_EQ(t.g.FrameMs, 5016);
}

TEST(FrameLoop, EscEndsPlayBeforeAnythingOfTheFrameRuns) {
  TestGame t;
  t.startPlaying(2, 200);
  t.g.FrameMs = 16;
  t.keys.hold(vk::Escape);
  t.keys.hold(vk::Control);
  t.frame();
  EXPECT_TRUE(t.g.ended);
  EXPECT_EQ(t.g.MapX, 0);
  EXPECT_EQ(t.g.Bullets[1].Alive, 0);
  EXPECT_EQ(t.sounds().back(), "mci close all");
}

TEST(FrameLoop, NoPlayerStepsWhileTheStageIsCleared) {
  TestGame t;
  t.startPlaying(2, 200);
  t.g.StageClear = 1;
  t.g.P1Pose = 3;
  t.keys.hold(vk::Control);
  t.keys.hold(vk::J);
  t.keys.hold(vk::Up);
  t.frame();
  EXPECT_EQ(t.g.Bullets[1].Alive, 0);
  EXPECT_EQ(t.g.P1Pose, 3);
}

// The cloud is drawn after the planes, the bonus and the enemies and before
// the shots: wherever the cloud is not see-through only a shot can show.
TEST(FrameLoop, TheCloudCoversEverythingDrawnBeforeItButNotTheShots) {
  TestGame t;
  t.loadPictures();
  t.startPlaying(1, 100);
  Game& g = t.g;
  for (Thing& e : g.Asteroids) e.Alive = 0;  // no formation kill, no explosion
  g.Stage = 3;                               // the keyed cloud, centred on its point
  g.CloudX = 300;
  g.CloudY = 250;
  g.Progress = 2;  // the bonus shows, under the cloud
  g.BonusX = 300;
  g.BonusY = 250;
  g.P1X = 230;  // the plane and its light under the cloud, out of the bonus's reach
  g.P1Y = 300;
  Thing& shot = g.Bullets[1];
  shot = Thing{kTrue, 800, 0, 2, 250, 220};  // drawn at (310, 253), 26x7
  t.frame();                                 // the first frame: nothing moves

  const Surface& cloud = g.pics.PIC[2];
  const int left = 300 - 128, top = 250 - 128;
  auto inShot = [](int x, int y) { return x >= 310 && x < 336 && y >= 253 && y < 260; };
  int covered = 0, shotShows = 0;
  for (int y = top; y < top + 256; ++y) {
    for (int x = left; x < left + 256; ++x) {
      const Pixel c = cloud.at(x - left, y - top) | kOpaque;
      if (c == rgbPixel(0, 255, 0)) continue;  // see-through
      if (inShot(x, y)) {
        shotShows += g.BACK.at(x, y) != c;
        continue;
      }
      ++covered;
      ASSERT_EQ(g.BACK.at(x, y), c) << x << "," << y;
    }
  }
  EXPECT_GT(covered, 10000);
  EXPECT_GT(shotShows, 20);
}

TEST(Map, FallsBackToExactlyZeroOnlyBelowMinus2048) {
  struct Case {
    Single mapX;
    Long frameMs;
    Single want;
  };
  const Case cases[] = {
      {-2047.5f, 20, 0},   // -2048.5: back to 0, not to -0.5
      {-2047, 20, -2048},  // exactly -2048 stays
      {-100, 0, -100},
      {-10, 100000, 0},  // however far one long frame carries it
  };
  for (const Case& c : cases) {
    TestGame t;
    t.startPlaying(1, 100);
    t.g.MapX = c.mapX;
    t.g.FrameMs = c.frameMs;
    SCROLLMAP(t.g);
    EXPECT_EQ(t.g.MapX, c.want) << c.mapX << " by " << c.frameMs;
  }
}

TEST(Map, TwoCopiesOfTheStagesMapCoverTheCanvas) {
  TestGame t;
  t.loadPictures();
  t.startPlaying(1, 100);
  Game& g = t.g;
  for (Long stage = 1; stage <= 5; ++stage) {
    g.Stage = stage;
    g.MapX = -2000;
    g.FrameMs = 0;
    g.BACK.fill(rgbPixel(1, 2, 3));
    SCROLLMAP(g);
    const Surface& map = g.pics.PIC[8 + stage];
    for (int y : {0, 300, 599}) {
      EXPECT_EQ(g.BACK.at(0, y), map.at(2000, y)) << stage;
      EXPECT_EQ(g.BACK.at(47, y), map.at(2047, y)) << stage;
      EXPECT_EQ(g.BACK.at(48, y), map.at(0, y)) << stage;
      EXPECT_EQ(g.BACK.at(799, y), map.at(751, y)) << stage;
    }
  }
  g.Stage = 6;
  g.BACK.fill(rgbPixel(1, 2, 3));
  SCROLLMAP(g);
  EXPECT_EQ(g.BACK.at(400, 300), rgbPixel(1, 2, 3));
}

TEST(Labels, ShowStageAndLivesAsTheyStoodAtTheStartOfTheFrame) {
  TestGame t;
  t.startPlaying(1, 100);
  Game& g = t.g;
  g.Stage = 3;
  g.Progress = 2;
  g.BonusX = g.P1X + 50;  // the bonus is taken in this frame: lives + 5
  g.BonusY = g.P1Y;
  t.frame();
  ASSERT_EQ(g.Lives, 105);
  EXPECT_EQ(g.form.LABEL1.caption, "第  3  关");
  EXPECT_EQ(g.form.Label3.caption, "飞机生命： 100");
  t.frame();
  EXPECT_EQ(g.form.Label3.caption, "飞机生命： 105");
}

TEST(Cloud, DriftsAndWrapsToANewHeightInEveryStage) {
  for (Long stage = 1; stage <= 5; ++stage) {
    TestGame t;
    t.startPlaying(1, 100);
    Game& g = t.g;
    g.Stage = stage;
    g.CloudX = -440;
    g.CloudY = 120;
    g.FrameMs = 10;
    const Random before = g.rnd;
    cloudOverlay(g);  // -441.2: still on its way, no number drawn
    EXPECT_FLOAT_EQ(g.CloudX, -441.2f);
    EXPECT_EQ(g.CloudY, 120);
    cloudOverlay(g);  // -442.4
    g.FrameMs = 100;
    Random expected = before;
    const float r = expected.next();
    cloudOverlay(g);  // -454.4: wraps
    EXPECT_EQ(g.CloudX, 930) << stage;
    EXPECT_EQ(g.CloudY, static_cast<Single>(Int(r * 200.0 + 70))) << stage;
    EXPECT_TRUE(g.CloudY >= 70 && g.CloudY <= 269);
  }
}

// Where the cloud changed the canvas: keyed rotate centred on the cloud's
// point in stages 3 and 5, alpha blend from it as top-left in stage 4,
// nothing in stages 1 and 2.
TEST(Cloud, IsDrawnByStage) {
  TestGame t;
  t.loadPictures();
  t.startPlaying(1, 100);
  Game& g = t.g;
  struct Case {
    Long stage;
    int left, top;  // of the box the cloud may touch; -1: nothing drawn
  };
  const Case cases[] = {{1, -1, -1}, {2, -1, -1}, {3, 272, 172}, {4, 400, 300}, {5, 272, 172}};
  for (const Case& c : cases) {
    g.Stage = c.stage;
    g.CloudX = 400;
    g.CloudY = 300;
    g.FrameMs = 0;
    g.BACK.fill(rgbPixel(0, 0, 255));
    cloudOverlay(g);
    int changed = 0, outside = 0;
    for (int y = 0; y < kCanvasH; ++y) {
      for (int x = 0; x < kCanvasW; ++x) {
        if (g.BACK.at(x, y) == rgbPixel(0, 0, 255)) continue;
        ++changed;
        if (x < c.left || x >= c.left + 256 || y < c.top || y >= c.top + 256) ++outside;
      }
    }
    if (c.left < 0) {
      EXPECT_EQ(changed, 0) << c.stage;
    } else {
      EXPECT_GT(changed, 1000) << c.stage;
      EXPECT_EQ(outside, 0) << c.stage;
    }
  }
}

}  // namespace
}  // namespace skyrend
