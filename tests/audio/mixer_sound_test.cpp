// Playback through SDL2_mixer without a sound card: the dummy driver for the
// commands and their codes, the disk driver to hear that something was
// rendered, and a driver that does not exist for a game that must go on
// silent.
#include "services/sdl/mixer_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "assets/audio/audio.h"
#include "assets/audio/wav_file.h"

namespace {

namespace fs = std::filesystem;
using skyrend::MixerSound;
namespace mci = skyrend::mci;

const fs::path& generated() {
  static const fs::path dir = [] {
    const fs::path d =
        fs::temp_directory_path() / ("skyrend-mixer-test-" + std::to_string(getpid()));
    fs::remove_all(d);
    skyrend::assets::generateAudio(d);
    return d;
  }();
  return dir;
}

class MixerSoundTest : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { fs::remove_all(generated()); }
  void useDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
};

TEST_F(MixerSoundTest, CommandsAnswerWithTheirCodes) {
  useDriver("dummy");
  MixerSound sound(generated());
  ASSERT_TRUE(sound.deviceOpen());
  std::string reply = "stale";

  const std::int32_t music = sound.canPlayMusic() ? mci::kOk : mci::kCannotPlay;
  EXPECT_EQ(sound.mciSendString("play SOUND\\STARTGAME.MID", reply), music);
  EXPECT_EQ(sound.mciSendString("close all", reply), mci::kOk);
  EXPECT_EQ(reply, "");
  EXPECT_EQ(sound.mciSendString("play SOUND\\MUSIC2.MID", reply), music);
  EXPECT_EQ(sound.mciSendString("CLOSE ALL", reply), mci::kOk);
  EXPECT_EQ(sound.mciSendString("close all", reply), mci::kOk) << "closing nothing is fine";

  EXPECT_EQ(sound.mciSendString("play SOUND\\MISSING.MID", reply), mci::kFileNotFound);
  EXPECT_NE(reply, "");
  EXPECT_EQ(sound.mciSendString("play sound\\music2.mid", reply), mci::kFileNotFound)
      << "names keep their case";
  for (const char* unknown : {"stop all", "play", "", "close", "open SOUND\\MUSIC2.MID"}) {
    EXPECT_EQ(sound.mciSendString(unknown, reply), mci::kUnknownCommand) << unknown;
  }

  for (const char* cue : {"SOUND\\SW.wav", "SOUND\\EXP5.WAV", "SOUND\\laugh.wav", "SOUND\\SW.wav",
                          "SOUND\\NOPE.wav", "SOUND\\GAME.WAV", "SOUND\\NOPE.wav"}) {
    sound.sndPlaySound(cue);
  }
}

TEST_F(MixerSoundTest, WithoutADeviceTheGameRunsSilent) {
  useDriver("nonexistent");
  MixerSound sound(generated());
  EXPECT_FALSE(sound.deviceOpen());
  std::string reply;
  EXPECT_EQ(sound.mciSendString("play SOUND\\MUSIC2.MID", reply), mci::kNoDevice);
  EXPECT_EQ(sound.mciSendString("close all", reply), mci::kOk);
  sound.sndPlaySound("SOUND\\SW.wav");
}

TEST_F(MixerSoundTest, AMissingFolderIsSilentToo) {
  useDriver("dummy");
  MixerSound sound(generated() / "nowhere");
  std::string reply;
  sound.sndPlaySound("SOUND\\SW.wav");
  EXPECT_EQ(sound.mciSendString("play SOUND\\MUSIC2.MID", reply), mci::kFileNotFound);
}

// Peak of the 16-bit stereo stream the disk driver wrote.
int peakOf(const fs::path& file) {
  std::ifstream is(file, std::ios::binary);
  const std::string d{std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>()};
  int peak = 0;
  for (std::size_t i = 0; i + 1 < d.size(); i += 2) {
    const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(d[i]) | d[i + 1] << 8);
    peak = std::max(peak, std::abs(int(s)));
  }
  return peak;
}

// Plays on the disk driver for `seconds` of real time and returns the peak
// of what it wrote, or -1 when the driver is not there.
template <typename Play>
int renderedPeak(const char* tag, double seconds, Play play) {
  const fs::path out = generated() / (std::string("rendered-") + tag + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    MixerSound sound(generated());
    if (!sound.deviceOpen()) return -1;
    if (!play(sound)) return -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  return peakOf(out);
}

TEST_F(MixerSoundTest, ACueIsRenderedAtItsLevel) {
  const int peak = renderedPeak("cue", 0.4, [](MixerSound& s) {
    s.sndPlaySound("SOUND\\BUZZ5.wav");
    return true;
  });
  if (peak < 0) GTEST_SKIP() << "no disk audio driver";
  EXPECT_GT(peak, 32767 / 4);
  EXPECT_LT(peak, 32767);
}

// A track of a tenth of a second, as a wave file the mixer plays as music
// without a soundfont: with loop it is still playing long after its end,
// with once it stops; the command and its answer are the same either way.
TEST_F(MixerSoundTest, ALoopingTrackStartsAgainAndAOnceTrackStops) {
  const fs::path folder = generated() / "short-track";
  fs::create_directories(folder / "SOUND");
  skyrend::assets::audio::writeWav(folder / "SOUND" / "BLIP.WAV",
                                   skyrend::assets::audio::Samples(4410, 0.25f), -6);
  setenv("SDL_DISKAUDIOFILE", (folder / "rendered.raw").c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  struct Restore {
    ~Restore() { unsetenv("SDL_DISKAUDIODELAY"); }
  } restore;
  for (const bool loops : {true, false}) {
    SCOPED_TRACE(loops ? "loop" : "once");
    useDriver("disk");
    MixerSound sound(folder);
    if (!sound.deviceOpen()) GTEST_SKIP() << "no disk audio driver";
    sound.setMusicLoops(loops);
    std::string reply;
    ASSERT_EQ(sound.mciSendString("play SOUND\\BLIP.WAV", reply), mci::kOk) << reply;
    // The disk driver renders far faster than real time: half a second is
    // many times the track's length.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(sound.musicPlaying(), loops);
    EXPECT_EQ(sound.mciSendString("close all", reply), mci::kOk);
    EXPECT_FALSE(sound.musicPlaying());
  }
}

TEST_F(MixerSoundTest, MusicIsRenderedBelowClipping) {
  const int peak = renderedPeak("music", 2.0, [](MixerSound& s) {
    std::string reply;
    return s.canPlayMusic() && s.mciSendString("play SOUND\\MUSIC3.MID", reply) == mci::kOk;
  });
  if (peak < 0) GTEST_SKIP() << "no soundfont or no disk audio driver";
  EXPECT_GT(peak, 32767 / 50);
  EXPECT_LT(peak, 32767 * 9 / 10);
}

}  // namespace
