/*
 * Gathers keyboard, gamepad, touch and page-visibility input for the game and answers its per-key
 * polls. Browser events arrive between steps and update key arrays, so a press released before the
 * next step is still reported once. beginStep() reads the pads and checks visibility,
 * GetAsyncKeyState() merges keyboard, touch, pad and auto-pause into held-or-not, and stepDone()
 * clears the one-step marks. Each step needs that call order.
 */
#include "services/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

// clang-format off
// (The bodies are JavaScript, which it would mangle; the preprocessor keeps
// them as one line, so they use no strict comparisons or arrows.)
// The pads the Gamepad API lists now (gaps where one was unplugged).
EM_JS(int, skyrendPadSlots, (), {
  var pads = navigator.getGamepads ? navigator.getGamepads() : null;
  return pads ? pads.length : 0;
});

// One pad in the standard layout into `out`: the ten buttons in PadButton's
// order, then the left stick and the right trigger scaled to 32767. False
// when no pad is at `index`.
EM_JS(int, skyrendReadPad, (int index, int* out), {
  var pads = navigator.getGamepads ? navigator.getGamepads() : null;
  var pad = pads ? pads[index] : null;
  if (!pad || pad.connected == false) return 0;
  function value(b) { return typeof b == 'number' ? b : (b ? (b.pressed ? Math.max(b.value, 1) : b.value) : 0); }
  function scaled(v) { return Math.round(Math.max(-1, Math.min(1, v || 0)) * 32767); }
  var order = [0, 1, 2, 3, 8, 9, 12, 13, 14, 15];
  for (var i = 0; i < order.length; i++) {
    // order[i] is the standard-layout button index copied into output slot i.
    var b = pad.buttons[order[i]];
    // A button may be a bare number rather than an object; a number counts as pressed above 0.5.
    HEAP32[(out >> 2) + i] = b && (typeof b == 'number' ? b > 0.5 : b.pressed) ? 1 : 0;
  }
  HEAP32[(out >> 2) + 10] = scaled(pad.axes[0]);
  HEAP32[(out >> 2) + 11] = scaled(pad.axes[1]);
  HEAP32[(out >> 2) + 12] = scaled(value(pad.buttons[7]));
  return 1;
});

// Polled each step because a hidden tab stops animation frames and may never deliver a step near
// the visibility event.
EM_JS(int, skyrendPageHidden, (), { return document.visibilityState == 'hidden' ? 1 : 0; });

// A pad's button may start the sound, where the browser counts it as a
// player's gesture.
EM_JS(void, skyrendPadPressed, (), { if (Module.skyrend.unlockAudio) Module.skyrend.unlockAudio(); });
// clang-format on

