// What the two players do together online: the pause says who paused, the
// options open for one side alone and never reach the shared game, and a
// new game waits for both. Two sides run in step over a clean in-memory
// link; the states at every confirmed step must agree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "flow/ending_screens.h"
#include "online/local_options.h"
#include "online/online_input.h"
#include "services/memory_transport.h"
#include "tests/online/online_peer.h"

namespace skyrend::online::test {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr long kStart = 200;  // the host starts a two-player game

// A side's input at its step; the host starts the game.
using Script = std::function<Input(int side, long step)>;

bool within(long step, long from, long steps = 4) { return step >= from && step < from + steps; }

class PlayTogether : public ::testing::Test {
 protected:
  PlayTogether() {
    std::string error;
    link.a().host(7777, error);
    link.b().join("10.0.0.1", 7777, error);
    for (int i = 0; i < 2; ++i) {
      SessionSettings s;
      s.localPlayer = i;
      sessions[std::size_t(i)] = std::make_unique<RollbackSession>(i ? link.b() : link.a(), s);
      peers[std::size_t(i)] = std::make_unique<Peer>(5);
    }
    // As in the window, the shared game and the options share the player's
    // comforts.
    hostOptions = std::make_unique<LocalOptions>(hostKeys, hostEvents, peers[0]->g.ownComforts);
  }

  // Frames on both sides until both have confirmed `step`, or a session
  // ends (the games differ).
  void playTo(long step) {
    while ((confirmed(0) <= step || confirmed(1) <= step) && sessions[0]->running() &&
           sessions[1]->running()) {
      now += kFrameMs;
      link.setNow(now);
      for (int i = 0; i < 2; ++i) frame(i);
    }
  }

  void frame(int side) {
    RollbackSession& session = *sessions[std::size_t(side)];
    Peer& peer = *peers[std::size_t(side)];
    session.poll(std::uint32_t(now));
    const long step = session.currentStep();
    Input input = side == 0 && step == kStart ? bits::ClickCM2 : script(side, step);
    if (side == 0) {
      hostKeys.releaseAll();
      for (const int key : hostHolds(step)) hostKeys.hold(key);
      hostOptions->frame(peer.g);
      if (hostOptions->isOpen()) input = hostOptions->input();
    }
    for (const Request& r : session.advance(input, std::uint32_t(now))) {
      if (plant && r.kind == Request::Kind::Advance) plant(peer.g, r.step);
      peer.online.carryOut(r, session);
    }
  }

  long confirmed(int side) const {
    return long(sessions[std::size_t(side)]->confirmedHashes().size());
  }
  const std::vector<std::uint64_t>& hashes(int side) const {
    return sessions[std::size_t(side)]->confirmedHashes();
  }
  void expectSidesAgree() const {
    const std::size_t common = std::min(hashes(0).size(), hashes(1).size());
    for (std::size_t step = 0; step < common; ++step)
      ASSERT_EQ(hashes(0)[step], hashes(1)[step]) << "step " << step;
  }
  static bool shows(const Game& g, const std::string& caption) {
    for (const LabelControl& l : g.form.overlay)
      if (l.caption == caption) return true;
    return false;
  }

