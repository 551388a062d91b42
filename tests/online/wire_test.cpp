#include "online/wire.h"

#include <gtest/gtest.h>

#include <random>

namespace skyrend::online {
namespace {

std::vector<std::uint8_t> bytesOf(const Packet& p) {
  std::vector<std::uint8_t> out;
  writePacket(p, out);
  return out;
}

Inputs fullInputs() {
  Inputs m;
  m.received = 123456;
  m.step = 77;
  m.sentMs = 0xfffffff0u;
  m.echoMs = 5;
  m.advantage = -40;
  m.first = 1000;
  m.count = kMaxInputsPerPacket;
  for (std::size_t i = 0; i < m.count; ++i) m.inputs[i] = std::uint16_t(i * 977);
  return m;
}

Hashes fullHashes() {
  Hashes m;
  m.count = kMaxHashesPerPacket;
  for (std::size_t i = 0; i < m.count; ++i)
    m.entries[i] = {std::uint32_t(i * 8), ~std::uint64_t(i)};
  return m;
}

// One packet of every kind, each as large as it can be.
std::vector<Packet> everyKind() {
  const std::string longName(kMaxNameBytes, 'n');
  return {{0, Hello{"0.1", "Ann"}},
          {7, Hello{longName, longName}},
          {7, Ready{6}},
          {7, Start{0x0123456789abcdefull, 2, 0xfedcba98u}},
          {7, Pause{1, true}},
          {7, Bye{}},
          {7, Desync{4242}},
          {0xdeadbeef, fullInputs()},
          {7, fullHashes()}};
}

// Reading a written packet and writing it again gives the same bytes: the
// format has one spelling for every packet, and every packet fits.
TEST(Wire, EveryKindReadsBackToTheSameBytesAndStaysUnder512) {
  for (const Packet& p : everyKind()) {
    const std::vector<std::uint8_t> bytes = bytesOf(p);
    EXPECT_LT(bytes.size(), 512u);
    const std::optional<Packet> read = readPacket(bytes);
    ASSERT_TRUE(read) << "kind " << p.message.index();
    EXPECT_EQ(read->session, p.session);
    EXPECT_EQ(read->message.index(), p.message.index());
    EXPECT_EQ(bytesOf(*read), bytes);
  }
  const auto read = readPacket(bytesOf({9, fullInputs()}));
  const Inputs& m = std::get<Inputs>(read->message);
  EXPECT_EQ(m.advantage, -40);
  EXPECT_EQ(m.sentMs, 0xfffffff0u);
  EXPECT_EQ(m.inputs[159], std::uint16_t(159 * 977));
}

TEST(Wire, MalformedPacketsAreDropped) {
  for (const Packet& p : everyKind()) {
    std::vector<std::uint8_t> bytes = bytesOf(p);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      EXPECT_FALSE(readPacket(std::span(bytes.data(), n))) << "cut to " << n;
    }
    bytes.push_back(0);
    EXPECT_FALSE(readPacket(bytes)) << "a byte left over";
  }
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const std::vector<std::uint8_t> hello = bytesOf({0, Hello{"0.1", "Ann"}});
  for (const Case& c :
       {Case{"mark", 0, 'X'}, Case{"format", 2, 9}, Case{"kind", 3, 0}, Case{"kind", 3, 9},
        Case{"name too long", 12, 200}, Case{"control character in a name", 13, '\n'}}) {
    std::vector<std::uint8_t> bytes = hello;
    bytes[c.at] = c.value;
    EXPECT_FALSE(readPacket(bytes)) << c.what;
  }
  std::vector<std::uint8_t> inputs = bytesOf({0, fullInputs()});
  inputs[8 + 22] = kMaxInputsPerPacket + 1;  // the count
  EXPECT_FALSE(readPacket(inputs));
  std::vector<std::uint8_t> pause = bytesOf({0, Pause{1, true}});
  pause[8] = 2;  // a third player
  EXPECT_FALSE(readPacket(pause));
}

// Random bytes, and valid packets with random bytes changed: never a
// crash (the sanitizers watch), and whatever is read is read exactly.
TEST(Wire, RandomBytesNeverCrashTheReader) {
  std::mt19937_64 random(2026);
  const std::vector<Packet> kinds = everyKind();
  std::vector<std::uint8_t> bytes;
  int read = 0;
  for (int i = 0; i < 200000; ++i) {
    if (i % 2 == 0) {
      bytes.resize(random() % 600);
      for (auto& b : bytes) b = std::uint8_t(random());
      if (bytes.size() >= 2 && i % 4 == 0) bytes[0] = 'S', bytes[1] = 'k';
    } else {
      bytes = bytesOf(kinds[random() % kinds.size()]);
      const int changes = 1 + int(random() % 3);
      for (int c = 0; c < changes; ++c) bytes[random() % bytes.size()] = std::uint8_t(random());
    }
    if (const std::optional<Packet> p = readPacket(bytes)) {
      ++read;
      ASSERT_EQ(bytesOf(*p), bytes);
    }
  }
  EXPECT_GT(read, 0);  // the changed packets do reach the readers of the bodies
}

}  // namespace
}  // namespace skyrend::online