namespace skyrend {

namespace {

// One row of the table: the KeyboardEvent.code, its USB usage number and the name the options
// screen shows.
struct CodeKey {
  const char* code;
  int usage;
  const char* name;
};

// KeyboardEvent.code by USB usage number, with the names the options
// screen shows.
constexpr CodeKey kCodes[] = {
    {"KeyA", 4, "A"},
    {"KeyB", 5, "B"},
    {"KeyC", 6, "C"},
    {"KeyD", 7, "D"},
    {"KeyE", 8, "E"},
    {"KeyF", 9, "F"},
    {"KeyG", 10, "G"},
    {"KeyH", 11, "H"},
    {"KeyI", 12, "I"},
    {"KeyJ", 13, "J"},
    {"KeyK", 14, "K"},
    {"KeyL", 15, "L"},
    {"KeyM", 16, "M"},
    {"KeyN", 17, "N"},
    {"KeyO", 18, "O"},
    {"KeyP", 19, "P"},
    {"KeyQ", 20, "Q"},
    {"KeyR", 21, "R"},
    {"KeyS", 22, "S"},
    {"KeyT", 23, "T"},
    {"KeyU", 24, "U"},
    {"KeyV", 25, "V"},
    {"KeyW", 26, "W"},
    {"KeyX", 27, "X"},
    {"KeyY", 28, "Y"},
    {"KeyZ", 29, "Z"},
    {"Digit1", 30, "1"},
    {"Digit2", 31, "2"},
    {"Digit3", 32, "3"},
    {"Digit4", 33, "4"},
    {"Digit5", 34, "5"},
    {"Digit6", 35, "6"},
    {"Digit7", 36, "7"},
    {"Digit8", 37, "8"},
    {"Digit9", 38, "9"},
    {"Digit0", 39, "0"},
    {"Enter", 40, "Return"},
    {"Escape", 41, "Escape"},
    {"Backspace", 42, "Backspace"},
    {"Tab", 43, "Tab"},
    {"Space", 44, "Space"},
    {"Minus", 45, "-"},
    {"Equal", 46, "="},
    {"BracketLeft", 47, "["},
    {"BracketRight", 48, "]"},
    {"Backslash", 49, "\\"},
    {"Semicolon", 51, ";"},
    {"Quote", 52, "'"},
    {"Backquote", 53, "`"},
    {"Comma", 54, ","},
    {"Period", 55, "."},
    {"Slash", 56, "/"},
    {"CapsLock", 57, "CapsLock"},
    {"F1", 58, "F1"},
    {"F2", 59, "F2"},
    {"F3", 60, "F3"},
    {"F4", 61, "F4"},
    {"F5", 62, "F5"},
    {"F6", 63, "F6"},
    {"F7", 64, "F7"},
    {"F8", 65, "F8"},
    {"F9", 66, "F9"},
    {"F10", 67, "F10"},
    {"F11", 68, "F11"},
    {"F12", 69, "F12"},
    {"PrintScreen", 70, "PrintScreen"},
    {"ScrollLock", 71, "ScrollLock"},
    {"Pause", 72, "Pause"},
    {"Insert", 73, "Insert"},
    {"Home", 74, "Home"},
    {"PageUp", 75, "PageUp"},
    {"Delete", 76, "Delete"},
    {"End", 77, "End"},
    {"PageDown", 78, "PageDown"},
    {"ArrowRight", 79, "Right"},
    {"ArrowLeft", 80, "Left"},
    {"ArrowDown", 81, "Down"},
    {"ArrowUp", 82, "Up"},
    {"NumLock", 83, "Numlock"},
    {"NumpadDivide", 84, "Keypad /"},
    {"NumpadMultiply", 85, "Keypad *"},
    {"NumpadSubtract", 86, "Keypad -"},
    {"NumpadAdd", 87, "Keypad +"},
    {"NumpadEnter", 88, "Keypad Enter"},
    {"Numpad1", 89, "Keypad 1"},
    {"Numpad2", 90, "Keypad 2"},
    {"Numpad3", 91, "Keypad 3"},
    {"Numpad4", 92, "Keypad 4"},
    {"Numpad5", 93, "Keypad 5"},
    {"Numpad6", 94, "Keypad 6"},
    {"Numpad7", 95, "Keypad 7"},
    {"Numpad8", 96, "Keypad 8"},
    {"Numpad9", 97, "Keypad 9"},
    {"Numpad0", 98, "Keypad 0"},
    {"NumpadDecimal", 99, "Keypad ."},
    {"IntlBackslash", 100, "\\"},
    {"ContextMenu", 101, "Menu"},
    {"ControlLeft", 224, "Left Ctrl"},
    {"ShiftLeft", 225, "Left Shift"},
    {"AltLeft", 226, "Left Alt"},
    {"MetaLeft", 227, "Left GUI"},
    {"ControlRight", 228, "Right Ctrl"},
    {"ShiftRight", 229, "Right Shift"},
    {"AltRight", 230, "Right Alt"},
    {"MetaRight", 231, "Right GUI"},
};

bool isFullScreenToggle(const EmscriptenKeyboardEvent* e, int usage) {
  // Alt+Enter only; Enter alone reaches the game as an ordinary key.
  return usage == usage::Enter && e->altKey;
}

// Every key is seen (the options bind any of them), but only the keys the
// game uses are kept from the browser: arrows must not scroll the page, and
// F5 or Ctrl+R still reload it.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
  auto* input = static_cast<WebInput*>(data);
  // Codes missing from the table, such as media keys, map to 0 and are left entirely to the
  // browser.
  const int usage = usageForCode(e->code);
  if (usage == 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    input->keyUp(usage);
  } else if (isFullScreenToggle(e, usage)) {
    if (input->onToggleFullScreen) input->onToggleFullScreen();
    return EM_TRUE;
  } else if (!e->repeat) {
    input->keyDown(usage);
  }
  // Returning true keeps the browser's default from running (for example, arrows scrolling), but
  // only for keys the game reads, on both key-down and key-up.
  return input->usesKey(usage);
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* data) {
  auto* input = static_cast<WebInput*>(data);
  // Keys released while the window is unfocused send no keyup here, so everything is dropped to
  // avoid stuck keys.
  input->releaseAll();
  input->askPause();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  auto* input = static_cast<WebInput*>(data);
  if (e->hidden) {
    input->releaseAll();
    input->askPause();
  }
  return EM_FALSE;
}

}  // namespace

// Linear search of the table: "KeyW" gives 26; an unknown code gives 0.
int usageForCode(const std::string& code) {
  for (const CodeKey& k : kCodes) {
    if (code == k.code) return k.usage;
  }
  return 0;
}

std::string keyNameForUsage(int usage) {
  for (const CodeKey& k : kCodes) {
    if (usage == k.usage) return k.name;
  }
  // A usage missing from the table, such as 50, goes to unnamedKey; 0 or a negative number shows
  // "-".
  return usage > 0 ? unnamedKey(usage) : "-";
}

void WebInput::listen() {
  // Listening on the window rather than the canvas catches keys wherever focus sits in the page.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
}

void WebInput::keyDown(int usage) {
  // Usage 0 and anything at or past kKeyUsages are ignored, which protects the arrays.
  if (usage <= 0 || usage >= kKeyUsages) return;
  down_[std::size_t(usage)] = 1;
  // seen_ and tapped_ stay set until stepDone, so a press and release between two steps still
  // reads as held once.
  seen_[std::size_t(usage)] = 1;
  tapped_[std::size_t(usage)] = true;
  // Only the most recent press is kept; takeKeyPress hands it over once, for a binding.
  keyPress_ = usage;
}

