// The whole game, flown by the test pilot: won with one and with two
// players through all five stages, and lost on purpose.
#include "tests/game/pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/script.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

struct Flight {
  Screen end = Screen::Title;
  long steps = 0;
  int stage = 0;
  int lives = 0;
  long longestStall = 0;
  std::string stallWhere;
  std::vector<std::string> sounds;
};

// Flies a game started by `start` (a script) until an ending screen shows,
// then holds Esc there.
Flight fly(std::uint64_t seed, const std::string& start, bool careless = false) {
  Options o;
  o.headless = true;
  o.seed = seed;
  o.steps = 120000;  // far more than a won game takes: a stuck phase ends here
  // To watch a flight: SKYREND_PILOT_RECORD=/tmp/pilot, then
  // skyrend --windowed --replay /tmp/pilot-SEED.txt
  if (const char* record = std::getenv("SKYREND_PILOT_RECORD")) {
    o.record = std::string(record) + "-" + std::to_string(seed) + ".txt";
  }
  std::istringstream script(start);
  HeadlessRunner runner(o, parseScript(script), test::dataDir());
  test::Pilot pilot(runner, careless);
  runner.beforeStep = [&](Game& g, long step) {
    pilot.fly(g, step);
    if (g.screen() == Screen::Victory || g.screen() == Screen::GameOver)
      runner.keys().hold(vk::Escape);
  };
  Flight f;
  EXPECT_EQ(runner.run(), 0);
  f.end = runner.game().screen();
  f.steps = runner.step();
  f.stage = int(runner.game().Stage);
  f.lives = runner.game().Lives;
  f.longestStall = pilot.longestStall();
  f.stallWhere = pilot.stallWhere();
  f.sounds = runner.sound().operations;
  return f;
}

bool played(const Flight& f, const std::string& op) {
  return std::find(f.sounds.begin(), f.sounds.end(), op) != f.sounds.end();
}

TEST(Pilot, WinsAOnePlayerGameThroughAllFiveStages) {
  const Flight f = fly(11, "190 click CM1\n");
  RecordProperty("steps", std::to_string(f.steps));
  RecordProperty("lives", f.lives);
  EXPECT_EQ(f.end, Screen::Victory)
      << "ended at stage " << f.stage << " after " << f.steps << " steps; longest stall "
      << f.longestStall << " at " << f.stallWhere;
  EXPECT_GT(f.lives, 0);
  EXPECT_TRUE(played(f, "mci play SOUND\\WINS.mid"));
  for (const char* track : {"MUSIC1.MID", "MUSIC4.MID", "MUSIC5.MID", "MUSIC3.MID"}) {
    EXPECT_TRUE(played(f, std::string("mci play SOUND\\") + track)) << track;
  }
}

TEST(Pilot, WinsATwoPlayerGameThroughAllFiveStages) {
  const Flight f = fly(23, "190 click CM2\n");
  RecordProperty("steps", std::to_string(f.steps));
  RecordProperty("lives", f.lives);
  EXPECT_EQ(f.end, Screen::Victory)
      << "ended at stage " << f.stage << " after " << f.steps << " steps; longest stall "
      << f.longestStall << " at " << f.stallWhere;
}

TEST(Pilot, ACarelessPilotWithoutLivesLosesTheGame) {
  // The key 1 starts a game with no lives: the first hit ends it.
  const Flight f = fly(5, "190 hold 1\n200 release 1\n", true);
  EXPECT_EQ(f.end, Screen::GameOver);
  EXPECT_TRUE(played(f, "mci play SOUND\\OVER.mid"));
  EXPECT_TRUE(played(f, "cue SOUND\\EXP5.WAV"));
}

}  // namespace
}  // namespace skyrend
