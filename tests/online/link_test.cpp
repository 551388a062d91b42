// Two sides of one online game in one process, over an in-memory link made
// bad in every way a real one is. Each side runs frames on its own clock
// (the joiner starts later and its clock runs a little fast), plays its own
// inputs and carries out its session's requests on the real game. The
// states at every confirmed step must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "online/online_input.h"
#include "online/rollback_session.h"
#include "services/memory_transport.h"
#include "tests/online/online_peer.h"

namespace skyrend::online::test {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// A player's own keys at its own step: held for stretches, and the host
// clicks the two-player start once the menu is up.
Input playerInput(int player, long step) {
  if (player == 0 && step == 200) return bits::ClickCM2;
  if (step < 210) return 0;
  std::mt19937_64 r(std::uint64_t(player + 1) * 1000003u + std::uint64_t(step / 6));
  return Input(r() & (bits::Left | bits::Right | bits::Up | bits::Down | bits::Fire));
}

struct Side {
  Side(Transport& transport, int player, SessionSettings settings)
      : session(transport, withPlayer(settings, player)), player(player) {}
  static SessionSettings withPlayer(SessionSettings s, int player) {
    s.localPlayer = player;
    return s;
  }

  // One frame: take in what arrived, offer this frame's input, carry out
  // the requests.
  void frame(double nowMs) {
    session.poll(std::uint32_t(nowMs));
    if (session.interrupted()) sawInterrupted = true;
    const auto& requests =
        session.advance(playerInput(player, session.currentStep()), std::uint32_t(nowMs));
    for (const Request& r : requests) {
      if (plant && r.kind == Request::Kind::Advance) plant(peer.g, r.step);
      if (r.kind == Request::Kind::Advance && r.replay) ++replayed;
      peer.online.carryOut(r, session);
    }
    maxSlowdown = std::max(maxSlowdown, session.slowdown());
    next += kFrameMs * rate * (1 + session.slowdown());
  }

