// The title screen: the menu delay, the keys and buttons, the key help and
// the six-tick start into play.
#include "shell/title.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "driver/driver.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

using test::TestGame;

// A title screen whose menu is up, with the spotlight parked off the canvas
// so that pictures can be compared.
void atMenu(TestGame& t) {
  t.startValues();
  t.g.tickerEnabled = true;
  t.clock.advance(3001);
}

void darkenSpotlight(Game& g) {
  g.LightX = -5000;
  g.LightY = -5000;
}

TEST(TitleTick, ShowsNothingAndReadsNoKeyUntilMoreThan3000ms) {
  TestGame t;
  t.startValues();
  const Surface before = t.g.BACK;
  t.keys.hold(vk::Escape);
  t.keys.hold(vk::Key1);
  t.clock.advance(3000);
  TimerTick(t.g);
  EXPECT_EQ(t.g.MenuShown, 0);
  EXPECT_EQ(t.g.TitleMode, 0);
  EXPECT_FALSE(t.g.form.CM1.visible);
  EXPECT_EQ(t.g.BACK.px, before.px);
  t.clock.advance(1);
  TimerTick(t.g);
  EXPECT_TRUE(t.g.ended);
  EXPECT_EQ(t.g.MenuShown, 1);
  EXPECT_TRUE(t.g.form.CM1.visible && t.g.form.CM2.visible && t.g.form.CM3.visible);
}

TEST(TitleTick, KeysAreReadInTheOrderEsc123) {
  struct Case {
    std::initializer_list<int> keys;
    Long mode;
    Integer players;
    Long maxShots;
    Single startCount;
  };
  const Case cases[] = {
      {{vk::Key1}, 1, 1, 3, 1},
      {{vk::Key2}, 1, 2, 6, 1},
      {{vk::Key1, vk::Key2}, 1, 2, 6, 1},  // 2 is read after 1
      {{vk::Key3}, 2, 0, 0, 0},
      {{vk::Key1, vk::Key3}, 2, 1, 3, 0},  // the help wins, the mode is kept
      {{vk::Key2, vk::Key3}, 2, 2, 6, 0},
  };
  for (const Case& c : cases) {
    TestGame t;
    atMenu(t);
    for (int k : c.keys) t.keys.hold(k);
    TimerTick(t.g);
    EXPECT_EQ(t.g.TitleMode, c.mode) << c.keys.size() << " keys, first " << *c.keys.begin();
    EXPECT_EQ(t.g.Players, c.players);
    EXPECT_EQ(t.g.MaxShots, c.maxShots);
    EXPECT_EQ(t.g.StartCount, c.startCount);
    EXPECT_EQ(t.g.Lives, 0);  // keys never give lives
    EXPECT_TRUE(t.sounds().empty());
  }
}

TEST(TitleTick, AClickFollowedByAHeldKeyMixesButtonAndKey) {
  TestGame t;
  atMenu(t);
  TimerTick(t.g);  // shows the buttons, so the click can reach one
  t.events.click(Button::CM1);
  t.keys.hold(vk::Key2);
  TimerTick(t.g);
  EXPECT_EQ(t.g.Players, 2);
  EXPECT_EQ(t.g.MaxShots, 6);
  EXPECT_EQ(t.g.Lives, 100);
  EXPECT_EQ(t.g.MusicFile, "SOUND\\MUSIC2.MID");
  EXPECT_EQ(t.sounds(), (std::vector<std::string>{"mci close all", "mci play SOUND\\MUSIC2.MID",
                                                  "cue SOUND\\SW.wav"}));
  EXPECT_EQ(t.g.StartCount, 1);
}

TEST(TitleTick, TheKeyHelpFreezesTheStartCountUntilAStartIsRequestedAgain) {
  TestGame t;
  atMenu(t);
  t.keys.hold(vk::Key1);
  TimerTick(t.g);
  TimerTick(t.g);
  t.keys.release(vk::Key1);
  ASSERT_EQ(t.g.StartCount, 2);
  t.events.click(Button::CM3);
  for (int i = 0; i < 4; ++i) TimerTick(t.g);
  t.keys.hold(vk::Key3);  // pressing 3 again changes nothing
  TimerTick(t.g);
  t.keys.release(vk::Key3);
  EXPECT_EQ(t.g.TitleMode, 2);
  EXPECT_EQ(t.g.StartCount, 2);
  t.events.click(Button::CM2);
  TimerTick(t.g);
  EXPECT_EQ(t.g.TitleMode, 1);
  EXPECT_EQ(t.g.StartCount, 3);
  EXPECT_EQ(t.g.Lives, 200);
}

TEST(TitleTick, TheSpotlightTurnsAtTheFirstPointPastABound) {
  struct Case {
    Single x, stepX, y;
    Long stepY;
    Single wantX, wantStepX, wantY;
    Long wantStepY;
  };
  const Case cases[] = {
      {300, 5, 200, 5, 305, 5, 205, 5},
      {645, 5, 445, 5, 650, 5, 450, 5},    // on the bound: no turn yet
      {650, 5, 450, 5, 655, -5, 455, -5},  // past it: turns
      {105, -5, 105, -5, 100, -5, 100, -5},
      {100, -5, 100, -5, 95, 5, 95, 5},
  };
  for (const Case& c : cases) {
    TestGame t;
    atMenu(t);
    t.g.LightX = c.x;
    t.g.LightStepX = c.stepX;
    t.g.LightY = c.y;
    t.g.LightStepY = c.stepY;
    TimerTick(t.g);
    EXPECT_EQ(t.g.LightX, c.wantX) << c.x;
    EXPECT_EQ(t.g.LightStepX, c.wantStepX) << c.x;
    EXPECT_EQ(t.g.LightY, c.wantY) << c.y;
    EXPECT_EQ(t.g.LightStepY, c.wantStepY) << c.y;
  }
}

