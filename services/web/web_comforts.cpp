/*
 * Keeps the player's settings in the browser's localStorage and applies them to the sound, the
 * keys and the page's scaling. The constructor loads the kept text once, copies it into the
 * running settings and takes full screen from the page itself. It then applies everything and
 * hooks Alt+Enter to the toggle. Each change() tells the page about full screen, merges the
 * difference into the kept settings, applies the new running settings and writes the kept text
 * back.
 */
#include "services/web/web_comforts.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

// clang-format off
// (The bodies are JavaScript, which it would mangle.)
// The kept text, or null when there is none or the storage is closed to the
// page (private windows, blocked cookies).
EM_JS(char*, skyrendLoadSettings, (const char* key), {
  var text = null;
  try { text = localStorage.getItem(UTF8ToString(key)); } catch (e) {}
  if (text == null) return 0;
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(int, skyrendSaveSettings, (const char* key, const char* text), {
  try { localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});

EM_JS(void, skyrendWarn, (const char* text), { console.warn(UTF8ToString(text)); });

EM_JS(void, skyrendSetScaling, (int whole), {
  if (Module.skyrend.setScaling) Module.skyrend.setScaling(whole ? 'whole' : 'fit');
});

EM_JS(int, skyrendFullScreen, (), { return document.fullscreenElement ? 1 : 0; });

EM_JS(void, skyrendSetFullScreen, (int on), {
  if (Module.skyrend.setFullScreen) Module.skyrend.setFullScreen(!!on);
});
// clang-format on

namespace skyrend {

namespace {

Settings loadKept() {
  // The JavaScript side returns a malloc'd UTF-8 copy, so it must be freed here once parsing is
  // done.
  char* text = skyrendLoadSettings(WebComforts::kStorageKey);
  // Nothing stored, or storage is unreachable, means every default applies.
  if (!text) return {};
  std::vector<std::string> problems;
  const Settings s = parseSettings(text, WebComforts::kStorageKey, problems);
  std::free(text);
  // Unreadable lines only warn; parseSettings has already left their defaults in place.
  for (const std::string& p : problems) skyrendWarn(("skyrend: " + p).c_str());
  return s;
}

}  // namespace

WebComforts::WebComforts(WebInput& input, WebSound& sound)
    : kept_(loadKept()), running_(kept_), input_(input), sound_(sound) {
  // Full screen comes from the page and never from storage, because the browser refuses it without
  // a gesture.
  syncFullScreen();
  apply();
  // The hook captures this, so it is valid only while this object lives.
  input_.onToggleFullScreen = [this] { toggleFullScreen(); };
}

void WebComforts::apply() {
  sound_.setVolumes(running_.musicVolume, running_.cueVolume, running_.mute);
  sound_.setMusicLoops(running_.musicLoops);
  input_.setKeys(running_);
  skyrendSetScaling(running_.scaling == Scaling::Whole);
}

void WebComforts::change(const Settings& s) {
  // Identical settings skip both the page calls and the storage write.
  if (s == running_) return;
  if (s.fullScreen != running_.fullScreen) skyrendSetFullScreen(s.fullScreen);
  // The page's full screen lasts one visit; what is kept is the rest.
  const bool keptFullScreen = kept_.fullScreen;
  // Only fields that differ between the old and new running settings reach the kept copy; the
  // restore below keeps full screen out of storage.
  kept_ = keepChanges(kept_, running_, s);
  kept_.fullScreen = keptFullScreen;
  running_ = s;
  apply();
  // A failed write still leaves the new settings running for this visit.
  if (!skyrendSaveSettings(kStorageKey, formatSettings(kept_).c_str()))
    skyrendWarn("skyrend: the browser keeps no settings for this page");
}

void WebComforts::syncFullScreen() { running_.fullScreen = skyrendFullScreen() != 0; }

void WebComforts::toggleFullScreen() {
  // Syncing first matters when Esc has already left full screen: the toggle then turns it on
  // instead of off.
  syncFullScreen();
  Settings s = running_;
  s.fullScreen = !s.fullScreen;
  change(s);
}

}  // namespace skyrend
