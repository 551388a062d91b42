/*
 * Turns keyboard and pad state into the virtual keys the game polls. keyboardHolds looks in the
 * fixed-key table first, and a virtual key found there is decided by that entry alone; otherwise
 * it looks for the player control bound to that virtual key. keyboardUses answers the reverse
 * question for one usage number: whether any fixed key or binding would react to it. padHolds maps
 * one player's pad onto that player's controls and onto menu keys shared by every pad, and
 * padInUse reports whether a pad is off its rest.
 */
#include "services/input_map.h"

#include <algorithm>
#include <cstdlib>

#include "services/platform.h"

namespace skyrend {

namespace {

// Virtual keys of each player's five controls, in the order of ControlKeys.
constexpr int kPlayerKeys[2][kControls] = {{vk::Up, vk::Down, vk::Left, vk::Right, vk::Control},
                                           {vk::W, vk::S, vk::A, vk::D, vk::J}};

// Keys no binding moves; `tappable` ones count a tap shorter than a step.
struct FixedKey {
  int virtualKey;
  int first, second;  // usage numbers; 0 for none
  bool tappable;
};
// Each virtual key appears here once; one with two usages, such as a digit and its numpad twin, is
// held if either is.
constexpr FixedKey kFixedKeys[] = {
    {vk::Escape, usage::Escape, 0, false},
    {vk::Key1, usage::Digit1, usage::Numpad1, false},
    {vk::Key2, usage::Digit2, usage::Numpad2, false},
    {vk::Key3, usage::Digit3, usage::Numpad3, false},
    {vk::P, usage::P, 0, true},
    {vk::Pause, usage::Pause, 0, true},
    {vk::O, usage::O, 0, true},
    {vk::N, usage::N, 0, true},
    {vk::Enter, usage::Enter, usage::NumpadEnter, true},
    {vk::Back, usage::Backspace, 0, true},
};

}  // namespace

bool keyboardHolds(const std::uint8_t* down, const bool* tapped,
                   const std::array<ControlKeys, 2>& keys, int virtualKey) {
  // A fixed virtual key is answered by its entry only; bindings are never consulted for it.
  for (const FixedKey& k : kFixedKeys) {
    if (k.virtualKey != virtualKey) continue;
    for (const int code : {k.first, k.second}) {
      // For example, P pressed and let go between steps has down[usage::P] at 0 but tapped set, so
      // P reads as held; Key1 tapped the same way does not.
      if (code != 0 && (down[code] || (k.tappable && tapped[code]))) return true;
    }
    return false;
  }
  for (int player = 0; player < 2; ++player) {
    for (int c = 0; c < kControls; ++c) {
      // Each virtual key appears once in kPlayerKeys, so the first match is the only binding that
      // can decide it.
      if (kPlayerKeys[player][c] != virtualKey) continue;
      const int code = keys[std::size_t(player)][std::size_t(c)];
      // An unbound (0 or negative) or out-of-range code reads as not held, which also keeps the
      // down index inside its kKeyUsages entries.
      if (code <= 0 || code >= kKeyUsages) return false;
      // Either Ctrl fires while the left one is bound, as it always did.
      if (code == usage::LeftCtrl && down[usage::RightCtrl]) return true;
      return down[code] != 0;
    }
  }
  return false;
}

bool keyboardUses(const std::array<ControlKeys, 2>& keys, int usage) {
  // 0 and below mean no key in the table and the bindings, so they are never in use.
  if (usage <= 0) return false;
  for (const FixedKey& k : kFixedKeys) {
    if (usage == k.first || usage == k.second) return true;
  }
  for (const ControlKeys& player : keys) {
    if (std::find(player.begin(), player.end(), usage) != player.end()) return true;
  }
  // RightCtrl counts as used exactly when LeftCtrl is bound, matching keyboardHolds, where
  // RightCtrl fires a LeftCtrl binding.
  return usage == usage::RightCtrl && keyboardUses(keys, usage::LeftCtrl);
}

bool padHolds(const PadState& pad, int player, int virtualKey) {
  // player indexes the two-row table unchecked, so it must be 0 or 1.
  const int* mine = kPlayerKeys[player];
  // Up is negative Y: leftY at -12000 passes -kStickDeadZone and holds up, -8000 does not; a
  // diagonal holds both of its directions.
  if (virtualKey == mine[0]) return pad[PadButton::Up] || pad.leftY < -kStickDeadZone;
  if (virtualKey == mine[1]) return pad[PadButton::Down] || pad.leftY > kStickDeadZone;
  if (virtualKey == mine[2]) return pad[PadButton::Left] || pad.leftX < -kStickDeadZone;
  if (virtualKey == mine[3]) return pad[PadButton::Right] || pad.leftX > kStickDeadZone;
  if (virtualKey == mine[4])
    return pad[PadButton::South] || pad[PadButton::West] || pad.rightTrigger > kTriggerFires;
  // These menu keys are shared: any player's pad with Start down holds Key1 and P.
  switch (virtualKey) {
    case vk::Key1:
    case vk::P:
      return pad[PadButton::Start];
    case vk::Key2:
    case vk::Back:
      return pad[PadButton::East];
    case vk::Key3:
      return pad[PadButton::Back];
    case vk::O:
      return pad[PadButton::North];
    case vk::N:
      return pad.shoulder;
    case vk::Escape:
      return pad.backHeldLong;
    default:
      return false;
  }
}

bool padInUse(const PadState& pad) {
  // The thresholds match padHolds, so a pad counts as in use whenever it would hold some key;
  // backHeldLong needs the Back button, which the buttons already cover.
  return std::any_of(pad.buttons.begin(), pad.buttons.end(), [](bool b) { return b; }) ||
         pad.shoulder || std::abs(pad.leftX) > kStickDeadZone ||
         std::abs(pad.leftY) > kStickDeadZone || pad.rightTrigger > kTriggerFires;
}

}  // namespace skyrend
