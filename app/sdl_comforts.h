#pragma once
// The comforts of the real program: settings applied to the window, the
// sound and the keys at once, and kept in the settings file.
#include <filesystem>

#include "services/comforts.h"
#include "services/sdl/mixer_sound.h"
#include "services/sdl/sdl_platform.h"

namespace skyrend {

// A key's name as the keyboard shows it ("Left Ctrl", "W").
std::string scancodeName(int scancode);

class SdlComforts : public Comforts {
 public:
  SdlComforts(KeptSettings settings, SdlDisplay& display, MixerSound& sound, SdlInput& input);

  const Settings& settings() const override { return settings_.running(); }
  void change(const Settings& s) override;
  std::string keyName(int scancode) override { return scancodeName(scancode); }
  std::filesystem::path unwritableSettings() const override { return settings_.unwritable(); }
  void toggleFullScreen();

 private:
  void apply();

  KeptSettings settings_;
  SdlDisplay& display_;
  MixerSound& sound_;
  SdlInput& input_;
};

// Settings in memory with the keys' real names: the headless runner's.
class NamedMemoryComforts : public MemoryComforts {
 public:
  std::string keyName(int scancode) override { return scancodeName(scancode); }
};

}  // namespace skyrend
