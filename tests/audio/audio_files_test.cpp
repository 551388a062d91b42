// Generates every cue and tune once into a temporary folder and checks what
// the game and its listeners rely on: exact names, formats the mixer reads,
// levels that neither vanish nor clip, music that lasts and uses its voices,
// and identical bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "assets/audio/audio.h"
#include "tests/audio/smf_reader.h"

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
  std::ifstream is(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>()};
}

// format, channels, rate and bits come from the fmt chunk; samples holds every 16-bit word of the
// data chunk, with the channels interleaved.
struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// The value is little-endian, built by shifting in the highest byte first. For example, the bytes
// 44 AC 00 00 (hex) give 0xAC44 = 44100. d.at throws std::out_of_range if the field runs past the
// end.
std::uint32_t le(const std::string& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(d.at(at + i));
  return v;
}

// Walks the RIFF chunks the way a strict reader would.
Wav parseWav(const std::string& d) {
  // Structural problems throw std::runtime_error; nothing here catches it, so gtest reports the
  // exception as a failure of the test that parsed the file.
  Wav w;
  if (d.size() < 12 || d.compare(0, 4, "RIFF") || d.compare(8, 4, "WAVE"))
    throw std::runtime_error("not RIFF/WAVE");
  // The RIFF size field counts everything after its own 8 header bytes.
  if (le(d, 4, 4) != d.size() - 8) throw std::runtime_error("RIFF size does not match the file");
  bool haveFmt = false;
  // Each chunk starts with an 8-byte header (a 4-byte id and a size), and the walk stops once
  // fewer than 8 bytes remain.
  for (std::size_t at = 12; at + 8 <= d.size();) {
    const std::string id = d.substr(at, 4);
    const std::uint32_t size = le(d, at + 4, 4);
    if (at + 8 + size > d.size()) throw std::runtime_error("chunk runs past the end");
    if (id == "fmt ") {
      // These are body offsets 0, 2, 4 and 14; bits comes after the byte rate and block align
      // fields.
      w.format = le(d, at + 8, 2);
      w.channels = le(d, at + 10, 2);
      w.rate = le(d, at + 12, 4);
      w.bits = le(d, at + 22, 2);
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt) throw std::runtime_error("data before fmt");
      // A trailing odd byte is ignored, and each word is read as signed. A second data chunk would
      // be appended to the first.
      for (std::uint32_t i = 0; i + 1 < size; i += 2)
        w.samples.push_back(static_cast<std::int16_t>(le(d, at + 8 + i, 2)));
    }
    // Chunks of odd size are followed by one pad byte that is not counted in their size.
    at += 8 + size + (size & 1);
  }
  return w;
}

const fs::path& generated() {
  // The function-local static generates the audio only on the first call in the process, and every
  // later call reuses that folder until TearDownTestSuite removes it.
  static const fs::path dir = [] {
    const fs::path d =
        fs::temp_directory_path() / ("skyrend-audio-test-" + std::to_string(getpid()));
    fs::remove_all(d);
    skyrend::assets::generateAudio(d);
    return d;
  }();
  return dir;
}

class GeneratedAudio : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { fs::remove_all(generated()); }
  static fs::path sound(const std::string& name) { return generated() / "SOUND" / name; }
};

// Names are compared exactly, including case, so EXP5.WAV must keep its upper-case extension.
const std::vector<std::string> kCues = {"SW.wav",   "BUZZ5.wav", "BOUND.wav", "EXP1.wav",
                                        "EXP3.wav", "EXP4.wav",  "EXP5.WAV",  "EXP6.wav",
                                        "FIRE.wav", "laugh.wav"};

struct TuneCase {
  const char* file;
  double minSeconds, maxSeconds;
  bool drums;
};

// A stage takes several minutes and its track is never repeated.
const TuneCase kTunes[] = {
    {"STARTGAME.MID", 30, 150, true}, {"MUSIC2.MID", 180, 300, true},
    {"MUSIC1.MID", 180, 300, true},   {"MUSIC4.MID", 180, 300, true},
    {"MUSIC5.MID", 180, 300, true},   {"MUSIC3.MID", 180, 300, true},
    {"WINS.mid", 15, 90, true},       {"OVER.mid", 15, 90, false},
};

// directory_iterator is not recursive and records every entry name, so any extra file or folder in
// SOUND makes the sets differ.
TEST_F(GeneratedAudio, WritesExactlyTheFilesTheGameNames) {
  std::set<std::string> expected(kCues.begin(), kCues.end());
  for (const auto& t : kTunes) expected.insert(t.file);
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(generated() / "SOUND"))
    found.insert(e.path().filename().string());
  EXPECT_EQ(found, expected);
}

