#pragma once
// What the keyboard, the pads and the window tell the game beyond the raw
// key state: each player's keys by physical position, up to two pads feeding
// the same virtual keys, the pause asked for by the platform (focus lost,
// window minimised, a pad in use unplugged), and the keys pressed, for
// binding. The events reach it through SdlEvents; SdlKeys asks it.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/input_map.h"
#include "services/settings.h"

namespace skyrend {

class SdlInput {
 public:
  static constexpr int kStickDeadZone = skyrend::kStickDeadZone;
  static constexpr std::uint32_t kQuitHoldMs = kPadQuitHoldMs;

  // Starts the pads' subsystem and adds the mappings of `extraMappings` (a
  // gamecontrollerdb.txt, if there is one) to SDL's own and to those of
  // SDL_GAMECONTROLLERCONFIG.
  explicit SdlInput(const std::filesystem::path& extraMappings = {});
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Called by SdlEvents before it reads a batch of events, then per event.
  void beginEvents() {
    autoPause_ = false;
    taps_.fill(false);
  }
  void handle(const SDL_Event& e);

  // Whether a virtual key is held by the keyboard or a pad right now.
  bool held(int virtualKey);

  void setKeys(const Settings& s) { keys_ = s.keys; }
  int takeKeyPress() { return std::exchange(keyPress_, 0); }
  std::string takeText() { return std::exchange(text_, std::string()); }
  int padCount() const;

  // Alt+Enter and F11.
  std::function<void()> onToggleFullScreen;

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    bool used = false;  // a button or the stick has been moved since plugged in
    std::uint32_t backDownAt = 0;
    bool backDown = false;
  };

  void plugIn(int deviceIndex);
  void unplug(SDL_JoystickID id);
  static PadState padState(const Pad& pad);

  std::array<Pad, 2> pads_{};
  std::array<ControlKeys, 2> keys_ = Settings{}.keys;
  bool autoPause_ = false;
  // Pause, options and the options' Enter and Backspace pressed in the last
  // batch of events: a tap shorter than a step still counts once.
  std::array<bool, SDL_NUM_SCANCODES> taps_{};
  int keyPress_ = 0;
  static constexpr std::size_t kMostText = 256;
  std::string text_;
  bool subsystem_ = false;
};

}  // namespace skyrend
