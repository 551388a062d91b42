// The ENet transport on the loopback: one partner, both kinds of delivery,
// and a second comer turned away.
#include "services/enet/enet_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace skyrend {
namespace {

// Polls every transport until `done` or a generous bound passes: a wait
// for the loopback, not a measure of speed.
bool pumpUntil(std::initializer_list<Transport*> transports, const std::function<bool()>& done) {
  for (int i = 0; i < 5000; ++i) {
    for (Transport* t : transports) t->poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

std::vector<std::string> drain(Transport& t) {
  std::vector<std::string> texts;
  Datagram d;
  while (t.receive(d)) texts.emplace_back(d.bytes.begin(), d.bytes.end());
  return texts;
}

std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(EnetTransport, OnePartnerBothDeliveriesAndNoStranger) {
  EnetTransport host, joiner, stranger;
  std::string error;
  ASSERT_TRUE(host.host(0, error)) << error;
  const std::uint16_t port = host.localPort();
  ASSERT_NE(port, 0);
  ASSERT_TRUE(joiner.join("127.0.0.1", port, error)) << error;
  ASSERT_TRUE(pumpUntil({&host, &joiner}, [&] { return host.connected() && joiner.connected(); }));
  EXPECT_EQ(joiner.peerAddress(), "127.0.0.1:" + std::to_string(port));

  std::vector<std::string> got;
  joiner.send(bytes("reliable"), Delivery::Reliable);
  joiner.send(bytes("unreliable"), Delivery::Unreliable);
  ASSERT_TRUE(pumpUntil({&host, &joiner}, [&] {
    for (auto& t : drain(host)) got.push_back(t);
    return got.size() == 2;
  }));
  EXPECT_EQ(got, (std::vector<std::string>{"reliable", "unreliable"}));

  // A second comer is turned away, and what it sends never arrives.
  ASSERT_TRUE(stranger.join("127.0.0.1", port, error));
  pumpUntil({&host, &joiner, &stranger}, [&] { return stranger.connected(); });
  stranger.send(bytes("let me in"), Delivery::Reliable);
  host.send(bytes("still yours"), Delivery::Reliable);
  std::vector<std::string> atJoiner;
  ASSERT_TRUE(pumpUntil({&host, &joiner, &stranger}, [&] {
    for (auto& t : drain(joiner)) atJoiner.push_back(t);
    return !atJoiner.empty();
  }));
  EXPECT_EQ(atJoiner, std::vector<std::string>{"still yours"});
  pumpUntil({&host, &stranger}, [&] { return !stranger.connected(); });
  EXPECT_TRUE(drain(host).empty());
  EXPECT_TRUE(host.connected());

  // The partner leaves: the host hears it.
  joiner.disconnect();
  EXPECT_TRUE(pumpUntil({&host, &joiner}, [&] { return !host.connected(); }));
}

TEST(EnetTransport, BadAddressesAreRefusedWithAReason) {
  EnetTransport a, b;
  std::string error;
  ASSERT_TRUE(a.host(0, error));
  EXPECT_FALSE(b.host(a.localPort(), error));
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  EnetTransport c;
  EXPECT_FALSE(c.join("no such host.invalid", 7777, error));
  EXPECT_NE(error.find("unknown host"), std::string::npos) << error;
}

}  // namespace
}  // namespace skyrend
