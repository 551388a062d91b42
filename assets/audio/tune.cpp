/*
 * Compiles a tune text into Standard MIDI File bytes. TuneParser reads header lines and the voice,
 * pattern, drums, section and form blocks into a Tune. compileTune then sets up a tempo track plus
 * one track per voice and renders each form entry at a running tick offset. Within a section each
 * voice's line is played as drum grids on channel 10, as the ABC-like melody syntax when it
 * contains a bar line, or as named accompaniment patterns over the section's chords. Every error
 * throws TuneError through a Reader that carries file, line and section context.
 */
#include "assets/audio/tune.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "assets/audio/midi_file.h"

namespace skyrend::assets::audio {
namespace {

// 480 ticks per quarter makes a whole note 1920 and the default eighth-note unit 240.
constexpr int kTicksPerQuarter = 480;
constexpr int kWholeTicks = 4 * kTicksPerQuarter;

struct Voice {
  std::string name;
  // base is the lowest key an accompaniment chord root may take; gate is the percent of each
  // note's length that sounds.
  int channel = 1, program = 0, volume = 100, pan = 64, velocity = 90, gate = 95, base = 48,
      reverb = 40;
  // Channel 10 is the General MIDI percussion channel, so such voices get no program change and
  // read drum grids.
  bool drums() const { return channel == 10; }
};

struct Pattern {
  int stepTicks = 0;
  std::vector<std::string> steps;
};

struct DrumPattern {
  int stepTicks = 0;
  int steps = 0;
  std::vector<std::pair<int, std::string>> lines;  // GM key, grid
};

struct Section {
  // One vector of chord tokens per bar; the section's length is its bar count times barTicks,
  // whatever the parts contain.
  std::vector<std::vector<std::string>> chordBars;
  std::map<std::string, std::string> parts;  // voice name -> its line
  int tempo = 0;                             // 0: keep the tempo
  int dynamics = 100;                        // percent of every velocity
};

struct FormEntry {
  std::string section;
  // Semitones added to every melody pitch and chord root of this entry, taken from a '+N' or '-N'
  // suffix in the form.
  int transpose;
};

struct Tune {
  std::string title;
  int tempo = 120, meterNum = 4, meterDen = 4, unitTicks = kWholeTicks / 8;
  int keyAlter[7] = {};  // per letter C..B: -1, 0 or +1 from the key signature
  std::vector<Voice> voices;
  std::map<std::string, Pattern> patterns;
  std::map<std::string, DrumPattern> drums;
  std::map<std::string, Section> sections;
  std::vector<FormEntry> form;
  // Bar length in ticks: 4/4 gives 1920, while 3/4 and 6/8 both give 1440.
  int barTicks() const { return kWholeTicks * meterNum / meterDen; }
};

// Knows where in the text we are, so every error can point there.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}
  [[noreturn]] void fail(const std::string& what) const {
    // The message reads 'source:line: context what'; the line part is left out while line_ is 0,
    // as it is during rendering.
    throw TuneError(source_ + (line_ ? ":" + std::to_string(line_) : "") + ": " + context_ + what);
  }
  void at(int line) { line_ = line; }
  void within(std::string context) { context_ = std::move(context); }