  MemoryLink link{7, {}, {}};
  std::array<std::unique_ptr<RollbackSession>, 2> sessions;
  std::array<std::unique_ptr<Peer>, 2> peers;
  double now = 0;
  Script script = [](int, long) { return Input(0); };
  std::function<void(Game&, long)> plant;
  // The host's own keyboard beside what it sends, for its options.
  ScriptedKeys hostKeys;
  ScriptedEvents hostEvents;
  std::unique_ptr<LocalOptions> hostOptions;
  std::function<std::vector<int>(long)> hostHolds = [](long) { return std::vector<int>{}; };
};

class WhoPaused : public PlayTogether, public ::testing::WithParamInterface<int> {};

TEST_P(WhoPaused, BothSidesSayWhoPaused) {
  const int pauser = GetParam();
  script = [pauser](int side, long step) {
    return side == pauser && within(step, 260) ? bits::Pause : Input(0);
  };
  playTo(290);
  const std::string caption =
      pauser == 0 ? "玩家 1 暂停  Player 1 paused" : "玩家 2 暂停  Player 2 paused";
  for (const auto& p : peers) {
    EXPECT_EQ(p->g.screen(), Screen::Paused);
    EXPECT_TRUE(shows(p->g, caption));
  }
  expectSidesAgree();
}

INSTANTIATE_TEST_SUITE_P(Online, WhoPaused, ::testing::Values(0, 1));

TEST_F(PlayTogether, TheOptionsOpenForOneSideAloneAndNeverReachTheSharedGame) {
  // The joiner pauses; the host opens its options, turns its captions to
  // English and closes them; opens them again, and the joiner's resume
  // closes them.
  script = [](int side, long step) {
    if (side == 1 && (within(step, 260) || within(step, 400))) return bits::Pause;
    // What the host holds while its options are open never travels.
    if (side == 0 && step > kStart) return Input(bits::Fire | bits::Left);
    return Input(0);
  };
  hostHolds = [](long step) {
    std::vector<int> keys;
    if (within(step, 300) || within(step, 340) || within(step, 370)) keys.push_back(vk::O);
    if (step >= 306 && step < 318 && step % 2 == 0) keys.push_back(vk::Down);  // to the captions
    if (within(step, 322, 2)) keys.push_back(vk::Right);
    return keys;
  };
  playTo(290);
  ASSERT_EQ(peers[0]->g.screen(), Screen::Paused);
  EXPECT_FALSE(hostOptions->isOpen());

  playTo(310);
  ASSERT_TRUE(hostOptions->isOpen());
  EXPECT_EQ(hostOptions->layout().overlay.front().caption, "选项  OPTIONS");
  for (const auto& p : peers) EXPECT_EQ(p->g.screens.depth(), 2u);
  playTo(350);
  EXPECT_FALSE(hostOptions->isOpen());
  EXPECT_EQ(peers[0]->g.comforts->settings().captions, Captions::English);
  // Paused, with nothing sent while the options were open: the shared game
  // stands exactly as it stood before they opened.
  EXPECT_EQ(hashes(0)[299], hashes(0)[350]);

  playTo(380);
  EXPECT_TRUE(hostOptions->isOpen());
  playTo(600);
  EXPECT_FALSE(hostOptions->isOpen());
  EXPECT_EQ(peers[0]->g.screen(), Screen::Play);
  // Each reads the status line in its own words, and the games agree.
  EXPECT_EQ(peers[0]->g.form.LABEL1.caption, "Stage 1");
  EXPECT_NE(peers[1]->g.form.LABEL1.caption, "Stage 1");
  expectSidesAgree();
}

struct AgainCase {
  const char* name;
  int first;  // the side that asks first
  const char* waiting;
};

class PlayAgain : public PlayTogether, public ::testing::WithParamInterface<AgainCase> {};

TEST_P(PlayAgain, ANewGameBeginsOnlyOnceBothHaveAsked) {
  const AgainCase& c = GetParam();
  plant = [](Game& g, long step) {
    if (step != 5) return;
    g.screens.reset(Screen::Victory);
    enterVictory(g);
  };
  script = [&c](int side, long step) {
    const long asks = side == c.first ? 30 : 80;
    return within(step, asks) ? bits::Again : Input(0);
  };
  playTo(60);
  for (const auto& p : peers) {
    EXPECT_EQ(p->g.screen(), Screen::Victory);
    EXPECT_TRUE(shows(p->g, c.waiting));
  }
  playTo(100);
  for (const auto& p : peers) {
    EXPECT_EQ(p->g.screen(), Screen::Title);
    EXPECT_TRUE(p->g.form.overlay.empty());
  }
  expectSidesAgree();
}

INSTANTIATE_TEST_SUITE_P(
    Online, PlayAgain,
    ::testing::Values(AgainCase{"host_first", 0, "玩家 1 想再玩一局  Player 1 wants to play again"},
                      AgainCase{"joiner_first", 1,
                                "玩家 2 想再玩一局  Player 2 wants to play again"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skyrend::online::test
