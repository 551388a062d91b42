#pragma once
// How the keyboard and the pads become the virtual keys the game polls, the
// same on every platform: keys by physical position (USB usage numbers,
// which SDL calls scancodes), each player's five controls as the settings
// bind them, and pads in the standard layout.
#include <array>
#include <cstdint>

#include "services/settings.h"

namespace skyrend {

// Physical keys the game knows without a binding, by USB usage number.
namespace usage {
constexpr int N = 17;
constexpr int O = 18;
constexpr int P = 19;
constexpr int Digit1 = 30;
constexpr int Digit2 = 31;
constexpr int Digit3 = 32;
constexpr int Enter = 40;
constexpr int Escape = 41;
constexpr int Backspace = 42;
constexpr int Pause = 72;
constexpr int NumpadEnter = 88;
constexpr int Numpad1 = 89;
constexpr int Numpad2 = 90;
constexpr int Numpad3 = 91;
constexpr int LeftCtrl = 224;
constexpr int RightCtrl = 228;
}  // namespace usage

// Room for every usage number a key can have.
constexpr int kKeyUsages = kMaxScancode + 1;

// Whether the keyboard holds a virtual key: `down` and `tapped` (pressed
// and let go again since the last step) are indexed by usage number and
// hold kKeyUsages entries. Taps count for the comfort keys only (pause,
// options, Enter, Backspace): the game's own keys are polled as held.
bool keyboardHolds(const std::uint8_t* down, const bool* tapped,
                   const std::array<ControlKeys, 2>& keys, int virtualKey);

// Whether a key does anything in the game: a fixed key or a bound one.
bool keyboardUses(const std::array<ControlKeys, 2>& keys, int usage);

// A pad in the standard layout: face buttons by where they sit.
enum class PadButton { South, East, West, North, Back, Start, Up, Down, Left, Right };
constexpr int kPadButtons = 10;

struct PadState {
  std::array<bool, kPadButtons> buttons{};
  // The left stick and the right trigger, scaled to -32767..32767 (the
  // trigger 0..32767).
  int leftX = 0, leftY = 0, rightTrigger = 0;
  bool backHeldLong = false;  // Back held for kPadQuitHoldMs or more
  bool shoulder = false;      // either shoulder button: the online screen
  bool operator[](PadButton b) const { return buttons[std::size_t(b)]; }
  bool& operator[](PadButton b) { return buttons[std::size_t(b)]; }
};

constexpr int kStickDeadZone = 10000;  // of 32767: a resting stick drifts
constexpr int kTriggerFires = 16000;
constexpr std::uint32_t kPadQuitHoldMs = 1000;

// Whether player `player`'s pad holds a virtual key: d-pad or left stick to
// fly (eight directions), south or west face button or the right trigger to
// fire; Start begins a one-player game and pauses, east begins two players
// and goes back in the options, Back shows the help and, held for a second,
// quits; north opens the options; a shoulder opens the online screen.
bool padHolds(const PadState& pad, int player, int virtualKey);

// Whether a button is down or the stick is off its rest: a pad that has
// been used pauses the game when it is unplugged.
bool padInUse(const PadState& pad);

}  // namespace skyrend
