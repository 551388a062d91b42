/*
 * Turns packets into bytes and back. writePacket writes an eight-byte header (two mark bytes, the
 * format, the kind, then the session as a u32) and lets std::visit pick the Writer overload for
 * the message's body. readPacket checks the header and hands the kind to readBody. The Reader
 * keeps its first failure, so readPacket checks it only twice. The kind is the variant's index
 * plus one, so the order of Message's alternatives fixes the wire numbers that readBody's cases
 * expect.
 */
#include "online/wire.h"

#include <cstring>

namespace skyrend::online {

namespace {

constexpr std::uint8_t kMark0 = 'S';
constexpr std::uint8_t kMark1 = 'k';
constexpr std::uint8_t kFormat = 1;
constexpr std::size_t kHeaderBytes = 8;

// The largest bodies must fit a packet. An Inputs body is five u32s and a u16 (22 bytes) plus its
// count byte, then two bytes per input; a Hashes body is a count byte and 12 bytes per entry; a
// Hello body is two length-prefixed names.
static_assert(kHeaderBytes + 23 + 2 * kMaxInputsPerPacket <= kMaxPacketBytes);
static_assert(kHeaderBytes + 1 + 12 * kMaxHashesPerPacket <= kMaxPacketBytes);
static_assert(kHeaderBytes + 2 * (1 + kMaxNameBytes) <= kMaxPacketBytes);

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v) { little(v, 2); }
  void u32(std::uint32_t v) { little(v, 4); }
  void u64(std::uint64_t v) { little(v, 8); }
  void text(const std::string& s) {
    // Longer strings are cut to kMaxNameBytes bytes: a 40-byte name goes out as length 32 and its
    // first 32 bytes, so the reader's bound always holds.
    const std::size_t n = s.size() < kMaxNameBytes ? s.size() : kMaxNameBytes;
    u8(std::uint8_t(n));
    out_.insert(out_.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
  }

  void operator()(const Hello& m) {
    text(m.version);
    text(m.name);
  }
  void operator()(const Ready& m) { u8(m.inputDelay); }
  void operator()(const Start& m) {
    u64(m.seed);
    u8(m.inputDelay);
    u32(m.tickBase);
  }
  void operator()(const Pause& m) {
    u8(m.player);
    u8(m.paused ? 1 : 0);
  }
  void operator()(const Bye&) {}
  void operator()(const Desync& m) { u32(m.step); }
  void operator()(const Inputs& m) {
    u32(m.received);
    u32(m.step);
    u32(m.sentMs);
    u32(m.echoMs);
    // The signed lead travels as its two's-complement bits; -3 goes out as 0xFFFD, and readBody
    // casts it back to int16.
    u16(std::uint16_t(m.advantage));
    u32(m.first);
    // The count is clamped to the array's size, so the loop never reads past inputs.
    const std::uint16_t n = m.count < kMaxInputsPerPacket ? m.count : kMaxInputsPerPacket;
    u8(std::uint8_t(n));
    for (std::size_t i = 0; i < n; ++i) u16(m.inputs[i]);
  }
  void operator()(const Hashes& m) {
    const std::uint8_t n = m.count < kMaxHashesPerPacket ? m.count : kMaxHashesPerPacket;
    u8(n);
    for (std::size_t i = 0; i < n; ++i) {
      u32(m.entries[i].step);
      u64(m.entries[i].hash);
    }
  }

 private:
  // Low byte first: the u16 0x1234 goes out as 0x34 then 0x12.
  void little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(std::uint8_t(v >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

// Reads fields in order; once anything is missing or out of bounds it stays
// failed, so a message's reader checks once, at the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool finished() const { return ok_ && at_ == bytes_.size(); }
  std::uint8_t u8() { return std::uint8_t(little(1)); }
  std::uint16_t u16() { return std::uint16_t(little(2)); }
  std::uint32_t u32() { return std::uint32_t(little(4)); }
  std::uint64_t u64() { return little(8); }
  std::string text() {
    const std::size_t n = u8();
    // The comma expression marks the failure and still returns an empty string.
    if (n > kMaxNameBytes || !has(n)) return fail(), std::string();
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    // Names are shown on screen: no control characters.
    for (unsigned char c : s)
      if (c < 0x20 || c == 0x7f) fail();
    return s;
  }
  // A count that must not pass `bound`.
  std::size_t count(std::size_t bound) {
    const std::size_t n = u8();
    if (n > bound) fail();
    // Returns 0 after any failure, including an earlier one, so the callers' loops read nothing
    // more.
    return ok_ ? n : 0;
  }
  void fail() { ok_ = false; }

 private:
  // at_ only grows after has() succeeds, so it never passes the size and the subtraction cannot
  // wrap.
  bool has(std::size_t n) const { return ok_ && bytes_.size() - at_ >= n; }
  std::uint64_t little(std::size_t n) {
    if (!has(n)) {
      fail();
      return 0;
    }
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(bytes_[at_ + i]) << (8 * i);
    at_ += n;
    return v;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

std::uint8_t kindOf(const Message& m) { return std::uint8_t(m.index() + 1); }

std::optional<Message> readBody(std::uint8_t kind, Reader& r) {
  switch (kind) {
    case 1: {
      Hello m;
      m.version = r.text();
      m.name = r.text();
      return m;
    }
    case 2:
      return Ready{r.u8()};
    case 3: {
      Start m;
      m.seed = r.u64();
      m.inputDelay = r.u8();
      m.tickBase = r.u32();
      return m;
    }
    case 4: {
      Pause m;
      m.player = r.u8();
      const std::uint8_t paused = r.u8();
      // Any byte other than 0 or 1 in either field rejects the packet.
      if (m.player > 1 || paused > 1) r.fail();
      m.paused = paused == 1;
      return m;
    }
    case 5:
      return Bye{};
    case 6:
      return Desync{r.u32()};
    case 7: {
      Inputs m;
      m.received = r.u32();
      m.step = r.u32();
      m.sentMs = r.u32();
      m.echoMs = r.u32();
      m.advantage = std::int16_t(r.u16());
      m.first = r.u32();
      m.count = std::uint16_t(r.count(kMaxInputsPerPacket));
      // m.count is at most the array's size here, because count() returns 0 when the bound is
      // passed.
      for (std::size_t i = 0; i < m.count; ++i) m.inputs[i] = r.u16();
      return m;
    }
    case 8: {
      Hashes m;
      m.count = std::uint8_t(r.count(kMaxHashesPerPacket));
      for (std::size_t i = 0; i < m.count; ++i) {
        m.entries[i].step = r.u32();
        m.entries[i].hash = r.u64();
      }
      return m;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

void writePacket(const Packet& packet, std::vector<std::uint8_t>& out) {
  out.clear();
  Writer w(out);
  w.u8(kMark0);
  w.u8(kMark1);
  w.u8(kFormat);
  w.u8(kindOf(packet.message));
  w.u32(packet.session);
  std::visit(w, packet.message);
}

std::optional<Packet> readPacket(std::span<const std::uint8_t> bytes) {
  // Anything longer than a packet can be is refused before it is read.
  if (bytes.size() > kMaxPacketBytes) return std::nullopt;
  Reader r(bytes);
  const std::uint8_t m0 = r.u8(), m1 = r.u8(), format = r.u8(), kind = r.u8();
  const std::uint32_t session = r.u32();
  // The kind is not checked here; readBody returns nothing for an unknown kind.
  if (!r.ok() || m0 != kMark0 || m1 != kMark1 || format != kFormat) return std::nullopt;
  std::optional<Message> message = readBody(kind, r);
  // finished() also rejects a packet with bytes left after its body.
  if (!message || !r.finished()) return std::nullopt;
  return Packet{session, std::move(*message)};
}

}  // namespace skyrend::online
