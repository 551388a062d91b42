// The online screen over the title, on a lobby that does what the test
// says: host or join, the partner, the delay, the countdown, and Esc.
#include "comforts/online_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

using test::TestGame;
using Stage = LobbyStatus::Stage;

// Records each call in order in calls and changes its status at once. poll() does nothing, so the
// stage moves only through the screen's calls or through partnerCame() and bothReady().
class FakeLobby : public Lobby {
 public:
  void host() override {
    calls.push_back("host");
    status_.stage = Stage::Waiting;
    status_.hosting = true;
    status_.port = 7777;
    status_.addresses = {"192.168.1.20"};
  }
  void join(const std::string& address) override {
    calls.push_back("join " + address);
    status_.stage = Stage::Waiting;
    status_.calling = address;
  }
  void ready(int inputDelay) override {
    calls.push_back("ready " + std::to_string(inputDelay));
    status_.stage = Stage::Ready;
  }
  void leave() override {
    calls.push_back("leave");
    // Resetting to a default LobbyStatus clears the stage, hosting, the address and the partner.
    status_ = LobbyStatus{};
  }
  void poll() override {}
  const LobbyStatus& status() const override { return status_; }
  void begin() override { calls.push_back("begin"); }

  void partnerCame(int pingMs) {
    status_.stage = Stage::Greeted;
    status_.partnerName = "Bo";
    status_.pingMs = pingMs;
    // The test expects the screen to adopt this suggested delay as its input delay.
    status_.suggestedDelay = 3;
  }
  void bothReady() { status_.stage = Stage::Starting; }

  std::vector<std::string> calls;

 private:
  LobbyStatus status_;
};

// The title with its menu shown, on a platform with a lobby.
struct TitleWithLobby {
  TitleWithLobby() {
    t.startValues();
    t.g.screens.reset(Screen::Title);
    t.g.tickerEnabled = true;
    t.g.MenuShown = 1;
    t.g.form.CM1.visible = t.g.form.CM2.visible = t.g.form.CM3.visible = true;
    t.g.lobby = &lobby;
  }
  // The key is held for one frame and released in the next, so each tap takes two frames.
  void tap(int key) {
    t.keys.hold(key);
    t.frame();
    t.keys.release(key);
    t.frame();
  }
  // Every caption's text, one after another, to look for words in.
  std::string shown() const {
    std::string all;
    for (const LabelControl& l : t.g.form.overlay) all += l.caption + "\n";
    return all;
  }

  TestGame t;
  FakeLobby lobby;
};

struct OnlineScreen : ::testing::Test, TitleWithLobby {};

TEST_F(OnlineScreen, OpensOnlyWhereThePlatformCanPlayOnline) {
  t.g.lobby = nullptr;
  // With no lobby, N leaves the title as it is.
  tap(vk::N);
  EXPECT_EQ(t.g.screen(), Screen::Title);
  t.g.lobby = &lobby;
  tap(vk::N);
  EXPECT_EQ(t.g.screen(), Screen::Online);
  EXPECT_FALSE(t.g.form.CM1.visible);
}

TEST_F(OnlineScreen, HostingShowsWhereToJoinThenThePartnerAndCountsDownTogether) {
  tap(vk::N);
  tap(vk::Enter);
  EXPECT_EQ(lobby.calls, std::vector<std::string>{"host"});
  EXPECT_NE(shown().find("192.168.1.20:7777"), std::string::npos) << shown();

  lobby.partnerCame(95);
  t.frame();
  EXPECT_NE(shown().find("Bo"), std::string::npos) << shown();
  EXPECT_NE(shown().find("95 ms"), std::string::npos) << shown();
  EXPECT_EQ(t.g.lobbyScreen.inputDelay, 3) << "the delay follows the ping";
  // Right raises the delay from the suggested 3 to 4, which Enter then passes to ready().
  tap(vk::Right);
  tap(vk::Enter);
  EXPECT_EQ(lobby.calls.back(), "ready 4");

  lobby.bothReady();
  const std::uint32_t from = t.clock.GetTickCount();
  while (!t.g.ended && t.clock.GetTickCount() - from < 2 * kCountdownMs) t.frame();
  EXPECT_NEAR(double(t.clock.GetTickCount() - from), kCountdownMs, 2.0 * t.stepMs);
  EXPECT_EQ(lobby.calls.back(), "begin");
  EXPECT_TRUE(t.g.ended);
  EXPECT_EQ(std::count(t.display.calls.begin(), t.display.calls.end(), "RestoreDisplayMode"), 0)
      << "the window stays up for the online game";
}

TEST_F(OnlineScreen, JoiningTakesTheTypedAddressAndKeepsIt) {
  Settings s;
  s.online.lastAddress = "10.0.0.7";
  t.g.comforts->change(s);
  tap(vk::N);
  tap(vk::Down);
  tap(vk::Enter);
  t.events.type("x");  // the last address is offered, and can be mended
  t.frame();
  tap(vk::Back);
  t.events.type("8:7000");
  t.frame();
  tap(vk::Enter);
  EXPECT_EQ(lobby.calls, std::vector<std::string>{"join 10.0.0.78:7000"});
  EXPECT_EQ(t.g.comforts->settings().online.lastAddress, "10.0.0.78:7000");
  EXPECT_NE(shown().find("10.0.0.78:7000"), std::string::npos) << shown();
}

TEST_F(OnlineScreen, EscLeavesAtAnyPointAndTheTitleIsAsItWas) {
  // 0 leaves straight from the online menu, 1 after hosting, and 2 after a partner has been
  // greeted.
  for (const int readyOrNot : {0, 1, 2}) {
    TitleWithLobby fresh;
    TestGame& g = fresh.t;
    // One frame lets the title draw its captions before its layout is captured.
    fresh.t.frame();
    const WindowLayout before = g.g.form;
    fresh.tap(vk::N);
    if (readyOrNot > 0) fresh.tap(vk::Enter);
    if (readyOrNot > 1) fresh.lobby.partnerCame(40);
    g.keys.hold(vk::Escape);
    g.frame();
    g.frame();
    // Esc acts only on release, so a held Esc must not reach the title once the online screen has
    // closed.
    EXPECT_EQ(g.g.screen(), Screen::Online) << "still held: the title must not take it";
    g.keys.release(vk::Escape);
    g.frame();
    EXPECT_EQ(g.g.screen(), Screen::Title) << readyOrNot;
    EXPECT_FALSE(g.g.ended) << readyOrNot;
    EXPECT_EQ(fresh.lobby.calls.back(), "leave") << readyOrNot;
    EXPECT_EQ(g.g.form.overlay, before.overlay) << readyOrNot;
    EXPECT_EQ(g.g.form.CM1.visible, before.CM1.visible) << readyOrNot;
  }
}

}  // namespace
}  // namespace skyrend
