/*
 * Reads and writes the replay text: a magic line with the recording version, 'seed' and
 * 'tick-base' lines, optional 'setting' and 'online' lines, then one 'STEP TICK KEYS EVENTS' line
 * per step and a closing 'end N'. readReplay parses it line by line and throws ReplayError with
 * the line number. openReplay does this for a file, turns those errors into ReplayFileError, and
 * warns on stderr about a version mismatch or a missing end line. ReplayWriter writes the same
 * text in order: the header in its constructor, a line per step, and the end line once in finish.
 * It keeps the first write error. applyReplayStep and captureReplayStep move one step between this
 * form and the scripted keys, events and virtual clock.
 */
#include "app/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "services/whole_number.h"

namespace skyrend {

const char* const kGameVersion = SKYREND_VERSION;

namespace {

// The first line must start with this. The writer follows it with a space and the game's version.
const char* const kMagic = "skyrend-replay 1";
const char* const kSettingPrefix = "setting ";
const char* const kOnline = "online";

// Empty pieces between separators are kept, so 'a,,b' gives three. A trailing separator adds no
// empty piece, and empty text gives none.
std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// "name value" with a whole number, as the header lines are.
template <typename T>
T headerValue(const std::string& text, const std::string& name, int line) {
  // Exactly two words are allowed. A different name, a value parseWhole refuses, or a third word
  // such as in 'seed 12 x' throws.
  std::istringstream words(text);
  std::string key, value, extra;
  words >> key >> value;
  T v{};
  if (key != name || !parseWhole(value, v) || (words >> extra)) {
    throw ReplayError(line, "expected '" + name + " N'");
  }
  return v;
}

// One event of a step line: a button, a close request, a click at a point
// ("at:X:Y") or a key press ("key:SCANCODE").
void parseEvent(const std::string& e, ReplayStep& s, int line) {
  // A name buttonNamed accepts is taken as a click before 'close' or the colon forms are tried.
  if (const std::optional<Button> b = buttonNamed(e)) {
    s.clicks.push_back(*b);
    return;
  }
  if (e == "close") {
    s.close = true;
    return;
  }
  const std::vector<std::string> parts = splitOn(e, ':');
  int x = 0, y = 0, key = 0;
  // A point must lie within 0..799 by 0..599, so 'at:800:10' falls through to "unknown event".
  if (parts.size() == 3 && parts[0] == "at" && parseWhole(parts[1], x, 0, 799) &&
      parseWhole(parts[2], y, 0, 599)) {
    s.points.push_back({x, y});
    return;
  }
  if (parts.size() == 2 && parts[0] == "key" && parseWhole(parts[1], key, 1, kMaxScancode)) {
    s.keyPresses.push_back(key);
    return;
  }
  throw ReplayError(line, "unknown event '" + e + "'");
}

// Steps must be numbered 0, 1, 2, … in file order; expected is the count read so far. A gap or a
// repeat is an error that names both numbers.
ReplayStep parseStep(const std::string& text, long expected, int line) {
  std::istringstream words(text);
  std::string stepText, tickText, keysText, eventsText, extra;
  if (!(words >> stepText >> tickText >> keysText >> eventsText) || (words >> extra)) {
    throw ReplayError(line, "a step line is 'STEP TICK KEYS EVENTS'");
  }
  long step = -1;
  if (!parseWhole(stepText, step) || step != expected) {
    throw ReplayError(line,
                      "expected step " + std::to_string(expected) + ", found '" + stepText + "'");
  }
  ReplayStep s;
  if (!parseWhole(tickText, s.tick)) throw ReplayError(line, "bad clock value '" + tickText + "'");
  // '-' means no key is held. Otherwise the line holds comma-separated codes from 1 to 255, the
  // range captureReplayStep scans.
  if (keysText != "-") {
    for (const std::string& k : splitOn(keysText, ',')) {
      int code = 0;
      if (!parseWhole(k, code, 1, 255)) throw ReplayError(line, "bad key code '" + k + "'");
      s.keys.push_back(code);
    }
  }
  if (eventsText != "-") {
    for (const std::string& e : splitOn(eventsText, ',')) parseEvent(e, s, line);
  }
  return s;
}

// The first line: the magic, then the version that recorded it, if any.
std::string parseMagic(const std::string& text) {
  // 'skyrend-replay 1' alone, or with one trailing space, gives an empty version. 'skyrend-replay
  // 12' is refused, since the magic must be followed by a space or nothing.
  const std::string magic = kMagic;
  if (text.rfind(magic, 0) != 0 || (text.size() > magic.size() && text[magic.size()] != ' '))
    throw ReplayError(1, "not a replay file (no 'skyrend-replay 1' line)");
  if (text.size() <= magic.size() + 1) return "";
  const std::string version = text.substr(magic.size() + 1);
  if (version.find(' ') != std::string::npos)
    throw ReplayError(1, "expected 'skyrend-replay 1 VERSION'");
  return version;
}

// Writes clicks, close, points, then key presses, comma-separated, or '-' when there are none.
// parseEvent takes them in any order.
void writeEvents(std::ostream& out, const ReplayStep& s) {
  bool any = false;
  auto separate = [&]() -> std::ostream& {
    if (any) out << ',';
    any = true;
    return out;
  };
  for (Button b : s.clicks) separate() << buttonName(b);
  if (s.close) separate() << "close";
  for (const auto& [x, y] : s.points) separate() << "at:" << x << ':' << y;
  for (int k : s.keyPresses) separate() << "key:" << k;
  if (!any) out << '-';
}

}  // namespace

Replay readReplay(std::istream& in) {
  Replay r;
  std::string text;
  int line = 0;
  // getline sets eof only when a line ran to the end of the stream without a newline. After each
  // read, this tells whether that line was finished.
  bool lastHadNewline = true;
  auto next = [&]() -> bool {
    if (!std::getline(in, text)) return false;
    lastHadNewline = !in.eof();
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return true;
  };
  if (!next()) throw ReplayError(1, "not a replay file (no 'skyrend-replay 1' line)");
  r.version = parseMagic(text);
  // line + 1 is the number of the header line that is missing.
  if (!next()) throw ReplayError(line + 1, "truncated: no seed line");
  r.seed = headerValue<std::uint64_t>(text, "seed", line);
  if (!next()) throw ReplayError(line + 1, "truncated: no tick-base line");
  r.tickBase = headerValue<std::uint32_t>(text, "tick-base", line);
  std::string settingsText;
  for (;;) {
    // Without an end line, the steps read so far are kept and cutShort is set.
    if (!next()) {
      r.cutShort = true;
      return r;
    }
    // The writer ends every line it finishes: a last line without its
    // newline was cut off in the middle and is no step.
    if (!lastHadNewline && text.rfind("end", 0) != 0) {
      r.cutShort = true;
      return r;
    }
    // Settings and 'online' are allowed only before the first step. Each new setting is checked by
    // parsing it after those already gathered, so the error names the line that brought the
    // problem.
    if (text.rfind(kSettingPrefix, 0) == 0) {
      if (!r.steps.empty()) throw ReplayError(line, "a setting after the first step");
      std::vector<std::string> problems;
      const std::string setting = text.substr(std::strlen(kSettingPrefix));
      parseSettings(settingsText + setting + '\n', "", problems);
      if (!problems.empty()) throw ReplayError(line, "bad setting '" + setting + "'");
      settingsText += setting + '\n';
      continue;
    }
    if (text == kOnline) {
      if (!r.steps.empty()) throw ReplayError(line, "'online' after the first step");
      r.online = true;
      continue;
    }
    // A line that starts with 'end' must be exactly 'end N', with N the count of steps read.
    // 'ending', or 'end 5' after 4 steps, throws.
    if (text.rfind("end", 0) == 0) {
      const long count = headerValue<long>(text, "end", line);
      if (count != long(r.steps.size())) {
        throw ReplayError(line, "end says " + std::to_string(count) + " steps, the file has " +
                                    std::to_string(r.steps.size()));
      }
      break;
    }
    r.steps.push_back(parseStep(text, long(r.steps.size()), line));
  }
  // Every setting line was already checked one by one above, so the problems gathered here are not
  // looked at.
  std::vector<std::string> problems;
  r.settings = parseSettings(settingsText, "", problems);
  // Only blank lines may follow the end line.
  while (next()) {
    if (!text.empty()) throw ReplayError(line, "text after the end line");
  }
  return r;
}

Replay openReplay(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw ReplayFileError("cannot read the replay " + file + ": " + std::strerror(errno));
  Replay r;
  try {
    r = readReplay(in);
  } catch (const ReplayError& e) {
    throw ReplayFileError("replay " + file + ": " + e.what());
  }
  // A different or missing version only warns; the steps are still returned to be played.
  if (r.version != kGameVersion)
    std::fprintf(
        stderr,
        "skyrend: replay %s: recorded by %s, played by version %s; it may play differently\n",
        file.c_str(), r.version.empty() ? "an older version" : ("version " + r.version).c_str(),
        kGameVersion);
  if (r.cutShort)
    std::fprintf(stderr,
                 "skyrend: replay %s: ends without its end line (cut short); playing its %zu "
                 "whole steps\n",
                 file.c_str(), r.steps.size());
  return r;
}

ReplayWriter::ReplayWriter(std::ostream& out, std::uint64_t seed, std::uint32_t tickBase,
                           const Settings& settings, bool online)
    : out_(out) {
  // errno is cleared before each write, so that check reports this write's error and not an
  // earlier one.
  errno = 0;
  out_ << kMagic << ' ' << kGameVersion << "\nseed " << seed << "\ntick-base " << tickBase << '\n';
  if (online) out_ << kOnline << '\n';
  std::istringstream lines(formatGameSettings(settings));
  for (std::string line; std::getline(lines, line);) out_ << kSettingPrefix << line << '\n';
  check();
}

void ReplayWriter::check() {
  out_.flush();
  // Only the first failure is kept; later ones leave error_ as it is. Without an errno the reason
  // is 'write failed'.
  if (!out_ && error_.empty()) error_ = errno ? std::strerror(errno) : "write failed";
}

void ReplayWriter::step(const ReplayStep& s) {
  // Steps after finish are ignored, so the end line's count matches the step lines written.
  if (finished_) return;
  errno = 0;
  // Step numbers start at 0 and rise by one, as parseStep expects.
  out_ << steps_++ << ' ' << s.tick << ' ';
  if (s.keys.empty()) out_ << '-';
  for (std::size_t i = 0; i < s.keys.size(); ++i) out_ << (i ? "," : "") << s.keys[i];
  out_ << ' ';
  writeEvents(out_, s);
  out_ << '\n';
  check();
}

void ReplayWriter::finish() {
  if (finished_) return;
  finished_ = true;
  errno = 0;
  out_ << "end " << steps_ << '\n';
  check();
}

// The step's keys are its whole held set: every key is released first, so a key the step leaves
// out is up.
void applyReplayStep(const ReplayStep& s, VirtualClock& clock, ScriptedKeys& keys,
                     ScriptedEvents& events) {
  clock.set(s.tick);
  keys.releaseAll();
  for (int k : s.keys) keys.hold(k);
  for (Button b : s.clicks) events.click(b);
  events.dropUntaken();
  for (const auto& [x, y] : s.points) events.clickAt(x, y);
  for (int k : s.keyPresses) events.pressKey(k);
  if (s.close) events.requestClose();
}

// Keys are scanned from 1 to 255 in ascending order. Clicks are taken from pending from index
// clicksBefore on, so earlier clicks are left out. Only clicks and the close request are captured
// from events, not points or key presses.
ReplayStep captureReplayStep(const VirtualClock& clock, const ScriptedKeys& keys,
                             const ScriptedEvents& events, std::size_t clicksBefore) {
  ReplayStep s;
  s.tick = clock.now();
  for (int k = 1; k < 256; ++k) {
    if (keys.isHeld(k)) s.keys.push_back(k);
  }
  const auto& pending = events.pending();
  for (std::size_t i = clicksBefore; i < pending.size(); ++i) s.clicks.push_back(pending[i]);
  s.close = events.closePending();
  return s;
}

}  // namespace skyrend