 private:
  std::string source_, context_;
  int line_ = 0;
};

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole string must be consumed, so '12a' fails instead of giving 12, and stoi's own
// exceptions for empty or out-of-range text become the same failure.
int toInt(const Reader& r, const std::string& s) {
  try {
    std::size_t used = 0;
    const int v = std::stoi(s, &used);
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  r.fail("not a number: '" + s + "'");
}

// "1/8" as ticks.
int fractionTicks(const Reader& r, const std::string& s) {
  const auto slash = s.find('/');
  if (slash == std::string::npos) r.fail("expected a fraction like 1/8: '" + s + "'");
  const int num = toInt(r, s.substr(0, slash)), den = toInt(r, s.substr(slash + 1));
  // A length must be a whole number of ticks: 1/8 is 240, but 1/7 fails because 1920 is not
  // divisible by 7.
  if (num <= 0 || den <= 0 || (kWholeTicks * num) % den) r.fail("unusable length " + s);
  return kWholeTicks * num / den;
}

constexpr int kLetterPitch[7] = {0, 2, 4, 5, 7, 9, 11};  // C D E F G A B

int letterIndex(char c) {
  static const std::string letters = "CDEFGAB";
  const auto at = letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// "Bb", "F#m", "Am": tonic and mode, into sharps (+) or flats (-).
void setKey(Reader& r, Tune& t, const std::string& key) {
  static const std::map<std::string, int> fifths = {
      {"Cb", -7}, {"Gb", -6}, {"Db", -5}, {"Ab", -4}, {"Eb", -3}, {"Bb", -2}, {"F", -1}, {"C", 0},
      {"G", 1},   {"D", 2},   {"A", 3},   {"E", 4},   {"B", 5},   {"F#", 6},  {"C#", 7}};
  std::string tonic = key;
  int shift = 0;
  if (!tonic.empty() && tonic.back() == 'm') {
    tonic.pop_back();
    shift = -3;  // a minor key shares the signature of the major a minor third up
  }
  const auto it = fifths.find(tonic);
  // Examples: 'F#m' is 6 - 3 = 3 sharps and 'Dm' is 2 - 3 = -1, one flat; 99 marks an unknown
  // tonic so the check below fails.
  int n = it == fifths.end() ? 99 : it->second + shift;
  if (it == fifths.end() || n < -7 || n > 7) r.fail("unknown key '" + key + "'");
  std::fill(std::begin(t.keyAlter), std::end(t.keyAlter), 0);
  static const std::string sharpOrder = "FCGDAEB";
  for (int i = 0; i < std::abs(n); ++i) {
    // Sharps are taken in the order F C G D A E B and flats in the reverse order, so two flats
    // mark B and E.
    const char letter = n > 0 ? sharpOrder[i] : sharpOrder[6 - i];
    t.keyAlter[letterIndex(letter)] = n > 0 ? 1 : -1;
  }
}

void parseVoice(Reader& r, Tune& t, const std::vector<std::string>& w) {
  if (w.size() < 2) r.fail("voice needs a name");
  Voice v;
  v.name = w[1];
  for (std::size_t i = 2; i < w.size(); ++i) {
    const auto eq = w[i].find('=');
    if (eq == std::string::npos) r.fail("expected key=value, got '" + w[i] + "'");
    const std::string k = w[i].substr(0, eq);
    // Every setting is numeric. Only the channel is range-checked here; program, volume, pan and
    // reverb are masked or clamped later, when their MIDI events are built.
    const int value = toInt(r, w[i].substr(eq + 1));
    if (k == "ch")
      v.channel = value;
    else if (k == "prog")
      v.program = value;
    else if (k == "vol")
      v.volume = value;
    else if (k == "pan")
      v.pan = value;
    else if (k == "vel")
      v.velocity = value;
    else if (k == "gate")
      v.gate = value;
    else if (k == "base")
      v.base = value;
    else if (k == "rev")
      v.reverb = value;
    else
      r.fail("unknown voice setting '" + k + "'");
  }
  if (v.channel < 1 || v.channel > 16) r.fail("channel must be 1..16");
  t.voices.push_back(v);
}

int drumKey(const Reader& r, const std::string& name) {
  // General MIDI percussion keys; 'timpani' shares key 47 with 'tommid'.
  static const std::map<std::string, int> keys = {
      {"kick", 36},  {"rim", 37},    {"snare", 38},   {"clap", 39},   {"floor", 41},
      {"hat", 42},   {"tomlo", 45},  {"pedal", 44},   {"open", 46},   {"tommid", 47},
      {"tomhi", 50}, {"crash", 49},  {"ride", 51},    {"china", 52},  {"bell", 53},
      {"tamb", 54},  {"splash", 55}, {"cowbell", 56}, {"crash2", 57}, {"timpani", 47}};
  const auto it = keys.find(name);
  if (it == keys.end()) r.fail("unknown drum '" + name + "'");
  return it->second;
}

// Joins the grid words from index `from` onward and drops '|', so spaces and bar marks inside a
// drum line are only for the eye.
std::string gridOf(const std::vector<std::string>& w, std::size_t from) {
  std::string grid;
  for (std::size_t i = from; i < w.size(); ++i)
    for (char c : w[i])
      if (c != '|') grid += c;
  return grid;
}

// Splits "| Am | F G |" into bars of tokens.
std::vector<std::vector<std::string>> bars(const std::string& line) {
  std::vector<std::vector<std::string>> out;
  std::string cell;
  // The appended '|' flushes the last cell, and cells with no words, such as those outside the
  // outer bar lines, produce no bar.
  for (char c : line + "|") {
    if (c != '|') {
      cell += c;
      continue;
    }
    auto w = words(cell);
    if (!w.empty()) out.push_back(w);
    cell.clear();
  }
  return out;
}

// Reads a tune line by line: lines at the margin open a block or set a
// header value, indented lines fill the block opened last.
class TuneParser {
 public:
  explicit TuneParser(Reader& r) : r_(r) {}

  Tune parse(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
      r_.at(lineNo);
      // Everything from '%' to the end of the line is a comment.
      const std::string line = raw.substr(0, raw.find('%'));
      const auto w = words(line);
      if (w.empty()) continue;
      // Indentation is judged on the comment-stripped line. rest is the text after the first word,
      // kept whole so melody lines keep their spacing.
      if (std::isspace(static_cast<unsigned char>(line[0]))) {
        blockLine(w, line.substr(line.find(w[0]) + w[0].size()));
      } else {
        topLine(w, line);
      }
    }
    // Rendering walks the form, so a tune without one is refused here.
    if (t_.form.empty()) r_.fail("no form");
    return t_;
  }

 private:
  void blockLine(const std::vector<std::string>& w, const std::string& rest) {
    if (block_ == "pattern") {
      // Pattern steps are whitespace tokens, stray '|' tokens are dropped, and the steps may run
      // over several indented lines.
      for (const auto& s : w)
        if (s != "|") t_.patterns[name_].steps.push_back(s);
    } else if (block_ == "drums") {
      drumLine(w);
    } else if (block_ == "section") {
      sectionLine(w, rest);
    } else {
      r_.fail("indented line outside a block");
    }
  }

  void drumLine(const std::vector<std::string>& w) {
    DrumPattern& d = t_.drums[name_];
    const std::string grid = gridOf(w, 1);
    // Every line of one drum pattern must have as many steps as the first, because renderDrums
    // indexes all of the grids by the same step.
    if (d.steps && static_cast<int>(grid.size()) != d.steps) r_.fail("drum lines differ in length");
    d.steps = static_cast<int>(grid.size());
    d.lines.emplace_back(drumKey(r_, w[0]), grid);
  }

  void sectionLine(const std::vector<std::string>& w, const std::string& rest) {
    Section& s = t_.sections[name_];
    // a second line for the same voice continues the first; the first
    // replaces what a copied section had
    const bool more = !seen_.insert(w[0]).second;
    if (w[0] == "chords") {
      if (!more) s.chordBars.clear();
      for (auto& b : bars(rest)) s.chordBars.push_back(b);
    } else if (w[0] == "tempo") {
      s.tempo = toInt(r_, w.at(1));
    } else if (w[0] == "dyn") {
      s.dynamics = toInt(r_, w.at(1));
    } else {
      // Continuation lines are joined with a space, so a long melody can be split over several
      // lines and still be read as one.
      s.parts[w[0]] = more ? s.parts[w[0]] + " " + rest : rest;
    }
  }

  void topLine(const std::vector<std::string>& w, const std::string& line) {
    block_ = w[0];
    name_ = w.size() > 1 ? w[1] : "";
    seen_.clear();
    if (block_ == "title") {
      // The title is everything after the word 'title', trimmed of spaces, tabs and a trailing
      // carriage return, so it may contain inner spaces.
      const auto from = line.find_first_not_of(" \t", line.find(w[0]) + 5);
      t_.title = line.substr(from, line.find_last_not_of(" \t\r") + 1 - from);
    } else if (block_ == "tempo") {
      t_.tempo = toInt(r_, w.at(1));
    } else if (block_ == "unit") {
      t_.unitTicks = fractionTicks(r_, w.at(1));
    } else if (block_ == "key") {
      setKey(r_, t_, w.at(1));
    } else if (block_ == "voice") {
      parseVoice(r_, t_, w);
    } else if (block_ == "meter") {
      const auto slash = w.at(1).find('/');
      // '6/8' gives meterNum 6 and meterDen 8; they feed barTicks and the MIDI time signature.
      t_.meterNum = toInt(r_, w[1].substr(0, slash));
      t_.meterDen = toInt(r_, w[1].substr(slash + 1));
    } else if (block_ == "pattern" || block_ == "drums") {
      // A header must be exactly 'pattern NAME 1/8' or 'drums NAME 1/16': the step length is set
      // here, and the steps come from the indented lines that follow.
      if (w.size() != 3) r_.fail(block_ + " needs a name and a step length");
      const int step = fractionTicks(r_, w[2]);
      if (block_ == "pattern")
        t_.patterns[name_].stepTicks = step;
      else
        t_.drums[name_].stepTicks = step;
    } else if (block_ == "section") {
      openSection(w);
    } else if (block_ == "form") {
      formLine(w);
    } else {
      r_.fail("unknown line '" + block_ + "'");
    }
  }

  void openSection(const std::vector<std::string>& w) {
    if (name_.empty()) r_.fail("section needs a name");
    if (t_.sections.count(name_)) r_.fail("section '" + name_ + "' defined twice");
    // 'from OTHER' copies the earlier section whole. The first chords line and each voice's first
    // line then replace their copied values, while parts that are not mentioned, and the tempo and
    // dynamics, stay as copied.
    if (w.size() == 4 && w[2] == "from") {
      if (!t_.sections.count(w[3])) r_.fail("section '" + w[3] + "' not defined yet");
      t_.sections[name_] = t_.sections[w[3]];
    } else if (w.size() != 2) {
      r_.fail("expected 'section NAME' or 'section NAME from OTHER'");
    } else {
      // operator[] inserts an empty section, so the duplicate check and later indented lines find
      // it.
      t_.sections[name_];
    }
  }

  void formLine(const std::vector<std::string>& w) {
    for (std::size_t i = 1; i < w.size(); ++i) {
      const auto sign = w[i].find_first_of("+-");
      const std::string name = w[i].substr(0, sign);
      // 'verse+2' is section verse up two semitones and 'verse-3' down three; the substring from
      // the sign keeps that sign for toInt.
      const int shift = sign == std::string::npos ? 0 : toInt(r_, w[i].substr(sign));
      if (!t_.sections.count(name)) r_.fail("form names unknown section '" + name + "'");
      t_.form.push_back({name, shift});
    }
  }

  Reader& r_;
  Tune t_;
  std::string block_, name_;
  std::set<std::string> seen_;
};

// ---- chords -------------------------------------------------------------

struct Chord {
  // A chord left at its defaults, as 'N' returns it, plays nothing: chordAt reports it as no
  // chord.
  bool none = true;  // "N": nothing for the accompaniment to play
  int root = 0;      // pitch class, transposed
  int third = 4, fifth = 7, seventh = -1;
};

struct ChordSpan {
  int start, end;
  Chord chord;
};

Chord parseChord(const Reader& r, const std::string& s, int transpose) {
  Chord c;
  if (s == "N") return c;
  const int letter = letterIndex(s[0]);
  if (letter < 0 || !std::isupper(static_cast<unsigned char>(s[0])))
    r.fail("bad chord '" + s + "'");
  std::size_t i = 1;
  int pc = kLetterPitch[letter];
  // One '#' or 'b' may follow the letter, so the pitch class can reach -1 or 12 before the wrap
  // below.
  if (i < s.size() && (s[i] == '#' || s[i] == 'b')) pc += s[i++] == '#' ? 1 : -1;
  const std::string q = s.substr(i);
  static const std::map<std::string, std::array<int, 3>> qualities = {
      {"", {4, 7, -1}},     {"m", {3, 7, -1}},    {"7", {4, 7, 10}},   {"m7", {3, 7, 10}},
      {"maj7", {4, 7, 11}}, {"dim", {3, 6, -1}},  {"dim7", {3, 6, 9}}, {"aug", {4, 8, -1}},
      {"sus2", {2, 7, -1}}, {"sus4", {5, 7, -1}}, {"5", {7, 7, -1}},   {"7sus4", {5, 7, 10}},
      {"m9", {3, 7, 10}},   {"add9", {4, 7, -1}}};
  const auto it = qualities.find(q);
  if (it == qualities.end()) r.fail("unknown chord quality in '" + s + "'");
  c.none = false;
  // Wraps into 0..11 even for negative sums: 'C' transposed by -3 gives (0 - 3) % 12 = -3, then 9.
  c.root = ((pc + transpose) % 12 + 12) % 12;
  c.third = it->second[0];
  c.fifth = it->second[1];
  c.seventh = it->second[2];
  return c;
}

std::vector<ChordSpan> chordSpans(const Reader& r, const Tune& t, const Section& s, int transpose) {
  std::vector<ChordSpan> out;
  for (std::size_t b = 0; b < s.chordBars.size(); ++b) {
    const auto& cells = s.chordBars[b];
    // Each bar is shared evenly among its cells: 'F G' in 4/4 gives 960 ticks each, and three
    // cells 640 each. A '.' cell extends the chord before it, across bar lines too.
    const int each = t.barTicks() / static_cast<int>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int start = static_cast<int>(b) * t.barTicks() + static_cast<int>(i) * each;
      if (cells[i] == ".") {
        if (out.empty()) r.fail("'.' continues a chord, but none came before");
        out.back().end = start + each;
      } else {
        out.push_back({start, start + each, parseChord(r, cells[i], transpose)});
      }
    }
  }
  return out;
}

// Returns nullptr both for a tick outside every span and for a span holding 'N'.
const Chord* chordAt(const std::vector<ChordSpan>& spans, int tick) {
  for (const auto& s : spans)
    if (tick >= s.start && tick < s.end) return s.chord.none ? nullptr : &s.chord;
  return nullptr;
}

// Degree 1..9 of a chord as semitones over its root.
int degreeInterval(const Chord& c, int degree) {
  switch (degree) {
    case 1:
      return 0;
    case 2:
      return 2;
    case 3:
      return c.third;
    case 4:
      return 5;
    case 5:
      return c.fifth;
    case 6:
      // The sixth follows the third: a minor third gives a minor sixth (8) and any other gives a
      // major sixth (9); degree 9 falls to the default of 14.
      return c.third == 3 ? 8 : 9;
    case 7:
      return c.seventh >= 0 ? c.seventh : 12;  // a triad has no seventh: its root an octave up
    case 8:
      return 12;
    default:
      return 14;
  }
}

// ---- rendering ----------------------------------------------------------

class TrackWriter {
 public:
  TrackWriter(const Reader& r, const Tune& t, const Voice& v, MidiTrack& track)
      : r_(r), tune_(t), voice_(v), track_(track) {}

