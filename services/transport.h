#pragma once
// The link to the partner of an online game: datagrams to one peer, sent
// reliably (in order, retried until they arrive) or unreliably (at most
// once, in any order), and a poll that never waits and reads no clock. The
// desktop implements it over ENet (services/enet/), tests over an
// in-memory link (services/memory_transport.h); nothing here names either.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace skyrend {

enum class Delivery { Reliable, Unreliable };

struct Datagram {
  std::vector<std::uint8_t> bytes;
  std::string from;  // the sender's address, "host:port"
};

class Transport {
 public:
  virtual ~Transport() = default;

  // Waits for one partner on `port` (0: any free port, see localPort()).
  // False, with the reason in `error`, when the port cannot be opened.
  virtual bool host(std::uint16_t port, std::string& error) = 0;
  // Starts connecting to a host; connected() turns true once it answers.
  virtual bool join(const std::string& address, std::uint16_t port, std::string& error) = 0;

  // Carries out what the network has done since the last poll: packets in
  // and out, connections made and lost. Never waits.
  virtual void poll() = 0;
  // The next datagram that arrived, oldest first; false when none is left.
  virtual bool receive(Datagram& out) = 0;
  // Sends to the partner; dropped silently when there is none.
  virtual void send(std::span<const std::uint8_t> bytes, Delivery delivery) = 0;

  virtual bool connected() const = 0;
  // "host:port" of the partner, empty until there is one; it stays after
  // the partner has gone, so that its last datagrams are still its own.
  virtual std::string peerAddress() const = 0;
  virtual std::uint16_t localPort() const = 0;
  // The round trip to the partner as the link has measured it, in
  // milliseconds; 0 until it knows.
  virtual double roundTripMs() const { return 0; }
  // Says goodbye to the partner, after sending what is queued.
  virtual void disconnect() = 0;
};

}  // namespace skyrend
