#pragma once
// The comforts of the browser page: the settings kept in the browser's
// storage (localStorage) in the same text as the desktop's settings file,
// applied to the sound, the keys and the page's scaling at once. Full
// screen is the page's own state: the browser grants it only on a key or a
// click, and leaves it on Esc, so it is never forced at start.
#include <string>

#include "services/comforts.h"
#include "services/web/web_input.h"
#include "services/web/web_platform.h"

namespace skyrend {

class WebComforts : public Comforts {
 public:
  // The name the settings are kept under in the page's storage.
  static constexpr const char* kStorageKey = "skyrend-settings";

  // Reads the kept settings; a line that cannot be read keeps its default
  // and says so in one line on the console.
  WebComforts(WebInput& input, WebSound& sound);

  const Settings& settings() const override { return running_; }
  void change(const Settings& s) override;
  std::string keyName(int usage) override { return keyNameForUsage(usage); }
  void toggleFullScreen();
  // The player may leave full screen by the browser's own means (Esc).
  void syncFullScreen();

 private:
  void apply();

  Settings kept_, running_;
  WebInput& input_;
  WebSound& sound_;
};

}  // namespace skyrend