  void setSection(int start, int dynamics) {
    sectionStart_ = start;
    dynamics_ = dynamics;
  }

  // A note from `start` to `end`, in ticks from the section's start.
  void note(int key, int start, int end) {
    if (key < 0 || key > 127) r_.fail("a note falls outside the MIDI keys");
    const int length = end - start;
    // The release gap is (100 - gate) percent of the length, capped at 120 ticks: a quarter note
    // at gate 95 sounds 456 of its 480 ticks, and every note lasts at least one tick.
    const int gap = std::min(length * (100 - voice_.gate) / 100, 120);
    const auto on = static_cast<std::uint32_t>(sectionStart_ + start);
    track_.events.push_back(midi::noteOn(on, voice_.channel, key, velocityAt(start)));
    track_.events.push_back(midi::noteOff(on + std::max(length - gap, 1), voice_.channel, key));
  }

 private:
  // Strong beats a little louder, off-beats a little softer.
  int velocityAt(int start) const {
    // start counts from the section's start. Every section is a whole number of bars, so this is
    // also the position within the bar.
    const int pos = start % tune_.barTicks();
    int accent = -6;
    if (pos == 0)
      accent = 10;
    else if (pos % (tune_.barTicks() / 2) == 0)
      accent = 5;
    else if (pos % kTicksPerQuarter == 0)
      accent = 0;
    // Example: velocity 90 at dynamics 80 gives 72, so a downbeat plays at 82 and an off-beat
    // eighth at 66.
    return std::clamp(voice_.velocity * dynamics_ / 100 + accent, 1, 127);
  }

