// Formation A, the escort pair and formation B: slot ranges, motion,
// drawing by phase and stage, and ramming.
#include "enemies/formations.h"

#include "shell/drawing.h"
#include "tests/enemies/enemy_fixture.h"

namespace skyrend {
namespace {

using test::EnemyTest;
using Formations = EnemyTest;

const Pixel kSky = rgbPixel(10, 20, 90);

// Stage 1's first wave: slots 4 to 7 start at y 200 to 410 and climb 1.5 px
// per frame; the top one turns the group and tilts it, the bottom one turns
// it back and levels it.
TEST_F(Formations, TheFirstWaveBobsAsOneGroupAndTiltsWhileItClimbs) {
  g.FrameMs = 0;
  for (int i = 1; i <= 3; ++i) g.Asteroids[i].Alive = 0;
  int frames = 0;
  while (g.TiltAngle == 0 && frames < 1000) {
    formationAStep(g);
    ++frames;
  }
  // 200 - 117 * 1.5 = 24.5 is below 25 at the 118th frame's test.
  EXPECT_EQ(frames, 118);
  EXPECT_EQ(g.TiltAngle, -5);
  EXPECT_EQ(g.BobStep, -1.5f);
  EXPECT_EQ(g.Asteroids[4].Y, 26);
  EXPECT_EQ(g.Asteroids[7].Y, 236);
  Single lowest = 0;
  while (g.TiltAngle == -5 && frames < 2000) {
    formationAStep(g);
    lowest = std::max(lowest, g.Asteroids[7].Y);
    ++frames;
  }
  EXPECT_EQ(g.TiltAngle, 0);
  EXPECT_EQ(g.BobStep, 1.5f);
  EXPECT_EQ(lowest, 456.5f);
  // Slot 7 turned after the others had already gone down in that frame.
  EXPECT_EQ(g.Asteroids[7].Y, 455);
  EXPECT_EQ(g.Asteroids[6].Y, 388);
}

struct SpriteCase {
  Long stage;
  Integer progress;
  int slot;
  int pic;  // 0: nothing drawn
  int size;
  Long tilt;
};

// Formation A chooses its sprite by slot range, Progress and stage, and
// draws nothing at Progress 10 or from 24 on, while still moving.
TEST_F(Formations, FormationADrawsBySlotPhaseAndStage) {
  t.loadPictures();
  const SpriteCase cases[] = {
      {1, 0, 1, 25, 116, 0}, {2, 9, 2, 25, 116, 0}, {1, 11, 3, 6, 116, 0},  {4, 23, 1, 6, 116, 0},
      {1, 10, 1, 0, 0, 0},   {1, 24, 2, 0, 0, 0},   {3, 28, 3, 0, 0, 0},    {1, 0, 4, 6, 116, -5},
      {3, 9, 5, 6, 116, -5}, {5, 5, 6, 6, 116, -5}, {2, 0, 4, 21, 128, -5}, {4, 9, 7, 21, 128, -5},
      {2, 11, 4, 8, 116, 0}, {5, 23, 8, 8, 116, 0}, {2, 10, 4, 0, 0, 0},    {1, 26, 5, 0, 0, 0},
  };
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "stage " << c.stage << " progress " << c.progress << " slot " << c.slot);
    clearAsteroids();
    g.Stage = c.stage;
    g.Progress = c.progress;
    g.SlotLimit = 8;
    g.TiltAngle = -5;
    g.BobStep = 0;
    g.FrameMs = 10;
    Thing& e = g.Asteroids[c.slot];
    e = Thing{kTrue, 0, 24, 1, 400, 300};
    g.BACK.fill(kSky);
    Surface expected(kCanvasW, kCanvasH, kSky);
    if (c.pic != 0) {
      drawKeyedRotate(expected, 400, 300, g.pics.PIC[c.pic], 0, 0, c.size, c.size, c.tilt,
                      kKeyGreen);
    }
    formationAStep(g);
    EXPECT_TRUE(g.BACK.px == expected.px);
    EXPECT_EQ(e.X, c.slot <= 3 ? 399 : 398);
  }
}

