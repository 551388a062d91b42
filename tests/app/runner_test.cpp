// The headless runner's contract: options, scripts, dumps, shots, sound log.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/script.h"
#include "tests/support/json_probe.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

namespace fs = std::filesystem;
using test::jsonNumber;
using test::jsonValue;
using test::runHeadless;

// A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path tempFile(const std::string& name) { return test::tempPath(name); }

TEST(Options, RejectsWhatItCannotTakeWithAReason) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--headless", "--steps"},
      {"--headless", "--steps", "x"},
      {"--headless", "--step-ms", "-1"},
      {"--headless", "--tick-base", "4294967296"},
      {"--headless", "--dump", "5"},
      {"--headless", "--shot", "a:b.png"},
      {"--steps", "3"},  // needs --headless
  };
  for (const auto& args : bad) EXPECT_THROW(parseOptions(args), UsageError) << args[0];
  // 4294967295, the top of an unsigned 32-bit value, is accepted while one more is refused above.
  // A step length of 0 is allowed.
  const Options o = parseOptions({"--headless", "--tick-base", "4294967295", "--step-ms", "0",
                                  "--dump", "3:a.json", "--dump", "9:b.json", "--seed", "5"});
  EXPECT_EQ(o.tickBase, 4294967295u);
  EXPECT_EQ(o.stepMs, 0u);
  // Dumps keep the order given, each parsed from step:file.
  ASSERT_EQ(o.dumps.size(), 2u);
  EXPECT_EQ(o.dumps[1].step, 9);
  EXPECT_EQ(o.dumps[1].file, "b.json");
  EXPECT_EQ(*o.seed, 5u);
  EXPECT_TRUE(parseOptions({"--windowed", "--seed", "3"}).windowed);
}

TEST(Options, OnlinePlayHostsOrJoins) {
  const std::vector<std::vector<std::string>> bad = {
      {"--host", "7777", "--join", "a"},
      {"--join", ""},
      {"--join", "a:0"},
      {"--join", "a:70000"},
      {"--headless", "--net-delay", "7"},
      {"--host", "--replay", "r.txt"},
  };
  // A failure is labelled with args[1], which every bad list has.
  for (const auto& args : bad) EXPECT_THROW(parseOptions(args), UsageError) << args[1];
  struct Case {
    std::vector<std::string> args;
    std::optional<std::uint16_t> hostPort;
    std::string joinHost;
    std::uint16_t joinPort;
  };
  // Both the host port and the join port default to 7777, and the brackets of an IPv6 address are
  // stripped from the host.
  const Case cases[] = {
      {{"--host"}, 7777, "", 7777},
      {{"--host", "9000", "--windowed"}, 9000, "", 7777},
      {{"--host", "--headless"}, 7777, "", 7777},
      {{"--join", "example.org"}, std::nullopt, "example.org", 7777},
      {{"--join", "10.0.0.2:9000"}, std::nullopt, "10.0.0.2", 9000},
      {{"--join", "[::1]:9000"}, std::nullopt, "::1", 9000},
  };
  for (const Case& c : cases) {
    const Options o = parseOptions(c.args);
    // 1 % size picks args[1] when there are two or more arguments and args[0] for the lone
    // "--host", so it never indexes past the end.
    EXPECT_EQ(o.hostPort, c.hostPort) << c.args[1 % c.args.size()];
    EXPECT_EQ(o.joinHost, c.joinHost);
    EXPECT_EQ(o.joinPort, c.joinPort);
  }
  const Options o =
      parseOptions({"--headless", "--join", "h", "--net-delay", "0", "--net-timeout", "3"});
  EXPECT_EQ(o.netDelay, 0);
  // The timeout is given in seconds and stored in milliseconds: 3 becomes 3000.
  EXPECT_EQ(o.netTimeoutMs, std::optional<std::uint32_t>(3000u));
}

TEST(Script, MalformedLinesAreRejectedWithTheirLineAndReason) {
  const std::pair<const char*, const char*> bad[] = {
      {"x hold esc", "not a step number"},
      {"5 jump", "unknown action"},
      {"5 hold", "at least one key"},
      {"5 hold shift", "unknown key"},
      {"5 click CM4", "unknown button"},
      {"5 set Nothing 1", "unknown variable"},
      {"5 set Lives many", "does not fit"},
      {"5 set Lives 40000", "does not fit"},
      {"5 set Asteroids[31].X 3", "outside"},
      {"5 set Bullets[2] 3", "needs a field"},
      {"5 set FlakX[4].X 3", "no fields"},
      {"-1 hold esc", "not a step number"},
      {"5 close now", "nothing after it"},
      {"5 click 800 10", "a point of the 800x600"},
      {"5 keypress", "scancode"},
      {"5 keypress 512", "scancode"},
  };
  for (auto [line, reason] : bad) {
    std::istringstream in(std::string("# a comment\n\n") + line + "\n");
    try {
      parseScript(in);
      // Reaching this line means parseScript accepted a bad line.
      ADD_FAILURE() << line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, 3) << line;
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
}

// A close request from a script, as the window manager sends it: the
// program ends there, on the title, in play and on an ending screen alike.
TEST(Script, ACloseRequestEndsTheProgramOnEveryScreen) {
  const struct {
    const char* script;
    Screen screen;
  } cases[] = {
      {"250 close\n", Screen::Title},
      {"190 click CM1\n300 close\n", Screen::Play},
      {"190 hold 1\n200 release 1\n210 set BoomPlayer 1\n300 close\n", Screen::GameOver},
  };
  for (const auto& c : cases) {
    Options o;
    o.steps = 1000;
    const auto result = runHeadless(o, c.script, [&](HeadlessRunner& r) {
      // The run stops at the close step instead of running all 1000: 250 on the title, 300
      // elsewhere.
      EXPECT_EQ(r.step(), 300 - (c.screen == Screen::Title ? 50 : 0)) << c.script;
      EXPECT_EQ(r.game().screen(), c.screen) << c.script;
      EXPECT_TRUE(r.game().ended) << c.script;
      // The last sound operation must be the music being closed.
      EXPECT_EQ(r.sound().operations.back(), "mci close all") << c.script;
    });
    EXPECT_EQ(result.exitCode, 0) << c.script << result.error;
  }
}

TEST(Script, ReadsEveryActionAndOrdersByStep) {
  std::istringstream in(
      "20 release left  # comment\n"
      "10 hold left ctrl 65\n"
      "10 click CM2\n"
      "5 set Bullets[3].X 12.5\n"
      "30 click 799 0\n"
      "30 keypress 44\n");
  const auto actions = parseScript(in);
  // Actions are sorted by step: the set at 5 comes first, and the two at step 10 and the two at
  // step 30 keep their file order.
  ASSERT_EQ(actions.size(), 6u);
  EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Set);
  EXPECT_EQ(actions[1].keys, (std::vector<int>{37, 17, 65}));
  EXPECT_EQ(actions[2].button, Button::CM2);
  EXPECT_EQ(actions[3].step, 20);
  EXPECT_EQ(actions[4].kind, ScriptAction::Kind::Point);
  EXPECT_EQ(actions[4].x, 799);
  EXPECT_EQ(actions[5].scancode, 44);
}

