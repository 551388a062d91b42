#pragma once
// The player's settings: volumes, the window, and each player's five keys
// by physical position (USB usage numbers, which SDL calls scancodes, so a
// binding means the same key on every keyboard layout). Kept in
// $XDG_CONFIG_HOME/skyrend/settings.ini (else ~/.config/skyrend/).
#include <array>
#include <filesystem>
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
  bool operator==(const Settings&) const = default;
};

constexpr int kMaxScancode = 511;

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
std::string formatSettings(const Settings& s);

// The settings in `file`: the defaults when it is missing; unreadable lines
// are reported in `problems`.
Settings loadSettings(const std::filesystem::path& file, std::vector<std::string>& problems);

// Replaces `file` with these settings at once: a temporary file beside it is
// written, flushed to the disk and renamed over it, so a crash leaves either
// the old file or the new one. Creates the folder. False when it cannot.
bool saveSettings(const std::filesystem::path& file, const Settings& s);

}  // namespace skyrend
