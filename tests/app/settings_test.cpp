// The settings file: damaged lines keep their defaults and are named, a
// writer killed mid-write leaves the old file or the new one, and what the
// player changes survives a restart while the command line's choices do not.
// A file that cannot be read is never replaced, and what killed writers left
// behind is cleared at the next start.
#include "services/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/sdl_comforts.h"
#include "comforts/options_screen.h"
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
      {"net-timeout = 0\nlast-address = two words\n",
       {},
       {"f.ini:1: net-timeout takes 1 to 3600", "f.ini:2: last-address is not an address"}},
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
  s.online.timeoutSeconds = 25;
  s.online.lastAddress = "[::1]:7000";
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
    SdlComforts comforts(KeptSettings(file, {kept, ""}, running), display, sound, input);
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

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Every file and folder under `folder`, with the files' bytes.
std::map<std::string, std::string> everythingIn(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    found[entry.path().string()] = entry.is_regular_file() ? fileBytes(entry.path()) : "(folder)";
  return found;
}

// A value of the setting other than `value`, within its range or choices.
int anotherValue(const SettingInfo& info, int value) {
  if (info.kind == SettingKind::Choice)
    return info.choices[0].value == value ? info.choices[1].value : info.choices[0].value;
  return value == info.max ? info.min : info.max;
}

TEST(Settings, TheDefaultsAreWrittenAsTheyAlwaysWere) {
  EXPECT_EQ(formatSettings(Settings{}),
            "# Skyrend's settings, written by the game whenever they change.\n"
            "# Keys are physical positions (USB usage numbers): 4 is A, 82 the up arrow.\n"
            "music-volume = 25\ncue-volume = 100\nmute = no\nfull-screen = yes\nscaling = fit\n"
            "music = loop\ncaptions = chinese\n"
            "p1-up = 82\np1-down = 81\np1-left = 80\np1-right = 79\np1-fire = 224\n"
            "p2-up = 26\np2-down = 22\np2-left = 4\np2-right = 7\np2-fire = 13\n"
            "net-timeout = 10\nlast-address = \n");
}

// Each setting of the table, changed alone, is written on its own line and
// read back as itself; its line damaged, it keeps its default and the
// problem names the file and the line.
TEST(Settings, EachSettingGoesThroughTheFileAndBack) {
  for (const SettingInfo& info : allSettings()) {
    Settings changed;
    info.set(changed, anotherValue(info, info.get(changed)));
    ASSERT_NE(changed, Settings{}) << info.name;
    const std::string text = formatSettings(changed);
    std::vector<std::string> problems;
    EXPECT_EQ(parseSettings(text, "f.ini", problems), changed) << info.name;
    EXPECT_TRUE(problems.empty()) << info.name;

    const std::string prefix = std::string("\n") + info.name + " = ";
    const auto at = text.find(prefix);
    ASSERT_NE(at, std::string::npos) << info.name;
    const auto end = text.find('\n', at + 1);
    const std::string damaged = text.substr(0, at) + prefix + "?" + text.substr(end);
    const int line = int(std::count(text.begin(), text.begin() + long(at) + 1, '\n')) + 1;
    EXPECT_EQ(parseSettings(damaged, "f.ini", problems), Settings{}) << info.name;
    ASSERT_EQ(problems.size(), 1u) << info.name;
    EXPECT_EQ(problems[0].rfind("f.ini:" + std::to_string(line) + ": " + info.name, 0), 0u)
        << problems[0];
  }
}

// The window's comforts over a file, as the real program builds them.
struct WindowComforts {
  explicit WindowComforts(KeptSettings kept) : comforts(std::move(kept), display, sound, input) {}
  SdlSession session{SdlSession::Mode::Game};
  SdlDisplay display{true};
  MixerSound sound{test::dataDir()};
  SdlInput input;
  SdlComforts comforts;
};

