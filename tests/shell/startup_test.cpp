// Start-up and shutdown, run as the real program runs them.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "services/data_path.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

namespace fs = std::filesystem;
using test::runHeadless;

// A copy of the generated data folder, made of links, that a test may spoil.
fs::path linkedDataCopy(const std::string& name) {
  // Anything left from an earlier run under this name is removed first.
  const fs::path dir = test::tempPath(name);
  fs::remove_all(dir);
  for (const char* sub : {"PIC", "SHEETS", "SOUND"}) {
    fs::create_directories(dir / sub);
    for (const auto& e : fs::directory_iterator(fs::path(test::dataDir()) / sub)) {
      // Each entry is a symlink into the generated data; fs::remove on a link deletes only the
      // link, so a test can spoil a file without touching the shared one.
      fs::create_symlink(e.path(), dir / sub / e.path().filename());
    }
  }
  return dir;
}

TEST(StartUp, LeavesTheStartValuesTheFirstFormationAndTheLogoOnBlack) {
  Options o;
  o.steps = 1;
  runHeadless(o, "", [](HeadlessRunner& r) {
    Game& g = r.game();
    EXPECT_EQ(g.Lives, 0);
    EXPECT_EQ(g.Players, 0);
    EXPECT_EQ(g.MaxShots, 0);
    EXPECT_EQ(g.SlotLimit, 7);
    EXPECT_EQ(g.NumAsteroids, 7);
    // The first four asteroids have a fixed X, the last three a random X in 1500..1700; all seven
    // have size 38 and a fixed Y.
    const float firstX[] = {1000, 1000, 1000, 1500};
    const float firstY[] = {80, 170, 260, 200, 270, 340, 410};
    for (int i = 1; i <= 7; ++i) {
      EXPECT_EQ(g.Asteroids[i].Alive, kTrue);
      EXPECT_EQ(g.Asteroids[i].Size, 38);
      EXPECT_EQ(g.Asteroids[i].Y, firstY[i - 1]);
      if (i <= 4)
        EXPECT_EQ(g.Asteroids[i].X, firstX[i - 1]);
      else
        EXPECT_TRUE(g.Asteroids[i].X >= 1500 && g.Asteroids[i].X < 1700);
    }
    // Slot 8 stays empty: the first formation has exactly seven.
    EXPECT_EQ(g.Asteroids[8].Alive, 0);
    for (int i = 1; i <= 5; ++i) {
      EXPECT_TRUE(g.FlakX[i] >= 800 && g.FlakX[i] <= 955) << g.FlakX[i];
      EXPECT_TRUE(g.FlakY[i] >= 175 && g.FlakY[i] <= 324) << g.FlakY[i];
    }
    for (int i = 1; i <= 10; ++i) {
      EXPECT_TRUE(g.MissileX[i] >= 800 && g.MissileX[i] <= 1199);
      EXPECT_TRUE(g.MissileY[i] >= 70 && g.MissileY[i] <= 489);
    }
    EXPECT_EQ(g.TitleStartTick, 1000000);
    // The logo alone on black, over x 240..563 and y 200..293.
    const Surface& back = g.BACK;
    // The 324 by 94 logo covers x 240..563 and y 200..293; these four points lie just outside it
    // and must be black.
    EXPECT_EQ(back.at(239, 250), rgbPixel(0, 0, 0));
    EXPECT_EQ(back.at(564, 250), rgbPixel(0, 0, 0));
    EXPECT_EQ(back.at(400, 199), rgbPixel(0, 0, 0));
    EXPECT_EQ(back.at(400, 294), rgbPixel(0, 0, 0));
    // Every 7th row and 5th column is checked against the logo picture itself.
    for (int y = 0; y < 94; y += 7)
      for (int x = 0; x < 324; x += 5) ASSERT_EQ(back.at(240 + x, 200 + y), g.pics.LOGO.at(x, y));
    EXPECT_FALSE(g.form.CM1.visible);
    EXPECT_EQ(g.form.backY, 0);
  });
}

// Seeds whose draws fall just under a whole number once scaled: a sum
// rounded in float would land on the next number up, out of the range.
TEST(StartUp, FlakAndMissilesTakeTheWholePartOfTheExactSum) {
  using Table = std::array<Single, kFlakSlots + 1> GameState::*;
  // table is a pointer to a GameState member array, so one case list can check FlakX, FlakY and
  // MissileX through g.*c.table.
  struct Case {
    std::uint64_t seed;
    Table table;
    int slot;
    Single want;
  };
  // The first three seeds put a slot at the very top of its range; a scaled sum rounded in float
  // would give 956, 325 or 1200 instead.
  const Case cases[] = {
      {425102, &GameState::FlakX, 2, 955},      // the top of 800..955, not 956
      {1174378, &GameState::FlakY, 5, 324},     // the top of 175..324, not 325
      {397051, &GameState::MissileX, 6, 1199},  // the top of 800..1199, not 1200
      {477, &GameState::MissileX, 3, 942},     {5087, &GameState::FlakX, 4, 867},
  };
  for (const Case& c : cases) {
    Options o;
    o.seed = c.seed;
    o.steps = 1;
    runHeadless(o, "", [&c](HeadlessRunner& r) {
      const Game& g = r.game();
      EXPECT_EQ((g.*c.table)[c.slot], c.want) << "seed " << c.seed;
      // Every slot of both flak tables and both missile tables must stay in range for each seed,
      // not only the slot the case names.
      for (int i = 1; i <= 5; ++i) {
        const Single x = g.FlakX[i];
        const Single y = g.FlakY[i];
        EXPECT_TRUE(x >= 800 && x <= 955 && y >= 175 && y <= 324) << c.seed << " " << x << " " << y;
      }
      for (int i = 1; i <= 10; ++i) {
        const Single x = g.MissileX[i];
        const Single y = g.MissileY[i];
        EXPECT_TRUE(x >= 800 && x <= 1199 && y >= 70 && y <= 489) << c.seed << " " << x << " " << y;
      }
    });
  }
}

