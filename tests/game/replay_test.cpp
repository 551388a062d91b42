// Replays: a recorded game played back gives the same game, and a damaged
// file is refused with its line and the reason.
#include "app/replay.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/state_access.h"
#include "app/window_replay.h"
#include "driver/driver.h"
#include "shell/startup.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a missing file gives an empty string, which is why the
// comparisons below first assert that the file is not empty.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every file made here carries the replay- prefix under test::tempPath.
fs::path temp(const std::string& name) { return test::tempPath("replay-" + name); }

// The replay run has no seed and no script, so the seed and every input can come only from the
// recorded file; dumps and shots at steps 150, 420 and 799 must match byte for byte.
TEST(Replay, PlaysBackToTheSameDumpsAndPictures) {
  const fs::path record = temp("game.txt");
  const std::vector<long> checkpoints = {150, 420, 799};
  // Options is taken by value, so each call adds its dump and shot files to a fresh copy; the tag
  // a or b keeps the two runs' files apart.
  auto withCheckpoints = [&](Options o, const std::string& tag) {
    o.steps = 800;
    for (long s : checkpoints) {
      o.dumps.push_back({s, temp(tag + std::to_string(s) + ".json").string()});
      o.shots.push_back({s, temp(tag + std::to_string(s) + ".png").string()});
    }
    return o;
  };
  Options played = withCheckpoints({}, "a");
  played.seed = 42;
  played.record = record.string();
  // A two-player game with both planes flying and firing.
  const char* script =
      "190 click CM2\n"
      "200 hold right ctrl d j\n"
      "320 release right d\n"
      "320 hold up s\n"
      "500 release up s ctrl\n"
      "600 hold down a\n";
  ASSERT_EQ(test::runHeadless(played, script).exitCode, 0);

  Options replayed = withCheckpoints({}, "b");
  replayed.seed.reset();
  replayed.replay = record.string();
  // The replay must stop after exactly the 800 recorded steps.
  ASSERT_EQ(
      test::runHeadless(replayed, "", [](HeadlessRunner& r) { EXPECT_EQ(r.step(), 800); }).exitCode,
      0);

  for (long s : checkpoints) {
    for (const char* ext : {".json", ".png"}) {
      const std::string a = readFile(temp("a" + std::to_string(s) + ext));
      // An empty a-file would mean the checkpoint was never written, and the equality below would
      // then pass with nothing compared.
      ASSERT_FALSE(a.empty()) << s << ext;
      EXPECT_EQ(a, readFile(temp("b" + std::to_string(s) + ext))) << "step " << s << ext;
    }
  }
  // Confirms from the final dump's text that the game really had two players.
  EXPECT_NE(readFile(temp("a799.json")).find("\"Players\":2"), std::string::npos);
}

// The window's recorder, over stand-in devices: a game recorded through it
// plays back headless to the very same state.
TEST(Replay, AWindowRecordingPlaysBackHeadlessToTheSameGame) {
  // Every device is scripted, and the recorder takes the place of four of the Platform's devices,
  // wrapping the keys, clock, events and pacer it was built over.
  ScriptedKeys keys;
  VirtualClock clock(5000);
  ScriptedEvents events;
  CallbackPacer pacer;
  SoundLog sound;
  RecordingDisplay display;
  test::FilePictures pictures;
  std::stringstream file;
  WindowRecorder recorder(keys, clock, events, pacer, file, 77, Settings{});
  Platform platform{recorder, recorder, sound, display, recorder, recorder, pictures};
  Game played(platform, 77);
  long step = 0;
  // Each pace moves the clock 17 ms on every third step and 16 ms otherwise, then scripts inputs
  // by step: a two-player click at 190, keys at 200 and 300, and Escape at 450 to end the game.
  pacer.onPace = [&] {
    clock.advance(step % 3 == 0 ? 17 : 16);  // a real clock is never quite even
    ++step;
    if (step == 190) events.click(Button::CM2);
    if (step == 200) {
      for (int k : {vk::Right, vk::Control, vk::J}) keys.hold(k);
    }
    if (step == 300) {
      keys.release(vk::Right);
      keys.hold(vk::S);
    }
    if (step == 450) keys.hold(vk::Escape);
  };
  createForm1(played);
  Form1Load(played);
  runGame(played);
  EXPECT_TRUE(played.ended);
  // The recording is completed before its text is saved to a file for the headless run.
  recorder.finish();

  const fs::path saved = temp("window.txt");
  std::ofstream(saved) << file.str();
  Options o;
  o.replay = saved.string();
  // Both states are written with 0 for step and tick, so only the game state itself is compared.
  test::runHeadless(o, "", [&](HeadlessRunner& r) {
    EXPECT_EQ(r.step(), step);
    std::ostringstream a, b;
    writeStateJson(a, played, 0, 0);
    writeStateJson(b, r.game(), 0, 0);
    EXPECT_EQ(a.str(), b.str());
    EXPECT_EQ(r.game().Players, 2);
  });
}