// A file that exists but cannot be read (a folder in its place, or a file
// the system will not let us read: forced, since tests run as root) keeps
// every byte through a run that changes the options; the changes last for
// the run, and the options screen is told which file is left alone.
TEST(Settings, AFileThatCannotBeReadIsNeverReplaced) {
  const fs::path folder = freshFolder("settings-unreadable");
  const fs::path file = folder / "settings.ini";
  struct Case {
    std::string name;
    std::function<LoadedSettings()> load;
  };
  const Case cases[] = {
      {"a folder in its place",
       [&] {
         fs::create_directories(file);
         writeFile(file / "notes.txt", "mine\n");
         std::vector<std::string> problems;
         LoadedSettings loaded = readSettingsFile(file, problems);
         EXPECT_NE(loaded.unreadable.find("directory"), std::string::npos) << loaded.unreadable;
         return loaded;
       }},
      {"a file it may not read",
       [&] {
         writeFile(file, "music-volume = 60\n# the player's own notes\n");
         std::vector<std::string> problems;
         LoadedSettings loaded = readSettingsFile(file, problems);
         loaded.unreadable = "Permission denied";
         return loaded;
       }},
  };
  for (const Case& c : cases) {
    fs::remove_all(file);
    const LoadedSettings loaded = c.load();
    const auto before = everythingIn(folder);
    {
      WindowComforts window(KeptSettings(file, loaded, Settings{}));
      EXPECT_EQ(window.comforts.unwritableSettings(), file) << c.name;
      Settings s = window.comforts.settings();
      s.cueVolume = 40;
      s.keys[0][int(Control::Fire)] = 44;
      window.comforts.change(s);
      window.comforts.toggleFullScreen();
      EXPECT_EQ(window.comforts.settings().cueVolume, 40) << c.name;
    }
    EXPECT_EQ(everythingIn(folder), before) << c.name;
  }
}

TEST(Settings, AMissingFileIsAFirstStartAndChangesAreKept) {
  const fs::path file = freshFolder("settings-first") / "settings.ini";
  std::vector<std::string> problems;
  const LoadedSettings loaded = readSettingsFile(file, problems);
  EXPECT_EQ(loaded.settings, Settings{});
  EXPECT_TRUE(loaded.unreadable.empty()) << loaded.unreadable;
  KeptSettings kept(file, loaded, loaded.settings);
  EXPECT_TRUE(kept.unwritable().empty());
  Settings s = kept.running();
  s.mute = true;
  EXPECT_TRUE(kept.change(s));
  EXPECT_TRUE(loadSettings(file, problems).mute);
}

// Only the temporary files of writers no longer running go: not a running
// writer's, not another file's, not a name that merely looks alike.
TEST(Settings, WhatKilledWritersLeftIsRemovedAtTheNextStart) {
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(getpid());

  const fs::path folder = freshFolder("settings-stale");
  const fs::path file = folder / "settings.ini";
  const std::vector<std::string> removed = {"settings.ini.tmp-" + dead};
  const std::vector<std::string> kept = {
      "settings.ini",      "settings.ini.tmp-" + alive, "settings.ini.tmp-" + dead + "x",
      "settings.ini.tmp-", "settings.ini.tmp-abc",      "other.ini.tmp-" + dead,
      "settings.ini.old"};
  for (const auto& names : {removed, kept}) {
    for (const std::string& name : names) writeFile(folder / name, "x");
  }
  fs::create_directories(folder / "sub");
  writeFile(folder / "sub" / ("settings.ini.tmp-" + dead), "x");

  removeStaleTemporaries(file);
  for (const std::string& name : removed) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::exists(folder / "sub" / ("settings.ini.tmp-" + dead)));
}

// Comforts whose settings file cannot be read.
class UnwritableComforts : public MemoryComforts {
 public:
  std::filesystem::path unwritableSettings() const override { return "/home/me/settings.ini"; }
};

TEST(Settings, TheOptionsSayWhenChangesLastForThisRunOnly) {
  const auto captions = [](Comforts& comforts) {
    test::TestGame t;
    t.g.comforts = &comforts;
    enterOptions(t.g);
    std::vector<std::string> texts;
    for (const LabelControl& label : t.g.form.overlay) texts.push_back(label.caption);
    return texts;
  };
  MemoryComforts usual;
  UnwritableComforts unwritable;
  const std::vector<std::string> plain = captions(usual), warned = captions(unwritable);
  ASSERT_EQ(warned.size(), plain.size() + 1);
  const auto notice = std::find_if(warned.begin(), warned.end(), [](const std::string& t) {
    return t.find("Settings kept for this run only") != std::string::npos;
  });
  ASSERT_NE(notice, warned.end());
  EXPECT_NE(notice->find("(settings.ini cannot be read)"), std::string::npos) << *notice;
  for (const std::string& t : plain) EXPECT_EQ(t.find("this run only"), std::string::npos) << t;
}

}  // namespace
}  // namespace skyrend
