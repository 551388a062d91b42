/*
 * Tests the online handshake over an in-memory link with 40 ms delay each way: greeting,
 * readiness, start, refusal of another version, leaving, and the delay suggested for a round trip.
 * Lobby puts a host and a joiner on the two ends of one MemoryLink, and run() moves the shared
 * simulated clock forward, polling both sides after each tick. The started game takes the host's
 * seed, tick base and session, and the larger of the two asked-for delays.
 */
#include "online/handshake.h"

#include <gtest/gtest.h>

#include "services/memory_transport.h"

namespace skyrend::online {
namespace {

struct Lobby {
  // joinerVersion lets a test give the joiner a version other than the host's "0.1"; the host asks
  // for a delay of 2 and the joiner for 4 unless told otherwise.
  explicit Lobby(std::string joinerVersion = "0.1", int hostDelay = 2, int joinerDelay = 4)
      : link(1, delayed(), delayed()),
        host(link.a(), {true, "0.1", "Ann", 0x5eed, 0xfeedbeef, hostDelay, 4242}),
        joiner(link.b(), {false, std::move(joinerVersion), "Bo", 0, 0, joinerDelay}) {
    std::string error;
    link.a().host(7777, error);
    link.b().join("10.0.0.1", 7777, error);
  }
  static LinkConditions delayed() {
    LinkConditions c;
    c.delayMs = 40;
    return c;
  }
  // Polls both sides for a simulated second.
  void run() {
    // 200 ticks of 5 ms make one simulated second, enough for several 80 ms round trips at 40 ms
    // each way.
    for (int ms = 0; ms < 1000; ms += 5) {
      link.setNow(now += 5);
      host.poll();
      joiner.poll();
    }
  }
  MemoryLink link;
  double now = 0;
  Handshake host;
  Handshake joiner;
};

TEST(Handshake, GreetReadyAndStartWithTheHostsSeedAndTheLargerDelay) {
  Lobby lobby;
  lobby.run();
  ASSERT_EQ(lobby.host.stage(), Handshake::Stage::Greeted);
  ASSERT_EQ(lobby.joiner.stage(), Handshake::Stage::Greeted);
  EXPECT_EQ(lobby.host.partnerName(), "Bo");
  EXPECT_EQ(lobby.joiner.partnerName(), "Ann");
  EXPECT_EQ(lobby.joiner.session(), 0x5eedu);

  // Readiness from one side alone leaves the host at Greeted; only after both call ready() do the
  // sides reach Started.
  lobby.joiner.ready();
  lobby.run();
  EXPECT_EQ(lobby.host.stage(), Handshake::Stage::Greeted);  // the host is not ready yet
  lobby.host.ready();
  lobby.run();
  for (const Handshake* side : {&lobby.host, &lobby.joiner}) {
    EXPECT_EQ(side->stage(), Handshake::Stage::Started);
    EXPECT_EQ(side->seed(), 0xfeedbeefu);
    EXPECT_EQ(side->tickBase(), 4242u);
    // The host asked for 2 and the joiner for 4, and both sides settle on 4.
    EXPECT_EQ(side->inputDelay(), 4);
    EXPECT_EQ(side->session(), 0x5eedu);
  }
}

TEST(Handshake, AnotherVersionIsRefusedOnBothSidesNamingBoth) {
  Lobby lobby("0.2");
  lobby.run();
  for (const Handshake* side : {&lobby.host, &lobby.joiner}) {
    ASSERT_EQ(side->stage(), Handshake::Stage::Refused);
    EXPECT_NE(side->refusal().find("0.1"), std::string::npos) << side->refusal();
    EXPECT_NE(side->refusal().find("0.2"), std::string::npos) << side->refusal();
  }
}

TEST(Handshake, LeavingTellsThePartnerAtOnce) {
  Lobby lobby;
  lobby.run();
  lobby.host.leave();
  lobby.run();
  EXPECT_EQ(lobby.joiner.stage(), Handshake::Stage::Lost);
}

// Each row pairs a round trip with the expected delay: 0 and 30 ms give 1, 40 gives 2, 100 gives
// 3, and 180 and 900 both give 6, so the delay grows no further past 180 ms.
TEST(Handshake, TheSuggestedDelayCoversTheTripOneWay) {
  struct Case {
    double roundTripMs;
    int delay;
  };
  for (const Case c :
       {Case{0, 1}, Case{30, 1}, Case{40, 2}, Case{100, 3}, Case{180, 6}, Case{900, 6}})
    EXPECT_EQ(suggestedDelay(c.roundTripMs), c.delay) << c.roundTripMs << " ms";
}

}  // namespace
}  // namespace skyrend::online