TEST_F(GeneratedAudio, CuesAre16BitPcmAudibleAndBelowFullScale) {
  for (const auto& name : kCues) {
    SCOPED_TRACE(name);
    const Wav w = parseWav(readBytes(sound(name)));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_TRUE(w.channels == 1 || w.channels == 2);
    // Samples are interleaved, so 88200 stereo samples at 44100 Hz last 1 second.
    const double seconds = double(w.samples.size()) / w.channels / w.rate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 5.0);

    int peak = 0;
    double sumSquares = 0;
    for (std::int16_t s : w.samples) {
      peak = std::max(peak, std::abs(int(s)));
      sumSquares += double(s) * s;
    }
    // This is RMS in dB relative to full scale. A steady amplitude of about 1036 gives
    // 20*log10(1036/32768), roughly -30 dB.
    const double rmsDb = 10 * std::log10(sumSquares / w.samples.size() / (32768.0 * 32768.0));
    // The peak must fall between 25% (about 8192) and 90% (about 29490) of 32767.
    EXPECT_LT(peak, 32767 * 0.9) << "no cue may come near full scale";
    EXPECT_GT(peak, 32767 * 0.25) << "every cue must be heard over the music";
    EXPECT_GT(rmsDb, -30.0);
  }
}

TEST_F(GeneratedAudio, TunesAreStandardMidiFilesOfTheirLengthWithSeveralVoices) {
  for (const auto& t : kTunes) {
    SCOPED_TRACE(t.file);
    const auto smf = skyrend::test::readSmf(readBytes(sound(t.file)));
    EXPECT_EQ(smf.format, 1);
    EXPECT_GE(smf.tracks, 3);
    EXPECT_GE(smf.durationSeconds(), t.minSeconds);
    EXPECT_LE(smf.durationSeconds(), t.maxSeconds);
    EXPECT_EQ(smf.unmatchedNoteOffs, 0);
    EXPECT_EQ(smf.hangingNotes, 0);

    auto perChannel = smf.notesPerChannel();
    // The drum channel must be present exactly when the case expects drums, and it is removed
    // before the voice count.
    EXPECT_EQ(perChannel.count(10) == 1, t.drums) << "drums belong on channel 10";
    perChannel.erase(10);
    EXPECT_GE(perChannel.size(), 3u) << "melody, harmony and bass at least";
    // the last note sounds near the end: no long silent tail, no cut-off
    std::uint32_t lastOff = 0;
    for (const auto& n : smf.notes) lastOff = std::max(lastOff, n.off);
    // lastOff is the latest note-off tick, and it must fall within 5 seconds of the file's end.
    EXPECT_LT(smf.durationSeconds() - smf.seconds(lastOff), 5.0);
  }
}

// Every voice of a bar, note for note: what a listener hears as "the same
// bar again".
using Bar = std::vector<std::tuple<int, int, std::uint32_t, std::uint32_t>>;

std::vector<Bar> barsOf(const skyrend::test::Smf& smf) {
  // A bar is four times division ticks. For example, with division 480 a bar is 1920 ticks, and a
  // note on at tick 4000 lands in bar 2 at offset 4000 - 3840 = 160.
  const std::uint32_t barTicks = 4 * std::uint32_t(smf.division);  // every track is in 4/4
  // The extra slot lets a note that starts exactly on endTick still have a bar to go into.
  std::vector<Bar> bars(smf.endTick / barTicks + 1);
  for (const auto& n : smf.notes) {
    const std::uint32_t start = n.on / barTicks * barTicks;
    bars[n.on / barTicks].emplace_back(n.channel, n.key, n.on - start, n.off - n.on);
  }
  // Sorting makes two bars with the same notes compare equal whatever order their events were read
  // in, and bars with no notes are then dropped so silence never counts as a repeat.
  for (Bar& b : bars) std::sort(b.begin(), b.end());
  std::erase_if(bars, [](const Bar& b) { return b.empty(); });
  return bars;
}

TEST_F(GeneratedAudio, StageTracksRarelyRepeatAWholeBarNoteForNote) {
  for (const auto& t : kTunes) {
    // Only tunes with a minimum of 180 seconds are checked.
    if (t.minSeconds < 180) continue;  // only the long stage tracks
    SCOPED_TRACE(t.file);
    const auto bars = barsOf(skyrend::test::readSmf(readBytes(sound(t.file))));
    std::set<Bar> heard;
    int repeats = 0;
    // insert().second is false when an identical bar has already been heard, so the first playing
    // of a bar never counts.
    for (const Bar& b : bars) repeats += heard.insert(b).second ? 0 : 1;
    // A section played again unchanged repeats all its bars; past this share
    // a stage's several minutes start to sound like a loop.
    EXPECT_LE(repeats, int(bars.size()) * 45 / 100) << repeats << " of " << bars.size();
  }
}

TEST_F(GeneratedAudio, SameBytesOnEveryRun) {
  const fs::path again = generated().string() + "-again";
  // The second run goes to a sibling folder, and each file of the first run is compared with the
  // file of the same name there.
  skyrend::assets::generateAudio(again);
  for (const auto& e : fs::directory_iterator(generated() / "SOUND")) {
    SCOPED_TRACE(e.path().filename().string());
    EXPECT_TRUE(readBytes(e.path()) == readBytes(again / "SOUND" / e.path().filename()));
  }
  fs::remove_all(again);
}

}  // namespace
