// The driver's stack of screens: the pause and the options come and go over
// the title and play, and leave what they covered as it was; Esc and a close
// request end the program from every screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

using test::TestGame;

// The title with its menu shown, as start-up leaves it after 3 s.
void onTheTitle(TestGame& t) {
  t.startValues();
  t.g.screens.reset(Screen::Title);
  t.g.tickerEnabled = true;
  t.g.MenuShown = 1;
  t.g.form.CM1.visible = t.g.form.CM2.visible = t.g.form.CM3.visible = true;
}

// A key pressed for one step and let go at the next, as a player taps it.
void tap(TestGame& t, int key) {
  t.keys.hold(key);
  t.frame();
  t.keys.release(key);
  t.frame();
}

struct Walk {
  const char* name;
  bool fromTitle;
  std::vector<std::pair<int, std::vector<Screen>>> taps;  // a key, the stack after it
};

TEST(Screens, ThePauseAndTheOptionsComeAndGoOverWhatTheyCover) {
  using S = Screen;
  const Walk walks[] = {
      {"title, options, back", true, {{vk::O, {S::Title, S::Options}}, {vk::Back, {S::Title}}}},
      {"title, options, O again", true, {{vk::O, {S::Title, S::Options}}, {vk::O, {S::Title}}}},
      {"play, pause, options, pause, play",
       false,
       {{vk::P, {S::Play, S::Paused}},
        {vk::O, {S::Play, S::Paused, S::Options}},
        {vk::Back, {S::Play, S::Paused}},
        {vk::Pause, {S::Play}}}},
      {"play paused by the platform", false, {{vk::AutoPause, {S::Play, S::Paused}}}},
  };
  for (const Walk& w : walks) {
    TestGame t;
    if (w.fromTitle)
      onTheTitle(t);
    else
      t.startPlaying(1, 100);
    for (const auto& [key, after] : w.taps) {
      tap(t, key);
      EXPECT_EQ(t.g.screens.bottomToTop(), after) << w.name << ", after key " << key;
    }
    EXPECT_FALSE(t.g.ended) << w.name;
  }
}

TEST(Screens, TheOptionsPutBackThePictureCaptionsAndButtonsTheyCovered) {
  for (bool overThePause : {false, true}) {
    TestGame t;
    if (overThePause) {
      t.startPlaying(1, 100);
      tap(t, vk::P);
    } else {
      onTheTitle(t);
      t.frame();
    }
    const Surface picture = t.g.BACK;
    const WindowLayout layout = t.g.form;
    const std::uint32_t behind = t.g.pause.behindMs;
    tap(t, vk::O);
    ASSERT_EQ(t.g.screen(), Screen::Options);
    EXPECT_FALSE(t.g.form.CM1.visible);
    t.keys.hold(vk::Back);
    runStep(t.g);
    // The pause's own step draws nothing, so its picture is seen as it was
    // put back; the title's next tick has drawn over its own by now.
    if (overThePause) {
      EXPECT_EQ(t.g.BACK.px, picture.px);
    }
    EXPECT_EQ(t.g.form.overlay, layout.overlay) << overThePause;
    EXPECT_EQ(t.g.form.CM1.visible, layout.CM1.visible) << overThePause;
    // Over the pause the clock was already stopped: it stays so.
    if (overThePause) {
      EXPECT_EQ(t.g.pause.behindMs, behind);
    } else {
      EXPECT_GT(t.g.pause.behindMs, behind);
    }
  }
}

// Waiting for a key to bind, a click elsewhere gives up waiting: the key
// pressed next lands nowhere, least of all in a setting that is no key
// (the soak found a key code in the captions setting).
TEST(Screens, AClickWhileWaitingForAKeyGivesUpTheWait) {
  TestGame t;
  onTheTitle(t);
  tap(t, vk::O);
  const Settings before = t.g.comforts->settings();
  t.events.clickAt(200, 282);  // player 1's "up": waits for a key
  t.frame();
  ASSERT_TRUE(t.g.options.binding);
  t.events.clickAt(200, 259);  // the captions' row
  t.frame();
  EXPECT_FALSE(t.g.options.binding);
  t.events.pressKey(88);
  t.frame();
  EXPECT_EQ(t.g.comforts->settings(), before);
}

TEST(Screens, EscOrACloseRequestEndsTheProgramFromEveryScreen) {
  const std::vector<int> reach[] = {{}, {vk::O}, {}, {vk::P}, {vk::P, vk::O}};
  for (int i = 0; i < 5; ++i) {
    for (bool close : {false, true}) {
      TestGame t;
      if (i < 2)
        onTheTitle(t);
      else
        t.startPlaying(1, 100);
      for (int key : reach[i]) tap(t, key);
      const Screen on = t.g.screen();
      if (close)
        t.events.requestClose();
      else
        t.keys.hold(vk::Escape);
      t.frame();
      EXPECT_TRUE(t.g.ended) << "screen " << int(on) << (close ? ", closed" : ", Esc");
    }
  }
}

}  // namespace
}  // namespace skyrend
