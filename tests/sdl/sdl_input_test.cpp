// Pads, plugged in and out as virtual joysticks on the dummy video driver:
// each drives its own player's virtual keys, the stick has a dead zone, and
// unplugging a pad in use asks for a pause.
#include "services/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "services/platform.h"
#include "services/sdl/sdl_platform.h"

namespace skyrend {
namespace {

// The members are built in declaration order: the Game-mode session first, then input_, then keys_
// and events_, which both refer to input_, so this order must stay.
class SdlInputTest : public testing::Test {
 protected:
  SdlSession session_{SdlSession::Mode::Game};
  SdlInput input_;
  SdlKeys keys_{input_};
  SdlEvents events_{&input_};
  WindowLayout layout_;

  // A virtual pad with the standard buttons and axes; SDL maps it itself.
  int plugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The pad is opened here so the test can set its buttons and axes; it is closed either in
    // unplug or in the destructor.
    SDL_Joystick* j = SDL_JoystickOpen(index);  // to set its state
    joysticks_.push_back(j);
    // Pumping here lets SdlInput see the added device before the test goes on. The return value
    // indexes joysticks_, so the second plugIn returns 1.
    pump();
    return int(joysticks_.size()) - 1;
  }
  void unplug(int pad) {
    // The device index is looked up by instance id, because indices move as other pads go, and the
    // detach needs the current index.
    const int index = deviceIndexOf(joysticks_[std::size_t(pad)]);
    SDL_JoystickClose(joysticks_[std::size_t(pad)]);
    // Nulling the entry keeps the destructor from closing this pad a second time.
    joysticks_[std::size_t(pad)] = nullptr;
    SDL_JoystickDetachVirtual(index);
    pump();
  }
  int deviceIndexOf(SDL_Joystick* j) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
  }
  // Every change is pumped at once, so a held() call right after it already sees the new state.
  void button(int pad, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joysticks_[std::size_t(pad)], b, down);
    pump();
  }
  void axis(int pad, SDL_GameControllerAxis a, int value) {
    SDL_JoystickSetVirtualAxis(joysticks_[std::size_t(pad)], a, Sint16(value));
    pump();
  }
  void pump() {
    // SDL_JoystickUpdate applies the virtual state and queues its events; processPending then
    // hands them to input_, with callbacks that do nothing.
    SDL_JoystickUpdate();
    events_.processPending(
        layout_, [](Button) {}, [] {});
  }
  bool held(int key) { return keys_.held(key); }

  // The destructor body runs before any member is destroyed, so the pads are closed while session_
  // is still up.
  ~SdlInputTest() override {
    for (SDL_Joystick* j : joysticks_) {
      if (j) SDL_JoystickClose(j);
    }
  }

  std::vector<SDL_Joystick*> joysticks_;
};

