#include "app/sdl_comforts.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

namespace skyrend {

std::string scancodeName(int scancode) {
  if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return "-";
  const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  if (name && *name) return name;
  return unnamedKey(scancode);
}

SdlComforts::SdlComforts(std::filesystem::path file, const Settings& kept, const Settings& running,
                         SdlDisplay& display, MixerSound& sound, SdlInput& input)
    : file_(std::move(file)),
      kept_(kept),
      running_(running),
      display_(display),
      sound_(sound),
      input_(input) {
  apply();
  input_.onToggleFullScreen = [this] { toggleFullScreen(); };
}

void SdlComforts::apply() {
  display_.setFullScreen(running_.fullScreen);
  display_.setScaling(running_.scaling);
  sound_.setVolumes(running_.musicVolume, running_.cueVolume, running_.mute);
  sound_.setMusicLoops(running_.musicLoops);
  input_.setKeys(running_);
}

void SdlComforts::change(const Settings& s) {
  if (s == running_) return;
  kept_ = keepChanges(kept_, running_, s);
  running_ = s;
  apply();
  if (!file_.empty() && !saveSettings(file_, kept_))
    std::fprintf(stderr, "skyrend: cannot save the settings in %s\n", file_.string().c_str());
}

void SdlComforts::toggleFullScreen() {
  Settings s = running_;
  s.fullScreen = !s.fullScreen;
  change(s);
}

}  // namespace skyrend