TEST_F(Formations, TheEscortsDrawByStage) {
  t.loadPictures();
  const struct {
    Long stage;
    int pic;
  } cases[] = {{1, 22}, {2, 20}, {3, 24}, {4, 20}, {5, 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    clearAsteroids();
    g.Stage = c.stage;
    g.FrameMs = 0;
    g.Asteroids[2] = Thing{kTrue, 0, 24, 1, 400, 200};
    g.BACK.fill(kSky);
    Surface expected(kCanvasW, kCanvasH, kSky);
    drawKeyedRotate(expected, 400, 200, g.pics.PIC[c.pic], 0, 0, 128, 128, 0, kKeyGreen);
    escortPairStep(g);
    EXPECT_TRUE(g.BACK.px == expected.px);
  }
}

// While Progress is 24 to 26 formation A's rules run over formation B's
// slots too: slots 1 and 2 travel twice as fast, slot 3 half as fast again.
TEST_F(Formations, DuringTheOverlapFormationBIsMovedByBothRuleSets) {
  clearAsteroids();
  g.Progress = 24;
  g.SlotLimit = 3;
  g.FrameMs = 100;
  g.BobStep = 0;
  for (Single y : {100.0f, 250.0f, 400.0f}) CreateNewAsteroid(g, 800, y, 42);
  formationAStep(g);
  formationBStep(g);
  EXPECT_EQ(g.Asteroids[1].X, 780);
  EXPECT_EQ(g.Asteroids[2].X, 780);
  EXPECT_EQ(g.Asteroids[3].X, 785);
  // Formation B's wrap below 0 comes before formation A's below -64.
  g.Asteroids[1].X = 15;
  formationAStep(g);
  EXPECT_EQ(g.Asteroids[1].X, 5);
  formationBStep(g);
  EXPECT_EQ(g.Asteroids[1].X, 800);
}

TEST_F(Formations, EscortsDescendThenFlyLeftFromTheStagesHeight) {
  const struct {
    Long stage;
    Single y;
    Single x;  // after 100 ms from x 500
  } cases[] = {{1, 319, 500}, {1, 320, 480}, {5, 320, 480}, {2, 199, 500},
               {2, 200, 470}, {4, 200, 470}, {3, 99, 500},  {3, 100, 470}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " y " << c.y);
    clearAsteroids();
    g.Stage = c.stage;
    g.FrameMs = 100;
    g.Asteroids[1] = Thing{kTrue, 0, 24, 1, 500, c.y};
    escortPairStep(g);
    EXPECT_EQ(g.Asteroids[1].X, c.x);
    EXPECT_EQ(g.Asteroids[1].Y, std::min<Single>(c.y + 10, 320));
  }
}

// An escort that gets past is put at x 0 and removed, raising Progress
// without cue or cost; its box is still tested in that frame.
TEST_F(Formations, AnEscortLeavingAtTheLeftEdgeCountsButCostsNothing) {
  for (bool playerThere : {false, true}) {
    SCOPED_TRACE(playerThere);
    clearAsteroids();
    t.sound.operations.clear();
    parkPlayers();
    if (playerThere) {
      g.P1X = -50;
      g.P1Y = 300;
    }
    g.Progress = 8;
    g.FrameMs = 100;
    const Integer lives = g.Lives;
    g.Asteroids[1] = Thing{kTrue, 0, 24, 1, 5, 320};
    escortPairStep(g);
    EXPECT_EQ(g.Asteroids[1].Alive, 0);
    EXPECT_EQ(g.Asteroids[1].X, 0);
    EXPECT_EQ(g.Progress, playerThere ? 10 : 9);
    EXPECT_EQ(g.Lives, playerThere ? lives - 1 : lives);
    EXPECT_EQ(cues().size(), playerThere ? 1u : 0u);
  }
}

struct BoxCase {
  const char* rules;
  int slot;
  Single dx, dy;  // enemy point relative to player 1's point
  bool hit;
};

// The four boxes, strict on every side, for every rule set; a ram removes
// the enemy, plays the cue, raises Progress and costs a life.
TEST_F(Formations, RamBoxesAreStrictAndEachRamCosts) {
  const BoxCase cases[] = {
      {"A", 1, 1, 1, true},     {"A", 2, 115, 37, true},  {"A", 3, 0, 10, false},
      {"A", 1, 116, 10, false}, {"A", 2, 10, 0, false},   {"A", 3, 10, 38, false},
      {"A", 4, 1, -18, true},   {"A", 5, 115, 18, true},  {"A", 6, 10, -19, false},
      {"A", 7, 10, 19, false},  {"A", 4, 116, 0, false},  {"E", 1, 127, 37, true},
      {"E", 2, 1, 1, true},     {"E", 1, 128, 10, false}, {"E", 2, 10, 38, false},
      {"E", 1, 10, 0, false},   {"B", 1, 1, -18, true},   {"B", 2, 115, 18, true},
      {"B", 3, 10, -18, true},  {"B", 1, 116, 0, false},  {"B", 3, 10, 19, false},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.rules << " slot " << c.slot << " at " << c.dx << "," << c.dy);
    clearAsteroids();
    t.sound.operations.clear();
    g.FrameMs = 0;
    g.BobStep = 0;
    g.SlotLimit = 8;
    g.Progress = 15;
    g.P1X = 300;
    g.P1Y = 200;
    const Integer lives = g.Lives;
    g.Asteroids[c.slot] = Thing{kTrue, 0, 24, 1, 300 + c.dx, 200 + c.dy};
    const std::string rules = c.rules;
    if (rules == "A") formationAStep(g);
    if (rules == "E") escortPairStep(g);
    if (rules == "B") formationBStep(g);
    EXPECT_EQ(g.Asteroids[c.slot].Alive, c.hit ? 0 : kTrue);
    EXPECT_EQ(g.Lives, c.hit ? lives - 1 : lives);
    EXPECT_EQ(g.Progress, c.hit ? 16 : 15);
    EXPECT_EQ(cues(),
              c.hit ? std::vector<std::string>{"cue SOUND\\EXP3.wav"} : std::vector<std::string>{});
    if (c.hit) {
      EXPECT_EQ(g.BoomPlayer, 1);
      EXPECT_EQ(g.BoomX, 364);
    }
  }
}

