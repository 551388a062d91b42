/*
 * Reads a whole Standard MIDI File from a byte string into an Smf summary: the header gives the
 * format, track count and ticks-per-quarter division, then each track is parsed in turn with its
 * own tick clock, running status and table of open notes. Tempo meta events from all tracks are
 * gathered and sorted by tick so that seconds() can walk them in order. Notes are paired on and
 * off per channel and key within one track, and leftovers are counted rather than thrown. The
 * reader holds a reference to the caller's string, which must outlive it, and each reader is meant
 * to be read once.
 */
#pragma once
// A small, strict Standard MIDI File reader for the tests: it walks every
// chunk and event (running status included) and throws on anything malformed.
#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace skyrend::test {

struct SmfNote {
  int channel;  // 1..16
  int key;
  int velocity;
  std::uint32_t on, off;  // ticks
};

struct Smf {
  int format = 0, division = 0;
  int tracks = 0;
  std::uint32_t endTick = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos;  // tick, microseconds per quarter
  std::vector<SmfNote> notes;
  int unmatchedNoteOffs = 0;
  int hangingNotes = 0;

  // Adds up segments between tempo changes, starting at 500000 µs per quarter. With division 480
  // and a change to 1000000 at tick 960, seconds(1440) gives 960·0.5/480 = 1.0 plus 480·1.0/480 =
  // 1.0, so 2.0. A change at or after the asked tick is ignored, and tempos must be sorted, which
  // read() ensures.
  double seconds(std::uint32_t tick) const {
    double s = 0;
    std::uint32_t last = 0, us = 500000;
    for (const auto& [at, value] : tempos) {
      if (at >= tick) break;
      s += double(at - last) * us / division / 1e6;
      last = at;
      us = value;
    }
    return s + double(tick - last) * us / division / 1e6;
  }
  double durationSeconds() const { return seconds(endTick); }
  std::map<int, int> notesPerChannel() const {
    std::map<int, int> n;
    for (const auto& note : notes) ++n[note.channel];
    return n;
  }
};

class SmfReader {
 public:
  explicit SmfReader(const std::string& bytes) : d_(bytes) {}

  Smf read() {
    Smf smf;
    expect("MThd");
    if (u32() != 6) fail("header length");
    smf.format = u16();
    smf.tracks = u16();
    smf.division = u16();
    // A set top bit means SMPTE timing. Only ticks per quarter are accepted, and zero would make
    // seconds() divide by zero.
    if (smf.division == 0 || smf.division & 0x8000) fail("division");
    for (int t = 0; t < smf.tracks; ++t) track(smf);
    if (pos_ != d_.size()) fail("bytes after the last track");
    // The sort is stable, so tempos from several tracks at the same tick keep the order in which
    // they were read.
    std::stable_sort(smf.tempos.begin(), smf.tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return smf;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("SMF: " + what + " at byte " + std::to_string(pos_));
  }
  std::uint8_t byte() {
    if (pos_ >= d_.size()) fail("unexpected end");
    return static_cast<std::uint8_t>(d_[pos_++]);
  }
  // one statement per read: the operands of | have no order of evaluation
  std::uint32_t u16() {
    const std::uint32_t high = byte();
    return high << 8 | byte();
  }
  std::uint32_t u32() {
    const std::uint32_t high = u16();
    return high << 16 | u16();
  }
  // Seven bits per byte, with the top bit meaning more bytes follow. For example, 0x81 0x00 gives
  // 128.
  std::uint32_t varLen() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto b = byte();
      v = v << 7 | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    fail("variable length longer than 4 bytes");
  }
  void expect(const char* tag) {
    for (int i = 0; i < 4; ++i)
      if (byte() != static_cast<std::uint8_t>(tag[i])) fail(std::string("expected ") + tag);
  }

  void track(Smf& smf) {
    expect("MTrk");
    const std::uint32_t length = u32();
    const std::size_t end = pos_ + length;
    if (end > d_.size()) fail("track longer than the file");
    std::uint32_t tick = 0;
    int running = -1;
    bool ended = false;
    std::map<std::pair<int, int>, std::vector<std::pair<std::uint32_t, int>>> open;
    while (pos_ < end) {
      if (ended) fail("events after end of track");
      tick += varLen();
      int status = static_cast<std::uint8_t>(d_.at(pos_));
      if (status & 0x80) {
        ++pos_;
      } else if (running < 0) {
        fail("data byte without running status");
      } else {
        status = running;
      }
      if (status == 0xFF) {
        // Meta and sysex events cancel running status, so a data byte right after them fails.
        running = -1;
        const int type = byte();
        const std::uint32_t len = varLen();
        std::string data;
        for (std::uint32_t i = 0; i < len; ++i) data += static_cast<char>(byte());
        if (type == 0x2F) ended = true;
        if (type == 0x51) {
          if (len != 3) fail("tempo length");
          const auto* u = reinterpret_cast<const unsigned char*>(data.data());
          // The tempo is a 24-bit big-endian count of microseconds per quarter note.
          smf.tempos.emplace_back(tick, std::uint32_t(u[0]) << 16 | u[1] << 8 | u[2]);
        }
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        running = -1;
        pos_ += varLen();
        continue;
      }
      running = status;
      const int kind = status & 0xF0, channel = (status & 0x0F) + 1;
      const int a = byte();
      // Program change (0xC0) and channel pressure (0xD0) carry one data byte; every other channel
      // message carries two.
      const int b = (kind == 0xC0 || kind == 0xD0) ? 0 : byte();
      if (a > 127 || b > 127) fail("data byte above 127");
      // Keyed by channel and key for this track only. Non-note messages also create an entry here,
      // but it stays empty and adds nothing to hangingNotes.
      auto& stack = open[{channel, a}];
      // A note-on with velocity 0 falls through to the note-off branch.
      if (kind == 0x90 && b > 0) {
        stack.emplace_back(tick, b);
      } else if (kind == 0x80 || kind == 0x90) {
        if (stack.empty()) {
          ++smf.unmatchedNoteOffs;
        } else {
          // Closes the oldest open note of that key first. Ons at 0 and 100 with offs at 200 and
          // 300 give the notes 0–200 and 100–300.
          smf.notes.push_back({channel, a, stack.front().second, stack.front().first, tick});
          stack.erase(stack.begin());
        }
      }
    }
    if (!ended || pos_ != end) fail("track does not end with its end-of-track event");
    for (const auto& [k, v] : open) smf.hangingNotes += static_cast<int>(v.size());
    // The end is the latest final tick of any track.
    smf.endTick = std::max(smf.endTick, tick);
  }

  const std::string& d_;
  std::size_t pos_ = 0;
};

inline Smf readSmf(const std::string& bytes) { return SmfReader(bytes).read(); }

}  // namespace skyrend::test
