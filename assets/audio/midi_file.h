#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace skyrend::assets::audio {

// One event at an absolute tick. Events of the same tick are written in
// `order`, then in the order they were added; that puts note-offs before the
// note-ons that re-strike the same key.
struct MidiEvent {
  std::uint32_t tick;
  int order;
  std::vector<std::uint8_t> bytes;  // status byte first; meta events as FF type len data
};

struct MidiTrack {
  std::vector<MidiEvent> events;
  std::uint32_t endTick = 0;  // end of track: here, or at the last event if later
};

namespace midi {
constexpr int kOff = 0, kControl = 1, kOn = 2;
MidiEvent noteOn(std::uint32_t tick, int channel, int key, int velocity);
// A note-on of velocity 0, so long runs of notes share one running status.
MidiEvent noteOff(std::uint32_t tick, int channel, int key);
MidiEvent control(std::uint32_t tick, int channel, int controller, int value);
MidiEvent program(std::uint32_t tick, int channel, int program);
MidiEvent tempo(std::uint32_t tick, int quarterNotesPerMinute);
MidiEvent timeSignature(std::uint32_t tick, int numerator, int denominator);
MidiEvent trackName(std::uint32_t tick, const std::string& name);
}  // namespace midi

// A format 1 Standard MIDI File with running status, as bytes.
std::string encodeMidi(std::vector<MidiTrack> tracks, int ticksPerQuarter);

}  // namespace skyrend::assets::audio
