// Sameness: long scripted games and recorded replays must play exactly as
// they did when their expectations were recorded. Each game's dumps (every
// few dozen steps), window shots, sound log, recorded replay and final state
// are kept in tests/game/sameness/, the dumps and the shots' pixels as
// digests (a shot's pixels, not its file: a PNG writer may pack the same
// pixels differently). A change
// that should not alter play proves it here; one that is meant to alter play
// records the expectations again:
//   SKYREND_SAMENESS_RECORD=1 ctest -R Sameness
// and says why in its commit.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/state_access.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

namespace fs = std::filesystem;

constexpr long kDumpEvery = 40;
constexpr long kShotEvery = 400;

const fs::path kSamenessDir = SKYREND_SAMENESS_DIR;

// A picture file's size and its pixels as 0xAARRGGBB, row by row.
std::string pixelsOf(const fs::path& file) {
  SDL_Surface* read = IMG_Load(file.string().c_str());
  if (!read) return "unreadable picture: " + std::string(IMG_GetError());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(read);
  if (!argb) return "unconvertible picture";
  std::string pixels = std::to_string(argb->w) + "x" + std::to_string(argb->h) + "\n";
  for (int y = 0; y < argb->h; ++y) {
    pixels.append(static_cast<const char*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch,
                  std::size_t(argb->w) * 4);
  }
  SDL_FreeSurface(argb);
  return pixels;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// FNV-1a: enough to tell two byte strings apart, and stable everywhere.
std::string digest(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Random keys for whole games: a key chosen from `keys` changes state every
// few steps, and all are let go now and then.
std::string randomKeys(std::uint32_t seed, long from, long to,
                       const std::vector<std::string>& keys) {
  std::uint32_t x = seed;
  auto next = [&x](std::uint32_t n) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % n;
  };
  std::vector<bool> held(keys.size(), false);
  std::ostringstream script;
  for (long step = from; step < to; step += 2 + long(next(18))) {
    if (next(25) == 0) {
      for (std::size_t k = 0; k < keys.size(); ++k) {
        if (held[k]) script << step << " release " << keys[k] << '\n';
        held[k] = false;
      }
      continue;
    }
    const std::size_t k = next(std::uint32_t(keys.size()));
    script << step << (held[k] ? " release " : " hold ") << keys[k] << '\n';
    held[k] = !held[k];
  }
  return script.str();
}

const std::vector<std::string> kPlayer1 = {"left", "right", "up", "down", "ctrl", "ctrl"};
const std::vector<std::string> kBothPlayers = {"left", "right", "up", "down", "ctrl", "ctrl",
                                               "w",    "a",     "s",  "d",    "j",    "j"};

// Every stage in turn: each wave trigger poked, then the stage cleared, so
// each fly-off leads into the next stage and the last into the victory.
std::string stagePokes() {
  std::ostringstream s;
  for (int stage = 1; stage <= 5; ++stage) {
    const long at = 400 + 900 * (stage - 1);
    s << at << " set Stage " << stage << '\n';
    const int triggers[] = {7, 11, 14, 23, 27, 29};
    for (int i = 0; i < 6; ++i) s << at + 100 * i << " set Progress " << triggers[i] << '\n';
    s << at + 450 << " set BossHits 1\n";
  }
  return s.str();
}

// A replay made by hand: title, a click on SINGLE GAME, then a close request
// from the window manager at `closeAt`.
std::string replayClosingAt(long closeAt) {
  std::ostringstream r;
  r << "skyrend-replay 1\nseed 4\ntick-base 1000000\n";
  for (long step = 0; step <= closeAt; ++step) {
    r << step << ' ' << 1000000 + 16 * step << ' ' << (step > 200 ? "39,17" : "-") << ' '
      << (step == closeAt ? "close"
          : step == 190   ? "CM1"
                          : "-")
      << '\n';
  }
  r << "end " << closeAt + 1 << '\n';
  return r.str();
}

struct Scenario {
  std::string name;
  std::uint64_t seed;
  long steps;
  std::string script;  // runner script text
  std::string replay;  // a replay file in the sameness folder, or replay text
  bool replayIsText = false;
};

// Test names and failures show the scenario by its name alone.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

std::vector<Scenario> scenarios() {
  return {
      {"one_player_random", 5, 5000, "190 click CM1\n" + randomKeys(1, 200, 4990, kPlayer1), ""},
      {"two_players_random", 9, 5000,
       "190 click CM2\n" + randomKeys(2, 200, 4990, kBothPlayers) + "2500 click CM1\n", ""},
      {"key_start_without_lives", 13, 2600,
       "190 hold 1\n200 release 1\n" + randomKeys(3, 210, 1500, kPlayer1) +
           "800 set BoomPlayer 1\n2400 hold esc\n",
       ""},
      {"help_then_two_by_key", 17, 2000,
       "190 hold 3\n200 release 3\n260 click CM3\n300 hold 2\n305 release 2\n" +
           randomKeys(4, 320, 1500, kBothPlayers) + "1500 hold esc\n",
       ""},
      {"esc_on_the_title", 3, 400, "100 hold esc\n", ""},
      {"every_stage_to_the_victory", 21, 5400,
       "190 click CM2\n" + randomKeys(5, 200, 5000, kBothPlayers) + stagePokes() +
           "5000 click CM1\n5300 hold esc\n",
       ""},
      {"close_on_the_title", 4, 400, "", replayClosingAt(250), true},
      {"close_in_play", 4, 600, "", replayClosingAt(420), true},
      {"pilot_wins_alone", 0, 200000, "", "pilot-11.txt"},
      {"pilot_wins_together", 0, 200000, "", "pilot-23.txt"},
      {"careless_pilot_loses", 0, 200000, "", "pilot-5.txt"},
  };
}

fs::path temp(const Scenario& s, const std::string& what) {
  return test::tempPath("same-" + s.name + "-" + what);
}

// Plays a scenario and writes down everything it produced, in the form kept
// in the sameness folder.
std::string play(const Scenario& s) {
  Options o;
  o.headless = true;
  o.seed = s.seed;
  o.steps = s.steps;
  o.soundLog = temp(s, "sound.txt").string();
  if (s.replayIsText) {
    o.replay = temp(s, "replay.txt").string();
    std::ofstream(o.replay) << s.replay;
  } else if (!s.replay.empty()) {
    o.replay = (kSamenessDir / s.replay).string();
  } else {
    o.record = temp(s, "record.txt").string();
  }
  for (long step = 0; step < s.steps; step += kDumpEvery) {
    o.dumps.push_back({step, temp(s, "dump" + std::to_string(step)).string()});
  }
  for (long step = 0; step < s.steps; step += kShotEvery) {
    o.shots.push_back({step, temp(s, "shot" + std::to_string(step)).string()});
  }
  std::ostringstream out;
  const test::RunResult r = test::runHeadless(o, s.script, [&](HeadlessRunner& runner) {
    out << "exit after step " << runner.step() << '\n';
    std::ostringstream final;
    writeStateJson(final, runner.game(), runner.step(), runner.clock().GetTickCount());
    out << "final " << digest(final.str()) << '\n';
  });
  out << "exit code " << r.exitCode << ' ' << r.error << '\n';
  for (const StepFile& d : o.dumps) {
    if (!fs::exists(d.file)) continue;
    out << "dump " << d.step << ' ' << digest(readFile(d.file)) << '\n';
    fs::remove(d.file);
  }
  for (const StepFile& d : o.shots) {
    if (!fs::exists(d.file)) continue;
    out << "shot " << d.step << ' ' << digest(pixelsOf(d.file)) << '\n';
    fs::remove(d.file);
  }
  if (!o.record.empty()) {
    // Without its first line, which names the game's version: a new version
    // that plays the same records the same game.
    const std::string recorded = readFile(o.record);
    out << "record " << digest(recorded.substr(recorded.find('\n') + 1)) << '\n';
    fs::remove(o.record);
  }
  if (s.replayIsText) fs::remove(o.replay);
  out << "sound\n" << readFile(o.soundLog);
  fs::remove(o.soundLog);
  return out.str();
}

// The first line where two texts part, for a readable failure.
std::string firstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = bool(std::getline(a, la)), moreB = bool(std::getline(b, lb));
    if (!moreA && !moreB) return "no difference";
    if (la != lb || moreA != moreB) {
      return "line " + std::to_string(line) + ": expected '" + (moreA ? la : "<end>") + "', got '" +
             (moreB ? lb : "<end>") + "'";
    }
  }
}

class Sameness : public testing::TestWithParam<Scenario> {};

TEST_P(Sameness, PlaysAsRecorded) {
  const Scenario& s = GetParam();
  const std::string got = play(s);
  const fs::path expected = kSamenessDir / (s.name + ".expected");
  if (std::getenv("SKYREND_SAMENESS_RECORD")) {
    std::ofstream(expected, std::ios::binary) << got;
    GTEST_SKIP() << "recorded " << expected;
  }
  const std::string want = readFile(expected);
  ASSERT_FALSE(want.empty()) << "no expectation in " << expected;
  if (want != got) {
    const fs::path actual = test::tempPath(s.name + ".actual");
    std::ofstream(actual, std::ios::binary) << got;
    FAIL() << s.name << " played differently; " << firstDifference(want, got) << "\n(all of it in "
           << actual << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, Sameness, testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace skyrend