  const Reader& r_;
  const Tune& tune_;
  const Voice& voice_;
  MidiTrack& track_;
  int sectionStart_ = 0, dynamics_ = 100;
};

// Reads one melody line in the note syntax: ABC pitches, lengths in units,
// [chords], (3 triplets, - ties, z rests, | bar lines.
class MelodyReader {
 public:
  MelodyReader(const Reader& r, const Tune& t, TrackWriter& out, int transpose)
      : r_(r), t_(t), out_(out), transpose_(transpose) {}

  int read(const std::string& line) {
    line_ = line;
    pos_ = 0;
    while (skipSpace()) {
      const char c = line_[pos_];
      if (c == '|') {
        ++pos_;
        closeBar();
      } else if (c == '(') {
        ++pos_;
        const int p = digit();
        // The index is the tuplet size and the value becomes the multiplier in length(): with (3
        // each of the three notes takes 2/3 of its written length, and with (2 each takes 3/2.
        static const int inTimeOf[10] = {0, 1, 3, 2, 3, 2, 2, 2, 3, 2};
        tupletLeft_ = p;
        tupletNum_ = inTimeOf[p];
        tupletDen_ = p;
      } else {
        event();
      }
    }
    // The final closeBar checks the last bar even without a closing '|', and endTies sounds any
    // note still tied at the end of the line.
    closeBar();
    endTies(now_);
    return now_;
  }