TEST_F(SdlInputTest, TwoPadsDriveTheirOwnPlayers) {
  plugIn();
  plugIn();
  EXPECT_EQ(input_.padCount(), 2);
  button(0, SDL_CONTROLLER_BUTTON_A, true);
  button(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  // Pad 0 drives only player 1's keys, with Control to fire, and pad 1 drives only player 2's
  // keys, with W for up.
  EXPECT_TRUE(held(vk::Control));
  EXPECT_FALSE(held(vk::J));
  EXPECT_TRUE(held(vk::W));
  EXPECT_FALSE(held(vk::Up));
  button(0, SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(held(vk::Control));
  // West and the right trigger fire too.
  button(1, SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_TRUE(held(vk::J));
  button(1, SDL_CONTROLLER_BUTTON_X, false);
  // 30000 is near the top of the trigger's 0 to 32767 range.
  axis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  EXPECT_TRUE(held(vk::J));
}

TEST_F(SdlInputTest, TheMenuButtonsFeedTheTitleAndPauseKeys) {
  plugIn();
  const struct {
    SDL_GameControllerButton button;
    std::vector<int> keys;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_START, {vk::Key1, vk::P}},
      {SDL_CONTROLLER_BUTTON_B, {vk::Key2, vk::Back}},
      {SDL_CONTROLLER_BUTTON_BACK, {vk::Key3}},
      {SDL_CONTROLLER_BUTTON_Y, {vk::O}},
  };
  for (const auto& c : cases) {
    button(0, c.button, true);
    // One button holds every listed key while it is down; for example, Start holds both Key1 and
    // P.
    for (int k : c.keys) EXPECT_TRUE(held(k)) << c.button << " " << k;
    EXPECT_FALSE(held(vk::Escape)) << "one press never quits";
    button(0, c.button, false);
    for (int k : c.keys) EXPECT_FALSE(held(k)) << c.button << " " << k;
  }
}

TEST_F(SdlInputTest, HoldingBackForASecondQuits) {
  plugIn();
  button(0, SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_FALSE(held(vk::Escape));
  // Escape shows up after the wait with no further pump, so held() itself counts the time Back has
  // been held; the extra 50 ms is margin.
  SDL_Delay(SdlInput::kQuitHoldMs + 50);
  EXPECT_TRUE(held(vk::Escape));
  button(0, SDL_CONTROLLER_BUTTON_BACK, false);
  EXPECT_FALSE(held(vk::Escape));
}

TEST_F(SdlInputTest, TheStickFliesInEightDirectionsPastItsDeadZone) {
  plugIn();
  const struct {
    int x, y;
    std::vector<int> held;
  } cases[] = {
      {0, 0, {}},
      {SdlInput::kStickDeadZone - 1, -(SdlInput::kStickDeadZone - 1), {}},
      {32767, 0, {vk::Right}},
      {-32768, 0, {vk::Left}},
      {0, -32768, {vk::Up}},
      {0, 32767, {vk::Down}},
      {25000, -25000, {vk::Right, vk::Up}},
      {-25000, 25000, {vk::Left, vk::Down}},
  };
  for (const auto& c : cases) {
    axis(0, SDL_CONTROLLER_AXIS_LEFTX, c.x);
    axis(0, SDL_CONTROLLER_AXIS_LEFTY, c.y);
    for (int k : {vk::Up, vk::Down, vk::Left, vk::Right}) {
      const bool expected = std::find(c.held.begin(), c.held.end(), k) != c.held.end();
      EXPECT_EQ(held(k), expected) << c.x << "," << c.y << " key " << k;
    }
  }
}

TEST_F(SdlInputTest, UnpluggingAPadInUseAsksForAPauseOnce) {
  plugIn();
  plugIn();
  // Pad 1 has pressed nothing, so losing it asks for no pause.
  unplug(1);  // never touched: no pause
  EXPECT_FALSE(held(vk::AutoPause));
  EXPECT_EQ(input_.padCount(), 1);
  button(0, SDL_CONTROLLER_BUTTON_A, true);
  unplug(0);
  EXPECT_TRUE(held(vk::AutoPause));
  // The unplugged pad had held Control through its A button, and that key is let go along with it.
  EXPECT_FALSE(held(vk::Control));  // the pad let go of its keys
  // AutoPause lasts for a single processing of events; the next pump clears it.
  pump();
  EXPECT_FALSE(held(vk::AutoPause));
  // A pad plugged in again takes the free place of player 1.
  const int again = plugIn();
  // The count stays at 1, and Left, a player 1 key, shows that the new pad took the free place.
  EXPECT_EQ(input_.padCount(), 1);
  button(again, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_TRUE(held(vk::Left));
}

TEST_F(SdlInputTest, APhysicalKeyPressIsKeptForBinding) {
  Settings s;
  // With Space bound to Fire, Q is not a game key; its press is kept only for binding and holds no
  // virtual key.
  s.keys[0][int(Control::Fire)] = SDL_SCANCODE_SPACE;
  input_.setKeys(s);
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.scancode = SDL_SCANCODE_Q;
  SDL_PushEvent(&down);
  pump();
  // The press is handed out once, and after that the call returns 0.
  EXPECT_EQ(input_.takeKeyPress(), SDL_SCANCODE_Q);
  EXPECT_EQ(input_.takeKeyPress(), 0);
  EXPECT_FALSE(held(vk::Control));
}

// The options screen takes clicks anywhere: a click on no button is kept
// for one processing of events, and taken once.
TEST_F(SdlInputTest, AClickBesideTheButtonsIsKeptForOneProcessing) {
  auto click = [](int x, int y) {
    // The down and up events are pushed as a pair, which makes one full click.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
  };
  click(300, 200);
  pump();
  int x = 0, y = 0;
  ASSERT_TRUE(events_.takeClick(x, y));
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  EXPECT_FALSE(events_.takeClick(x, y));
  click(10, 20);
  pump();
  // The second pump comes before any takeClick, and it drops the kept click.
  pump();  // not taken in time: gone
  EXPECT_FALSE(events_.takeClick(x, y));
}

}  // namespace
}  // namespace skyrend
