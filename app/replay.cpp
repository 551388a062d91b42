#include "app/replay.h"

#include <charconv>
#include <sstream>

namespace skyrend {

namespace {

const char* const kMagic = "skyrend-replay 1";

template <typename T>
bool parseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && p == end;
}

std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) parts.push_back(part);
  return parts;
}

const char* buttonName(Button b) {
  switch (b) {
    case Button::CM1:
      return "CM1";
    case Button::CM2:
      return "CM2";
    case Button::CM3:
      return "CM3";
  }
  return "CM1";
}

// "name value" with a whole number, as the header lines are.
template <typename T>
T headerValue(const std::string& text, const std::string& name, int line) {
  std::istringstream words(text);
  std::string key, value, extra;
  words >> key >> value;
  T v{};
  if (key != name || !parseWhole(value, v) || (words >> extra)) {
    throw ReplayError(line, "expected '" + name + " N'");
  }
  return v;
}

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
  if (keysText != "-") {
    for (const std::string& k : splitCommas(keysText)) {
      int code = 0;
      if (!parseWhole(k, code) || code < 1 || code > 255)
        throw ReplayError(line, "bad key code '" + k + "'");
      s.keys.push_back(code);
    }
  }
  if (eventsText != "-") {
    for (const std::string& e : splitCommas(eventsText)) {
      if (e == "CM1")
        s.clicks.push_back(Button::CM1);
      else if (e == "CM2")
        s.clicks.push_back(Button::CM2);
      else if (e == "CM3")
        s.clicks.push_back(Button::CM3);
      else if (e == "close")
        s.close = true;
      else
        throw ReplayError(line, "unknown event '" + e + "'");
    }
  }
  return s;
}

}  // namespace

Replay readReplay(std::istream& in) {
  Replay r;
  std::string text;
  int line = 0;
  bool lastHadNewline = true;
  auto next = [&]() -> bool {
    if (!std::getline(in, text)) return false;
    lastHadNewline = !in.eof();
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return true;
  };
  if (!next() || text != kMagic)
    throw ReplayError(1, "not a replay file (no 'skyrend-replay 1' line)");
  if (!next()) throw ReplayError(line + 1, "truncated: no seed line");
  r.seed = headerValue<std::uint64_t>(text, "seed", line);
  if (!next()) throw ReplayError(line + 1, "truncated: no tick-base line");
  r.tickBase = headerValue<std::uint32_t>(text, "tick-base", line);
  for (;;) {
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
  while (next()) {
    if (!text.empty()) throw ReplayError(line, "text after the end line");
  }
  return r;
}

std::string cutShortNotice(const Replay& r) {
  return "ends without its end line (cut short); playing its " + std::to_string(r.steps.size()) +
         " whole steps";
}

ReplayWriter::ReplayWriter(std::ostream& out, std::uint64_t seed, std::uint32_t tickBase)
    : out_(out) {
  out_ << kMagic << "\nseed " << seed << "\ntick-base " << tickBase << '\n';
}

void ReplayWriter::step(const ReplayStep& s) {
  if (finished_) return;
  out_ << steps_++ << ' ' << s.tick << ' ';
  if (s.keys.empty()) out_ << '-';
  for (std::size_t i = 0; i < s.keys.size(); ++i) out_ << (i ? "," : "") << s.keys[i];
  out_ << ' ';
  bool any = false;
  for (Button b : s.clicks) {
    out_ << (any ? "," : "") << buttonName(b);
    any = true;
  }
  if (s.close) {
    out_ << (any ? "," : "") << "close";
    any = true;
  }
  if (!any) out_ << '-';
  out_ << '\n';
  out_.flush();
}

void ReplayWriter::finish() {
  if (finished_) return;
  finished_ = true;
  out_ << "end " << steps_ << '\n';
  out_.flush();
}

void applyReplayStep(const ReplayStep& s, VirtualClock& clock, ScriptedKeys& keys,
                     ScriptedEvents& events) {
  clock.set(s.tick);
  keys.releaseAll();
  for (int k : s.keys) keys.hold(k);
  for (Button b : s.clicks) events.click(b);
  if (s.close) events.requestClose();
}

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