// The title picture as the mosaic with this block size leaves it: squares
// aligned to the canvas corner take their top-left pixel's colour.
bool showsMosaic(const Surface& back, const Surface& title, int block) {
  for (int y = 250; y < 330; y += 3) {
    for (int x = 280; x < 520; ++x) {
      const int sx = block > 1 ? x - x % block : x;
      const int sy = block > 1 ? y - y % block : y;
      if (back.at(x, y) != title.at(sx, sy)) return false;
    }
  }
  return true;
}

TEST(TitleStart, SixTicksOfGrowingBlocksThenPlayWithTheLivesAndMusicAKeyLeaves) {
  TestGame t;
  t.loadPictures();
  atMenu(t);
  t.keys.hold(vk::Key1);
  // The requesting tick draws with block 0, the next six with 1 to 6; the
  // sixth of them starts the game.
  for (int block = 0; block <= 5; ++block) {
    darkenSpotlight(t.g);
    TimerTick(t.g);
    ASSERT_EQ(t.g.screen(), Screen::Title) << block;
    EXPECT_TRUE(showsMosaic(t.g.BACK, t.g.pics.PIC[1], block)) << block;
    if (block >= 2) {
      EXPECT_FALSE(showsMosaic(t.g.BACK, t.g.pics.PIC[1], block - 1)) << block;
    }
  }
  t.keys.release(vk::Key1);
  darkenSpotlight(t.g);
  runStep(t.g);  // the tick that starts the game runs on into the first frame

  Game& g = t.g;
  EXPECT_EQ(g.screen(), Screen::Play);
  EXPECT_FALSE(g.tickerEnabled);
  EXPECT_EQ(g.StartCount, 7);
  EXPECT_EQ(g.Lives, 0);
  EXPECT_EQ(g.MusicFile, "SOUND\\STARTGAME.MID");
  EXPECT_EQ(t.sounds(), (std::vector<std::string>{"cue SOUND\\BUZZ5.wav"}));
  EXPECT_EQ(g.FrameMs, 0);
  EXPECT_EQ(g.form.backX, 0);
  EXPECT_EQ(g.form.backY, 20);
  EXPECT_TRUE(g.form.LABEL1.visible && g.form.Label3.visible && g.form.Label4.visible);
  EXPECT_FALSE(g.form.CM1.visible || g.form.CM2.visible || g.form.CM3.visible);
  EXPECT_EQ(g.form.LABEL1.caption, "第  1  关");
  EXPECT_EQ(g.form.Label3.caption, "飞机生命： 0");
}

TEST(TitleStart, EscWhileTheStartIsUnderWayEndsTheProgram) {
  TestGame t;
  atMenu(t);
  t.keys.hold(vk::Key2);
  for (int i = 0; i < 4; ++i) TimerTick(t.g);
  ASSERT_EQ(t.g.StartCount, 4);
  t.keys.hold(vk::Escape);
  TimerTick(t.g);
  EXPECT_TRUE(t.g.ended);
  EXPECT_EQ(t.g.StartCount, 4);
  EXPECT_EQ(t.display.calls.back(), "SetCooperativeLevel BACK 8");
}

TEST(TitleRun, AButtonStartsPlaySixTicksLaterAndNoTitleTickFollows) {
  Options o;
  o.steps = 1000;
  long playFrom = -1;
  Single lightAtStart = 0;
  bool lightMovedInPlay = false;
  const auto result = test::runHeadless(
      o, "190 click CM2\n230 hold esc\n",
      [](HeadlessRunner& r) {
        EXPECT_EQ(r.step(), 230);  // Esc ends play at the start of that frame
        EXPECT_EQ(r.game().Lives, 200);
        const auto& ops = r.sound().operations;
        ASSERT_GE(ops.size(), 5u);
        EXPECT_EQ(ops[1], "mci close all");
        EXPECT_EQ(ops[2], "mci play SOUND\\MUSIC2.MID");
        EXPECT_EQ(ops[3], "cue SOUND\\SW.wav");
        EXPECT_EQ(ops[4], "cue SOUND\\BUZZ5.wav");
      },
      [&](Game& g, long step) {
        if (g.screen() == Screen::Play && playFrom < 0) {
          playFrom = step;
          lightAtStart = g.LightX;
        } else if (playFrom >= 0 && g.LightX != lightAtStart) {
          lightMovedInPlay = true;
        }
      });
  EXPECT_EQ(result.exitCode, 0);
  // The click is handled at step 190 and the start comes six ticks later, so
  // step 197 is the first that begins in play.
  EXPECT_EQ(playFrom, 197);
  EXPECT_FALSE(lightMovedInPlay);
}

}  // namespace
}  // namespace skyrend
