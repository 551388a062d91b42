#pragma once
// The player's settings: volumes, the window, and each player's five keys
// by physical position (USB usage numbers, which SDL calls scancodes, so a
// binding means the same key on every keyboard layout). Kept in
// $XDG_CONFIG_HOME/skyrend/settings.ini (else ~/.config/skyrend/).
#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace skyrend {

enum class Scaling { Fit, Whole };

// The language of the game's own words: the status line, the pause and
// options screens, the key help. Chinese is the game as it always was.
enum class Captions { Chinese, English, Both };

// A player's controls, in the order the options screen lists them.
enum class Control { Up, Down, Left, Right, Fire };
constexpr int kControls = 5;
using ControlKeys = std::array<int, kControls>;

// How online play finds and keeps a partner. Kept in the file like the
// rest, but no setting of a game: no replay carries them and the options
// screen has no row for them.
struct OnlineSettings {
  int timeoutSeconds = 10;  // a partner silent this long is gone
  std::string lastAddress;  // the last host joined, as it was typed
  bool operator==(const OnlineSettings&) const = default;
};
constexpr int kMostTimeoutSeconds = 3600;
constexpr std::size_t kMostAddressBytes = 255;

struct Settings {
  int musicVolume = 25;  // percent of the mixer's range; 25 is how the game always sounded
  int cueVolume = 100;
  bool mute = false;
  bool fullScreen = true;
  Scaling scaling = Scaling::Fit;
  bool musicLoops = true;  // a track that ends starts again; else each plays once
  Captions captions = Captions::Chinese;
  // Arrows and left Ctrl (right Ctrl fires too while left Ctrl is bound);
  // W S A D and J.
  std::array<ControlKeys, 2> keys = {ControlKeys{82, 81, 80, 79, 224},
                                     ControlKeys{26, 22, 4, 7, 13}};
  OnlineSettings online;
  bool operator==(const Settings&) const = default;
};

constexpr int kMaxScancode = 511;

// How a setting is written in the file and worked on the options screen.
enum class SettingKind {
  Percent,  // a whole number in [min, max], shown with a bar; left and right move it by `step`
  Choice,   // one of `choices`; left and right go round them
  Key,      // a physical key in [min, max]; choosing the row waits for a key press
};

// A value a Choice setting may take: its word in the file and what the
// options screen shows, in the usual words and in English alone.
struct SettingChoice {
  int value = 0;
  const char* word = nullptr;
  const char* shown = nullptr;
  const char* shownEnglish = nullptr;
};
constexpr int kMostChoices = 3;

// Everything about one setting but its default, which is its field's in
// Settings: the file, the parser and writer, keepChanges and the options
// screen all read it from here.
struct SettingInfo {
  const char* name;            // in the file
  const char* rowName;         // on the options screen
  const char* rowNameEnglish;  // there, with the English captions
  SettingKind kind;
  int min = 0, max = 0, step = 0;  // Percent and Key
  // Choice: the first choiceCount, in the order a message names them.
  std::array<SettingChoice, kMostChoices> choices;
  int choiceCount = 0;
  int (*get)(const Settings&);
  void (*set)(Settings&, int);

  std::span<const SettingChoice> choiceList() const {
    return {choices.data(), std::size_t(choiceCount)};
  }
};

// Every setting, in the order of the file and of the options screen.
std::span<const SettingInfo> allSettings();

// The folder the settings live in: $XDG_CONFIG_HOME/skyrend, else
// $HOME/.config/skyrend; empty when neither is set.
std::filesystem::path settingsFolder();

// The settings to keep after a change from `before` to `after`: what
// changed, over `kept`. What the command line set for one run stays out of
// the file unless the player changes it.
Settings keepChanges(Settings kept, const Settings& before, const Settings& after);

// Reads settings text. A line that cannot be read keeps that setting's
// default and adds one message "FILE:LINE: reason" to `problems`.
Settings parseSettings(const std::string& text, const std::string& fileName,
                       std::vector<std::string>& problems);
// The settings file's text: every setting, the online ones too.
std::string formatSettings(const Settings& s);
// The lines of the settings a game is played with, as a replay carries them.
std::string formatGameSettings(const Settings& s);

// An address as the online screen may keep it: printable, without spaces,
// not too long.
bool isKeepableAddress(const std::string& address);

// What reading a settings file found.
struct LoadedSettings {
  Settings settings;
  // Why a file that exists cannot be read ("Permission denied", "Is a
  // directory"); empty when it was read or does not exist. Such a file must
  // never be replaced: it may hold what the player made.
  std::string unreadable;
};

// The settings in `file`: the defaults when it is missing or cannot be read;
// unreadable lines are reported in `problems`.
LoadedSettings readSettingsFile(const std::filesystem::path& file,
                                std::vector<std::string>& problems);
Settings loadSettings(const std::filesystem::path& file, std::vector<std::string>& problems);

// Replaces `file` with these settings at once: a temporary file beside it is
// written, flushed to the disk and renamed over it, and the folder flushed
// too, so a crash leaves either the old file or the new one. Creates the
// folder. False when it cannot.
bool saveSettings(const std::filesystem::path& file, const Settings& s);

// Removes the temporary files beside `file` that saveSettings left when the
// process writing them was killed (FILE.tmp-PID, PID no longer running);
// nothing else is touched.
void removeStaleTemporaries(const std::filesystem::path& file);

// The settings of one run and the file that keeps them. `running` is what
// this run uses (the file's settings with the command line's over them). A
// file that exists but cannot be read is never written: changes then last
// for this run only. An empty `file` keeps nothing.
class KeptSettings {
 public:
  KeptSettings(std::filesystem::path file, const LoadedSettings& loaded, const Settings& running);

  const Settings& running() const { return running_; }
  // Takes a change for this run and keeps it in the file when it may.
  // False when it had to be kept and could not be written.
  bool change(const Settings& s);
  // The file the changes are kept in; empty when they are kept for this run only.
  const std::filesystem::path& file() const { return file_; }
  // The file this run will not write because it cannot be read, else empty.
  const std::filesystem::path& unwritable() const { return unwritable_; }

 private:
  std::filesystem::path file_, unwritable_;
  Settings kept_, running_;
};

}  // namespace skyrend
