/*
 * Checks the SDL-backed platform: a pacing rule, and SdlDisplay and SdlEvents on SDL's dummy video
 * driver. The pacing table gives the previous deadline, the current time, the period and a stall
 * bound, and checks the next deadline, including when the 64-bit nanosecond counter wraps. The
 * fixtures keep a game-mode SdlSession open for each test. The display tests call the
 * cooperative-level, mode, show and restore methods in the order a game does. The event tests push
 * SDL events and count what processPending reports through its click and close callbacks.
 */
#include "services/sdl/sdl_platform.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "services/sdl/pacing.h"

namespace skyrend {
namespace {

// ---- pacing arithmetic ----------------------------------------------------

constexpr std::uint64_t kMs = 1'000'000;  // in ns
// 16,666,666 ns, because integer division drops the fraction of a 60 Hz frame.
constexpr std::uint64_t kPeriod = 1000 * kMs / 60;
constexpr std::uint64_t kStall = 100 * kMs;
constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();

// The rule the cases fix: the deadline is previous plus one period, in wrapping unsigned
// arithmetic, unless now is more than kStall past it; then the deadline restarts at now. 50 ms
// late keeps a deadline already in the past, so frames catch up, while 101 ms late returns exactly
// now.
TEST(Pacing, NextDeadline) {
  struct Case {
    const char* what;
    std::uint64_t previous, now, expected;
  };
  // In the wrap cases previous + kPeriod overflows to kPeriod - kMs - 1, about 15.67 ms; now = 5
  // ns lies before that, and 500 ms lies far past it, so it restarts.
  const Case cases[] = {
      {"early: one period on", 1000 * kMs, 1001 * kMs, 1000 * kMs + kPeriod},
      {"a little late: still absolute, to catch up", 1000 * kMs, 1000 * kMs + kPeriod + 50 * kMs,
       1000 * kMs + kPeriod},
      {"stalled: restart at now", 1000 * kMs, 1000 * kMs + kPeriod + 101 * kMs,
       1101 * kMs + kPeriod},
      {"across the counter's wrap", kTop - kMs, 5, kTop - kMs + kPeriod},
      {"stalled across the wrap", kTop - kMs, 500 * kMs, 500 * kMs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pacing::nextDeadline(c.previous, c.now, kPeriod, kStall), c.expected) << c.what;
  }
}

// ---- display and events on the dummy video driver ---------------------------

class SdlGameTest : public testing::Test {
 protected:
  // Each test gets its own game-mode session, started before the test body and ended after it.
  SdlSession session_{SdlSession::Mode::Game};
};

// A test or a tool may hold a second session beside the game's: ending it
// must not take SDL away from the one still alive.
TEST_F(SdlGameTest, AnotherSessionEndingLeavesThisOneRunning) {
  { SdlSession other(SdlSession::Mode::Headless); }
  // The headless session has already ended here, yet video and the font library must still report
  // as started, and a display must still open.
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_GT(TTF_WasInit(), 0);
  SdlDisplay display(true);
  display.SetDisplayMode(800, 600, 32, 0, 0);
}

TEST_F(SdlGameTest, DisplayOpensShowsAndGivesTheDesktopBack) {
  for (const bool windowed : {false, true}) {
    SCOPED_TRACE(windowed ? "windowed" : "full screen");
    SdlDisplay display(windowed);
    Surface canvas(800, 600, 0xFF204060);
    WindowLayout layout;
    // Before SetDisplayMode, show and RestoreDisplayMode must do nothing and leave the display
    // closed.
    display.show(canvas, layout);  // before the mode is set: nothing to show on
    display.RestoreDisplayMode();  // before the mode is set: nothing to give back
    EXPECT_FALSE(display.isOpen());

    display.SetCooperativeLevel("Form1", SdlDisplay::kExclusive);
    display.SetDisplayMode(800, 600, 32, 0, 0);
    EXPECT_TRUE(display.isOpen());
    layout.LABEL1 = {48, 1, 100, 25, true, "第  1  关", 0xFF0000, true, 0x000080, 12};
    display.show(canvas, layout);
    display.show(canvas, layout);

    display.RestoreDisplayMode();
    display.SetCooperativeLevel("BACK", SdlDisplay::kNormal);
    // A second restore, after going back to the normal level, must also be harmless.
    display.RestoreDisplayMode();
    EXPECT_FALSE(display.isOpen());
    EXPECT_EQ(display.cooperativeLevel(), SdlDisplay::kNormal);
  }
}

// The window keeps its last picture and uploads only what changed: frame
// after frame it must still show exactly what WindowPicture composes, as the
// canvas, the labels, the buttons and the canvas's place change.
TEST_F(SdlGameTest, WindowShowsTheComposedPictureFrameAfterFrame) {
  SdlDisplay display(/*windowed=*/true);
  display.SetDisplayMode(800, 600, 32, 0, 0);
  WindowPicture expected;
  const Surface faceA(150, 50, 0xFF00A000), faceB(150, 50, 0xFFA00000), faceC(90, 30, 0xFF0000A0);
  WindowLayout layout;
  layout.CM1 = {600, 400, 150, 50, true, &faceA};
  layout.CM2 = {600, 460, 150, 50, true, &faceB};
  layout.CM3 = {700, 570, 150, 50, true, &faceC};  // smaller face, cut at the corner
  layout.LABEL1 = {48, 1, 100, 25, false, "第  1  关", 0xFF0000, true, 0x000080, 12};
  layout.Label3 = {300, 1, 200, 19, false, "飞机生命： 100", 0xFFFFFF, false, 0, 12};

  struct Frame {
    const char* what;
    std::function<void(WindowLayout&)> change;
  };
  // The changes accumulate: each lambda edits the layout that the frames before it left, so the
  // pause overlay sits over the strip layout with backY 20.
  const Frame frames[] = {
      {"title with its buttons", [](WindowLayout&) {}},
      {"the same layout, a new canvas", [](WindowLayout&) {}},
      {"play: labels in a strip above the canvas",
       [](WindowLayout& l) {
         l.CM1.visible = l.CM2.visible = l.CM3.visible = false;
         l.LABEL1.visible = l.Label3.visible = true;
         l.backY = 20;
       }},
      {"play goes on", [](WindowLayout&) {}},
      {"a caption changes", [](WindowLayout& l) { l.Label3.caption = "飞机生命： 99"; }},
      {"captions over the canvas (the pause)",
       [](WindowLayout& l) {
         l.overlay = {{250, 225, 400, 60, true, "暂停  PAUSED", 0xFFFF00, false, 0, 36}};
       }},
      {"they stay over the next canvas", [](WindowLayout&) {}},
      {"and go with the pause", [](WindowLayout& l) { l.overlay.clear(); }},
      {"an ending: the canvas covers the window", [](WindowLayout& l) { l.backY = 0; }},
      {"a button over the canvas again", [](WindowLayout& l) { l.CM2.visible = true; }},
  };
  std::uint32_t seed = 1;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    f.change(layout);
    Surface canvas(800, 600);
    // A linear congruential sequence gives every frame fresh pixels, so an upload that skipped a
    // region would show. The shift keeps the top 24 bits, and kOpaque is ORed in.
    for (auto& p : canvas.px) p = kOpaque | ((seed = seed * 1664525u + 1013904223u) >> 8);
    display.show(canvas, layout);
    // What the window holds must match a fresh composition pixel for pixel.
    const Surface shown = display.readBack();
    ASSERT_EQ(shown.w, 800);
    ASSERT_EQ(shown.h, 600);
    EXPECT_TRUE(shown.px == expected.compose(canvas, layout).px);
  }
}

// ASSERT_EQ inside a void helper ends only the helper, not the calling test.
void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushClick(int downX, int downY, int upX, int upY, Uint8 button = SDL_BUTTON_LEFT) {
  pushMouse(SDL_MOUSEBUTTONDOWN, downX, downY, button);
  pushMouse(SDL_MOUSEBUTTONUP, upX, upY, button);
}

class SdlEventsTest : public SdlGameTest {
 protected:
  SdlEventsTest() {
    layout_.CM1 = {600, 400, 150, 50, true, nullptr};
    layout_.CM2 = {600, 460, 150, 50, true, nullptr};
    layout_.CM3 = {600, 520, 150, 50, false, nullptr};
    // Drops anything already queued, so each test sees only the events it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void process() {
    events_.processPending(
        layout_, [this](Button b) { clicks_.push_back(b); }, [this] { ++closes_; });
  }