  Peer peer{5};
  RollbackSession session;
  int player;
  double next = 0;
  double rate = 1;
  std::function<void(Game&, long)> plant;
  bool sawInterrupted = false;
  long replayed = 0;
  double maxSlowdown = 0;
};

struct Link {
  const char* name;
  LinkConditions hostToJoiner;
  LinkConditions joinerToHost;
  bool ends = false;  // the partner is lost for good
};

struct Outcome {
  std::array<std::vector<std::uint64_t>, 2> hashes;
  std::array<SessionState, 2> states{};
  std::array<long, 2> desyncAt{};
  std::array<bool, 2> sawInterrupted{};
  long replayed = 0;
  std::array<SendStats, 2> sent{};
  double seconds = 0;
  double maxSlowdown = 0;
};

Outcome playOnline(const Link& link, long steps, SessionSettings settings = {},
                   std::function<void(Game&, long)> plant = {},
                   const std::function<void(MemoryLink&, double)>& everyFrame = {}) {
  MemoryLink memory(99, link.hostToJoiner, link.joinerToHost);
  std::string error;
  memory.a().host(7777, error);
  memory.b().join("10.0.0.1", 7777, error);
  std::array<std::unique_ptr<Side>, 2> sides;
  sides[0] = std::make_unique<Side>(memory.a(), 0, settings);
  sides[1] = std::make_unique<Side>(memory.b(), 1, settings);
  sides[1]->next = 37;     // joins a little later
  sides[1]->rate = 0.995;  // and its clock runs a little fast
  sides[1]->plant = std::move(plant);

  double now = 0;
  const double limit = 60000;
  auto done = [&] {
    for (auto& s : sides)
      if (s->session.running() && long(s->session.confirmedHashes().size()) < steps) return false;
    return true;
  };
  while (!done() && now < limit) {
    Side& side = sides[0]->next <= sides[1]->next ? *sides[0] : *sides[1];
    now = side.next;
    memory.setNow(now);
    if (everyFrame) everyFrame(memory, now);
    side.frame(now);
  }
  Outcome out;
  for (int i = 0; i < 2; ++i) {
    const Side& s = *sides[std::size_t(i)];
    out.hashes[std::size_t(i)] = s.session.confirmedHashes();
    out.states[std::size_t(i)] = s.session.state();
    out.desyncAt[std::size_t(i)] = s.session.desyncStep();
    out.sawInterrupted[std::size_t(i)] = s.sawInterrupted;
    out.replayed += s.replayed;
    out.sent[std::size_t(i)] = memory.sent(i);
    out.maxSlowdown = std::max(out.maxSlowdown, s.maxSlowdown);
  }
  out.seconds = now / 1000;
  return out;
}

LinkConditions delayed(double ms, double jitter = 0) {
  LinkConditions c;
  c.delayMs = ms;
  c.jitterMs = jitter;
  return c;
}

LinkConditions with(LinkConditions c, double LinkConditions::*field, double value) {
  c.*field = value;
  return c;
}

LinkConditions blackout(double fromMs, double toMs) {
  LinkConditions c = delayed(20);
  c.blackoutFromMs = fromMs;
  c.blackoutToMs = toMs;
  return c;
}

LinkConditions bursts() {
  LinkConditions c = delayed(30, 10);
  c.burstStart = 0.05;
  c.burstStay = 0.75;  // one in five lost, in runs of about four
  return c;
}

const Link kLinks[] = {
    {"clean", delayed(0), delayed(0)},
    {"100ms_jitter_30", delayed(70, 60), delayed(70, 60)},
    {"loss_10pc", with(delayed(30), &LinkConditions::loss, 0.1),
     with(delayed(30), &LinkConditions::loss, 0.1)},
    {"loss_20pc_in_bursts", bursts(), bursts()},
    {"duplicates_5pc", with(delayed(30, 5), &LinkConditions::duplicate, 0.05),
     with(delayed(30, 5), &LinkConditions::duplicate, 0.05)},
    {"reordering",
     with(with(delayed(30, 20), &LinkConditions::reorder, 0.2), &LinkConditions::reorderMs, 40),
     with(with(delayed(30, 20), &LinkConditions::reorder, 0.2), &LinkConditions::reorderMs, 40)},
    {"loss_one_direction", with(delayed(40), &LinkConditions::loss, 0.3), delayed(40)},
    {"blackout_1s", blackout(5000, 6000), blackout(5000, 6000)},
    {"blackout_15s", blackout(5000, 20000), blackout(5000, 20000), true},
};

class BadLinks : public ::testing::TestWithParam<Link> {};

TEST_P(BadLinks, BothSidesAgreeAtEveryConfirmedStep) {
  const Link& link = GetParam();
  const long steps = 900;
  const Outcome out = playOnline(link, steps);
  if (link.ends) {
    // Both notice, neither hangs, and what was confirmed before agrees.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(out.states[std::size_t(i)], SessionState::Gone) << "side " << i;
      EXPECT_TRUE(out.sawInterrupted[std::size_t(i)]);
    }
    EXPECT_LT(out.seconds, 17.0);
  } else {
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(out.states[std::size_t(i)], SessionState::Running) << "side " << i;
      ASSERT_GE(long(out.hashes[std::size_t(i)].size()), steps) << "side " << i;
    }
  }
  const std::size_t common = std::min(out.hashes[0].size(), out.hashes[1].size());
  EXPECT_GT(common, 200u);
  for (std::size_t step = 0; step < common; ++step)
    ASSERT_EQ(out.hashes[0][step], out.hashes[1][step]) << "step " << step;
  for (const SendStats& s : out.sent) EXPECT_LT(s.largest, 512u);
  if (std::string(link.name) != "clean" && !link.ends) {
    EXPECT_GT(out.replayed, 0);
  }
  if (std::string(link.name) == "blackout_1s") {
    EXPECT_TRUE(out.sawInterrupted[0] && out.sawInterrupted[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Online, BadLinks, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Online, ADifferencePlantedOnOneSideIsReportedByBothAtTheFirstComparedStep) {
  SessionSettings settings;
  settings.hashEvery = 8;
  const Outcome out = playOnline(kLinks[1], 900, settings, [](Game& g, long step) {
    if (step == 300) g.P1X += 1;
  });
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(out.states[std::size_t(i)], SessionState::Desynced) << "side " << i;
    EXPECT_EQ(out.desyncAt[std::size_t(i)], 304) << "side " << i;  // the state after step 300
  }
}

// A stranger's packets, well formed and aimed at the session, and the
// partner's own address with another session's number, change nothing.
TEST(Online, StrangersAndOtherSessionsChangeNothing) {
  std::vector<std::uint8_t> forged;
  Inputs lies;
  lies.count = 40;
  lies.inputs.fill(bits::Fire | bits::Left);
  const auto strangers = [&](MemoryLink& memory, double now) {
    if (long(now) % 50 > 16) return;
    for (int side = 0; side < 2; ++side) {
      lies.first = std::uint32_t(now / kFrameMs) & ~7u;
      writePacket({0, lies}, forged);
      memory.inject(side, forged, "10.0.0.9:7777");
      writePacket({1234, lies}, forged);
      memory.inject(side, forged, side == 0 ? "10.0.0.2:7777" : "10.0.0.1:7777");
    }
  };
  const Outcome clean = playOnline(kLinks[1], 600);
  const Outcome attacked = playOnline(kLinks[1], 600, {}, {}, strangers);
  for (int i = 0; i < 2; ++i) {
    ASSERT_GE(attacked.hashes[std::size_t(i)].size(), 600u);
    for (std::size_t step = 0; step < 600; ++step)
      ASSERT_EQ(attacked.hashes[std::size_t(i)][step], clean.hashes[0][step])
          << "side " << i << " step " << step;
  }
}

TEST(Online, ASideThatRunsAheadSlowsGentlyAndNeverStopsForWholeFrames) {
  const Outcome out = playOnline(kLinks[1], 900);
  EXPECT_GT(out.maxSlowdown, 0.0);
  EXPECT_LE(out.maxSlowdown, 0.1);
}

}  // namespace
}  // namespace skyrend::online::test