// Player 2's test does not look at Alive again: two planes on one enemy
// both pay and both count, in every rule set.
TEST_F(Formations, BothPlayersRammingOneEnemyCostTwoLivesAndTwoCues) {
  for (const char* rules : {"A1", "A2", "E", "B1", "B2"}) {
    SCOPED_TRACE(rules);
    clearAsteroids();
    t.sound.operations.clear();
    g.Players = 2;
    g.FrameMs = 0;
    g.BobStep = 0;
    g.SlotLimit = 8;
    g.Progress = 16;
    g.P1X = g.P2X = 300;
    g.P1Y = g.P2Y = 200;
    const std::string r = rules;
    const int slot = (r == "A2") ? 5 : (r == "B2") ? 3 : 1;
    g.Asteroids[slot] = Thing{kTrue, 0, 24, 1, 310, 210};
    const Integer lives = g.Lives;
    if (r[0] == 'A') formationAStep(g);
    if (r[0] == 'E') escortPairStep(g);
    if (r[0] == 'B') formationBStep(g);
    EXPECT_EQ(g.Lives, lives - 2);
    EXPECT_EQ(g.Progress, 18);
    EXPECT_EQ(cues(), (std::vector<std::string>{"cue SOUND\\EXP3.wav", "cue SOUND\\EXP3.wav"}));
  }
}

// Each formation B enemy draws its own frame choice every frame: r from 0
// to 2 the column-129 frame, 4 to 6 the column-0 frame, 3 both with the
// column-0 frame on top.
TEST_F(Formations, FormationBDrawsTheFrameOfItsOwnRandomNumber) {
  t.loadPictures();
  clearAsteroids();
  g.Stage = 1;
  g.FrameMs = 0;
  g.BobStep = 0;
  g.SlotLimit = 3;
  g.Asteroids[1] = Thing{kTrue, 0, 42, 1, 300, 200};
  g.Asteroids[3] = Thing{kTrue, 0, 42, 1, 500, 300};
  bool seen[7] = {};
  for (int frame = 0; frame < 200; ++frame) {
    Random ref = upcoming();
    Surface expected(kCanvasW, kCanvasH, kSky);
    const Surface* sheets[] = {&g.pics.ZSJ4, &g.pics.ZSJ1};
    const int xs[] = {300, 500}, ys[] = {200, 300};
    for (int k = 0; k < 2; ++k) {
      const Single rv = ref.next();
      const int r = static_cast<int>(Int(rv * 7));
      seen[r] = true;
      if (r <= 3) drawMasked(expected, xs[k], ys[k], 128, 42, *sheets[k], 129, 42, 129, 0);
      if (r >= 3) drawMasked(expected, xs[k], ys[k], 128, 42, *sheets[k], 0, 42, 0, 0);
    }
    g.BACK.fill(kSky);
    formationBStep(g);
    ASSERT_TRUE(g.BACK.px == expected.px) << "frame " << frame;
    ASSERT_EQ(g.Rnd(), ref.next()) << "one draw per enemy";
  }
  for (int r = 0; r < 7; ++r) EXPECT_TRUE(seen[r]) << r;
}

TEST_F(Formations, FormationBsUpperSlotsBobAndTurnTheSharedStep) {
  clearAsteroids();
  g.FrameMs = 0;
  g.SlotLimit = 3;
  g.BobStep = 1;
  g.Asteroids[3] = Thing{kTrue, 0, 42, 1, 500, 9};
  formationBStep(g);
  EXPECT_EQ(g.BobStep, -1);
  EXPECT_EQ(g.Asteroids[3].Y, 10);
  g.Asteroids[3].Y = 501;
  formationBStep(g);
  EXPECT_EQ(g.BobStep, 1);
  EXPECT_EQ(g.Asteroids[3].Y, 500);
}

// Shots can raise SlotLimit past the 30 enemy slots; the upper passes stop
// at the table's end and still handle every slot in it.
TEST_F(Formations, UpperPassesStopAtTheEndOfTheTable) {
  for (bool formationB : {false, true}) {
    clearAsteroids();
    g.SlotLimit = 60;
    g.FrameMs = 100;
    g.BobStep = 0;
    g.Progress = 28;
    for (int i = 1; i <= kAsteroidSlots; ++i) g.Asteroids[i] = Thing{kTrue, 0, 24, 1, 400, 300};
    const auto flakBefore = g.FlakX;
    if (formationB) {
      formationBStep(g);
    } else {
      formationAStep(g);
    }
    for (int i = 1; i <= kAsteroidSlots; ++i) EXPECT_LT(g.Asteroids[i].X, 400) << i;
    EXPECT_EQ(g.FlakX, flakBefore);
  }
}

}  // namespace
}  // namespace skyrend