 private:
  bool skipSpace() {
    while (pos_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[pos_]))) ++pos_;
    return pos_ < line_.size();
  }

  int digit() {
    if (pos_ >= line_.size() || !std::isdigit(static_cast<unsigned char>(line_[pos_])) ||
        line_[pos_] == '0')
      r_.fail("expected a digit in '" + line_ + "'");
    return line_[pos_++] - '0';
  }

  int number() {
    int n = 0;
    while (pos_ < line_.size() && std::isdigit(static_cast<unsigned char>(line_[pos_])))
      n = n * 10 + (line_[pos_++] - '0');
    return n;
  }

  void closeBar() {
    // A bar must be empty or exactly one bar long, so pickups and short final bars fail; '||'
    // passes as an empty bar.
    if (now_ != barStart_ && now_ - barStart_ != t_.barTicks())
      r_.fail("bar " + std::to_string(bar_ + 1) + " lasts " + std::to_string(now_ - barStart_) +
              " ticks, a bar is " + std::to_string(t_.barTicks()) + ": '" + line_ + "'");
    if (now_ != barStart_) ++bar_;
    barStart_ = now_;
    barAlter_.clear();
  }

  // One pitch with its accidentals and octave marks, as a MIDI key.
  int pitch() {
    int alter = 0;
    bool explicitAlter = false;
    while (pos_ < line_.size() &&
           (line_[pos_] == '^' || line_[pos_] == '_' || line_[pos_] == '=')) {
      explicitAlter = true;
      alter += line_[pos_] == '^' ? 1 : line_[pos_] == '_' ? -1 : 0;
      ++pos_;
    }
    if (pos_ >= line_.size() || letterIndex(line_[pos_]) < 0)
      r_.fail("expected a note in '" + line_ + "'");
    const char c = line_[pos_++];
    const int letter = letterIndex(c);
    // Capital letters sit in octave 4 and lower-case ones in octave 5, and each ' raises and each
    // , lowers an octave: C is key 60, c is 72 and c' is 84.
    int octave = std::islower(static_cast<unsigned char>(c)) ? 5 : 4;
    while (pos_ < line_.size() && (line_[pos_] == '\'' || line_[pos_] == ','))
      octave += line_[pos_++] == '\'' ? 1 : -1;
    // slot names one letter in one octave, so an accidental on F carries to later Fs of that
    // octave but not to f.
    const int slot = letter + 7 * octave;
    // as in ABC, an accidental holds to the end of its bar
    if (explicitAlter) barAlter_[slot] = alter;
    const auto held = barAlter_.find(slot);
    // '=' records 0 and so cancels the key signature for the rest of the bar; with no mark in the
    // bar, the key signature applies.
    const int a = held != barAlter_.end() ? held->second : t_.keyAlter[letter];
    return 12 * (octave + 1) + kLetterPitch[letter] + a + transpose_;
  }

  int length() {
    int num = number();
    // A missing count means 1, and each '/' divides by the number after it, or by 2 if there is
    // none: with unit 240, 'A3' is 720, 'A/' 120, 'A3/2' 360 and 'A//' 60.
    if (num == 0) num = 1;
    int den = 1;
    while (pos_ < line_.size() && line_[pos_] == '/') {
      ++pos_;
      const int d = number();
      den *= d == 0 ? 2 : d;
    }
    long ticks = static_cast<long>(t_.unitTicks) * num;
    if (tupletLeft_ > 0) {
      // Inside a tuplet the length is scaled by num/den: in (3 with unit 240, each plain note is
      // 240 * 2 / 3 = 160 ticks.
      ticks *= tupletNum_;
      den *= tupletDen_;
      --tupletLeft_;
    }
    if (ticks % den) r_.fail("a length in '" + line_ + "' falls between ticks");
    return static_cast<int>(ticks / den);
  }

  void event() {
    std::vector<int> keys;
    bool rest = false;
    if (line_[pos_] == 'z') {
      ++pos_;
      rest = true;
    } else if (line_[pos_] == '[') {
      ++pos_;
      while (skipSpace() && line_[pos_] != ']') keys.push_back(pitch());
      if (pos_ >= line_.size()) r_.fail("unclosed [ in '" + line_ + "'");
      ++pos_;
    } else {
      keys.push_back(pitch());
    }
    const int start = now_;
    now_ += length();
    // A '-' straight after the length ties every key of this event into the next event.
    const bool tie = pos_ < line_.size() && line_[pos_] == '-';
    if (tie) ++pos_;

    std::map<int, int> carried;  // key -> start, for notes tied into this one
    for (int k : keys) {
      const auto it = ties_.find(k);
      // A key struck again while tied keeps its earlier start, so 'A2- A2' with unit 240 becomes
      // one note of 960 ticks.
      carried[k] = it != ties_.end() ? it->second : start;
    }
    // Tied keys that this event does not repeat end where it begins, so a tie into a rest or into
    // another pitch simply releases them.
    for (const auto& [k, s] : ties_)
      if (!carried.count(k)) out_.note(k, s, start);
    ties_.clear();
    // A rest leaves nothing tied, even if it has its own '-'.
    if (rest) return;
    for (const auto& [k, s] : carried) {
      if (tie)
        ties_[k] = s;
      else
        out_.note(k, s, now_);
    }
  }

  void endTies(int at) {
    for (const auto& [k, s] : ties_) out_.note(k, s, at);
    ties_.clear();
  }

  const Reader& r_;
  const Tune& t_;
  TrackWriter& out_;
  int transpose_;
  std::string line_;
  std::size_t pos_ = 0;
  int now_ = 0, barStart_ = 0, bar_ = 0;
  int tupletLeft_ = 0, tupletNum_ = 1, tupletDen_ = 1;
  std::map<int, int> barAlter_;
  std::map<int, int> ties_;
};