TEST(StartUp, TakesTheDisplayAndStartsTheTitleMusicWithoutClosingFirst) {
  Options o;
  o.steps = 1;
  runHeadless(o, "", [](HeadlessRunner& r) {
    EXPECT_EQ(r.display().calls, (std::vector<std::string>{"SetCooperativeLevel Form1 81",
                                                           "SetDisplayMode 800 600 32 0 0"}));
    // Playing the title music is the only sound operation: no close comes before it.
    EXPECT_EQ(r.sound().operations, (std::vector<std::string>{"mci play SOUND\\STARTGAME.MID"}));
  });
}

TEST(StartUp, ABadPictureStopsBeforeTheDisplayIsTouchedAndNamesTheFile) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path&);
    const char* mentioned;
  };
  const Case cases[] = {
      {"missing", [](const fs::path& d) { fs::remove(d / "PIC" / "NMAP3.JPG"); }, "NMAP3.JPG"},
      {"garbage",
       [](const fs::path& d) {
         fs::remove(d / "PIC" / "SHOOT.GIF");
         // The link goes first; otherwise writing here would overwrite the shared file it points
         // to.
         std::ofstream(d / "PIC" / "SHOOT.GIF") << "not a picture";
       },
       "SHOOT.GIF"},
      {"small",
       [](const fs::path& d) {
         fs::remove(d / "PIC" / "EXP256.BMP");
         // copy_file fails when the target already exists, so the link is removed first.
         fs::copy_file(d / "PIC" / "F16.BMP", d / "PIC" / "EXP256.BMP");
       },
       "EXP256.BMP"},
      {"sheet", [](const fs::path& d) { fs::remove(d / "SHEETS" / "KJ1.bmp"); }, "KJ1.bmp"},
  };
  for (const Case& c : cases) {
    const fs::path dir = linkedDataCopy(c.name);
    c.spoil(dir);
    Options o;
    o.headless = true;
    o.seed = 1;
    o.steps = 1;
    HeadlessRunner runner(o, {}, dir);
    try {
      // run() must throw PictureError naming the spoiled file; returning means start-up went on.
      runner.run();
      ADD_FAILURE() << c.name << ": start-up went on";
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentioned), std::string::npos) << e.what();
    }
    // Pictures are checked before any display call is made.
    EXPECT_TRUE(runner.display().calls.empty()) << c.name;
    fs::remove_all(dir);
  }
}

TEST(Shutdown, EscOnTheTitleRestoresTheDisplayClosesTheMusicAndEndsWithZero) {
  Options o;
  o.steps = 1000;
  // The menu is shown after 3000 ms: at step 188 with 16 ms steps.
  const auto result = runHeadless(o, "190 hold esc", [](HeadlessRunner& r) {
    EXPECT_EQ(r.step(), 190);
    const auto& calls = r.display().calls;
    ASSERT_GE(calls.size(), 2u);
    // Shutdown gives the display mode back before it returns the cooperative level, then closes
    // all music.
    EXPECT_EQ(calls[calls.size() - 2], "RestoreDisplayMode");
    EXPECT_EQ(calls.back(), "SetCooperativeLevel BACK 8");
    EXPECT_EQ(r.sound().operations.back(), "mci close all");
    EXPECT_FALSE(r.display().fullScreen);
  });
  EXPECT_EQ(result.exitCode, 0);
}

TEST(Clock, TheMenuDelayHoldsAcrossTheCounterWrap) {
  // Bases near the top of the 32-bit tick counter; with 4294967295 the first step already wraps,
  // so the delay must come from a wrapping tick difference.
  for (std::uint32_t base : {1000000u, 4294967295u - 1000u, 4294967295u}) {
    Options o;
    o.tickBase = base;
    o.steps = 189;
    runHeadless(o, "", [base](HeadlessRunner& r) {
      // 188 steps of 16 ms are 3008 ms: more than 3000 for the first time.
      EXPECT_EQ(r.game().MenuShown, 1) << base;
      EXPECT_TRUE(r.game().form.CM1.visible);
    });
    // With 188 steps, the last tick sees only 187 * 16 = 2992 ms, so the menu must still be
    // hidden.
    o.steps = 188;
    runHeadless(o, "", [base](HeadlessRunner& r) { EXPECT_EQ(r.game().MenuShown, 0) << base; });
  }
}

}  // namespace
}  // namespace skyrend
