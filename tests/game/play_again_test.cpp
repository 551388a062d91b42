// Playing again from the still screens: Enter, a click anywhere or 1 (which
// a pad's Start holds) gives the title exactly as a new start of the
// program with the same seed would, within the same step; Esc still quits;
// a recorded game with such a restart replays the same.
#include <gtest/gtest.h>

#include "tests/support/game_run.h"
#include "tests/support/json_probe.h"

namespace skyrend {
namespace {

using test::GameRun;
using test::play;

constexpr long kEndingAt = 100;  // the step that turns the title into an ending screen
constexpr long kAgainAt = 150;   // the step that asks to play again
constexpr std::uint32_t kTickBase = 1000000, kStepMs = 16;

// The ending screen asked for as play would ask for it; the planes of the
// game over are all but down, so its still picture comes at once.
void endWith(Game& g, long step, Screen ending) {
  if (step != kEndingAt) return;
  g.P1Y = 549;
  g.FrameMs = 0;
  g.screens.switchTo(ending);
}

std::string screenOf(const GameRun& run, long step) {
  return test::jsonValue(run.heads.at(step) + "}", "screen");
}

TEST(PlayAgain, FromEitherStillScreenTheTitleBeginsAsAtStartUp) {
  // A new start at the moment of the restart: its step j is the restarted
  // game's step kAgainAt + j.
  Options fresh;
  fresh.tickBase = kTickBase + kAgainAt * kStepMs;
  const GameRun started = play("", 200, {1, 100, 200}, fresh);
  const std::pair<Screen, const char*> endings[] = {{Screen::Victory, "\"victory\""},
                                                    {Screen::GameOver, "\"gameover\""}};
  // 1 is let go at once: held on, it would start a game from the new title.
  const std::string at = std::to_string(kAgainAt), next = std::to_string(kAgainAt + 1);
  const std::string ways[] = {at + " hold enter\n", at + " click 300 300\n",
                              at + " hold 1\n" + next + " release 1\n"};
  for (const auto& [ending, name] : endings) {
    for (const std::string& way : ways) {
      SCOPED_TRACE(std::string(name) + " " + way);
      const GameRun again =
          play(way, kAgainAt + 200, {kAgainAt, kAgainAt + 1, kAgainAt + 100, kAgainAt + 200}, {},
               [ending = ending](Game& g, long step) { endWith(g, step, ending); });
      EXPECT_EQ(screenOf(again, kAgainAt), name);
      EXPECT_FALSE(again.ended);
      for (const long j : {1L, 100L, 200L}) {
        EXPECT_EQ(screenOf(again, kAgainAt + j), "\"title\"") << j;
        EXPECT_EQ(again.states.at(kAgainAt + j), started.states.at(j)) << j;
      }
      ASSERT_GE(again.sounds.size(), 2u);
      EXPECT_EQ(again.sounds[again.sounds.size() - 2], "mci close all");
      EXPECT_EQ(again.sounds.back(), started.sounds.back());
    }
  }
}

TEST(PlayAgain, EscStillQuitsAndHeldKeysDoNotRestart) {
  const GameRun quit = play("150 hold esc\n", 200, {}, {},
                            [](Game& g, long step) { endWith(g, step, Screen::Victory); });
  EXPECT_TRUE(quit.ended);
  // Enter held since before the ending is no new press; arrows, fire and
  // the pause key are not ways to play again.
  const GameRun held =
      play("90 hold enter\n120 hold left ctrl\n130 hold p\n131 release p\n", 200, {200}, {},
           [](Game& g, long step) { endWith(g, step, Screen::Victory); });
  EXPECT_EQ(screenOf(held, 200), "\"victory\"");
}

TEST(PlayAgain, ARecordedRestartReplaysTheSame) {
  const std::string record = test::tempPath("again-replay.txt");
  Options o;
  o.record = record;
  const std::string script = "150 hold enter\n151 release enter\n345 click CM1\n";
  const std::initializer_list<long> at = {149, 151, 340, 400};
  // The replay is poked into the same ending: the restart's own inputs are
  // what it must play back.
  auto toGameOver = [](Game& g, long step) { endWith(g, step, Screen::GameOver); };
  const GameRun played = play(script, 400, at, o, toGameOver);
  Options back;
  back.replay = record;
  const GameRun replayed = play("", 400, at, back, toGameOver);
  EXPECT_EQ(screenOf(played, 400), "\"play\"");
  EXPECT_EQ(played.states, replayed.states);
  EXPECT_EQ(played.heads, replayed.heads);
  EXPECT_EQ(played.sounds, replayed.sounds);
}

}  // namespace
}  // namespace skyrend
