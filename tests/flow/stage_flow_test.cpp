// Stage set-up and the stage-clear fly-off.
#include "flow/stage_flow.h"

#include <gtest/gtest.h>

#include "services/effects.h"
#include "shell/startup.h"
#include "tests/flow/flow_support.h"

namespace skyrend {
namespace {

using test::changedScalars;
using test::quietPlay;
using test::TestGame;

// Every scalar MYDEFAULT writes for a playing stage; all others must keep
// what the previous stage left.
const std::set<std::string> kSetUpWrites = {
    "Stage",  "P1X",        "P1Y",    "P2X",        "P2Y",       "SlotLimit", "Progress",
    "KJX",    "KJY",        "ZSJX",   "ZSJY",       "F22X",      "F22Y",      "F22Angle",
    "BossX",  "BossY",      "KJHits", "ZSJHits",    "F22Hits",   "BossHits",  "FormationOn",
    "KJOn",   "ZSJOn",      "F22On",  "SquadronOn", "BossOn",    "SalvoOn",   "BonusX",
    "BonusY", "BonusTaken", "CloudX", "CloudY",     "StageClear"};

// For each starting stage from 1 to 4, the test marks every scalar, plants values in tables beyond
// what set-up fills, and runs MYDEFAULT once. It then requires that exactly the kSetUpWrites
// scalars changed. It also replays the random draws from a copy of the generator, which proves
// both the values and the order in which they were drawn.
TEST(StageSetUp, WritesTheNextStagesValuesDrawsInOrderAndLeavesEverythingElse) {
  for (Long from = 1; from <= 4; ++from) {
    TestGame t(7);
    t.startPlaying(2, 9);
    test::markAllScalars(t.g);
    t.g.Stage = from;
    t.g.NumAsteroids = 7;
    // With all thirty slots dead, the new formation takes slots 1 to 7 from the lowest free slot,
    // and slot 8 must stay dead.
    for (int i = 1; i <= 30; ++i) t.g.Asteroids[i].Alive = 0;
    // Bullet 3, flak slot 6 and missile slot 11 lie outside what set-up fills, so the checks below
    // require them unchanged.
    t.g.Bullets[3] = Thing{kTrue, 40, 0, 2, 123, 45};
    t.g.FlakX[6] = 66;
    t.g.MissileY[11] = 99;
    const GameState before = t.g;
    // A copy of the generator taken before set-up yields the same sequence MYDEFAULT consumes, so
    // each expected value is recomputed draw by draw.
    Random draws = t.g.rnd;

    MYDEFAULT(t.g);
    const Game& g = t.g;

    EXPECT_EQ(changedScalars(before, g), kSetUpWrites) << "from stage " << from;
    EXPECT_EQ(g.Stage, from + 1);
    EXPECT_EQ(g.P1X, 20);
    EXPECT_EQ(g.P1Y, 150);
    EXPECT_EQ(g.P2X, 20);
    EXPECT_EQ(g.P2Y, 350);
    EXPECT_EQ(g.SlotLimit, 7);
    EXPECT_EQ(g.Progress, 0);
    // ZSJY depends on the new stage: from 1 gives stage 2 and 200, from 2 gives stage 3 and 100.
    EXPECT_EQ(g.ZSJY, (from + 1 == 2 || from + 1 == 4) ? 200 : 100);
    // From 3 the new stage is 4, so BossHits is 20; from 1 or 2 it is 10.
    EXPECT_EQ(g.BossHits, from + 1 >= 4 ? 20 : 10);
    // Only the total of the three hit counts is pinned here, not how it is split.
    EXPECT_EQ(g.KJHits + g.ZSJHits + g.F22Hits, 15);
    EXPECT_EQ(g.BossX, 900);
    EXPECT_EQ(g.KJX, 800);
    EXPECT_EQ(g.F22Y, 60);
    EXPECT_EQ(g.ZSJX, -150);
    EXPECT_EQ(g.FormationOn, 1);
    EXPECT_EQ(g.KJOn + g.ZSJOn + g.F22On + g.SquadronOn + g.BossOn + g.SalvoOn, 0);
    EXPECT_EQ(g.BonusX, 550);
    EXPECT_EQ(g.BonusY, 50);
    EXPECT_EQ(g.BonusTaken, 0);
    EXPECT_EQ(g.CloudX, 1000);
    EXPECT_EQ(g.CloudY, 120);
    EXPECT_EQ(g.StageClear, 0);

    // The formation, then the flak (x before y), then the missiles.
    const Single fixedX[] = {1000, 1000, 1000, 1500};
    const Single ys[] = {120, 170, 220, 200, 270, 340, 410};
    for (int i = 1; i <= 7; ++i) {
      const Thing& a = g.Asteroids[i];
      EXPECT_EQ(a.Alive, kTrue);
      EXPECT_EQ(a.Kind, 1);
      EXPECT_EQ(a.Size, 38);
      EXPECT_EQ(a.Y, ys[i - 1]);
      // Slots 1 to 4 have fixed x; slots 5 to 7 each take one draw, scaled by 200 from 1500. These
      // draws are in slot order and come before any flak draw.
      if (i <= 4) {
        EXPECT_EQ(a.X, fixedX[i - 1]);
      } else {
        const Single r = draws.next();
        EXPECT_EQ(a.X, 1500 + r * 200) << "slot " << i;
      }
    }
    for (int i = 1; i <= 5; ++i) {
      const Single rx = draws.next();
      // The sum is formed in double and Int keeps its whole part. The result must fall in the
      // 800..955 range that the check below requires.
      EXPECT_EQ(g.FlakX[i], Int(double(rx) * 156 + 800));
      const Single ry = draws.next();
      // 150 + 200 - 25 puts y in 175..324.
      EXPECT_EQ(g.FlakY[i], Int(double(ry) * 150 + 200 - 25));
      EXPECT_TRUE(g.FlakX[i] >= 800 && g.FlakX[i] <= 955 && g.FlakY[i] >= 175 && g.FlakY[i] <= 324);
    }
    for (int i = 1; i <= 10; ++i) {
      const Single rx = draws.next();
      EXPECT_EQ(g.MissileX[i], Int(double(rx) * 300 + 800));
      const Single ry = draws.next();
      EXPECT_EQ(g.MissileY[i], Int(double(ry) * 400 + 80));
    }
    // Set-up drew 3 + 5×2 + 10×2 = 33 numbers, so the 34th draw from each generator must match.
    EXPECT_EQ(t.g.rnd.next(), draws.next()) << "no further draws";

    // The tables beyond what was set up stay as they were.
    EXPECT_EQ(g.Asteroids[8].Alive, 0);
    EXPECT_EQ(g.Bullets[3].X, 123);
    EXPECT_EQ(g.Bullets[3].Alive, kTrue);
    EXPECT_EQ(g.FlakX[6], 66);
    EXPECT_EQ(g.MissileY[11], 99);
  }
}

// Seeds whose draws fall just under a whole number once scaled: a sum
// rounded in float would land on the next number up, out of the range.
TEST(StageSetUp, FlakAndMissilesTakeTheWholePartOfTheExactSum) {
  using Table = std::array<Single, kFlakSlots + 1> GameState::*;
  // Each case gives a seed, a member pointer to the flak or missile table, the slot it checks and
  // the whole number that slot must hold.
  struct Case {
    std::uint64_t seed;
    Table table;
    int slot;
    Single want;
  };
  const Case cases[] = {
      {425102, &GameState::FlakX, 2, 955},      // the top of 800..955, not 956
      {1174378, &GameState::FlakY, 5, 324},     // the top of 175..324, not 325
      {397051, &GameState::MissileX, 6, 1099},  // the top of 800..1099, not 1100
      {2420, &GameState::MissileX, 10, 1065},  {5087, &GameState::FlakX, 4, 867},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.startPlaying(1, 3);
    t.g.Stage = 2;
    // The generator is replaced after startPlaying, so MYDEFAULT's draws start from the case's
    // seed.
    t.g.rnd = Random(c.seed);
    MYDEFAULT(t.g);
    // The .* operator picks the table the case names through its member pointer.
    EXPECT_EQ((t.g.*c.table)[c.slot], c.want) << "seed " << c.seed;
    for (int i = 1; i <= 5; ++i) {
      const Single x = t.g.FlakX[i];
      const Single y = t.g.FlakY[i];
      EXPECT_TRUE(x >= 800 && x <= 955 && y >= 175 && y <= 324) << c.seed << " " << x << " " << y;
    }
    for (int i = 1; i <= 10; ++i) {
      const Single x = t.g.MissileX[i];
      const Single y = t.g.MissileY[i];
      // The missile scales of 300 from 800 and 400 from 80 give 800..1099 by 80..479.
      EXPECT_TRUE(x >= 800 && x <= 1099 && y >= 80 && y <= 479) << c.seed << " " << x << " " << y;
    }
  }
}

// A live enemy left in slot 2 is not moved or overwritten, so the seven new formation members take
// slots 1 and 3 to 8.
TEST(StageSetUp, AnEnemyLeftAliveKeepsItsSlotAndTheNewOnesFillTheLowestFree) {
  TestGame t;
  t.startPlaying(1, 3);
  t.g.Stage = 2;
  for (int i = 1; i <= 7; ++i) t.g.Asteroids[i].Alive = 0;
  t.g.Asteroids[2] = Thing{kTrue, 0, 42, 1, 333, 444};
  MYDEFAULT(t.g);
  EXPECT_EQ(t.g.Asteroids[2].X, 333) << "the survivor flies on";
  const int slots[] = {1, 3, 4, 5, 6, 7, 8};
  const Single ys[] = {120, 170, 220, 200, 270, 340, 410};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(t.g.Asteroids[slots[k]].Alive, kTrue);
    EXPECT_EQ(t.g.Asteroids[slots[k]].Y, ys[k]) << "slot " << slots[k];
  }
  // NumAsteroids follows the highest slot used, here 8, while SlotLimit stays at 7.
  EXPECT_EQ(t.g.NumAsteroids, 8);
  EXPECT_EQ(t.g.SlotLimit, 7) << "slot 8 lies above the bound the play loop scans";
}

// A fly-off in progress on a canvas of one colour, pictures loaded.
void flyingOff(TestGame& t, int players, Long stage) {
  // Pictures are loaded so flyOffStep can draw the planes and the banner.
  t.loadPictures();
  quietPlay(t, players, 3);
  t.g.Stage = stage;
  t.g.StageClear = 1;
  t.g.Progress = 30;
  t.g.FrameMs = 16;
  // The canvas is all black, so changedBox against a black surface finds every pixel the step
  // drew.
  t.g.BACK.fill(rgbPixel(0, 0, 0));
}

// The banner is drawn in stages 1 to 4 but not in stage 5. The plane picture's column is 0 on odd
// stages and 128 on even ones, and the other column must not appear.
TEST(FlyOff, DrawsTheBannerExceptInStageFiveAndTheStagesDesign) {
  struct Case {
    Long stage;
    bool banner;
    int column;
  };
  for (const Case c : {Case{1, true, 0}, Case{2, true, 128}, Case{3, true, 0}, Case{4, true, 128},
                       Case{5, false, 0}}) {
    TestGame t;
    flyingOff(t, 2, c.stage);
    t.g.P1X = 600;
    t.g.P1Y = 420;
    t.g.P2X = 100.5f;
    t.g.P2Y = 500;
    // With FrameMs 16 each plane moves 3.2 in x: 600 becomes 603.2 and 100.5 becomes 103.7.
    flyOffStep(t.g);
    // The planes lie clear of the banner's box (250, 200)..(574, 294).
    Surface banner = t.g.BACK;
    // Everything outside the banner box is blacked out, so only banner pixels can differ from
    // black.
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (x < 250 || x >= 574 || y < 200 || y >= 294) banner.at(x, y) = rgbPixel(0, 0, 0);
    EXPECT_EQ(!test::changedBox(Surface(800, 600, rgbPixel(0, 0, 0)), banner).empty(), c.banner)
        << "stage " << c.stage;
    EXPECT_TRUE(test::showsPlane(t.g, 600, 420, c.column, 0)) << c.stage;
    EXPECT_FALSE(test::showsPlane(t.g, 600, 420, 128 - c.column, 0)) << c.stage;
    // Player 2's picture is read at row 78 of the plane picture, player 1's at row 0.
    EXPECT_TRUE(test::showsPlane(t.g, 100, 500, c.column, 78)) << c.stage;  // CLng(100.5) = 100
    EXPECT_FLOAT_EQ(t.g.P1X, 603.2f);
    EXPECT_FLOAT_EQ(t.g.P2X, 103.7f);
    EXPECT_EQ(t.g.P1Y, 420) << "level flight";
    EXPECT_EQ(t.g.Stage, c.stage);
  }
}

// With one player, 880 + 3.2 = 883.2 does not reach 900. A second step with FrameMs 85 adds 17 and
// crosses, and MYDEFAULT sets both planes to their starts.
TEST(FlyOff, OnePlayerCrossingSetsUpTheNextStageAndLeavesPlayerTwoAlone) {
  TestGame t;
  flyingOff(t, 1, 1);
  t.g.P1X = 880;
  t.g.P2X = 555;
  t.g.P2Y = 444;
  flyOffStep(t.g);
  EXPECT_EQ(t.g.Stage, 1) << "883.2 has not crossed";
  EXPECT_EQ(t.g.P2X, 555) << "player 2 neither moves nor is drawn";
  // The leftmost drawn pixel is no further left than the banner's left edge at 250.
  EXPECT_TRUE(test::changedBox(Surface(800, 600, rgbPixel(0, 0, 0)), t.g.BACK).x0 >= 250);
  t.g.FrameMs = 85;  // 883.2 + 17 = 900.2
  flyOffStep(t.g);
  EXPECT_EQ(t.g.Stage, 2);
  EXPECT_EQ(t.g.StageClear, 0);
  EXPECT_EQ(t.g.P1X, 20);
  EXPECT_EQ(t.g.P2X, 20);
  EXPECT_EQ(t.g.P2Y, 350);
}

// Player 1 moves from 899 to 902.2 and crosses first, and set-up moves player 2 to (20, 350). In
// the same step player 2 then moves 3.2 to 23.2 and is drawn there in stage 2's column 128.
TEST(FlyOff, PlayerOneCrossingBringsPlayerTwoInAtItsNewStartInTheNewDesign) {
  TestGame t;
  flyingOff(t, 2, 1);
  t.g.P1X = 899;
  t.g.P2X = 700;
  t.g.P2Y = 380;
  flyOffStep(t.g);
  EXPECT_EQ(t.g.Stage, 2);
  EXPECT_EQ(t.g.P1X, 20);
  EXPECT_FLOAT_EQ(t.g.P2X, 23.2f);
  EXPECT_EQ(t.g.P2Y, 350);
  EXPECT_TRUE(test::showsPlane(t.g, 20, 350, 128, 78)) << "stage 2's design";
  EXPECT_FALSE(test::showsPlane(t.g, 20, 350, 0, 78));
  EXPECT_FALSE(test::showsPlane(t.g, 700, 380, 0, 78)) << "not drawn where it was";
}

// Player 1 is drawn at y 150 near 500 before player 2 goes from 898 to 901.2 and crosses. Stage 3
// becomes 4 and both planes end at x 20.
TEST(FlyOff, PlayerTwoCrossingFirstPutsBothAtTheirStarts) {
  TestGame t;
  flyingOff(t, 2, 3);
  t.g.P1X = 500;
  t.g.P2X = 898;
  flyOffStep(t.g);
  EXPECT_EQ(t.g.Stage, 4);
  EXPECT_EQ(t.g.P1X, 20);
  EXPECT_EQ(t.g.P2X, 20);
  EXPECT_TRUE(test::showsPlane(t.g, 500, 150, 0, 0)) << "player 1 was drawn before the crossing";
}

// One very long frame could carry both planes past 900; the stage that
// player 1's crossing just set up must still be played.
TEST(FlyOff, BothCrossingInOneLongFrameSetUpOneStageOnly) {
  // With FrameMs 5000 each plane would move 1000. Player 1 crosses from 800, set-up puts player 2
  // at 20, and player 2 then moves to 1020. Stage only goes from 4 to 5, and StageClear stays 0.
  TestGame t;
  flyingOff(t, 2, 4);
  t.g.P1X = 800;
  t.g.P2X = 800;
  t.g.FrameMs = 5000;
  flyOffStep(t.g);
  EXPECT_EQ(t.g.Stage, 5);
  EXPECT_EQ(t.g.StageClear, 0);
  EXPECT_FLOAT_EQ(t.g.P2X, 1020) << "drawn and moved at its new start, past the line";
}

// In play: the fly-off step of a frame sets the stage up and the rest of the
// frame runs on the new stage's values.
TEST(FlyOff, AFrameThatCrossesRunsOnInTheNewStage) {
  // The frame loop stops once the stage changes, or after five frames.
  TestGame t;
  quietPlay(t, 1, 3);
  t.g.StageClear = 1;
  t.g.Progress = 30;
  t.g.P1X = 897;
  int frames = 0;
  while (t.g.Stage == 1 && frames < 5) {
    t.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 3) << "FrameMs is 0 in the first two frames";
  EXPECT_EQ(t.g.Stage, 2);
  EXPECT_EQ(t.g.StageClear, 0);
  EXPECT_EQ(t.g.Progress, 0);
  EXPECT_EQ(t.g.P1X, 20);
  // CloudX is below the 1000 that set-up writes, so the cloud moved within the crossing frame.
  EXPECT_LT(t.g.CloudX, 1000) << "the cloud step after it already drifted from the new start";
}

TEST(FlyOff, StageFivesCrossingShowsTheVictoryScreenUntilEsc) {
  TestGame t;
  flyingOff(t, 1, 5);
  t.g.MusicFile = "SOUND\\MUSIC3.MID";
  t.g.P1X = 899;
  t.g.P1Y = 123;
  int iterations = 0;
  // onPace counts the pacer calls, and Esc is held from the third call on, which ends the victory
  // screen.
  t.pacer.onPace = [&] {
    if (++iterations == 3) t.keys.hold(vk::Escape);
  };
  flyOffStep(t.g);
  ASSERT_TRUE(t.g.screens.changeAsked());
  EXPECT_EQ(t.g.screens.asked()->screen, Screen::Victory);
  t.runOnUntilEnd();
  EXPECT_TRUE(t.g.ended);
  EXPECT_EQ(iterations, 3);
  EXPECT_EQ(t.g.Stage, 6);
  EXPECT_EQ(t.g.screen(), Screen::Victory);
  // 899 + 3.2 = 902.2: the crossing step moved the plane once, and nothing afterwards reset it.
  EXPECT_FLOAT_EQ(t.g.P1X, 902.2f) << "the planes stay where they were";
  EXPECT_EQ(t.g.P1Y, 123);
  EXPECT_EQ(t.g.StageClear, 1) << "nothing of a new stage is set up";
  EXPECT_EQ(t.g.MusicFile, "SOUND\\MUSIC3.MID");
  EXPECT_EQ(t.sounds(), (std::vector<std::string>{"mci close all", "mci play SOUND\\WINS.mid",
                                                  "mci close all"}));
  EXPECT_EQ(t.g.form.backX, 0);
  EXPECT_EQ(t.g.form.backY, 0);
  // The still picture: the title picture with more colour, the banner at (400, 400).
  Surface expected(800, 600);
  // The expected still picture is built with the same effects calls: saturation 100 over PIC[1],
  // then PIC[14] blended as 324×94 at (400, 400) with alpha 160, keyed on white.
  fxSaturation(expected, 0, 0, 800, 600, t.g.pics.PIC[1], 0, 0, 800, 600, 100, 0);
  fxAlphaBlend(expected, 400, 400, 324, 94, t.g.pics.PIC[14], 0, 0, 324, 94, 160, kKeyWhite, 0);
  EXPECT_TRUE(t.g.BACK.px == expected.px);
  // This proves the saturation changed pixels, so the equality above is not just the plain title
  // picture.
  EXPECT_NE(expected.at(100, 100), t.g.pics.PIC[1].at(100, 100)) << "the filter shows";
}

}  // namespace
}  // namespace skyrend