// "drive*3 fill": the names in order, each as often as asked.
std::vector<std::string> expandSequence(const Reader& r, const std::string& line) {
  std::vector<std::string> out;
  for (const auto& w : words(line)) {
    const auto star = w.find('*');
    // A word without '*' is used once, since substr up to npos keeps it whole; 'drive*3' gives
    // 'drive' three times.
    const int times = star == std::string::npos ? 1 : toInt(r, w.substr(star + 1));
    for (int i = 0; i < times; ++i) out.push_back(w.substr(0, star));
  }
  return out;
}

std::vector<int> stepKeys(const Reader& r, const std::string& step, const Chord& chord, int base) {
  // Places the root at the lowest key at or above base with the chord's pitch class: base 48 with
  // an A chord gives 57.
  const int root = base + ((chord.root - base) % 12 + 12) % 12;
  std::set<int> keys;
  for (std::size_t i = 0; i < step.size(); ++i) {
    const char c = step[i];
    // Brackets are skipped, so '[135]' and '135' both give one chord of degrees 1, 3 and 5, and
    // the set removes duplicate keys and sorts them.
    if (c == '[' || c == ']') continue;
    if (c < '1' || c > '9') r.fail("bad pattern step '" + step + "'");
    int key = root + degreeInterval(chord, c - '0');
    while (i + 1 < step.size() && (step[i + 1] == '\'' || step[i + 1] == ','))
      key += step[++i] == '\'' ? 12 : -12;
    keys.insert(key);
  }
  return {keys.begin(), keys.end()};
}

