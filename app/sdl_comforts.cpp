/*
 * Applies the running settings to the SDL display, the mixer sound and the input together, and
 * keeps them in the settings file through KeptSettings. The constructor applies the loaded
 * settings and hooks the input's full-screen toggle. Both change and toggleFullScreen go through
 * KeptSettings::change and then apply the settings again.
 */
#include "app/sdl_comforts.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

namespace skyrend {

std::string scancodeName(int scancode) {
  // Scancodes outside 1 to SDL_NUM_SCANCODES - 1 give "-". A key SDL gives no name falls back to
  // unnamedKey.
  if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return "-";
  const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  if (name && *name) return name;
  return unnamedKey(scancode);
}

SdlComforts::SdlComforts(KeptSettings settings, SdlDisplay& display, MixerSound& sound,
                         SdlInput& input)
    : settings_(std::move(settings)), display_(display), sound_(sound), input_(input) {
  apply();
  input_.onToggleFullScreen = [this] { toggleFullScreen(); };
}

void SdlComforts::apply() {
  const Settings& s = settings_.running();
  display_.setFullScreen(s.fullScreen);
  display_.setScaling(s.scaling);
  sound_.setVolumes(s.musicVolume, s.cueVolume, s.mute);
  sound_.setMusicLoops(s.musicLoops);
  input_.setKeys(s);
}

void SdlComforts::change(const Settings& s) {
  // Equal settings do nothing: there is no save and nothing is applied again.
  if (s == settings_.running()) return;
  const bool saved = settings_.change(s);
  // The settings are applied even when saving failed, so they hold for this run, and only the
  // message tells the player.
  apply();
  if (!saved)
    std::fprintf(stderr, "skyrend: cannot save the settings in %s\n",
                 settings_.file().string().c_str());
}

void SdlComforts::toggleFullScreen() {
  Settings s = settings_.running();
  s.fullScreen = !s.fullScreen;
  change(s);
}

}  // namespace skyrend
