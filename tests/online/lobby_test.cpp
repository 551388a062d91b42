// The window's lobby, both sides over an in-memory link: from hosting and
// joining to both games beginning with the host's seed, tick base and the
// larger delay; and the ways it fails.
#include <gtest/gtest.h>

#include <memory>

#include "app/net_lobby.h"
#include "services/memory_transport.h"

namespace skyrend {
namespace {

using Stage = LobbyStatus::Stage;

// The lobby owns its transport; the link owns the two ends of the test.
class Borrowed : public Transport {
 public:
  // Every override passes straight to end_, so anything the lobby does through its transport,
  // disconnect included, reaches the shared link end; end_ must not outlive the MemoryLink.
  explicit Borrowed(Transport& end) : end_(end) {}
  bool host(std::uint16_t port, std::string& error) override { return end_.host(port, error); }
  bool join(const std::string& address, std::uint16_t port, std::string& error) override {
    return end_.join(address, port, error);
  }
  void poll() override { end_.poll(); }
  bool receive(Datagram& out) override { return end_.receive(out); }
  void send(std::span<const std::uint8_t> bytes, Delivery delivery) override {
    end_.send(bytes, delivery);
  }
  bool connected() const override { return end_.connected(); }
  std::string peerAddress() const override { return end_.peerAddress(); }
  std::uint16_t localPort() const override { return end_.localPort(); }
  double roundTripMs() const override { return end_.roundTripMs(); }
  void disconnect() override { end_.disconnect(); }

 private:
  Transport& end_;
};

// 40 ms each way gives the 80 ms ping the first test expects.
LinkConditions delayed() {
  LinkConditions c;
  c.delayMs = 40;
  return c;
}

struct TwoLobbies {
  // link is declared first, so it is built before host and joiner; each lobby's factory lends it a
  // new Borrowed over its own end, its clock reads link.now() cut to whole milliseconds, and only
  // the host lists an address.
  TwoLobbies()
      : link(3, delayed(), delayed()),
        host(
            settings(0xfeed, 4242), [this] { return std::make_unique<Borrowed>(link.a()); },
            [this] { return std::uint32_t(link.now()); },
            [] { return std::vector<std::string>{"192.168.1.20"}; }),
        joiner(
            settings(0, 0), [this] { return std::make_unique<Borrowed>(link.b()); },
            [this] { return std::uint32_t(link.now()); },
            [] { return std::vector<std::string>{}; }) {}
  // Only the host's seed and tick base should reach the started game; the joiner's zeros must be
  // replaced by the host's.
  static NetLobbySettings settings(std::uint64_t seed, std::uint32_t tickBase) {
    NetLobbySettings s;
    s.version = "0.1";
    s.seed = seed;
    s.tickBase = tickBase;
    return s;
  }
  // Polls both sides for a simulated half second.
  void run() {
    // 100 ticks of 5 ms make half a simulated second, about six 80 ms round trips.
    for (int ms = 0; ms < 500; ms += 5) {
      link.setNow(link.now() + 5);
      host.poll();
      joiner.poll();
    }
  }
  MemoryLink link;
  NetLobby host;
  NetLobby joiner;
};

TEST(Lobby, HostAndJoinGreetShowThePingAndBeginWithTheHostsGame) {
  TwoLobbies t;
  t.host.host();
  EXPECT_EQ(t.host.status().stage, Stage::Waiting);
  // host() is given no port, yet the status reports 7777, the port the joiner then dials.
  EXPECT_EQ(t.host.status().port, 7777);
  EXPECT_EQ(t.host.status().addresses, std::vector<std::string>{"192.168.1.20"});
  t.joiner.join("10.0.0.1:7777");
  t.run();
  for (const NetLobby* side : {&t.host, &t.joiner}) {
    EXPECT_EQ(side->status().stage, Stage::Greeted);
    EXPECT_FALSE(side->status().partnerName.empty());
    // The ping is the 40 ms delay counted both ways; each side reports the same ping and suggested
    // delay.
    EXPECT_EQ(side->status().pingMs, 80);
    EXPECT_EQ(side->status().suggestedDelay, 3);
  }
  // The joiner asks for 4 and the host later for 2; the started greeting carries 4 on both sides,
  // the larger.
  t.joiner.ready(4);
  t.run();
  EXPECT_EQ(t.joiner.status().stage, Stage::Ready);
  // One side's readiness alone does not move the host past Greeted.
  EXPECT_EQ(t.host.status().stage, Stage::Greeted);
  t.host.ready(2);
  t.run();
  for (const NetLobby* side : {&t.host, &t.joiner}) {
    ASSERT_EQ(side->status().stage, Stage::Starting);
    const Greeting g = side->greeting();
    EXPECT_TRUE(g.started);
    EXPECT_EQ(g.hosting, side == &t.host);
    EXPECT_EQ(g.seed, 0xfeedu);
    EXPECT_EQ(g.tickBase, 4242u) << "the joiner's clock is the host's";
    EXPECT_EQ(g.inputDelay, 4);
    EXPECT_EQ(g.session, t.host.greeting().session);
  }
}

TEST(Lobby, LeavingTellsThePartnerAndABadAddressSaysWhy) {
  TwoLobbies t;
  t.host.host();
  // An address without a port still reaches Greeted with the host on 7777.
  t.joiner.join("10.0.0.1");
  t.run();
  ASSERT_EQ(t.host.status().stage, Stage::Greeted);
  t.joiner.leave();
  // leave() returns the leaver to Idle at once, before any poll; the host learns of it only
  // through the following run() and fails with a message.
  EXPECT_EQ(t.joiner.status().stage, Stage::Idle);
  t.run();
  EXPECT_EQ(t.host.status().stage, Stage::Failed);
  EXPECT_NE(t.host.status().message.find("left before the game began"), std::string::npos)
      << t.host.status().message;

  // 99999 does not fit a 16-bit port; the join fails at once, without polling, and the message
  // quotes the address as given.
  t.joiner.join("10.0.0.1:99999");
  EXPECT_EQ(t.joiner.status().stage, Stage::Failed);
  EXPECT_NE(t.joiner.status().message.find("10.0.0.1:99999"), std::string::npos)
      << t.joiner.status().message;
}

}  // namespace
}  // namespace skyrend