// Plays accompaniment patterns over the section's chords: each step names
// chord degrees, '-' holds, '.' is silent.
void renderPatterns(const Reader& r, const Tune& t, const Voice& v, TrackWriter& out,
                    const std::string& line, const std::vector<ChordSpan>& chords, int length) {
  const auto names = expandSequence(r, line);
  std::vector<int> sounding;
  int soundingFrom = 0;
  auto release = [&](int at) {
    for (int k : sounding) out.note(k, soundingFrom, at);
    sounding.clear();
  };
  // The sequence of pattern names repeats until the section is filled, and a pattern still running
  // at the section's end is cut off there.
  for (std::size_t n = 0, at = 0; static_cast<int>(at) < length; ++n) {
    const auto it = t.patterns.find(names[n % names.size()]);
    if (it == t.patterns.end())
      r.fail(v.name + ": unknown pattern '" + names[n % names.size()] + "'");
    const Pattern& p = it->second;
    if (p.steps.empty()) r.fail("pattern '" + it->first + "' is empty");
    for (const auto& step : p.steps) {
      const int tick = static_cast<int>(at);
      at += p.stepTicks;
      if (tick >= length) break;
      // '-' keeps the current keys sounding. Any other step first releases them at this tick, and
      // '.' or a tick with no chord then leaves silence.
      if (step == "-") continue;
      release(tick);
      const Chord* chord = chordAt(chords, tick);
      if (step == "." || !chord) continue;
      sounding = stepKeys(r, step, *chord, v.base);
      soundingFrom = tick;
    }
  }
  // Whatever is still sounding is released at the section's end, so nothing carries into the next
  // section.
  release(length);
}

