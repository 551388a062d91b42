/*
 * Reads, writes and keeps the player's settings, driven by one constexpr table in which every
 * entry holds a setting's name, kind, range or choices, and get and set functions that move its
 * field through an int. Parsing splits each "name = value" line, looks the name up in the table,
 * and falls back to the two online settings, which sit outside the table. Formatting walks the
 * same table in order. Saving writes a per-process temporary file, flushes it, renames it over the
 * file, then flushes the folder. KeptSettings tracks what this run uses and what the file keeps,
 * and writes only the player's own changes.
 */
#include "services/settings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <utility>

#include "services/whole_number.h"

namespace skyrend {

namespace {

// ---- the table ---------------------------------------------------------------

template <auto Field>
int fieldValue(const Settings& s) {
  // Every field, whether int, bool or enum, comes out as an int, so one function-pointer type
  // serves the whole table: Scaling::Whole reads as 1, true as 1.
  return static_cast<int>(s.*Field);
}

template <auto Field>
void setField(Settings& s, int v) {
  using Type = std::remove_reference_t<decltype(s.*Field)>;
  // Casts back to the field's own type; for a bool field any non-zero value becomes true.
  s.*Field = static_cast<Type>(v);
}

template <int Player, Control C>
int keyValue(const Settings& s) {
  // Indexed by player, then by the control's place in Control: player 1's Fire is keys[0][4].
  return s.keys[Player][std::size_t(C)];
}

template <int Player, Control C>
void setKey(Settings& s, int v) {
  s.keys[Player][std::size_t(C)] = v;
}

template <auto Field>
constexpr SettingInfo percent(const char* name, const char* rowName, const char* english) {
  // Every percent setting runs 0 to 100, moved in steps of 5 on the options screen.
  return {.name = name,
          .rowName = rowName,
          .rowNameEnglish = english,
          .kind = SettingKind::Percent,
          .min = 0,
          .max = 100,
          .step = 5,
          .choices = {},
          .get = fieldValue<Field>,
          .set = setField<Field>};
}

template <auto Field, std::size_t N>
constexpr SettingInfo choice(const char* name, const char* rowName, const char* english,
                             const SettingChoice (&choices)[N]) {
  // Checked while the table is built, so a choice list with one entry or more than kMostChoices
  // entries does not compile.
  static_assert(N >= 2 && N <= kMostChoices);
  // The unused slots keep null words; choiceCount, through choiceList, keeps readers from ever
  // reaching them.
  std::array<SettingChoice, kMostChoices> all{};
  for (std::size_t i = 0; i < N; ++i) all[i] = choices[i];
  return {.name = name,
          .rowName = rowName,
          .rowNameEnglish = english,
          .kind = SettingKind::Choice,
          .choices = all,
          .choiceCount = int(N),
          .get = fieldValue<Field>,
          .set = setField<Field>};
}

template <int Player, Control C>
constexpr SettingInfo key(const char* name, const char* rowName, const char* english) {
  // Step stays 0, because a key row waits for a key press and is never stepped; 0 is left out of
  // the range.
  return {.name = name,
          .rowName = rowName,
          .rowNameEnglish = english,
          .kind = SettingKind::Key,
          .min = 1,
          .max = kMaxScancode,
          .choices = {},
          .get = keyValue<Player, C>,
          .set = setKey<Player, C>};
}

// A new setting is a field of Settings, with its default, and one entry here.
constexpr SettingInfo kSettings[] = {
    percent<&Settings::musicVolume>("music-volume", "音乐音量  Music volume", "Music volume"),
    percent<&Settings::cueVolume>("cue-volume", "音效音量  Sound volume", "Sound volume"),
    choice<&Settings::mute>("mute", "静音  Mute", "Mute",
                            {{1, "yes", "开  On", "On"}, {0, "no", "关  Off", "Off"}}),
    choice<&Settings::fullScreen>(
        "full-screen", "画面  Display", "Display",
        {{1, "yes", "全屏  Full screen", "Full screen"}, {0, "no", "窗口  Window", "Window"}}),
    choice<&Settings::scaling>(
        "scaling", "缩放  Scaling", "Scaling",
        {{int(Scaling::Fit), "fit", "适应屏幕  Fit", "Fit"},
         {int(Scaling::Whole), "whole", "整数倍  Whole multiples", "Whole multiples"}}),
    choice<&Settings::musicLoops>(
        "music", "音乐  Music", "Music",
        {{1, "loop", "循环  Loop", "Loop"}, {0, "once", "一次  Once", "Once"}}),
    // Each language is named in its own words, so that a player who reads
    // only one of them finds it.
    choice<&Settings::captions>(
        "captions", "文字  Captions", "Captions",
        {{int(Captions::Chinese), "chinese", "中文", "中文"},
         {int(Captions::English), "english", "English", "English"},
         {int(Captions::Both), "both", "中文 + English", "中文 + English"}}),
    key<0, Control::Up>("p1-up", "玩家一 P1  上  Up", "P1  Up"),
    key<0, Control::Down>("p1-down", "玩家一 P1  下  Down", "P1  Down"),
    key<0, Control::Left>("p1-left", "玩家一 P1  左  Left", "P1  Left"),
    key<0, Control::Right>("p1-right", "玩家一 P1  右  Right", "P1  Right"),
    key<0, Control::Fire>("p1-fire", "玩家一 P1  开火  Fire", "P1  Fire"),
    key<1, Control::Up>("p2-up", "玩家二 P2  上  Up", "P2  Up"),
    key<1, Control::Down>("p2-down", "玩家二 P2  下  Down", "P2  Down"),
    key<1, Control::Left>("p2-left", "玩家二 P2  左  Left", "P2  Left"),
    key<1, Control::Right>("p2-right", "玩家二 P2  右  Right", "P2  Right"),
    key<1, Control::Fire>("p2-fire", "玩家二 P2  开火  Fire", "P2  Fire"),
};

// ---- reading and writing text ------------------------------------------------

std::string trim(const std::string& s) {
  // Carriage returns count as blanks, so a file saved with CRLF line ends reads the same; an
  // all-blank line gives "".
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

bool parseInt(const std::string& text, int min, int max, int& out) {
  return parseWhole(text, out, min, max);
}

// "loop or once", "chinese, english or both".
std::string choiceWords(const SettingInfo& info) {
  // Joins the words with commas and a final "or": three choices give "chinese, english or both",
  // two give "loop or once".
  std::string words;
  const int n = info.choiceCount;
  for (int i = 0; i < n; ++i) {
    if (i > 0) words += i == n - 1 ? " or " : ", ";
    words += info.choices[std::size_t(i)].word;
  }
  return words;
}

// The value a setting's text gives, or the reason it gives none.
bool readValue(const SettingInfo& info, const std::string& text, int& value, std::string& why) {
  // The reason is set before the value is checked, so a failing return always carries it; on
  // success the caller ignores it.
  const std::string name = info.name;
  switch (info.kind) {
    case SettingKind::Percent:
      why = name + " takes " + std::to_string(info.min) + " to " + std::to_string(info.max);
      return parseInt(text, info.min, info.max, value);
    case SettingKind::Key:
      why = name + " takes a key number from " + std::to_string(info.min) + " to " +
            std::to_string(info.max);
      return parseInt(text, info.min, info.max, value);
    case SettingKind::Choice:
      why = name + " takes " + choiceWords(info);
      // The match is exact and case-sensitive: "Loop" is not "loop".
      for (const SettingChoice& c : info.choiceList()) {
        if (text != c.word) continue;
        value = c.value;
        return true;
      }
      return false;
  }
  // Reached only for a kind outside the three listed.
  return false;
}

std::string valueWord(const SettingInfo& info, int value) {
  // Percent and Key values are written as plain numbers.
  if (info.kind != SettingKind::Choice) return std::to_string(value);
  for (const SettingChoice& c : info.choiceList()) {
    if (c.value == value) return c.word;
  }
  // A value no choice has, such as an enum field holding something outside its list, is written as
  // the first choice's word.
  return info.choices[0].word;
}

constexpr const char* kTimeoutName = "net-timeout";
constexpr const char* kAddressName = "last-address";

std::string applyOnlineLine(OnlineSettings& s, const std::string& name, const std::string& text) {
  if (name == kTimeoutName) {
    if (parseInt(text, 1, kMostTimeoutSeconds, s.timeoutSeconds)) return "";
    return std::string(kTimeoutName) + " takes 1 to " + std::to_string(kMostTimeoutSeconds) +
           " seconds";
  }
  if (name == kAddressName) {
    // An empty address passes, so "last-address =" with nothing after it clears the kept address.
    if (!isKeepableAddress(text)) return std::string(kAddressName) + " is not an address";
    s.lastAddress = text;
    return "";
  }
  return "unknown setting '" + name + "'";
}

// Sets one setting from its line; the reason when it cannot.
std::string applyLine(Settings& s, const std::string& name, const std::string& text) {
  // Table names are tried first; only a name the table lacks reaches the online settings and,
  // after them, "unknown setting".
  for (const SettingInfo& info : kSettings) {
    if (name != info.name) continue;
    int value = 0;
    std::string why;
    if (!readValue(info, text, value, why)) return why;
    info.set(s, value);
    return "";
  }
  return applyOnlineLine(s.online, name, text);
}

// ---- files -------------------------------------------------------------------

std::string systemReason(int error) { return std::strerror(error); }

// open, read and write again when a signal interrupts them.
int openRetrying(const char* path, int flags, mode_t mode = 0) {
  // EINTR means a signal arrived before open finished, so the call is simply made again.
  int fd;
  do fd = ::open(path, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// The whole file, or the reason it cannot be read. Only a regular file is
// read: a folder or a device in its place is not the settings.
bool readAll(int fd, std::string& text, std::string& why) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = systemReason(errno);
    return false;
  }
  // A folder reports the system's "Is a directory" text; any other non-regular file gets its own
  // reason.
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? systemReason(EISDIR) : "not a regular file";
    return false;
  }
  char buffer[4096];
  for (;;) {
    // Reads in 4 KiB pieces until read returns 0 at the end of the file, retrying after a signal.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = systemReason(errno);
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, std::size_t(n));
  }
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, so the loop cannot spin without end.
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

bool syncRetrying(int fd) {
  int r;
  do r = ::fsync(fd);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

// A rename is only on the disk once its folder is: without this, a power cut
// soon after a save may bring back the old file, or none.
void syncFolder(const std::filesystem::path& folder) {
  // An empty folder path, from a bare file name, means the current directory.
  const int fd = openRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  syncRetrying(fd);
  ::close(fd);
}

// A writer's temporary file is FILE.tmp-PID, beside the file.
constexpr const char* kTemporaryMark = ".tmp-";

// The process id a temporary file's name ends in, or 0 when it is not one of ours.
pid_t writerOf(const std::string& name, const std::string& prefix) {
  // With prefix "settings.ini.tmp-", "settings.ini.tmp-1234" gives 1234; the bare prefix, or a
  // tail that is not a whole number of at least 1, gives 0.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  int pid = 0;
  return parseWhole(std::string_view(name).substr(prefix.size()), pid, 1) ? pid : 0;
}

// Signal 0 only checks that the process exists; EPERM means it exists under another user. This
// process's own id counts as running, so its own save in progress is left alone.
bool stillRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::span<const SettingInfo> allSettings() { return kSettings; }

std::filesystem::path settingsFolder() {
  // A set but empty XDG_CONFIG_HOME is passed over, as if unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "skyrend";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / "skyrend";
  return {};
}

Settings keepChanges(Settings kept, const Settings& before, const Settings& after) {
  for (const SettingInfo& info : kSettings) {
    if (info.get(before) != info.get(after)) info.set(kept, info.get(after));
  }
  // The online settings are outside the table, so they are compared one by one.
  if (before.online.timeoutSeconds != after.online.timeoutSeconds)
    kept.online.timeoutSeconds = after.online.timeoutSeconds;
  if (before.online.lastAddress != after.online.lastAddress)
    kept.online.lastAddress = after.online.lastAddress;
  return kept;
}

Settings parseSettings(const std::string& text, const std::string& fileName,
                       std::vector<std::string>& problems) {
  Settings s;
  std::istringstream in(text);
  std::string line;
  // Numbers count every line, blank and comment lines too, so messages point at the file's real
  // lines.
  for (int number = 1; std::getline(in, line); ++number) {
    // A '#' anywhere starts a comment, so no value can hold one.
    const std::string content = trim(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const auto eq = content.find('=');
    // The split is at the first '=', so a value may itself contain '='.
    const std::string why = eq == std::string::npos ? "expected 'name = value'"
                                                    : applyLine(s, trim(content.substr(0, eq)),
                                                                trim(content.substr(eq + 1)));
    // A repeated name overrides the earlier line; a bad line leaves whatever value the field held
    // before it.
    if (!why.empty())
      problems.push_back(fileName + ":" + std::to_string(number) + ": " + why +
                         "; keeping the default");
  }
  return s;
}

std::string formatGameSettings(const Settings& s) {
  std::string text;
  for (const SettingInfo& info : kSettings)
    text.append(info.name).append(" = ").append(valueWord(info, info.get(s))).append("\n");
  return text;
}

std::string formatSettings(const Settings& s) {
  std::string text =
      "# Skyrend's settings, written by the game whenever they change.\n"
      "# Keys are physical positions (USB usage numbers): 4 is A, 82 the up arrow.\n";
  text += formatGameSettings(s);
  // The online lines follow the game lines, which is why formatGameSettings, and the replays built
  // from it, never carry them.
  text.append(kTimeoutName).append(" = ").append(std::to_string(s.online.timeoutSeconds));
  text.append("\n").append(kAddressName).append(" = ").append(s.online.lastAddress).append("\n");
  return text;
}

bool isKeepableAddress(const std::string& address) {
  // Only bytes 33 to 126 are allowed: no spaces, control characters or non-ASCII bytes.
  return address.size() <= kMostAddressBytes &&
         std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 127; });
}

LoadedSettings readSettingsFile(const std::filesystem::path& file,
                                std::vector<std::string>& problems) {
  LoadedSettings loaded;
  const int fd = openRetrying(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is not a problem: the defaults come back with an empty reason.
    if (errno != ENOENT) loaded.unreadable = systemReason(errno);
    return loaded;
  }
  std::string text;
  const bool read = readAll(fd, text, loaded.unreadable);
  ::close(fd);
  // A file that could not be read gives the defaults, with the reason in unreadable.
  if (read) loaded.settings = parseSettings(text, file.string(), problems);
  return loaded;
}

Settings loadSettings(const std::filesystem::path& file, std::vector<std::string>& problems) {
  return readSettingsFile(file, problems).settings;
}

bool saveSettings(const std::filesystem::path& file, const Settings& s) {
  std::error_code ec;
  // An error here is not reported; the open below fails if the folder is truly missing.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Naming the temporary file by process id keeps two running copies from writing the same one,
  // and lets removeStaleTemporaries find it.
  const std::string temp = file.string() + kTemporaryMark + std::to_string(::getpid());
  const int fd = openRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data is flushed before the rename, so the name never points at contents still waiting to
  // reach the disk.
  const bool written = writeAll(fd, formatSettings(s)) && syncRetrying(fd);
  // close can report a write error, so it is checked too; on any failure the temporary file is
  // removed and the old file stays as it was.
  if (::close(fd) != 0 || !written || std::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // A failed folder flush is not reported: the rename has already happened.
  syncFolder(file.parent_path());
  return true;
}

void removeStaleTemporaries(const std::filesystem::path& file) {
  // An empty parent means the current directory, as in syncFolder.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const std::string prefix = file.filename().string() + kTemporaryMark;
  std::error_code ec;
  // Listing stops at the first error; nothing is reported.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const pid_t writer = writerOf(it->path().filename().string(), prefix);
    std::error_code ignored;
    // Only regular files are removed, so a folder that happens to match the name survives.
    if (writer != 0 && !stillRunning(writer) && it->is_regular_file(ignored))
      std::filesystem::remove(it->path(), ignored);
  }
}

KeptSettings::KeptSettings(std::filesystem::path file, const LoadedSettings& loaded,
                           const Settings& running)
    : file_(std::move(file)), kept_(loaded.settings), running_(running) {
  // unwritable_ starts empty, so the swap moves the path there and empties file_; change then
  // never writes.
  if (!loaded.unreadable.empty()) std::swap(file_, unwritable_);
}

bool KeptSettings::change(const Settings& s) {
  // Nothing changed, so nothing is written.
  if (s == running_) return true;
  // The difference is taken against the old running_, which is why running_ is updated only after
  // this.
  kept_ = keepChanges(kept_, running_, s);
  running_ = s;
  // With no file, the change lasts for this run only and still counts as success.
  return file_.empty() || saveSettings(file_, kept_);
}

}  // namespace skyrend
