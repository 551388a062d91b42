#pragma once
// A side's controls at one step, as the bits that travel to the partner.
// Each side flies its own plane with its own keys; the game hears the
// host's as player 1's keys and the joiner's as player 2's. The title's
// keys and buttons are the host's alone; Esc, the pause and playing again
// are either's, the last two told apart by whose they are.
#include <array>
#include <cstdint>

#include "online/wire.h"
#include "services/headless/headless_platform.h"

namespace skyrend::online {

namespace bits {
constexpr Input Left = 1 << 0;
constexpr Input Right = 1 << 1;
constexpr Input Up = 1 << 2;
constexpr Input Down = 1 << 3;
constexpr Input Fire = 1 << 4;
constexpr Input Escape = 1 << 5;
constexpr Input Key1 = 1 << 6;
constexpr Input Key2 = 1 << 7;
constexpr Input Key3 = 1 << 8;
constexpr Input Pause = 1 << 9;
constexpr Input ClickCM1 = 1 << 10;
constexpr Input ClickCM2 = 1 << 11;
constexpr Input ClickCM3 = 1 << 12;
constexpr Input Again = 1 << 13;  // Enter or 1, or a click on no button
constexpr Input All = (1 << 14) - 1;
}  // namespace bits

// The bits of a side's own keys: its plane on player 1's keys, Esc, the
// title's keys, the pause key and playing again (a click on no button adds
// to it).
Input inputFromKeys(Keys& keys);

// Holds the keys and queues the clicks that the two sides' inputs stand
// for, and nothing else.
void applyInputs(const std::array<Input, 2>& inputs, ScriptedKeys& keys, ScriptedEvents& events);

}  // namespace skyrend::online
