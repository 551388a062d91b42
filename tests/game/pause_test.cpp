// The pause and the options screen in whole games: while paused nothing of
// play runs and the game's clock stands still, so a paused game goes on
// exactly as the same game unpaused; the options leave the title as it was;
// games with pauses replay the same; the captions setting changes our words
// and nothing of play.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/support/game_run.h"
#include "tests/support/json_probe.h"

namespace skyrend {
namespace {

using test::GameRun;
using test::play;

const char* const kFlying = "190 click CM1\n200 hold right ctrl\n260 release right\n";

TEST(Pause, APausedGameGoesOnAsTheSameGameUnpaused) {
  const GameRun plain = play(kFlying, 420, {300, 330, 420});
  const GameRun paused =
      play(std::string(kFlying) + "300 hold p\n301 release p\n400 hold pause\n401 release pause\n",
           520, {300, 301, 350, 400, 401, 430, 520});
  // Nothing of play runs while paused, and the dump says so.
  EXPECT_EQ(paused.states.at(301), plain.states.at(300));
  EXPECT_EQ(paused.states.at(400), plain.states.at(300));
  EXPECT_EQ(test::jsonValue(paused.heads.at(350) + "}", "screen"), "\"paused\"");
  EXPECT_EQ(test::jsonValue(paused.heads.at(300) + "}", "screen"), "\"play\"");
  EXPECT_EQ(test::jsonValue(paused.heads.at(300) + "}", "pausedMs"), "");
  // After it, the same frames with the same clock: FrameMs never jumps.
  EXPECT_EQ(test::jsonValue(paused.heads.at(430) + "}", "pausedMs"), "1600");
  EXPECT_EQ(paused.states.at(430), plain.states.at(330));
  EXPECT_EQ(paused.states.at(520), plain.states.at(420));
  EXPECT_EQ(test::jsonValue(paused.states.at(401), "FrameMs"), "16");
  // The music waits and the cue stops while paused.
  EXPECT_NE(std::find(paused.sounds.begin(), paused.sounds.end(), "mci pause all"),
            paused.sounds.end());
  EXPECT_NE(std::find(paused.sounds.begin(), paused.sounds.end(), "mci resume all"),
            paused.sounds.end());
}

TEST(Pause, ThePlatformsAutoPauseStopsPlayAndOnlyTheKeyResumes) {
  const GameRun run = play(std::string(kFlying) +
                               "300 hold autopause\n301 release autopause\n"
                               "320 hold autopause\n321 release autopause\n"
                               "340 hold p\n341 release p\n",
                           345, {330, 345});
  EXPECT_EQ(test::jsonValue(run.heads.at(330) + "}", "screen"), "\"paused\"");
  EXPECT_EQ(test::jsonValue(run.heads.at(345) + "}", "screen"), "\"play\"");
}

TEST(Pause, TheTitleDoesNotPause) {
  const GameRun plain = play("", 200, {200});
  const GameRun title = play("100 hold p\n101 release p\n195 hold p\n196 release p\n", 200, {200});
  EXPECT_EQ(title.heads.at(200), plain.heads.at(200));
  EXPECT_EQ(title.states.at(200), plain.states.at(200));
}

TEST(Pause, EscOrClosingQuitsFromThePause) {
  for (const char* quit : {"320 hold esc\n", "320 close\n"}) {
    const GameRun run = play(std::string(kFlying) + "300 hold p\n301 release p\n" + quit, 400, {});
    EXPECT_TRUE(run.ended) << quit;
    EXPECT_EQ(run.steps, 320) << quit;  // the quitting step is the last
  }
}

TEST(Pause, AGameWithPausesAndOptionsReplaysTheSame) {
  const std::string record = test::tempPath("pause-replay.txt");
  Options o;
  o.record = record;
  // In the options: player 1's "up" clicked and bound to Space, then "back"
  // clicked, all with the mouse.
  const std::string script = std::string(kFlying) +
                             "300 hold p\n301 release p\n310 hold o\n311 release o\n"
                             "314 click 200 304\n316 keypress 44\n"
                             "330 click 200 535\n"
                             "350 hold p\n351 release p\n"
                             "400 hold autopause\n401 release autopause\n"
                             "420 hold p\n421 release p\n";
  const GameRun played = play(script, 500, {320, 360, 410, 500}, o);
  Options back;
  back.replay = record;
  const GameRun replayed = play("", 500, {320, 360, 410, 500}, back);
  EXPECT_EQ(played.states, replayed.states);
  EXPECT_EQ(played.heads, replayed.heads);
  EXPECT_EQ(played.settings.keys[0][int(Control::Up)], 44);
  EXPECT_EQ(replayed.settings, played.settings);
  EXPECT_EQ(test::jsonValue(replayed.heads.at(410) + "}", "screen"), "\"paused\"");
}

// Over the title the options stop its ticks; closed, the title goes on as
// if they had never been open. What was changed is kept.
TEST(Options, TheTitleComesBackAsItWasWithTheChangesKept) {
  const GameRun plain = play("", 260, {201, 231});
  const std::string script =
      "200 hold o\n201 release o\n"
      "205 hold down\n206 release down\n"  // the cue volume
      "207 hold left\n208 release left\n"  // 95
      "209 hold a\n210 release a\n"        // 90, with player 2's key
      "212 hold up\n213 release up\n214 hold up\n215 release up\n"
      "216 hold w\n217 release w\n"          // around to player 2's fire
      "222 hold enter\n223 release enter\n"  // waits for a key
      "230 keypress 44\n"                    // Space
      "250 hold backspace\n251 release backspace\n";
  const GameRun withOptions = play(script, 300, {220, 251, 281});
  EXPECT_EQ(test::jsonValue(withOptions.heads.at(220) + "}", "screen"), "\"options\"");
  // Closed at step 250, whose title tick is the one the plain title ran at 200.
  EXPECT_EQ(withOptions.states.at(251), plain.states.at(201));
  EXPECT_EQ(withOptions.states.at(281), plain.states.at(231));
  EXPECT_EQ(withOptions.settings.cueVolume, 90);
  EXPECT_EQ(withOptions.settings.keys[1][int(Control::Fire)], 44);
}

TEST(Options, TheCaptionsRowGoesRoundTheThreeLanguages) {
  std::string script = "200 hold o\n201 release o\n";
  for (long step = 204; step < 216; step += 2)  // down to the captions
    script += std::to_string(step) + " hold down\n" + std::to_string(step + 1) + " release down\n";
  const std::pair<const char*, Captions> presses[] = {{"right", Captions::English},
                                                      {"right", Captions::Both},
                                                      {"right", Captions::Chinese},
                                                      {"left", Captions::Both}};
  long step = 220;
  for (const auto& [key, expected] : presses) {
    const std::string keys = std::to_string(step) + " hold " + key + "\n" +
                             std::to_string(step + 1) + " release " + key + "\n";
    script += keys;
    EXPECT_EQ(play(script, step + 2, {}).settings.captions, expected) << script;
    step += 4;
  }
}

// The same game in each language: the same state at every dump and the same
// sounds; only the labels, the pause's captions and, in English alone, the
// key help differ.
TEST(Captions, ChangeTheWordsAndNothingElse) {
  struct Seen {
    GameRun run;
    std::string stage, lives, paused;
    std::vector<Pixel> keyHelp;
  };
  const std::string script =
      "195 hold 3\n196 release 3\n230 click CM1\n240 hold right ctrl\n300 release right\n"
      "320 hold p\n321 release p\n340 hold p\n341 release p\n";
  auto playIn = [&](Captions captions) {
    Seen seen;
    seen.run = play(script, 400, {200, 260, 330, 400}, {}, [&](Game& g, long step) {
      if (step == 0) {
        Settings s = g.comforts->settings();
        s.captions = captions;
        g.comforts->change(s);
      }
      if (step == 200) seen.keyHelp = g.BACK.px;
      if (step == 260) {
        seen.stage = g.form.LABEL1.caption;
        seen.lives = g.form.Label3.caption;
      }
      if (step == 330 && !g.form.overlay.empty()) seen.paused = g.form.overlay[0].caption;
    });
    return seen;
  };
  const Seen chinese = playIn(Captions::Chinese);
  EXPECT_EQ(chinese.stage, "第  1  关");
  EXPECT_EQ(chinese.lives, "飞机生命： 100");
  EXPECT_EQ(chinese.paused, "暂停  PAUSED");
  struct Case {
    Captions captions;
    const char *stage, *lives, *paused;
    bool sameKeyHelp;
  };
  const Case cases[] = {
      {Captions::English, "Stage 1", "Lives: 100", "PAUSED", false},
      {Captions::Both, "第 1 关  Stage 1", "飞机生命 Lives： 100", "暂停  PAUSED", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    const Seen other = playIn(c.captions);
    EXPECT_EQ(other.run.states, chinese.run.states);
    EXPECT_EQ(other.run.heads, chinese.run.heads);
    EXPECT_EQ(other.run.sounds, chinese.run.sounds);
    EXPECT_EQ(other.stage, c.stage);
    EXPECT_EQ(other.lives, c.lives);
    EXPECT_EQ(other.paused, c.paused);
    EXPECT_EQ(other.keyHelp == chinese.keyHelp, c.sameKeyHelp);
  }
}

}  // namespace
}  // namespace skyrend
