// The game-over screen: the planes going down, then the still screen.
#include "flow/ending_screens.h"

#include <gtest/gtest.h>

#include "services/effects.h"
#include "tests/flow/flow_support.h"

namespace skyrend {
namespace {

using test::TestGame;

struct Fall {
  const char* name;
  int players;
  Single p1x, p1y, p2x, p2y;
  Long frameMs;
  int escAfter;  // hold Esc at this pacing point of the animation; 0: never
  int shown;     // iterations shown (one pacing point each)
  int draws;     // iterations begun, one random draw each
  Single p1xEnd, p1yEnd, p2xEnd, p2yEnd;
};

TEST(GameOver, TheGoingDownAnimationEndsAfter500AtTheGroundOrOnEsc) {
  const Fall cases[] = {
      {"500 iterations", 1, 100, 40, 20, 350, 50, 0, 500, 500, 400, 540, 20, 350},
      {"lands at 550", 1, 500, 500, 20, 350, 50, 0, 49, 50, 500, 550, 20, 350},
      {"Esc", 1, 20, 100, 20, 350, 0, 10, 10, 10, 20, 110, 20, 350},
      {"player 2 lands first", 2, 0, 100, 0, 540, 16, 0, 9, 10, 3.2f, 110, 3.2f, 550},
      {"player 1 lands first", 2, 399.5f, 545, 0, 100, 50, 0, 4, 5, 400.5f, 550, 4, 104},
  };
  for (const Fall& c : cases) {
    TestGame t;
    t.loadPictures();
    t.startPlaying(c.players, 0);
    t.g.Stage = 7;
    t.g.P1X = c.p1x;
    t.g.P1Y = c.p1y;
    t.g.P2X = c.p2x;
    t.g.P2Y = c.p2y;
    t.g.FrameMs = c.frameMs;
    Random draws = t.g.rnd;
    int shown = 0;
    int still = 0;
    bool backgroundShown = true;
    t.pacer.onPace = [&] {
      if (t.g.form.backY == 20) {
        ++shown;
        backgroundShown = backgroundShown && t.g.BACK.at(795, 3) == t.g.pics.PIC[29].at(795, 3);
        if (shown == c.escAfter) t.keys.hold(vk::Escape);
      } else {
        ++still;
        t.keys.hold(vk::Escape);
      }
    };
    t.g.screens.switchTo(Screen::GameOver);
    t.runOnUntilEnd();
    EXPECT_TRUE(t.g.ended) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(still, c.escAfter ? 0 : 1)
        << c.name << ": Esc already held ends the still screen at once";
    EXPECT_TRUE(backgroundShown) << c.name;
    for (int i = 0; i < c.draws; ++i) draws.next();
    EXPECT_EQ(t.g.rnd.next(), draws.next()) << c.name << ": one draw per iteration begun";
    EXPECT_NEAR(t.g.P1X, c.p1xEnd, 1e-3) << c.name;
    EXPECT_EQ(t.g.P1Y, c.p1yEnd) << c.name;
    EXPECT_NEAR(t.g.P2X, c.p2xEnd, 1e-3) << c.name;
    EXPECT_EQ(t.g.P2Y, c.p2yEnd) << c.name;
  }
}

TEST(GameOver, TheStillScreenCoversTheWindowWithTheHueTurnedTitleAndTheBanner) {
  TestGame t;
  t.loadPictures();
  t.startPlaying(1, 0);
  t.g.MusicFile = "SOUND\\MUSIC4.MID";
  t.keys.hold(vk::Escape);  // no animation at all: straight to one still picture
  t.g.screens.switchTo(Screen::GameOver);
  t.runOnUntilEnd();
  EXPECT_TRUE(t.g.ended);
  EXPECT_EQ(t.g.screen(), Screen::GameOver);
  EXPECT_EQ(t.g.form.backX, 0);
  EXPECT_EQ(t.g.form.backY, 0);
  EXPECT_EQ(t.g.MusicFile, "SOUND\\MUSIC4.MID");
  EXPECT_EQ(t.sounds(), (std::vector<std::string>{"mci close all", "mci play SOUND\\OVER.mid",
                                                  "cue SOUND\\EXP5.WAV", "mci close all"}));
  EXPECT_EQ(t.display.calls.back(), "SetCooperativeLevel BACK 8") << "left through Endit";
  Surface expected(800, 600);
  fxHue(expected, 0, 0, 800, 600, t.g.pics.PIC[1], 0, 0, 800, 600, -0.5, 0);
  fxAlphaBlend(expected, 400, 400, 324, 94, t.g.pics.PIC[14], 0, 0, 324, 94, 160, kKeyWhite, 0);
  EXPECT_TRUE(t.g.BACK.px == expected.px);
  EXPECT_NE(expected.at(400, 300), t.g.pics.PIC[1].at(400, 300)) << "the filter shows";
}

}  // namespace
}  // namespace skyrend

namespace skyrend {
namespace {

// The window's close button works on both ending screens, while the planes
// fall and on the still pictures, and ends the program as Esc does; a
// click still reaches no button there.
TEST(EndingScreens, ACloseRequestEndsTheProgramAndNoClickIsDelivered) {
  struct Case {
    const char* name;
    Screen screen;
    int stepsBefore;  // steps shown before the request
  };
  const Case cases[] = {
      {"victory", Screen::Victory, 3},
      {"planes falling", Screen::GameOver, 3},
      {"game-over still picture", Screen::GameOver, 600},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.loadPictures();
    t.startPlaying(1, 7);
    t.g.P1Y = 40;
    t.g.screens.switchTo(c.screen);
    int shown = 0;
    t.pacer.onPace = [&] {
      if (++shown < c.stepsBefore) return;
      t.g.form.CM1.visible = true;  // a click would reach it if clicks were handled
      t.events.click(Button::CM1);
      t.events.requestClose();
    };
    t.runOnUntilEnd();
    EXPECT_TRUE(t.g.ended) << c.name;
    EXPECT_EQ(shown, c.stepsBefore) << c.name << ": the step with the request is not shown";
    EXPECT_EQ(t.g.Lives, 7) << c.name << ": no click handled";
    EXPECT_EQ(t.sounds().back(), "mci close all") << c.name;
    EXPECT_EQ(t.display.calls.back(), "SetCooperativeLevel BACK 8") << c.name;
    EXPECT_EQ(t.g.planesFalling, c.screen == Screen::GameOver && c.stepsBefore < 500) << c.name;
  }
}

}  // namespace
}  // namespace skyrend