void renderDrums(const Reader& r, const Tune& t, TrackWriter& out, const std::string& line,
                 int length) {
  const auto names = expandSequence(r, line);
  for (std::size_t n = 0, at = 0; static_cast<int>(at) < length; ++n) {
    const auto it = t.drums.find(names[n % names.size()]);
    if (it == t.drums.end()) r.fail("unknown drum pattern '" + names[n % names.size()] + "'");
    const DrumPattern& d = it->second;
    if (d.steps == 0) r.fail("drum pattern '" + it->first + "' is empty");
    for (int s = 0; s < d.steps; ++s) {
      const int tick = static_cast<int>(at) + s * d.stepTicks;
      if (tick >= length) break;
      for (const auto& [key, grid] : d.lines) {
        // x a hit, X an accent, o a ghost note
        const char c = grid[s];
        if (c == '.') continue;
        if (c != 'x' && c != 'X' && c != 'o') r.fail("bad drum hit '" + std::string(1, c) + "'");
        // Each hit is a note half a step long at the step's tick; its velocity comes from
        // TrackWriter's beat accents, as for any other note.
        out.note(key, tick, tick + d.stepTicks / 2);
      }
    }
    // The next pattern begins after all of this one's steps, so patterns of different lengths can
    // follow each other.
    at += static_cast<std::size_t>(d.steps) * d.stepTicks;
  }
}

// Track 0 carries the tempo map; each voice gets its own track, set up
// with its instrument before the first note.
std::vector<MidiTrack> setUpTracks(const Tune& t) {
  std::vector<MidiTrack> tracks(1 + t.voices.size());
  tracks[0].events.push_back(midi::trackName(0, t.title));
  tracks[0].events.push_back(midi::timeSignature(0, t.meterNum, t.meterDen));
  tracks[0].events.push_back(midi::tempo(0, t.tempo));
  for (std::size_t i = 0; i < t.voices.size(); ++i) {
    const Voice& v = t.voices[i];
    auto& e = tracks[i + 1].events;
    e.push_back(midi::trackName(0, v.name));
    if (!v.drums()) e.push_back(midi::program(0, v.channel, v.program));
    // Volume, pan and reverb go out as controllers 7, 10 and 91 at tick 0; their control rank
    // sorts them ahead of any note-on at tick 0.
    e.push_back(midi::control(0, v.channel, 7, v.volume));
    e.push_back(midi::control(0, v.channel, 10, v.pan));
    e.push_back(midi::control(0, v.channel, 91, v.reverb));
  }
  return tracks;
}

// Renders one entry of the form from tick `start`; returns its length.
int renderSection(Reader& r, const Tune& t, const FormEntry& f, int start,
                  std::vector<MidiTrack>& tracks) {
  const Section& s = t.sections.at(f.section);
  r.within("section '" + f.section + "': ");
  // A section's length comes from its chords line alone: every melody must match it, and patterns
  // and drums are cut to it.
  const int length = static_cast<int>(s.chordBars.size()) * t.barTicks();
  if (length == 0) r.fail("no chords line");
  for (const auto& [name, line] : s.parts) {
    const bool known = std::any_of(t.voices.begin(), t.voices.end(),
                                   [&](const Voice& v) { return v.name == name; });
    if (!known) r.fail("no voice '" + name + "'");
  }
  // The section tempo goes into track 0 at the section's start and stays in force until a later
  // section sets another.
  if (s.tempo) tracks[0].events.push_back(midi::tempo(static_cast<std::uint32_t>(start), s.tempo));
  const auto chords = chordSpans(r, t, s, f.transpose);
  for (std::size_t i = 0; i < t.voices.size(); ++i) {
    const Voice& v = t.voices[i];
    const auto part = s.parts.find(v.name);
    // A voice with no line in this section, or whose line is just '.', stays silent for the whole
    // section.
    if (part == s.parts.end() || words(part->second) == std::vector<std::string>{"."}) continue;
    TrackWriter out(r, t, v, tracks[i + 1]);
    out.setSection(start, s.dynamics);
    r.within("section '" + f.section + "', voice '" + v.name + "': ");
    if (v.drums()) {
      renderDrums(r, t, out, part->second, length);
    } else if (part->second.find('|') != std::string::npos) {
      const int got = MelodyReader(r, t, out, f.transpose).read(part->second);
      if (got != length)
        r.fail("melody lasts " + std::to_string(got) + " ticks, the chords " +
               std::to_string(length));
    } else {
      renderPatterns(r, t, v, out, part->second, chords, length);
    }
  }
  return length;
}

}  // namespace

std::string compileTune(const std::string& text, const std::string& source) {
  Reader r(source);
  const Tune t = TuneParser(r).parse(text);
  r.at(0);
  auto tracks = setUpTracks(t);
  int start = 0;
  // Each section starts where the one before it ended; transposition comes from the form entry,
  // not from the section.
  for (const FormEntry& f : t.form) start += renderSection(r, t, f, start, tracks);
  // a bar of silence so the last chord can ring out
  for (auto& track : tracks) track.endTick = static_cast<std::uint32_t>(start + t.barTicks());
  return encodeMidi(std::move(tracks), kTicksPerQuarter);
}

}  // namespace skyrend::assets::audio
