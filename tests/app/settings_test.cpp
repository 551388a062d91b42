// The settings file: damaged lines keep their defaults and are named, a
// writer killed mid-write leaves the old file or the new one, and what the
// player changes survives a restart while the command line's choices do not.
#include "services/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sdl_comforts.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& name) {
  const fs::path folder = test::tempPath(name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(Settings, ADamagedLineKeepsItsDefaultAndIsNamed) {
  Settings louder;
  louder.musicVolume = 60;
  struct Case {
    std::string text;
    Settings expected;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"# only a comment\n\n   \n", {}, {}},
      {"music-volume = 60\n", louder, {}},
      {"music-volume=60   # trailing comment\r\n", louder, {}},
      {"music-volume = 600\n", {}, {"f.ini:1: music-volume takes 0 to 100"}},
      {"music-volume = loud\nmusic-volume = 60\n", louder, {"f.ini:1:"}},
      {"music-volume = 60\nmute = maybe\n", louder, {"f.ini:2: mute takes yes or no"}},
      {"\nscaling = huge\n", {}, {"f.ini:2: scaling takes fit or whole"}},
      {"music = twice\ncaptions = 中文\n",
       {},
       {"f.ini:1: music takes loop or once", "f.ini:2: captions takes chinese, english or both"}},
      {"colour = blue\n", {}, {"f.ini:1: unknown setting 'colour'"}},
      {"just words\n", {}, {"f.ini:1: expected 'name = value'"}},
      {"p1-fire = 0\np2-up = 99999\n", {}, {"f.ini:1: p1-fire", "f.ini:2: p2-up"}},
      {std::string("music-volume = 6\0"
                   "0\n",
                   18),
       {},
       {"f.ini:1:"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    EXPECT_EQ(parseSettings(c.text, "f.ini", problems), c.expected) << c.text;
    ASSERT_EQ(problems.size(), c.problems.size()) << c.text;
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
      EXPECT_NE(problems[i].find("keeping the default"), std::string::npos) << problems[i];
    }
  }
}

TEST(Settings, EverySettingSurvivesItsOwnFile) {
  Settings s;
  s.musicVolume = 0;
  s.cueVolume = 35;
  s.mute = true;
  s.fullScreen = false;
  s.scaling = Scaling::Whole;
  s.musicLoops = false;
  s.captions = Captions::Both;
  s.keys[1][int(Control::Fire)] = 44;
  const fs::path file = freshFolder("settings-all") / "sub" / "settings.ini";
  ASSERT_TRUE(saveSettings(file, s));
  std::vector<std::string> problems;
  EXPECT_EQ(loadSettings(file, problems), s);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(loadSettings(file.parent_path() / "missing.ini", problems), Settings{});
}

// Killed at any moment, a writer leaves a file that reads whole: the old
// settings or the new ones, never a mixture or an empty file.
TEST(Settings, AWriterKilledMidWriteLeavesTheOldFileOrTheNew) {
  Settings a, b;
  b.musicVolume = 70;
  b.mute = true;
  b.keys[0] = {1, 2, 3, 4, 5};
  const fs::path file = freshFolder("settings-killed") / "settings.ini";
  ASSERT_TRUE(saveSettings(file, a));
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (long i = 0;; ++i) saveSettings(file, i % 2 ? a : b);
    }
    usleep(useconds_t(2000 + round * 1500));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::string> problems;
    const Settings read = loadSettings(file, problems);
    EXPECT_TRUE(problems.empty()) << round;
    EXPECT_TRUE(read == a || read == b) << round;
  }
}

TEST(Settings, WhatThePlayerChangesSurvivesARestartAndTheCommandLineDoesNot) {
  const fs::path file = freshFolder("settings-restart") / "settings.ini";
  Settings kept;  // full screen, as no file says otherwise
  Settings running = kept;
  running.fullScreen = false;  // --windowed for this run only
  {
    SdlSession session(SdlSession::Mode::Game);
    SdlDisplay display(true);
    MixerSound sound(test::dataDir());
    SdlInput input;
    SdlComforts comforts(file, kept, running, display, sound, input);
    Settings s = comforts.settings();
    s.cueVolume = 40;
    s.keys[1][int(Control::Up)] = 82;
    s.keys[0][int(Control::Up)] = 26;
    comforts.change(s);
    EXPECT_FALSE(comforts.settings().fullScreen);
  }
  std::vector<std::string> problems;
  const Settings restarted = loadSettings(file, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(restarted.cueVolume, 40);
  EXPECT_EQ(restarted.keys[1][int(Control::Up)], 82);
  EXPECT_EQ(restarted.keys[0][int(Control::Up)], 26);
  EXPECT_TRUE(restarted.fullScreen);
}

}  // namespace
}  // namespace skyrend
