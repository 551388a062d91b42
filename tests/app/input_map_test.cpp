// The keyboard and pad mapping both platforms share: bindings, the either-
// Ctrl rule, which taps count, which keys the game takes from the browser,
// and when a pad counts as used.
#include "services/input_map.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "services/platform.h"

namespace skyrend {
namespace {

// Each row lists the usage numbers held down and those tapped within the step, whether player 1's
// fire is rebound to K, the virtual key asked about, and the expected answer.
struct KeyboardCase {
  const char* what;
  std::initializer_list<int> down, tapped;  // usage numbers
  bool rebindFireToK;
  int virtualKey;
  bool held;
};

// These are the usage numbers the cases use for K and W.
constexpr int kK = 14, kW = 26;

TEST(InputMapTest, KeyboardHoldsByBindingAndTap) {
  const KeyboardCase cases[] = {
      {"W flies player 2 up", {kW}, {}, false, vk::W, true},
      {"W is not player 1's", {kW}, {}, false, vk::Up, false},
      {"right Ctrl fires while left Ctrl is bound",
       {usage::RightCtrl},
       {},
       false,
       vk::Control,
       true},
      {"a rebound fire key fires", {kK}, {}, true, vk::Control, true},
      {"the old fire key no longer does", {usage::LeftCtrl}, {}, true, vk::Control, false},
      {"nor right Ctrl with it", {usage::RightCtrl}, {}, true, vk::Control, false},
      {"a tap of P shorter than a step pauses", {}, {usage::P}, false, vk::P, true},
      {"a tap of the numpad Enter chooses", {}, {usage::NumpadEnter}, false, vk::Enter, true},
      {"Esc counts only while held", {}, {usage::Escape}, false, vk::Escape, false},
      {"Esc held", {usage::Escape}, {}, false, vk::Escape, true},
  };
  for (const KeyboardCase& c : cases) {
    // Both arrays are zeroed and indexed by usage number; down holds bytes, tapped holds flags.
    std::array<std::uint8_t, kKeyUsages> down{};
    std::array<bool, kKeyUsages> tapped{};
    for (const int u : c.down) down[std::size_t(u)] = 1;
    for (const int u : c.tapped) tapped[std::size_t(u)] = true;
    Settings s;
    // keys[0] is player 1's table. The cases show that rebinding fire takes right Ctrl away along
    // with left Ctrl.
    if (c.rebindFireToK) s.keys[0][int(Control::Fire)] = kK;
    EXPECT_EQ(keyboardHolds(down.data(), tapped.data(), s.keys, c.virtualKey), c.held) << c.what;
  }
}

TEST(InputMapTest, TheGameTakesOnlyTheKeysItUses) {
  Settings s;
  EXPECT_TRUE(keyboardUses(s.keys, usage::Escape));
  EXPECT_TRUE(keyboardUses(s.keys, usage::Pause));
  EXPECT_TRUE(keyboardUses(s.keys, kW));
  EXPECT_TRUE(keyboardUses(s.keys, usage::RightCtrl));
  EXPECT_FALSE(keyboardUses(s.keys, kK));
  EXPECT_FALSE(keyboardUses(s.keys, 62));  // F5 reloads the page
  // K becomes taken from the browser only once it is bound; right Ctrl stops being taken when fire
  // leaves Ctrl.
  s.keys[0][int(Control::Fire)] = kK;
  EXPECT_TRUE(keyboardUses(s.keys, kK));
  EXPECT_FALSE(keyboardUses(s.keys, usage::RightCtrl));
}

TEST(InputMapTest, APadIsInUseOncePastItsRest) {
  PadState pad;
  EXPECT_FALSE(padInUse(pad));
  // A stick exactly at kStickDeadZone and a trigger exactly at kTriggerFires still count as
  // resting. One step past the dead zone, here negative, is use.
  pad.leftX = kStickDeadZone;  // a resting stick's drift
  pad.rightTrigger = kTriggerFires;
  EXPECT_FALSE(padInUse(pad));
  pad.leftY = -kStickDeadZone - 1;
  EXPECT_TRUE(padInUse(pad));
  PadState pressed;
  pressed[PadButton::North] = true;
  EXPECT_TRUE(padInUse(pressed));
  // Pressing North reads as player 1's O key and not as W.
  EXPECT_TRUE(padHolds(pressed, 1, vk::O));
  EXPECT_FALSE(padHolds(pressed, 1, vk::W));
}

}  // namespace
}  // namespace skyrend
