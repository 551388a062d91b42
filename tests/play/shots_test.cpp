// The three shot passes: draw and box hits, move and age, circle hits.
#include "play/shots.h"

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace skyrend {
namespace {

using test::TestGame;

Thing& putShot(Game& g, int slot, Single x, Single y, Single life = 800) {
  Thing& s = g.Bullets[slot];
  s.Alive = kTrue;
  s.Kind = 2;
  s.Size = 0;
  s.X = x;
  s.Y = y;
  s.Life = life;
  return s;
}

Thing& putEnemy(Game& g, int slot, Single x, Single y, Long size) {
  Thing& e = g.Asteroids[slot];
  e.Alive = kTrue;
  e.Kind = 1;
  e.X = x;
  e.Y = y;
  e.Size = size;
  return e;
}

// A game in play with no formation enemy anywhere near.
void inPlay(TestGame& t, int players = 1) {
  t.startPlaying(players, 100);
  for (Thing& e : t.g.Asteroids) e.Alive = 0;
}

TEST(ShotEdge, EndsOnlyOnceIntXPasses800AndOnlyInTheDrawnSlots) {
  TestGame t;
  inPlay(t);
  Game& g = t.g;
  putShot(g, 1, 800.99f, 100);
  putShot(g, 2, 801, 100);
  putShot(g, 4, 900, 100);  // above MaxShots 3: flies on
  shotDrawAndBoxHitPass(g);
  EXPECT_EQ(g.Bullets[1].Alive, kTrue);
  EXPECT_EQ(g.Bullets[2].Alive, 0);
  EXPECT_EQ(g.Bullets[4].Alive, kTrue);
}

// A shot is drawn at its position before this frame's move, also in the
// frame in which it ends.
TEST(ShotDraw, EveryTestedShotIsDrawnOnceMoreInTheFrameItEnds) {
  TestGame t;
  t.loadPictures();
  inPlay(t);
  Game& g = t.g;
  g.KJOn = 1;
  g.KJX = 250;
  g.KJY = 200;
  putShot(g, 1, 300, 200);  // ends in the KJ1 box
  Thing& gone = putShot(g, 2, 300, 400);
  gone.Alive = 0;
  g.BACK.fill(rgbPixel(255, 255, 255));
  shotDrawAndBoxHitPass(g);
  ASSERT_EQ(g.Bullets[1].Alive, 0);
  auto inked = [&g](int x, int y) {
    int n = 0;
    for (int py = y; py < y + 7; ++py)
      for (int px = x; px < x + 26; ++px) n += g.BACK.at(px, py) != rgbPixel(255, 255, 255);
    return n;
  };
  EXPECT_GT(inked(360, 233), 20);
  EXPECT_EQ(inked(360, 433), 0);
  int total = 0;
  for (Pixel p : g.BACK.px) total += p != rgbPixel(255, 255, 255);
  EXPECT_EQ(total, inked(360, 233));  // nothing outside the one picture
}

enum class Big { KJ, ZSJ, F22, Boss };

void placeBig(Game& g, Big which) {
  switch (which) {
    case Big::KJ:
      g.KJOn = 1;
      g.KJX = 300;
      g.KJY = 200;
      break;
    case Big::ZSJ:
      g.ZSJOn = 1;
      g.ZSJX = 300;
      g.ZSJY = 200;
      break;
    case Big::F22:
      g.F22On = 1;
      g.F22X = 300;
      g.F22Y = 200;
      break;
    case Big::Boss:
      g.BossOn = 1;
      g.BossX = 300;
      g.BossY = 200;
      break;
  }
}

TEST(ShotBoxes, StrictBoxesOnTheWholePartOfTheShotsPoint) {
  struct Case {
    Big which;
    Single x, y;
    bool hit;
  };
  // Each enemy stands at (300, 200).
  const Case cases[] = {
      {Big::KJ, 301, 200, true},     {Big::KJ, 300.9f, 200, false},  // Int(X) 300
      {Big::KJ, 464.9f, 200, true},  {Big::KJ, 465, 200, false},    {Big::KJ, 350, 152.5f, false},
      {Big::KJ, 350, 153, true},     {Big::KJ, 350, 247.9f, true},  {Big::KJ, 350, 248, false},
      {Big::ZSJ, 301, 171, true},    {Big::ZSJ, 418, 200, false},   {Big::ZSJ, 417, 229, true},
      {Big::ZSJ, 350, 230, false},   {Big::F22, 241, 117, true},    {Big::F22, 240, 150, false},
      {Big::F22, 359, 199.9f, true}, {Big::F22, 300, 200, false},   {Big::F22, 300, 116, false},
      {Big::Boss, 173, 101, true},   {Big::Boss, 172, 200, false},  {Big::Boss, 427, 269, true},
      {Big::Boss, 300, 270, false},  {Big::Boss, 300, 100, false},
  };
  for (const Case& c : cases) {
    TestGame t;
    inPlay(t);
    Game& g = t.g;
    placeBig(g, c.which);
    putShot(g, 1, c.x, c.y);
    shotDrawAndBoxHitPass(g);
    const int which = static_cast<int>(c.which);
    EXPECT_EQ(g.Bullets[1].Alive, c.hit ? 0 : kTrue) << which << " " << c.x << "," << c.y;
    const Integer flags[] = {g.BoomKJ, g.BoomZSJ, g.BoomF22, g.BoomBoss};
    EXPECT_EQ(flags[which], c.hit ? 1 : 0) << which << " " << c.x << "," << c.y;
  }
}

TEST(ShotBoxes, AHitSetsTheExplosionEvenOnASpentEnemyAndCountsBelowZero) {
  struct Case {
    Big which;
    Long boomX, boomY;
  };
  const Case cases[] = {
      {Big::KJ, 380, 250}, {Big::ZSJ, 364, 235}, {Big::F22, 300, 200}, {Big::Boss, 300, 200}};
  for (const Case& c : cases) {
    TestGame t;
    inPlay(t);
    Game& g = t.g;
    placeBig(g, c.which);
    g.KJHits = g.ZSJHits = g.F22Hits = g.BossHits = 0;
    putShot(g, 1, 310, 190);
    shotDrawAndBoxHitPass(g);
    const int which = static_cast<int>(c.which);
    EXPECT_EQ(g.BoomX, c.boomX) << which;
    EXPECT_EQ(g.BoomY, c.boomY) << which;
    const Integer hits[] = {g.KJHits, g.ZSJHits, g.F22Hits, g.BossHits};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(hits[k], k == which ? -1 : 0) << which;
  }
}

TEST(ShotBoxes, OneShotInTwoBoxesCountsOnBothAndAnEndedShotStillHits) {
  TestGame t;
  inPlay(t, 2);
  Game& g = t.g;
  placeBig(g, Big::F22);
  placeBig(g, Big::Boss);
  g.F22X = 500;  // the F22 box lies inside the boss box
  g.F22Y = 300;
  g.BossX = 500;
  g.BossY = 300;
  putShot(g, 1, 500, 250);
  shotDrawAndBoxHitPass(g);
  EXPECT_EQ(g.F22Hits, 4);
  EXPECT_EQ(g.BossHits, 9);
  EXPECT_EQ(g.BoomF22, 1);
  EXPECT_EQ(g.BoomBoss, 1);
  EXPECT_EQ(g.Bullets[1].Alive, 0);
  // Past the right edge and in the boss's box: it ends there and still hits.
  g.BossX = 700;
  putShot(g, 6, 801, 250);
  shotDrawAndBoxHitPass(g);
  EXPECT_EQ(g.BossHits, 8);
  EXPECT_EQ(g.Bullets[6].Alive, 0);
}

TEST(ShotBoxes, ThePhaseFlagAloneGatesTheTest) {
  TestGame t;
  inPlay(t);
  Game& g = t.g;
  placeBig(g, Big::KJ);
  g.KJOn = 0;
  putShot(g, 1, 350, 200);
  shotDrawAndBoxHitPass(g);
  EXPECT_EQ(g.Bullets[1].Alive, kTrue);
  EXPECT_EQ(g.KJHits, 5);
  EXPECT_EQ(g.BoomKJ, 0);
}

TEST(ShotMove, AgesAndMovesEveryLiveShotUpToSlotLimitEvenAsItEnds) {
  TestGame t;
  inPlay(t);
  Game& g = t.g;
  g.FrameMs = 10;
  g.SlotLimit = 3;
  putShot(g, 1, 100, 100);
  putShot(g, 3, 100, 100, 1);  // ends here, moves all the same
  putShot(g, 4, 100, 100);     // above SlotLimit: hangs
  shotMovePass(g);
  EXPECT_EQ(g.Bullets[1].Life, 799);
  EXPECT_FLOAT_EQ(g.Bullets[1].X, 103);
  EXPECT_EQ(g.Bullets[3].Alive, 0);
  EXPECT_FLOAT_EQ(g.Bullets[3].X, 103);
  EXPECT_EQ(g.Bullets[4].Life, 800);
  EXPECT_EQ(g.Bullets[4].X, 100);
}

TEST(ShotMove, AShotEndsByAgeInThe400thFrameOfItsLife) {
  TestGame t;
  inPlay(t);
  Game& g = t.g;
  g.FrameMs = 0;
  putShot(g, 4, 100, -5000);
  for (int frame = 1; frame <= 399; ++frame) {
    shotMovePass(g);
    shotCircleHitPass(g);
  }
  EXPECT_EQ(g.Bullets[4].Alive, kTrue);
  shotMovePass(g);
  EXPECT_EQ(g.Bullets[4].Alive, kTrue);
  shotCircleHitPass(g);
  EXPECT_EQ(g.Bullets[4].Alive, 0);
}

TEST(ShotCircle, ReachIsMeasuredFrom24pxAboveTheEnemy) {
  struct Case {
    Long size;
    Single dx, dy;  // shot minus the enemy's point
    bool hit;
  };
  // Reach squared: 24·19 = 456, 38·33 = 1254, 42·37 = 1554.
  const Case cases[] = {
      {24, 0, -24 + 21, true},  {24, 0, -24 + 22, false}, {24, 0, 0, false},
      {24, 21, -24, true},      {24, -22, -24, false},    {38, 0, -24 - 35, true},
      {38, 0, -24 - 36, false}, {38, 25, -24 + 25, true}, {38, 26, -24 + 25, false},
      {42, 39, -24, true},      {42, 40, -24, false},
  };
  for (const Case& c : cases) {
    TestGame t;
    inPlay(t);
    Game& g = t.g;
    putEnemy(g, 2, 400, 300, c.size);
    putShot(g, 1, 400 + c.dx, 300 + c.dy);
    shotCircleHitPass(g);
    EXPECT_EQ(g.Asteroids[2].Alive, c.hit ? 0 : kTrue) << c.size << " " << c.dx << "," << c.dy;
    EXPECT_EQ(g.Bullets[1].Alive, c.hit ? 0 : kTrue);
    EXPECT_EQ(g.Progress, c.hit ? 1 : 0);
    if (c.hit) {
      EXPECT_EQ(g.BoomFormation, 1);
      EXPECT_EQ(g.BoomX, 400);
      EXPECT_EQ(g.BoomY, 300);
    }
  }
}

TEST(ShotCircle, AShotOnItsLastLifeStillKillsAndOneShotKillsOneEnemy) {
  TestGame t;
  inPlay(t);
  Game& g = t.g;
  putEnemy(g, 1, 400, 324, 38);
  putEnemy(g, 2, 410, 324, 38);  // both within reach of the first shot
  putShot(g, 1, 400, 300, 1);
  putShot(g, 2, 400, 300);  // the second in slot order finds enemy 1 gone
  shotCircleHitPass(g);
  EXPECT_EQ(g.Asteroids[1].Alive, 0);
  EXPECT_EQ(g.Asteroids[2].Alive, 0);
  EXPECT_EQ(g.Bullets[1].Alive, 0);
  EXPECT_EQ(g.Bullets[2].Alive, 0);
  EXPECT_EQ(g.Progress, 2);
  putEnemy(g, 1, 400, 324, 38);
  putShot(g, 1, 400, 300);
  putShot(g, 2, 400, 300);
  shotCircleHitPass(g);
  EXPECT_EQ(g.Asteroids[1].Alive, 0);
  EXPECT_EQ(g.Bullets[1].Alive, 0);
  EXPECT_EQ(g.Bullets[2].Alive, kTrue);  // nothing left to hit: flies on
  EXPECT_EQ(g.Progress, 3);
}

// Two kills in one frame must not carry Progress past a trigger value:
// the stage would wait for an event that never fires.
TEST(ShotCircle, TwoKillsInOneFrameStopAtTheTriggerSoTheNextPhaseBegins) {
  TestGame t;
  inPlay(t);
  Game& g = t.g;
  g.Progress = 6;
  putEnemy(g, 1, 400, 324, 38);
  putEnemy(g, 2, 600, 324, 38);
  putShot(g, 1, 400, 300);
  putShot(g, 2, 600, 300);
  shotCircleHitPass(g);
  EXPECT_EQ(g.Asteroids[2].Alive, 0);
  EXPECT_EQ(g.Progress, 7);
  t.frame();
  EXPECT_EQ(g.KJOn, 1);
  EXPECT_EQ(g.Progress, 8);
}

// Shots can raise SlotLimit past the 30 enemy slots and up to the 100 shot
// slots; the passes then scan each table to its own end and no further.
TEST(ShotSlots, AFullTableRaisesSlotLimitAndThePassesStayInsideBothTables) {
  TestGame t;
  inPlay(t, 2);
  Game& g = t.g;
  g.FrameMs = 10;
  for (int i = 1; i <= 7; ++i) putShot(g, i, 0, -5000);
  for (int n = 0; n < 93; ++n) CreateNewBullet(g, 0, -5000);
  ASSERT_EQ(g.SlotLimit, 100);
  putEnemy(g, 30, 600, 324, 38);
  putShot(g, 99, 600, 300);
  shotDrawAndBoxHitPass(g);
  shotMovePass(g);
  shotCircleHitPass(g);
  EXPECT_EQ(g.Asteroids[30].Alive, 0);
  EXPECT_EQ(g.Bullets[99].Alive, 0);
  EXPECT_FLOAT_EQ(g.Bullets[100].X, 3);
  g.SlotLimit = 250;  // a bound beyond both tables
  shotMovePass(g);
  shotCircleHitPass(g);
  EXPECT_FLOAT_EQ(g.Bullets[100].X, 6);
  EXPECT_EQ(g.Bullets[100].Life, 796);
}

TEST(ShotSlots, ShotsAboveALoweredSlotLimitHangButTheDrawnOnesStillMeetBigEnemies) {
  TestGame t;
  inPlay(t);
  Game& g = t.g;
  g.FrameMs = 10;
  g.SlotLimit = 2;
  putShot(g, 3, 320, 200);  // drawn slot, above the bound
  putShot(g, 5, 100, 400);
  putEnemy(g, 3, 100, 424, 38);  // above the bound as well
  putShot(g, 1, 100, 400);
  shotDrawAndBoxHitPass(g);
  shotMovePass(g);
  shotCircleHitPass(g);
  EXPECT_EQ(g.Bullets[3].X, 320);
  EXPECT_EQ(g.Bullets[3].Life, 800);
  EXPECT_EQ(g.Bullets[5].X, 100);
  EXPECT_EQ(g.Asteroids[3].Alive, kTrue);
  EXPECT_EQ(g.Bullets[1].Alive, kTrue);
  placeBig(g, Big::KJ);
  shotDrawAndBoxHitPass(g);
  EXPECT_EQ(g.Bullets[3].Alive, 0);
  EXPECT_EQ(g.KJHits, 4);
}

}  // namespace
}  // namespace skyrend