  WindowLayout layout_;
  SdlEvents events_;
  std::vector<Button> clicks_;
  int closes_ = 0;
};

TEST_F(SdlEventsTest, ClickIsPressAndReleaseInsideOneVisibleButton) {
  // CM1 spans x 600..749 and y 400..449 inclusive, so 749,449 is its last pixel and 750 is
  // outside.
  pushClick(600, 400, 749, 449);  // CM1, corner to corner
  pushClick(610, 470, 620, 480);  // CM2
  pushClick(610, 410, 610, 470);  // CM1 down, CM2 up: nothing
  pushClick(610, 530, 610, 530);  // invisible CM3: nothing
  pushClick(750, 410, 750, 410);  // just right of CM1: nothing
  pushClick(610, 410, 610, 410, SDL_BUTTON_RIGHT);
  process();
  EXPECT_EQ(clicks_, (std::vector<Button>{Button::CM1, Button::CM2}));
  EXPECT_EQ(closes_, 0);
}

// SdlEvents must remember the press from the first call until the release arrives in the second.
TEST_F(SdlEventsTest, PressAndReleaseMayFallInDifferentCalls) {
  pushMouse(SDL_MOUSEBUTTONDOWN, 610, 410);
  process();
  pushMouse(SDL_MOUSEBUTTONUP, 612, 412);
  process();
  EXPECT_EQ(clicks_, std::vector<Button>{Button::CM1});
}

TEST_F(SdlEventsTest, CloseRequestIsHeardOnceAndMayThrow) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);
  SDL_PushEvent(&quit);
  // A window close and a quit in one batch give a single close callback.
  process();
  EXPECT_EQ(closes_, 1);

  // A handler that throws (an error) leaves the events object usable.
  SDL_PushEvent(&quit);
  pushClick(610, 410, 610, 410);
  struct Ended {};
  // The handler throws at the quit, which is queued before the click. The no-op click handler must
  // get nothing, and the next process() must still deliver CM1, so the throw must not lose the
  // click.
  EXPECT_THROW(events_.processPending(
                   layout_, [](Button) {}, [] { throw Ended{}; }),
               Ended);
  process();
  EXPECT_EQ(clicks_, std::vector<Button>{Button::CM1});
}

}  // namespace
}  // namespace skyrend
