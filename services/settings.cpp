#include "services/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace skyrend {

namespace {

const char* const kControlNames[kControls] = {"up", "down", "left", "right", "fire"};
constexpr int kCaptionChoices = 3;
const char* const kCaptionNames[kCaptionChoices] = {"chinese", "english", "both"};

// The settings file's name for a player's control: "p1-up" ... "p2-fire".
std::string controlKey(int player, int control) {
  std::string key = "p";
  key += std::to_string(player + 1);
  key += '-';
  key += kControlNames[control];
  return key;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool parseInt(const std::string& text, int min, int max, int& out) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || v < min || v > max) return false;
  out = v;
  return true;
}

bool parseYesNo(const std::string& text, bool& out) {
  if (text != "yes" && text != "no") return false;
  out = text == "yes";
  return true;
}

// Sets one setting from its line; the reason when it cannot.
std::string applyLine(Settings& s, const std::string& key, const std::string& value) {
  if (key == "music-volume")
    return parseInt(value, 0, 100, s.musicVolume) ? "" : "music-volume takes 0 to 100";
  if (key == "cue-volume")
    return parseInt(value, 0, 100, s.cueVolume) ? "" : "cue-volume takes 0 to 100";
  if (key == "mute") return parseYesNo(value, s.mute) ? "" : "mute takes yes or no";
  if (key == "full-screen")
    return parseYesNo(value, s.fullScreen) ? "" : "full-screen takes yes or no";
  if (key == "scaling") {
    if (value != "fit" && value != "whole") return "scaling takes fit or whole";
    s.scaling = value == "fit" ? Scaling::Fit : Scaling::Whole;
    return "";
  }
  if (key == "music") {
    if (value != "loop" && value != "once") return "music takes loop or once";
    s.musicLoops = value == "loop";
    return "";
  }
  if (key == "captions") {
    for (int c = 0; c < kCaptionChoices; ++c) {
      if (value != kCaptionNames[c]) continue;
      s.captions = Captions(c);
      return "";
    }
    return "captions takes chinese, english or both";
  }
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < kControls; ++c) {
      if (key != controlKey(p, c)) continue;
      return parseInt(value, 1, kMaxScancode, s.keys[std::size_t(p)][std::size_t(c)])
                 ? ""
                 : key + " takes a key number from 1 to " + std::to_string(kMaxScancode);
    }
  }
  return "unknown setting '" + key + "'";
}

}  // namespace

std::filesystem::path settingsFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "skyrend";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / "skyrend";
  return {};
}

Settings keepChanges(Settings kept, const Settings& before, const Settings& after) {
  auto take = [](auto& into, const auto& was, const auto& now) {
    if (was != now) into = now;
  };
  take(kept.musicVolume, before.musicVolume, after.musicVolume);
  take(kept.cueVolume, before.cueVolume, after.cueVolume);
  take(kept.mute, before.mute, after.mute);
  take(kept.fullScreen, before.fullScreen, after.fullScreen);
  take(kept.scaling, before.scaling, after.scaling);
  take(kept.musicLoops, before.musicLoops, after.musicLoops);
  take(kept.captions, before.captions, after.captions);
  take(kept.keys, before.keys, after.keys);
  return kept;
}

Settings parseSettings(const std::string& text, const std::string& fileName,
                       std::vector<std::string>& problems) {
  Settings s;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string content = trim(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const auto eq = content.find('=');
    std::string why = "expected 'name = value'";
    if (eq != std::string::npos) {
      // A line that cannot be read must not leave half a value behind.
      Settings attempt = s;
      why = applyLine(attempt, trim(content.substr(0, eq)), trim(content.substr(eq + 1)));
      if (why.empty()) s = attempt;
    }
    if (!why.empty())
      problems.push_back(fileName + ":" + std::to_string(number) + ": " + why +
                         "; keeping the default");
  }
  return s;
}

std::string formatSettings(const Settings& s) {
  std::ostringstream out;
  out << "# Skyrend's settings, written by the game whenever they change.\n"
      << "# Keys are physical positions (USB usage numbers): 4 is A, 82 the up arrow.\n"
      << "music-volume = " << s.musicVolume << "\ncue-volume = " << s.cueVolume
      << "\nmute = " << (s.mute ? "yes" : "no")
      << "\nfull-screen = " << (s.fullScreen ? "yes" : "no")
      << "\nscaling = " << (s.scaling == Scaling::Fit ? "fit" : "whole")
      << "\nmusic = " << (s.musicLoops ? "loop" : "once")
      << "\ncaptions = " << kCaptionNames[int(s.captions)] << '\n';
  for (int p = 0; p < 2; ++p) {
    for (int c = 0; c < kControls; ++c)
      out << controlKey(p, c) << " = " << s.keys[std::size_t(p)][std::size_t(c)] << '\n';
  }
  return out.str();
}

Settings loadSettings(const std::filesystem::path& file, std::vector<std::string>& problems) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  return parseSettings(text.str(), file.string(), problems);
}

bool saveSettings(const std::filesystem::path& file, const Settings& s) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::string temp = file.string() + ".tmp-" + std::to_string(getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string text = formatSettings(s);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
  const bool written = done == text.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || std::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace skyrend
