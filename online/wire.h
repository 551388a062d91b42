#pragma once
// What the two sides of an online game say to each other, as bytes. Every
// packet begins with a mark, the format's version, its kind and the
// session's number; numbers are little-endian. The reader takes nothing on
// trust: a packet of the wrong length, with a count past its bound or with
// bytes left over is dropped whole.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace skyrend::online {

// One side's controls at one step: a bit per key (online_input.h).
using Input = std::uint16_t;

constexpr std::size_t kMaxPacketBytes = 511;  // every packet stays under 512
constexpr std::size_t kMaxNameBytes = 32;
constexpr std::size_t kMaxInputsPerPacket = 160;
constexpr std::size_t kMaxHashesPerPacket = 16;

// Opens the conversation: the joiner's carries session 0, the host's answer
// the session's number, which every later packet repeats.
struct Hello {
  std::string version;  // the game's version; a different one is refused
  std::string name;     // the player's name, shown to the partner
};
// The side is ready to begin, with the input delay it would like.
struct Ready {
  std::uint8_t inputDelay = 2;
};
// The host begins the game: its seed and the delay both sides use.
struct Start {
  std::uint64_t seed = 0;
  std::uint8_t inputDelay = 2;
  std::uint32_t tickBase = 0;  // the host's clock at step 0: the rules read it
};
struct Pause {
  std::uint8_t player = 0;  // 0 the host, 1 the joiner
  bool paused = false;
};
struct Bye {};
// The sender found different states at this step.
struct Desync {
  std::uint32_t step = 0;
};
// The sender's inputs from `first` on, every one the partner has not yet
// acknowledged, and what the sender has received and where it stands.
struct Inputs {
  std::uint32_t received = 0;  // the partner's inputs the sender holds, all from step 0
  std::uint32_t step = 0;      // the step the sender plays next
  std::uint32_t sentMs = 0;    // the sender's time, echoed back for the round trip
  std::uint32_t echoMs = 0;    // the partner's last sentMs, moved on by how long it was held
  std::int16_t advantage = 0;  // the sender's lead over the partner, in 1/16 steps
  std::uint32_t first = 0;
  std::uint16_t count = 0;
  std::array<Input, kMaxInputsPerPacket> inputs{};
};
// Hashes of the sender's state at confirmed steps.
struct Hashes {
  struct Entry {
    std::uint32_t step = 0;
    std::uint64_t hash = 0;
  };
  std::uint8_t count = 0;
  std::array<Entry, kMaxHashesPerPacket> entries{};
};

using Message = std::variant<Hello, Ready, Start, Pause, Bye, Desync, Inputs, Hashes>;

struct Packet {
  std::uint32_t session = 0;
  Message message;
};

// Writes the packet into `out` (cleared first; its room is reused).
void writePacket(const Packet& packet, std::vector<std::uint8_t>& out);
// The packet in `bytes`, or nothing when they are not a well-formed packet.
std::optional<Packet> readPacket(std::span<const std::uint8_t> bytes);

}  // namespace skyrend::online