TEST(Replay, RoundTripsEveryKindOfStepWithItsVersionAndSettings) {
  std::stringstream file;
  Settings settings;
  settings.musicVolume = 40;
  settings.keys[1][int(Control::Fire)] = 44;
  // The tick base is five below the 32-bit maximum; full then carries 4294967295, and key's tick
  // of 10 is lower than both, so the file must keep any tick value in any order.
  ReplayWriter w(file, 7, 4294967290u, settings);
  ReplayStep plain, full, key;
  plain.tick = 4294967290u;
  full.tick = 4294967295u;
  full.keys = {37, 17};
  full.clicks = {Button::CM1, Button::CM3};
  full.points = {{0, 599}, {400, 12}};
  full.keyPresses = {44};
  full.close = true;
  key.tick = 10u;
  key.keys = {27};
  for (const ReplayStep* s : {&plain, &full, &key}) w.step(*s);
  w.finish();
  EXPECT_FALSE(w.failed());
  // The first line names format 1 and then kGameVersion.
  EXPECT_EQ(file.str().substr(0, file.str().find('\n')),
            std::string("skyrend-replay 1 ") + kGameVersion);
  const Replay r = readReplay(file);
  EXPECT_EQ(r.version, kGameVersion);
  EXPECT_EQ(r.seed, 7u);
  EXPECT_EQ(r.tickBase, 4294967290u);
  EXPECT_EQ(r.settings, settings);
  ASSERT_EQ(r.steps.size(), 3u);
  EXPECT_EQ(r.steps[1].keys, (std::vector<int>{37, 17}));
  EXPECT_EQ(r.steps[1].clicks, (std::vector<Button>{Button::CM1, Button::CM3}));
  EXPECT_EQ(r.steps[1].points, (std::vector<std::pair<int, int>>{{0, 599}, {400, 12}}));
  EXPECT_EQ(r.steps[1].keyPresses, (std::vector<int>{44}));
  EXPECT_TRUE(r.steps[1].close);
  EXPECT_EQ(r.steps[2].tick, 10u);
  // Files of earlier versions name none and carry no settings: the defaults.
  std::istringstream old("skyrend-replay 1\nseed 3\ntick-base 100\n0 100 - -\nend 1\n");
  const Replay o = readReplay(old);
  EXPECT_EQ(o.version, "");
  EXPECT_EQ(o.settings, Settings{});
  EXPECT_FALSE(r.online || o.online);
  // An online game's recording says so, to wait for both players again.
  std::stringstream online;
  // Even with no steps written, the online flag must survive the round trip.
  ReplayWriter(online, 7, 0, settings, true).finish();
  EXPECT_TRUE(readReplay(online).online);
}