// A recording that cannot be written (a full disk) is said on stderr, with
// the file and the reason, and the run ends non-zero.
TEST(Record, AReplayThatCannotBeWrittenSaysSoAndFails) {
  Options o;
  o.steps = 20;
  // Every write to /dev/full fails with ENOSPC, whose message the runner must pass on.
  o.record = "/dev/full";
  testing::internal::CaptureStderr();
  const auto result = runHeadless(o, "");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.exitCode, 1) << result.error;
  EXPECT_NE(said.find("cannot write the replay /dev/full: No space left on device"),
            std::string::npos)
      << said;
}

TEST(Dump, HoldsEveryVariableAndTheTablesOverTheirBounds) {
  const fs::path file = tempFile("dump.json");
  Options o;
  o.steps = 3;
  o.dumps = {{2, file.string()}};
  ASSERT_EQ(
      runHeadless(o, "1 set P1X 33.5\n1 set Bullets[100].Alive -1\n1 set MissileY[7] 9\n").exitCode,
      0);
  const std::string json = readFile(file);
  EXPECT_EQ(jsonNumber(json, "step"), 2);
  // This is the default tick base plus two 16 ms steps: 1000000 + 32.
  EXPECT_EQ(jsonNumber(json, "tick"), 1000000 + 2 * 16);
  EXPECT_EQ(jsonValue(json, "screen"), "\"title\"");
  EXPECT_EQ(jsonNumber(json, "P1X"), 33.5);
  // These are the seven enemies placeFirstFormation creates at start-up.
  EXPECT_EQ(jsonNumber(json, "NumAsteroids"), 7);
  // The backslash of the file name appears doubled in the JSON text, and doubled again in the C++
  // literal.
  EXPECT_EQ(jsonValue(json, "MusicFile"), "\"SOUND\\\\STARTGAME.MID\"");
  for (const char* name : {"TitleStartTick", "BonusStepY", "BoomBoss", "TiltAngle", "MciResult",
                           "P1LastShot", "P2LastShot"}) {
    EXPECT_FALSE(jsonValue(json, name).empty()) << name;
  }
  const std::string bullets = jsonValue(json, "Bullets");
  // 101 objects means indices 0 through 100 are all present.
  EXPECT_EQ(std::count(bullets.begin(), bullets.end(), '{'), 101);
  EXPECT_NE(bullets.rfind("{\"Alive\":-1"), std::string::npos);
  const std::string missiles = jsonValue(json, "MissileY");
  // 100 commas separate 101 values.
  EXPECT_EQ(std::count(missiles.begin(), missiles.end(), ','), 100);
  fs::remove(file);
}

TEST(Shot, SavesTheWindowPictureAsPng) {
  const fs::path file = tempFile("shot.png");
  Options o;
  o.steps = 2;
  o.shots = {{1, file.string()}};
  ASSERT_EQ(runHeadless(o).exitCode, 0);
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // The shot is the 800x600 window picture.
  EXPECT_EQ(png->w, 800);
  EXPECT_EQ(png->h, 600);
  SDL_FreeSurface(png);
  fs::remove(file);
}

TEST(SoundLog, StampsEachOperationWithItsStep) {
  const fs::path file = tempFile("sound.log");
  Options o;
  o.steps = 200;
  o.soundLog = file.string();
  runHeadless(o, "195 hold esc");
  // Step 0 logs the title music that start-up plays; the Esc held from step 195 ends the run, and
  // Endit's close all is stamped with that step.
  EXPECT_EQ(readFile(file), "0 mci play SOUND\\STARTGAME.MID\n195 mci close all\n");
  fs::remove(file);
}

TEST(Runner, StopsAfterTheStepsAskedAndAdvancesTheClockPerStep) {
  Options o;
  o.steps = 5;
  o.stepMs = 0;
  o.tickBase = 77;
  runHeadless(o, "", [](HeadlessRunner& r) {
    EXPECT_EQ(r.step(), 5);
    // With stepMs 0 the clock stays at tickBase after five steps, yet the display still shows once
    // per step.
    EXPECT_EQ(r.clock().GetTickCount(), 77u);
    EXPECT_EQ(r.display().shows, 5);
  });
}

}  // namespace
}  // namespace skyrend