void WebInput::keyUp(int usage) {
  if (usage <= 0 || usage >= kKeyUsages) return;
  // Only down_ is cleared; seen_ keeps the key until the next stepDone.
  down_[std::size_t(usage)] = 0;
}

bool WebInput::usesKey(int usage) const { return keyboardUses(keys_, usage); }

// Pads and touchTapped_ are left alone; pad state is refreshed by the next readPads.
void WebInput::releaseAll() {
  down_.fill(0);
  seen_.fill(0);
  tapped_.fill(false);
  touched_.fill(false);
}

void WebInput::setTouch(int virtualKey, bool held) {
  // Index 0 and indices of 256 or more are ignored.
  if (virtualKey > 0 && virtualKey < int(touched_.size())) touched_[std::size_t(virtualKey)] = held;
}

void WebInput::tapTouch(int virtualKey) {
  if (virtualKey > 0 && virtualKey < int(touchTapped_.size()))
    touchTapped_[std::size_t(virtualKey)] = true;
}

void WebInput::stepDone() {
  touchTapped_.fill(false);
  // Keys still held stay seen; keys released during the step drop out now.
  seen_ = down_;
  tapped_.fill(false);
  // The pause request lasts exactly one step unless beginStep or an event raises it again.
  autoPause_ = false;
}

int WebInput::padCount() const {
  // A slot counts when it holds a Gamepad API index.
  return int(std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.index >= 0; }));
}

// Pads come and go between steps: a pad seen for the first time takes the
// first free player, a pad in use that is gone pauses the game.
void WebInput::readPads(double nowMs) {
  const int slots = skyrendPadSlots();
  PadReading raw{};
  for (Pad& p : pads_) {
    if (p.index < 0) continue;
    // A pad is gone when its index is past the current list or the slot reads empty.
    if (p.index < slots && skyrendReadPad(p.index, raw.data())) {
      takeReading(p, raw, nowMs);
      continue;
    }
    // Only a pad the player has used pauses the game; an idle one leaves quietly.
    if (p.used) autoPause_ = true;
    p = Pad{};
  }
  // New pads fill the first free slot in index order, so the lowest new index becomes the lowest
  // free player.
  for (int index = 0; index < slots; ++index) {
    const bool known =
        std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.index == index; });
    if (known || !skyrendReadPad(index, raw.data())) continue;
    auto free = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.index < 0; });
    // Both slots are full: any further pads are ignored until one leaves.
    if (free == pads_.end()) break;
    *free = Pad{};
    free->index = index;
    takeReading(*free, raw, nowMs);
  }
}

void WebInput::takeReading(Pad& p, const PadReading& raw, double nowMs) {
  bool pressed = false;
  for (std::size_t b = 0; b < kPadButtons; ++b) {
    // Any button going from up to down counts, which lets a pad press unlock the page's audio.
    pressed = pressed || (raw[b] != 0 && !p.state.buttons[b]);
    p.state.buttons[b] = raw[b] != 0;
  }
  if (pressed) skyrendPadPressed();
  // Slots 10, 11 and 12 hold the left stick's X and Y and the right trigger, each within
  // -32767..32767.
  p.state.leftX = raw[kPadButtons];
  p.state.leftY = raw[kPadButtons + 1];
  p.state.rightTrigger = raw[kPadButtons + 2];
  const bool back = p.state[PadButton::Back];
  // The hold timer starts on the step Back first reads down; for example, pressed at 1000 ms with
  // a 2000 ms hold, it turns long at 3000 ms.
  if (back && !p.backDown) p.backDownAt = nowMs;
  p.backDown = back;
  p.state.backHeldLong = back && nowMs - p.backDownAt >= kPadQuitHoldMs;
  // Once used, a pad stays used until it is unplugged.
  p.used = p.used || padInUse(p.state);
}

void WebInput::beginStep(double nowMs) {
  readPads(nowMs);
  // A tab hidden while no step ran (animation frames stop) still pauses.
  if (skyrendPageHidden()) autoPause_ = true;
}

std::int16_t WebInput::GetAsyncKeyState(int virtualKey) {
  // The high bit set, as the desktop call reports a held key.
  constexpr std::int16_t kHeld = -32768;
  // The auto-pause virtual key reads only the pause flag and nothing else.
  if (virtualKey == vk::AutoPause) return autoPause_ ? kHeld : 0;
  if (keyboardHolds(seen_.data(), tapped_.data(), keys_, virtualKey)) return kHeld;
  if (virtualKey > 0 && virtualKey < int(touched_.size()) &&
      (touched_[std::size_t(virtualKey)] || touchTapped_[std::size_t(virtualKey)]))
    return kHeld;
  // Pad slot 0 plays for player 0 and slot 1 for player 1.
  for (int player = 0; player < 2; ++player) {
    const Pad& p = pads_[std::size_t(player)];
    if (p.index >= 0 && padHolds(p.state, player, virtualKey)) return kHeld;
  }
  return 0;
}

}  // namespace skyrend
