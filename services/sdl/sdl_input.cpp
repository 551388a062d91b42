#include "services/sdl/sdl_input.h"

#include <cstdlib>
#include <utility>

#include "services/platform.h"

namespace skyrend {

namespace {

// Virtual keys of each player's five controls, in the order of ControlKeys.
constexpr int kPlayerKeys[2][kControls] = {{vk::Up, vk::Down, vk::Left, vk::Right, vk::Control},
                                           {vk::W, vk::S, vk::A, vk::D, vk::J}};

// Keys no binding moves.
struct FixedKey {
  int virtualKey;
  SDL_Scancode first, second;
};
constexpr FixedKey kFixedKeys[] = {
    {vk::Escape, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {vk::Key1, SDL_SCANCODE_1, SDL_SCANCODE_KP_1},
    {vk::Key2, SDL_SCANCODE_2, SDL_SCANCODE_KP_2},
    {vk::Key3, SDL_SCANCODE_3, SDL_SCANCODE_KP_3},
    {vk::P, SDL_SCANCODE_P, SDL_SCANCODE_UNKNOWN},
    {vk::Pause, SDL_SCANCODE_PAUSE, SDL_SCANCODE_UNKNOWN},
    {vk::O, SDL_SCANCODE_O, SDL_SCANCODE_UNKNOWN},
    {vk::Enter, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {vk::Back, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN},
};

bool button(const SDL_GameController* c, SDL_GameControllerButton b) {
  return SDL_GameControllerGetButton(const_cast<SDL_GameController*>(c), b) != 0;
}

int axis(const SDL_GameController* c, SDL_GameControllerAxis a) {
  return SDL_GameControllerGetAxis(const_cast<SDL_GameController*>(c), a);
}

}  // namespace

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

int SdlInput::padCount() const {
  int n = 0;
  for (const Pad& p : pads_) n += p.controller != nullptr;
  return n;
}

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
    case SDL_KEYDOWN:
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

bool SdlInput::keyboardHolds(const std::uint8_t* state, int virtualKey) const {
  for (const FixedKey& k : kFixedKeys) {
    if (k.virtualKey != virtualKey) continue;
    const bool tapped = virtualKey != vk::Escape && virtualKey != vk::Key1 &&
                        virtualKey != vk::Key2 && virtualKey != vk::Key3 &&
                        (taps_[k.first] || (k.second != SDL_SCANCODE_UNKNOWN && taps_[k.second]));
    return tapped || state[k.first] || (k.second != SDL_SCANCODE_UNKNOWN && state[k.second]);
  }
  for (int player = 0; player < 2; ++player) {
    for (int c = 0; c < kControls; ++c) {
      if (kPlayerKeys[player][c] != virtualKey) continue;
      const int code = keys_[std::size_t(player)][std::size_t(c)];
      if (code <= 0 || code >= SDL_NUM_SCANCODES) return false;
      // Either Ctrl fires while the left one is bound, as it always did.
      if (code == SDL_SCANCODE_LCTRL && state[SDL_SCANCODE_RCTRL]) return true;
      return state[code] != 0;
    }
  }
  return false;
}

// A pad: d-pad or left stick to fly (eight directions), south or west face
// button or the right trigger to fire; Start begins a one-player game and
// pauses, east begins two players and goes back in the options, Back shows
// the help and, held for a second, quits; north opens the options.
bool SdlInput::padHolds(const Pad& pad, int player, int virtualKey) {
  const SDL_GameController* c = pad.controller;
  const int x = axis(c, SDL_CONTROLLER_AXIS_LEFTX), y = axis(c, SDL_CONTROLLER_AXIS_LEFTY);
  const int* mine = kPlayerKeys[player];
  if (virtualKey == mine[0]) return button(c, SDL_CONTROLLER_BUTTON_DPAD_UP) || y < -kStickDeadZone;
  if (virtualKey == mine[1])
    return button(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || y > kStickDeadZone;
  if (virtualKey == mine[2])
    return button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x < -kStickDeadZone;
  if (virtualKey == mine[3])
    return button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x > kStickDeadZone;
  if (virtualKey == mine[4])
    return button(c, SDL_CONTROLLER_BUTTON_A) || button(c, SDL_CONTROLLER_BUTTON_X) ||
           axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerFires;
  switch (virtualKey) {
    case vk::Key1:
    case vk::P:
      return button(c, SDL_CONTROLLER_BUTTON_START);
    case vk::Key2:
    case vk::Back:
      return button(c, SDL_CONTROLLER_BUTTON_B);
    case vk::Key3:
      return button(c, SDL_CONTROLLER_BUTTON_BACK);
    case vk::O:
      return button(c, SDL_CONTROLLER_BUTTON_Y);
    case vk::Escape:
      return pad.backDown && SDL_GetTicks() - pad.backDownAt >= kQuitHoldMs;
    default:
      return false;
  }
}

bool SdlInput::held(int virtualKey) {
  if (virtualKey == vk::AutoPause) return autoPause_;
  if (keyboardHolds(SDL_GetKeyboardState(nullptr), virtualKey)) return true;
  for (int player = 0; player < 2; ++player) {
    Pad& pad = pads_[std::size_t(player)];
    if (!pad.controller) continue;
    const bool back = button(pad.controller, SDL_CONTROLLER_BUTTON_BACK);
    if (back && !pad.backDown) pad.backDownAt = SDL_GetTicks();
    pad.backDown = back;
    if (padHolds(pad, player, virtualKey)) return true;
  }
  return false;
}

}  // namespace skyrend
