/*
 * Turns SDL events and polled controller state into the game's virtual-key answers. Each SDL event
 * goes to handle(), which opens and closes pads as they come and go, marks a pad used and raises
 * the auto-pause flag on focus loss, minimising or loss of a used pad. It also keeps the typed
 * text, the last key pressed and the key taps. held() then answers a virtual key from the
 * auto-pause flag, from the keyboard state with those taps, or from pad slots 0 and 1 through the
 * shared mapping.
 */
#include "services/sdl/sdl_input.h"

#include <cstdlib>
#include <utility>

#include "services/input_map.h"
#include "services/platform.h"

namespace skyrend {

namespace {

// SDL's getters take a non-const pointer; the cast lets padState read through a const handle.
bool button(const SDL_GameController* c, SDL_GameControllerButton b) {
  return SDL_GameControllerGetButton(const_cast<SDL_GameController*>(c), b) != 0;
}

int axis(const SDL_GameController* c, SDL_GameControllerAxis a) {
  return SDL_GameControllerGetAxis(const_cast<SDL_GameController*>(c), a);
}

}  // namespace

// subsystem_ records whether the start succeeded, so the destructor quits only what was started;
// an empty or missing mappings path adds nothing.
SdlInput::SdlInput(const std::filesystem::path& extraMappings) {
  // SDL reads SDL_GAMECONTROLLERCONFIG itself when the subsystem starts.
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (subsystem_ && !extraMappings.empty() && std::filesystem::is_regular_file(extraMappings))
    SDL_GameControllerAddMappingsFromFile(extraMappings.string().c_str());
}

SdlInput::~SdlInput() {
  for (Pad& p : pads_) {
    if (p.controller) SDL_GameControllerClose(p.controller);
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A slot whose open failed keeps a null controller and is not counted.
int SdlInput::padCount() const {
  int n = 0;
  for (const Pad& p : pads_) n += p.controller != nullptr;
  return n;
}

// A device already open is ignored. Otherwise the first free slot is cleared and the device opened
// there; if opening fails the slot stays free, and with every slot taken the pad is not opened at
// all.
void SdlInput::plugIn(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& p : pads_) {
    if (p.controller && p.id == id) return;  // heard twice
  }
  for (Pad& p : pads_) {
    if (p.controller) continue;
    p = Pad{};
    p.controller = SDL_GameControllerOpen(deviceIndex);
    if (p.controller) p.id = id;
    return;
  }
}

// Resetting the slot also clears used and the Back-hold state, so a pad plugged in later starts
// afresh.
void SdlInput::unplug(SDL_JoystickID id) {
  for (Pad& p : pads_) {
    if (!p.controller || p.id != id) continue;
    // A player who loses the pad mid-game finds the game paused.
    if (p.used) autoPause_ = true;
    SDL_GameControllerClose(p.controller);
    p = Pad{};
  }
}

void SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      plugIn(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      unplug(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      for (Pad& p : pads_) {
        // Small stick values at or under kStickDeadZone do not mark the pad used, so only a used
        // pad's unplugging raises the pause.
        if (p.controller && p.id == e.cbutton.which &&
            (e.type == SDL_CONTROLLERBUTTONDOWN || std::abs(e.caxis.value) > kStickDeadZone))
          p.used = true;
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        autoPause_ = true;
      break;
    case SDL_TEXTINPUT:
      // Bounded: nobody types an address this long between two steps.
      if (text_.size() < kMostText) text_ += e.text.text;
      break;
    case SDL_KEYDOWN:
      // Repeats are skipped so keyPress_ and taps_ see only fresh presses; F11 or Alt+Enter also
      // calls the full-screen handler when one is set.
      if (e.key.repeat) break;
      keyPress_ = e.key.keysym.scancode;
      taps_[std::size_t(e.key.keysym.scancode)] = true;
      if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
          (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
        if (onToggleFullScreen) onToggleFullScreen();
      }
      break;
    default:
      break;
  }
}

// The pad's state in the standard layout the shared mapping reads.
PadState SdlInput::padState(const Pad& pad) {
  const SDL_GameController* c = pad.controller;
  PadState s;
  static constexpr std::pair<PadButton, SDL_GameControllerButton> kButtons[] = {
      {PadButton::South, SDL_CONTROLLER_BUTTON_A},
      {PadButton::East, SDL_CONTROLLER_BUTTON_B},
      {PadButton::West, SDL_CONTROLLER_BUTTON_X},
      {PadButton::North, SDL_CONTROLLER_BUTTON_Y},
      {PadButton::Back, SDL_CONTROLLER_BUTTON_BACK},
      {PadButton::Start, SDL_CONTROLLER_BUTTON_START},
      {PadButton::Up, SDL_CONTROLLER_BUTTON_DPAD_UP},
      {PadButton::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {PadButton::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {PadButton::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
  for (const auto& [ours, sdl] : kButtons) s[ours] = button(c, sdl);
  s.shoulder = button(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
               button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  s.leftX = axis(c, SDL_CONTROLLER_AXIS_LEFTX);
  s.leftY = axis(c, SDL_CONTROLLER_AXIS_LEFTY);
  s.rightTrigger = axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  // Uint32 tick subtraction stays right across a wrap; Back must have been down at least
  // kQuitHoldMs since backDownAt.
  s.backHeldLong = pad.backDown && SDL_GetTicks() - pad.backDownAt >= kQuitHoldMs;
  return s;
}

bool SdlInput::held(int virtualKey) {
  if (virtualKey == vk::AutoPause) return autoPause_;
  if (keyboardHolds(SDL_GetKeyboardState(nullptr), taps_.data(), keys_, virtualKey)) return true;
  for (int player = 0; player < 2; ++player) {
    Pad& pad = pads_[std::size_t(player)];
    if (!pad.controller) continue;
    const bool back = button(pad.controller, SDL_CONTROLLER_BUTTON_BACK);
    // The Back press is stamped on the first poll that sees it down, before padState, so
    // backHeldLong reads this poll's state.
    if (back && !pad.backDown) pad.backDownAt = SDL_GetTicks();
    pad.backDown = back;
    if (padHolds(padState(pad), player, virtualKey)) return true;
  }
  return false;
}

}  // namespace skyrend
