#pragma once
// What the page's keyboard, pads, touches and window tell the game, as
// SdlInput does on the desktop: keys by physical position (KeyboardEvent.code
// turned into USB usage numbers, so bindings are the same numbers as in the
// desktop's settings), up to two pads through the Gamepad API, plane 1 flown
// by touch, and the pause the page asks for when it is hidden or loses
// focus, or a pad in use is unplugged.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "services/comforts.h"
#include "services/input_map.h"
#include "services/platform.h"
#include "services/settings.h"

namespace skyrend {

// The USB usage number of a KeyboardEvent.code ("KeyW" -> 26), or 0.
int usageForCode(const std::string& code);
// A short name for a usage number, as the options screen lists it.
std::string keyNameForUsage(int usage);

class WebInput : public Keys {
 public:
  std::int16_t GetAsyncKeyState(int virtualKey) override;

  // Listens on the page's window for keys, focus and visibility.
  void listen();
  // Reads the pads; called before every step.
  void beginStep(double nowMs);
  // A tap of a comfort key shorter than a step counts in the next step
  // only, and the asked-for pause lasts one step; call after each step.
  void stepDone();

  void keyDown(int usage);
  void keyUp(int usage);
  void releaseAll();
  // Whether the game reads this key, fixed or bound.
  bool usesKey(int usage) const;
  // The page is hidden or has lost focus: the game pauses.
  void askPause() { autoPause_ = true; }

  // Touch: plane 1's directions and fire (virtual keys of player 1).
  void setTouch(int virtualKey, bool held);
  // A touch that presses a key for one step (the pause mark).
  void tapTouch(int virtualKey);

  void setKeys(const Settings& s) { keys_ = s.keys; }
  int takeKeyPress() { return std::exchange(keyPress_, 0); }
  int padCount() const;

  // Alt+Enter (F11 belongs to the browser).
  std::function<void()> onToggleFullScreen;

 private:
  struct Pad {
    int index = -1;  // the Gamepad API's index; -1 when the slot is free
    bool used = false;
    bool backDown = false;
    double backDownAt = 0;
    PadState state;
  };

  // What skyrendReadPad gives: the buttons, then the stick and the trigger.
  using PadReading = std::array<int, kPadButtons + 3>;

  void readPads(double nowMs);
  static void takeReading(Pad& pad, const PadReading& raw, double nowMs);

  std::array<std::uint8_t, kKeyUsages> down_{};
  // Held now or at any moment since the last step: in a page, key events
  // come between steps, and a quick press of any key (Esc, 1, 2) must be
  // seen.
  std::array<std::uint8_t, kKeyUsages> seen_{};
  std::array<bool, kKeyUsages> tapped_{};
  std::array<bool, 256> touched_{};
  std::array<bool, 256> touchTapped_{};
  std::array<Pad, 2> pads_{};
  std::array<ControlKeys, 2> keys_ = Settings{}.keys;
  bool autoPause_ = false;
  int keyPress_ = 0;
};

}  // namespace skyrend
