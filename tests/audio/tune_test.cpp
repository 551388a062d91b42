// The tune notation: what a musician writes must come out as the notes,
// lengths and tempo meant, and a mistake must be named, not played.
#include "assets/audio/tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "tests/audio/smf_reader.h"

namespace {

using skyrend::assets::audio::compileTune;
using skyrend::assets::audio::TuneError;
using Note = std::tuple<int, std::uint32_t, std::uint32_t>;  // key, on, off

std::vector<Note> notesOn(const skyrend::test::Smf& smf, int channel) {
  std::vector<Note> out;
  for (const auto& n : smf.notes)
    if (n.channel == channel) out.emplace_back(n.key, n.on, n.off);
  std::sort(out.begin(), out.end(), [](const Note& a, const Note& b) {
    return std::get<1>(a) != std::get<1>(b) ? std::get<1>(a) < std::get<1>(b) : a < b;
  });
  return out;
}

TEST(TuneNotation, MelodyPitchesLengthsAndTransposition) {
  // D major: F and C are sharp unless marked; a natural holds to the bar's
  // end for that octave only; (3 fits three eighths into a quarter; A- ties.
  const auto smf = skyrend::test::readSmf(compileTune(R"(
tempo 120
unit 1/8
key D
voice v ch=1 gate=100
section s
  chords | D | D |
  v | D F ^F =F F f' c, z | (3ABc A- A3 z2 |
form s s+2
)",
                                                      "t.tune"));
  const std::vector<Note> once = {
      {62, 0, 240},     {66, 240, 480},   {66, 480, 720},   {65, 720, 960},
      {65, 960, 1200},  {90, 1200, 1440}, {61, 1440, 1680}, {69, 1920, 2080},
      {71, 2080, 2240}, {73, 2240, 2400}, {69, 2400, 3360},
  };
  std::vector<Note> expected = once;
  for (auto [key, on, off] : once) expected.emplace_back(key + 2, on + 3840, off + 3840);
  EXPECT_EQ(notesOn(smf, 1), expected);
  EXPECT_EQ(smf.division, 480);
  EXPECT_DOUBLE_EQ(smf.durationSeconds(), 5 * 2.0);  // four bars and one to ring out, at 2 s a bar
}

TEST(TuneNotation, PatternsFollowTheChordsFromTheVoiceBase) {
  // E2 is the base: A minor's root lands on A2, G major's on G2; '-' holds,
  // '.' and "N" are silent.
  const auto smf = skyrend::test::readSmf(compileTune(R"(
voice b ch=2 base=40 gate=100
voice d ch=10
pattern p 1/4
  1 - [35] .
drums k 1/4
  kick x...
  snare ..X.
section s
  chords | Am G | N |
  b p
  d k
section slow from s
  tempo 60
form s slow
)",
                                                      "p.tune"));
  EXPECT_EQ(notesOn(smf, 2), (std::vector<Note>{{45, 0, 960},
                                                {47, 960, 1440},
                                                {50, 960, 1440},
                                                {45, 3840, 4800},
                                                {47, 4800, 5280},
                                                {50, 4800, 5280}}));
  const auto drums = notesOn(smf, 10);
  ASSERT_EQ(drums.size(), 8u);
  EXPECT_EQ(std::get<0>(drums[0]), 36);
  EXPECT_EQ(std::get<0>(drums[1]), 38);
  EXPECT_EQ(std::get<1>(drums[1]), 960u);
  // two bars at 120, then two and the ring-out bar at 60
  EXPECT_DOUBLE_EQ(smf.durationSeconds(), 2 * 2.0 + 3 * 4.0);
}

TEST(TuneNotation, MistakesAreNamedWithTheirPlace) {
  const std::string voice = "voice v ch=1\n";
  const struct {
    std::string text, says;
  } cases[] = {
      {voice + "section s\n  chords | C |\n  v | c9 |\nform s\n", "bar 1 lasts"},
      {voice + "section s\n  chords | C | C |\n  v | c8 |\nform s\n", "melody lasts"},
      {voice + "section s\n  chords | C |\n  v nope\nform s\n", "unknown pattern 'nope'"},
      {voice + "section s\n  chords | H |\nform s\n", "bad chord"},
      {voice + "section s\n  chords | Cm13 |\nform s\n", "unknown chord quality"},
      {voice + "section s\n  chords | C |\nform s t\n", "unknown section 't'"},
      {voice + "section s\n  chords | C |\n  w | c8 |\nform s\n", "section 's': no voice 'w'"},
      {"key H\n" + voice, "t.tune:1: unknown key"},
      {voice + "section s\n  chords | C |\n  v | c''''''8 |\nform s\n", "outside the MIDI keys"},
      {voice + "drums d 1/16\n  kick x...\n  snare x.\n", "drum lines differ"},
      {voice + "section s\n  chords | C |\n  v | [ce\nform s\n", "unclosed ["},
      {voice, "no form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      compileTune(c.text, "t.tune");
      ADD_FAILURE() << "compiled";
    } catch (const TuneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("t.tune", 0), 0u) << e.what();
    }
  }
}

}  // namespace