TEST(Replay, ADamagedFileIsRefusedWithItsLineAndReason) {
  const std::string head = "skyrend-replay 1\nseed 3\ntick-base 100\n";
  struct Case {
    std::string text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"", 1, "not a replay"},
      {"hello\n", 1, "not a replay"},
      {"skyrend-replay 1\n", 2, "truncated"},
      {"skyrend-replay 1\nseed x\n", 2, "seed N"},
      {"skyrend-replay 1\nseed 3\ntick-base 99999999999\n", 3, "tick-base N"},
      {head + "0 100 - -\n1 11\n2 132 - -\n", 5, "STEP TICK KEYS EVENTS"},
      {head + "0 100 - -\n1 116 - -\n1 132 - -\n", 6, "expected step 2"},
      {head + "0 100 - -\n2 116 - -\nend 2\n", 5, "expected step 1"},
      {head + "0 100 37,x -\nend 1\n", 4, "bad key code"},
      {head + "0 100 - CM9\nend 1\n", 4, "unknown event"},
      {head + "0 100 - at:800:5\nend 1\n", 4, "unknown event"},
      {head + "0 100 - key:0\nend 1\n", 4, "unknown event"},
      {head + "setting mute = maybe\n0 100 - -\nend 1\n", 4, "bad setting"},
      {head + "0 100 - -\nsetting mute = yes\nend 1\n", 5, "after the first step"},
      {head + "0 100 - -\nonline\nend 1\n", 5, "after the first step"},
      {"skyrend-replay 12\n", 1, "not a replay"},
      {head + "0 -5 - -\nend 1\n", 4, "bad clock"},
      {head + "0 100 - -\nend 7\n", 5, "end says 7"},
      {head + "0 100 - -\nend 1\n0 100 - -\n", 6, "after the end"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    // Each case must throw a ReplayError carrying the 1-based line and a reason substring; any
    // normal return from readReplay is a failure.
    try {
      readReplay(in);
      ADD_FAILURE() << c.text;
    } catch (const ReplayError& e) {
      EXPECT_EQ(e.line, c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// A recording that stopped before its end line keeps every step it wrote
// whole; only a last line without its newline is dropped.
TEST(Replay, ACutShortFileKeepsItsWholeSteps) {
  const std::string head = "skyrend-replay 1\nseed 3\ntick-base 100\n";
  struct Case {
    std::string text;
    std::size_t steps;
  };
  const Case cases[] = {
      {head, 0},
      {head + "0 100 - -\n1 116 - -\n", 2},
      {head + "0 100 - -\n1 11", 1},
      {head + "0 100 - -\n1 116 37 -", 1},
      {head + "0 100 - -\nen", 1},
  };
  // None of these texts has an end line, so cutShort is set; only lines ending in a newline count,
  // so the unfinished "1 11" is dropped and one step is left.
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    const Replay r = readReplay(in);
    EXPECT_TRUE(r.cutShort) << c.text;
    EXPECT_EQ(r.steps.size(), c.steps) << c.text;
  }
  // An end line is enough even without its final newline.
  std::istringstream whole(head + "0 100 - -\nend 1");
  EXPECT_FALSE(readReplay(whole).cutShort);
}

// A recording process killed mid-game leaves a file that plays back to its
// last whole step, to the very state the game had there.
TEST(Replay, ARecordingKilledMidGamePlaysBackToItsLastWholeStep) {
  const fs::path record = temp("killed.txt");
  const char* script = "190 click CM1\n200 hold right ctrl\n260 release right\n";
  static constexpr long kKilledAt = 300;
  // The pipe lets the parent wait until the child is parked inside its step-300 hook before
  // killing it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // In the child, _exit codes 3 and 4 mark a failed write or an unexpected return; the parent
  // asserts death by SIGKILL, so either of them fails the test.
  if (child == 0) {
    Options o;
    o.seed = 9;
    o.record = record.string();
    test::runHeadless(o, script, {}, [&](Game&, long step) {
      if (step != kKilledAt) return;
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(3);
      for (;;) pause();  // waits here, mid-game, for the kill
    });
    _exit(4);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  // SIGKILL cannot be caught, so nothing in the child gets to complete the file.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  // The reference run plays the same seed and script without interruption to step 300; both dumps
  // are taken at step 299, and the replay must end at step 300.
  Options uncut;
  uncut.seed = 9;
  uncut.steps = kKilledAt;
  uncut.dumps.push_back({kKilledAt - 1, temp("uncut.json").string()});
  ASSERT_EQ(test::runHeadless(uncut, script).exitCode, 0);
  Options replayed;
  replayed.replay = record.string();
  replayed.dumps.push_back({kKilledAt - 1, temp("replayed.json").string()});
  ASSERT_EQ(
      test::runHeadless(replayed, "", [](HeadlessRunner& r) { EXPECT_EQ(r.step(), kKilledAt); })
          .exitCode,
      0);
  const std::string a = readFile(temp("uncut.json"));
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, readFile(temp("replayed.json")));
}

TEST(Replay, TheRunnerNamesABadReplayInsteadOfPlaying) {
  const fs::path bad = temp("bad.txt");
  // The stray x line between two steps must make the runner's constructor throw ReplayFileError,
  // before any step is played.
  std::ofstream(bad) << "skyrend-replay 1\nseed 1\ntick-base 5\n0 5 - -\nx\n1 21 - -\n";
  Options o;
  o.headless = true;
  o.replay = bad.string();
  EXPECT_THROW(HeadlessRunner(o, {}, test::dataDir()), ReplayFileError);
}

}  // namespace
}  // namespace skyrend
