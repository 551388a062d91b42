// The small-missile stream, the large-missile salvo and the boss.
#include "enemies/boss.h"

#include <algorithm>

#include "enemies/wave_script.h"
#include "shell/drawing.h"
#include "tests/enemies/enemy_fixture.h"

namespace skyrend {
namespace {

using test::EnemyTest;
using test::whole;
using Missiles = EnemyTest;
using TheBoss = EnemyTest;

void missilesAt(Game& g, Single x) {
  for (int i = 1; i <= kMissileSlots; ++i) {
    g.MissileX[i] = x;
    g.MissileY[i] = 300;
  }
}

TEST_F(Missiles, TheStreamRunsItsStagesLengthInItsThreeWindows) {
  const struct {
    Long stage;
    Integer progress;
    int moved;  // missiles 1..moved move by 3.5 px, the rest stay
  } cases[] = {{1, 0, 5},  {2, 1, 6},  {3, 2, 7},  {4, 15, 8}, {5, 18, 9},
               {5, 24, 9}, {1, 26, 5}, {5, 3, 0},  {5, 14, 0}, {5, 19, 0},
               {5, 23, 0}, {5, 27, 0}, {5, 28, 0}, {3, 10, 0}, {6, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " progress " << c.progress);
    g.Stage = c.stage;
    g.Progress = c.progress;
    g.FrameMs = 10;
    missilesAt(g, 500);
    smallMissileStep(g);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(g.MissileX[i], i <= c.moved ? 496.5f : 500) << i;
  }
}

// Past x 0 both kinds come back at 800..1099, 80..479; after a hit the
// large ones at 800..1199 and the small ones at 800..1099, both 70..489.
TEST_F(Missiles, EachKindRelaunchesInItsOwnRange) {
  const struct {
    bool salvo, hit;
    Single spanX, spanY, baseY;
  } cases[] = {{true, false, 300, 400, 80},
               {false, false, 300, 400, 80},
               {true, true, 400, 420, 70},
               {false, true, 300, 420, 70}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "salvo " << c.salvo << " hit " << c.hit);
    t.sound.operations.clear();
    g.Stage = 1;
    g.Progress = 0;
    g.FrameMs = 10;
    g.P1X = 300;
    g.P1Y = 200;
    missilesAt(g, 2000);
    g.MissileX[1] = c.hit ? 350 : 1;
    g.MissileY[1] = c.hit ? 220 : 600;
    const Integer lives = g.Lives;
    Random ref = upcoming();
    if (c.salvo) {
      salvoStep(g);
    } else {
      smallMissileStep(g);
    }
    const Single rx = ref.next();
    const Single ry = ref.next();
    EXPECT_EQ(g.MissileX[1], whole(rx, c.spanX, 800));
    EXPECT_EQ(g.MissileY[1], whole(ry, c.spanY, c.baseY));
    EXPECT_EQ(g.Lives, c.hit ? lives - 1 : lives);
    EXPECT_EQ(cues(),
              c.hit ? std::vector<std::string>{"cue SOUND\\EXP4.wav"} : std::vector<std::string>{});
    EXPECT_EQ(g.Rnd(), ref.next()) << "no other missile drew";
  }
}

// Two planes on top of each other: the missile that hits the first is gone
// to the right before the second is tested.
TEST_F(Missiles, AMissileCostsAtMostOneLifePerFrame) {
  for (bool salvo : {true, false}) {
    SCOPED_TRACE(salvo);
    g.Players = 2;
    g.Stage = 5;
    g.Progress = 24;
    g.FrameMs = 0;
    g.P1X = g.P2X = 300;
    g.P1Y = g.P2Y = 200;
    missilesAt(g, 2000);
    g.MissileX[3] = 310;
    g.MissileY[3] = 210;
    const Integer lives = g.Lives;
    if (salvo) {
      salvoStep(g);
    } else {
      smallMissileStep(g);
    }
    EXPECT_EQ(g.Lives, lives - 1);
  }
}

TEST_F(TheBoss, BobsBetween199And401AndComesBackAt928) {
  g.BobStep = 1;
  g.BossY = 200;
  g.BossX = 900;
  g.FrameMs = 0;
  std::vector<Single> ys;
  for (int k = 0; k < 500; ++k) {
    bossStep(g);
    ys.push_back(g.BossY);
  }
  EXPECT_EQ(ys[0], 201);
  EXPECT_EQ(*std::max_element(ys.begin(), ys.end()), 401);
  EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), 199);
  EXPECT_EQ(g.BossX, 900);
  g.FrameMs = 100;
  g.BossX = -120;
  bossStep(g);
  EXPECT_EQ(g.BossX, 928);
  g.BossX = 500;
  bossStep(g);
  EXPECT_EQ(g.BossX, 488);
}

// The bobbing step is shared: the boss turns it for the formations too.
TEST_F(TheBoss, AddsTheSharedBobStepThatTheFormationsSubtract) {
  g.BobStep = -1;
  g.BossY = 200;
  bossStep(g);
  EXPECT_EQ(g.BossY, 199);
  EXPECT_EQ(g.BobStep, 1);
}

TEST_F(TheBoss, ShowsItsLowerImageAfterItsLastHit) {
  t.loadPictures();
  const Pixel sky = rgbPixel(10, 20, 90);
  for (Long stage : {1, 4}) {
    for (Integer hits : {3, 0, -2}) {
      SCOPED_TRACE(testing::Message() << "stage " << stage << " hits " << hits);
      g.Stage = stage;
      g.BossHits = hits;
      g.BossX = 400;
      g.BossY = 300;
      g.BobStep = 0;
      g.FrameMs = 0;
      g.BACK.fill(sky);
      Surface expected(kCanvasW, kCanvasH, sky);
      drawKeyedRotate(expected, 400, 300, g.pics.PIC[14 + stage], 0, hits > 0 ? 0 : 256, 256, 256,
                      0, kKeyGreen);
      bossStep(g);
      EXPECT_TRUE(g.BACK.px == expected.px);
    }
  }
}

// The whole end of a stage as the frames run it: the destroyed boss flies
// on under its salvo until its explosion ends; then the script clears the
// stage in the next frame.
TEST_F(TheBoss, ItsDeathExplosionEndsTheStage) {
  g.Progress = 28;
  g.FormationOn = g.BossOn = g.SalvoOn = 1;
  g.BobStep = 1;
  g.BossHits = 0;
  g.BoomBoss = 1;
  g.BoomFrame = 0;
  missilesAt(g, 3000);
  for (int i = 1; i <= kAsteroidSlots; ++i) g.Asteroids[i].Alive = 0;
  int frames = 0;
  while (g.Progress == 28 && frames < 100) {
    t.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(g.Progress, 29);
  EXPECT_EQ(g.BossX, -256);
  EXPECT_EQ(g.BossOn, 1);
  t.frame();
  EXPECT_EQ(g.Progress, 30);
  EXPECT_EQ(g.StageClear, 1);
  EXPECT_EQ(g.BossOn, 0);
  EXPECT_EQ(g.SalvoOn, 0);
  EXPECT_EQ(g.MusicIndex, 2);
}

}  // namespace
}  // namespace skyrend
