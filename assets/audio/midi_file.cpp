/*
 * Builds Standard MIDI File bytes. The midi helpers turn channel, key and value arguments into
 * MidiEvents holding raw message bytes and an order rank. encodeMidi then writes a format 1 header
 * and one MTrk chunk per track, with events sorted by tick and rank, delta times, running status
 * and a closing end-of-track event. A channel outside 1..16 throws std::invalid_argument.
 */
#include "assets/audio/midi_file.h"

#include <algorithm>
#include <stdexcept>

namespace skyrend::assets::audio {
namespace midi {
namespace {
std::uint8_t byte(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t status(int kind, int channel) {
  if (channel < 1 || channel > 16) throw std::invalid_argument("MIDI channel out of 1..16");
  return byte(kind | (channel - 1));
}
}  // namespace

MidiEvent noteOn(std::uint32_t tick, int channel, int key, int velocity) {
  // Velocity is clamped to 1..127, so a note-on can never become the velocity-0 form that noteOff
  // writes.
  return {tick, kOn, {status(0x90, channel), byte(key & 0x7F), byte(std::clamp(velocity, 1, 127))}};
}
MidiEvent noteOff(std::uint32_t tick, int channel, int key) {
  return {tick, kOff, {status(0x90, channel), byte(key & 0x7F), 0}};
}
MidiEvent control(std::uint32_t tick, int channel, int controller, int value) {
  return {tick,
          kControl,
          {status(0xB0, channel), byte(controller & 0x7F), byte(std::clamp(value, 0, 127))}};
}
MidiEvent program(std::uint32_t tick, int channel, int program) {
  return {tick, kControl, {status(0xC0, channel), byte(program & 0x7F)}};
}
MidiEvent tempo(std::uint32_t tick, int quarterNotesPerMinute) {
  // Microseconds per quarter note as a 24-bit big-endian value: 120 gives 500000, written 07 A1
  // 20.
  const std::uint32_t us = 60000000u / static_cast<std::uint32_t>(quarterNotesPerMinute);
  return {tick, kControl, {0xFF, 0x51, 3, byte(us >> 16), byte(us >> 8), byte(us)}};
}
MidiEvent timeSignature(std::uint32_t tick, int numerator, int denominator) {
  int power = 0;
  while ((1 << power) < denominator) ++power;
  return {tick, kControl, {0xFF, 0x58, 4, byte(numerator), byte(power), 24, 8}};
}
MidiEvent trackName(std::uint32_t tick, const std::string& name) {
  const std::string text = name.substr(0, 127);
  MidiEvent e{tick, kControl, {0xFF, 0x03, byte(static_cast<int>(text.size()))}};
  for (char c : text) e.bytes.push_back(static_cast<std::uint8_t>(c));
  return e;
}
}  // namespace midi

namespace {

// Variable-length quantity: seven bits per byte, most significant first, with the high bit set on
// all but the last byte, so 200 becomes 81 48.
void putVarLen(std::string& out, std::uint32_t v) {
  char buf[5];
  int n = 0;
  buf[n++] = static_cast<char>(v & 0x7F);
  while (v >>= 7) buf[n++] = static_cast<char>((v & 0x7F) | 0x80);
  while (n) out += buf[--n];
}

void putBigEndian(std::string& out, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string encodeTrack(MidiTrack& track) {
  std::stable_sort(track.events.begin(), track.events.end(),
                   [](const MidiEvent& a, const MidiEvent& b) {
                     return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
                   });
  std::string body;
  std::uint32_t now = 0;
  int running = -1;
  for (const MidiEvent& e : track.events) {
    // Delta from the previous event; the sort above keeps it from going negative.
    putVarLen(body, e.tick - now);
    now = e.tick;
    const bool channelMessage = e.bytes[0] < 0xF0;
    // A channel message with the same status byte as the one before leaves it out, so a noteOff
    // shares its noteOn's status and a run of notes on one channel repeats none.
    const bool skipStatus = channelMessage && e.bytes[0] == running;
    running = channelMessage ? e.bytes[0] : -1;  // meta events cancel running status
    body.append(e.bytes.begin() + (skipStatus ? 1 : 0), e.bytes.end());
  }
  putVarLen(body, std::max(track.endTick, now) - now);
  body += "\xFF\x2F";
  body += '\0';
  std::string chunk = "MTrk";
  // The length counts the body only, not the MTrk tag or the length field itself.
  putBigEndian(chunk, static_cast<std::uint32_t>(body.size()), 4);
  return chunk + body;
}

}  // namespace

std::string encodeMidi(std::vector<MidiTrack> tracks, int ticksPerQuarter) {
  std::string out = "MThd";
  putBigEndian(out, 6, 4);
  putBigEndian(out, 1, 2);
  putBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
  putBigEndian(out, static_cast<std::uint32_t>(ticksPerQuarter), 2);
  for (MidiTrack& t : tracks) out += encodeTrack(t);
  return out;
}

}  // namespace skyrend::assets::audio
