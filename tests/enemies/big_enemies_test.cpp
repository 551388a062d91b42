// The KJ1 plane, the ZSJ helicopter and the F22 slot: motion, flak and
// body contact.
#include "enemies/big_enemies.h"

#include <algorithm>

#include "enemies/boss.h"
#include "tests/enemies/enemy_fixture.h"

namespace skyrend {
namespace {

using test::EnemyTest;
using test::whole;
using BigEnemies = EnemyTest;

void flakFarAway(Game& g) {
  for (int i = 1; i <= 5; ++i) {
    g.FlakX[i] = 5000;
    g.FlakY[i] = 5000;
  }
}

// 2 px per frame whatever the frame time, turning once past 500 or 800.
TEST_F(BigEnemies, TheKJ1PlaneShuttlesBetween498And802) {
  const struct {
    Single step;
    Long frameMs;
    Single first, second;
  } cases[] = {{2, 0, 798, 796}, {2, 50, 798, 796}, {-2, 16, 802, 800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    g.KJX = 800;
    g.KJStep = c.step;
    g.FrameMs = c.frameMs;
    std::vector<Single> xs;
    for (int k = 0; k < 400; ++k) {
      flakFarAway(g);
      kj1Step(g);
      xs.push_back(g.KJX);
    }
    EXPECT_EQ(xs[0], c.first);
    EXPECT_EQ(xs[1], c.second);
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 498);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 802);
    EXPECT_EQ(g.KJY, 200);
  }
}

// One draw per shell and frame; with one player only r = 1 or 2 steer it,
// with two, r = 3 or 4 steer it towards player 2.
TEST_F(BigEnemies, KJ1FlakSteersByItsOwnDrawTowardsEachPlayer) {
  for (Integer players : {1, 2}) {
    SCOPED_TRACE(players);
    g.Players = players;
    g.P1Y = 500;
    g.P2Y = 0;
    g.FrameMs = 10;
    for (int i = 1; i <= 5; ++i) {
      g.FlakX[i] = 3000;
      g.FlakY[i] = 250;
    }
    bool movedUp = false;
    for (int frame = 0; frame < 60; ++frame) {
      Random ref = upcoming();
      Single expected[6];
      for (int i = 1; i <= 5; ++i) {
        const Single rv = ref.next();
        const int r = static_cast<int>(Int(rv * 5));
        expected[i] = g.FlakY[i] + (r == 1 ? 1 : 0) - (players == 2 && r == 4 ? 1 : 0);
      }
      kj1Step(g);
      for (int i = 1; i <= 5; ++i) {
        ASSERT_EQ(g.FlakY[i], expected[i]) << "frame " << frame << " shell " << i;
        movedUp = movedUp || g.FlakY[i] < 250;
      }
      ASSERT_EQ(g.Rnd(), ref.next());
    }
    EXPECT_EQ(movedUp, players == 2);
  }
}

// A shell that passes x 0 comes back around the plane (y from 50 above);
// one that hits a player comes back nearer (y from 25 above), with a cue.
TEST_F(BigEnemies, KJ1FlakRestartsNearThePlane) {
  g.FrameMs = 10;
  flakFarAway(g);
  g.FlakX[2] = 1;
  g.FlakY[2] = 0;
  Random ref = upcoming();
  kj1Step(g);
  ref.next();  // shell 1 steers first
  const Single rx = ref.next();
  const Single ry = ref.next();
  const Single steer = ref.next();
  EXPECT_EQ(g.FlakX[2], whole(rx, 156, 798));
  // Player 1 is far above: r = 2 pulls the new shell up by 1.
  EXPECT_EQ(g.FlakY[2], whole(ry, 200, 150) - (Int(steer * 5) == 2 ? 1 : 0));
  EXPECT_TRUE(cues().empty());

  g.Players = 2;
  g.P1X = g.P2X = 300;
  g.P1Y = g.P2Y = 100;
  flakFarAway(g);
  g.FlakX[3] = 310;
  g.FlakY[3] = 120;
  const Integer lives = g.Lives;
  ref = upcoming();
  kj1Step(g);
  for (int i = 1; i <= 3; ++i) ref.next();  // shells 1 to 3 steer
  const Single hx = ref.next();
  const Single hy = ref.next();
  EXPECT_EQ(g.FlakX[3], whole(hx, 156, 796));
  EXPECT_EQ(g.FlakY[3], whole(hy, 150, 175));
  EXPECT_EQ(g.Lives, lives - 1) << "the restarted shell is out of player 2's reach";
  EXPECT_EQ(cues(), std::vector<std::string>{"cue SOUND\\EXP4.wav"});
}

// The helicopter jumps back only in a frame that draws its second frame.
TEST_F(BigEnemies, TheHelicopterPasses800UntilAFrameOfItsSecondImage) {
  g.FrameMs = 10;
  // Wait for a draw that shows the first image only.
  for (Random ref = upcoming(); Int(ref.next() * 7) >= 3; ref = upcoming()) g.Rnd();
  g.ZSJX = 805;
  zsjStep(g);
  EXPECT_EQ(g.ZSJX, 806);
  for (int frame = 0; frame < 100 && g.ZSJX > 0; ++frame) {
    Random ref = upcoming();
    const Single rv = ref.next();
    const int r = static_cast<int>(Int(rv * 7));
    const Single before = g.ZSJX;
    zsjStep(g);
    ASSERT_EQ(g.ZSJX, r >= 3 ? -127 : before + 1) << frame;
    ASSERT_EQ(g.Rnd(), ref.next());
  }
  EXPECT_EQ(g.ZSJX, -127);
}

struct F22Case {
  Long stage;
  Single y0;
  Single x, y, angle;  // after 100 ms
};

TEST_F(BigEnemies, TheF22SlotDivesClimbsOrSailsByStage) {
  const F22Case cases[] = {{1, 60, 780, 70, -0.5f},
                           {5, 60, 780, 70, -0.5f},
                           {2, 400, 780, 390, 0.5f},
                           {4, 400, 780, 390, 0.5f},
                           {3, 400, 790, 400, 0}};
  for (const F22Case& c : cases) {
    SCOPED_TRACE(c.stage);
    g.Stage = c.stage;
    g.F22X = 800;
    g.F22Y = c.y0;
    g.F22Angle = 0;
    g.FrameMs = 100;
    f22Step(g);
    EXPECT_EQ(g.F22X, c.x);
    EXPECT_EQ(g.F22Y, c.y);
    EXPECT_FLOAT_EQ(g.F22Angle, c.angle);
  }
}

// The jet comes back at 800 level at its stage's height; the ship at 900
// with a new height from 400 to 499.
TEST_F(BigEnemies, TheF22SlotComesBackFromTheLeftEdge) {
  const struct {
    Long stage;
    Single x0;
    Single x, y;
  } cases[] = {{1, -100, 800, 60},
               {5, -100, 800, 60},
               {2, -100, 800, 400},
               {4, -100, 800, 400},
               {3, -240, 900, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    g.Stage = c.stage;
    g.F22X = c.x0;
    g.F22Y = 250;
    g.F22Angle = 12;
    g.FrameMs = 200;
    Random ref = upcoming();
    f22Step(g);
    EXPECT_EQ(g.F22X, c.x);
    if (c.stage == 3) {
      const Single r = ref.next();
      EXPECT_EQ(g.F22Y, whole(r, 100, 400));
      EXPECT_EQ(g.F22Angle, 12);
    } else {
      EXPECT_EQ(g.F22Y, c.y);
      EXPECT_EQ(g.F22Angle, 0);
    }
  }
}

// Outside 150 < F22X < 750 the three shells hang where they are; inside,
// they fly on from there and relaunch with the cue only once past x 0.
TEST_F(BigEnemies, F22ShellsFreezeOutsideTheWindow) {
  g.Stage = 3;
  g.FrameMs = 100;  // the ship moves 10 px
  const Single start[4] = {0, 5, 300, 600};
  for (Single x0 : {1000.0f, 760.0f, 160.0f, 50.0f}) {
    SCOPED_TRACE(x0);
    t.sound.operations.clear();
    g.F22X = x0;
    g.F22Y = 400;
    for (int i = 1; i <= 3; ++i) {
      g.FlakX[i] = start[i];
      g.FlakY[i] = 400;
    }
    f22Step(g);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(g.FlakX[i], start[i]) << i;
    EXPECT_TRUE(cues().empty());
  }
  g.F22X = 700;
  Random ref = upcoming();
  f22Step(g);
  const Single rx = ref.next();
  EXPECT_EQ(g.FlakX[1], 690 + whole(rx, 110, -50));
  EXPECT_EQ(g.FlakX[2], 300 - 35);
  EXPECT_EQ(g.FlakX[3], 600 - 35);
  EXPECT_EQ(cues(), std::vector<std::string>{"cue SOUND\\FIRE.wav"});
}

TEST_F(BigEnemies, F22ShellsSteerTowardsEachPlayerInTurn) {
  const struct {
    Integer players;
    Single p1y, p2y, from, to;
  } cases[] = {{1, 300, 0, 100, 112},
               {1, 300, 0, 500, 488},
               {1, 300, 0, 295, 295},
               {2, 300, 0, 100, 100},
               {2, 300, 200, 100, 124}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.players << " from " << c.from);
    g.Stage = 1;
    g.Players = c.players;
    g.P1Y = c.p1y;
    g.P2Y = c.p2y;
    g.F22X = 500;
    g.F22Y = 60;
    g.FrameMs = 100;
    for (int i = 1; i <= 3; ++i) {
      g.FlakX[i] = 400;
      g.FlakY[i] = c.from;
    }
    f22Step(g);
    EXPECT_FLOAT_EQ(g.FlakY[1], c.to);
  }
}

TEST_F(BigEnemies, AnF22ShellThatHitsRestartsAtTheSlotsPoint) {
  g.Stage = 1;
  g.FrameMs = 0;
  g.F22X = 500;
  g.F22Y = 60;
  g.P1X = 300;
  g.P1Y = 300;
  g.FlakX[2] = 310;
  g.FlakY[2] = 319;
  g.FlakX[1] = g.FlakX[3] = 700;
  const Integer lives = g.Lives;
  f22Step(g);
  EXPECT_EQ(g.FlakX[2], 500);
  EXPECT_EQ(g.FlakY[2], 60);
  EXPECT_EQ(g.Lives, lives - 1);
  EXPECT_EQ(cues(), std::vector<std::string>{"cue SOUND\\EXP4.wav"});
}

// A plane resting in a big enemy's body box loses a life every frame,
// silently; the enemy takes no harm. Boxes are strict.
TEST_F(BigEnemies, BodyContactCostsALifeEveryFrameWithoutACue) {
  enum Who { KJ, ZSJ, F22, Boss };
  const struct {
    Who who;
    // The enemy's point after its move less the player's point; for the
    // boss, the player's point less the boss's.
    Single dx, dy;
    bool hit;
  } cases[] = {
      {KJ, 0, 0, true},       {KJ, 74, 18, true},     {KJ, -74, -18, true},
      {KJ, 75, 0, false},     {KJ, 0, -19, false},    {ZSJ, 57, 0, true},
      {ZSJ, -57, 18, true},   {ZSJ, 58, 0, false},    {ZSJ, 0, 19, false},
      {F22, 1, 0, true},      {F22, 115, 18, true},   {F22, 0, 0, false},
      {F22, 116, 0, false},   {F22, 10, 19, false},   {Boss, -199, -109, true},
      {Boss, 127, 74, true},  {Boss, -200, 0, false}, {Boss, 128, 0, false},
      {Boss, 0, -110, false}, {Boss, 0, 75, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.who << " " << c.dx << "," << c.dy);
    t.sound.operations.clear();
    g.FrameMs = 0;
    g.Stage = 1;
    g.BobStep = 0;
    flakFarAway(g);
    g.KJX = 600;  // moves 2 px per frame: 598, 596, 594
    g.KJStep = 2;
    g.ZSJX = 400;
    g.F22X = 100;  // outside the flak window: only the body is tested
    g.BossX = 400;
    g.KJY = g.ZSJY = g.F22Y = g.BossY = 300;
    const Integer lives = g.Lives;
    for (int k = 0; k < 3; ++k) {
      const Single ex = c.who == KJ    ? g.KJX - 2
                        : c.who == ZSJ ? g.ZSJX
                        : c.who == F22 ? g.F22X
                                       : g.BossX;
      const Single sign = c.who == Boss ? 1 : -1;
      g.P1X = ex + sign * c.dx;
      g.P1Y = 300 + sign * c.dy;
      if (c.who == KJ) kj1Step(g);
      if (c.who == ZSJ) zsjStep(g);
      if (c.who == F22) f22Step(g);
      if (c.who == Boss) bossStep(g);
    }
    EXPECT_EQ(g.Lives, c.hit ? lives - 3 : lives);
    EXPECT_TRUE(cues().empty());
    EXPECT_EQ(g.KJHits, 5);
    EXPECT_EQ(g.BossHits, 10);
  }
}

}  // namespace
}  // namespace skyrend
