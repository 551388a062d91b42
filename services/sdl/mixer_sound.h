#pragma once
// Sound cues and music through SDL2_mixer. Cues share one channel, so a new
// cue cuts off the one still playing; music is MIDI played by FluidSynth
// with a General MIDI soundfont. Without an audio device or a soundfont the
// game simply runs silent: nothing here throws or prints.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "services/platform.h"

namespace skyrend {

// Result codes of the music commands; the game stores them and never reads
// them, so they only help whoever debugs a silent game.
namespace mci {
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kUnknownCommand = 1;
constexpr std::int32_t kNoDevice = 2;
constexpr std::int32_t kCannotPlay = 3;
constexpr std::int32_t kFileNotFound = 4;
}  // namespace mci

class MixerSound : public Sound {
 public:
  // Opens the audio device and preloads every cue under base/SOUND.
  explicit MixerSound(const std::filesystem::path& base);
  ~MixerSound() override;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;

  void sndPlaySound(const std::string& file) override;
  std::int32_t mciSendString(const std::string& command, std::string& reply) override;

  // The player's volumes, in percent of the mixer's range; mute silences
  // both without forgetting them.
  void setVolumes(int musicPercent, int cuePercent, bool mute);
  // Whether a track that ends starts again at once (the default) or plays
  // once. Neither changes the commands: looping is the mixer's own. A change
  // holds from the next track on; the one playing keeps its course.
  void setMusicLoops(bool loops);
  // A track is sounding (or held by the pause) right now.
  bool musicPlaying() const;

  bool deviceOpen() const;
  bool canPlayMusic() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace skyrend
