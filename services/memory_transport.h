#pragma once
// Two transports joined in memory, for tests: what one side sends the other
// receives after a delay, and each direction can be made as bad as a real
// link from a seed: jitter, loss (also in bursts), duplicates, reordering
// and a blackout. Time is whatever the test says it is (setNow); nothing
// here reads a clock.
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "services/transport.h"

namespace skyrend {

// One direction of the link. Reliable datagrams are never lost, duplicated
// or reordered (the real transport retries them); they only wait, for the
// delay and for the end of a blackout.
struct LinkConditions {
  double delayMs = 0;
  double jitterMs = 0;  // each datagram waits up to this much more
  double loss = 0;      // chance that an unreliable datagram is lost
  // Lost in bursts: the chance that a burst begins at a datagram, and that
  // the next one is lost with it.
  double burstStart = 0;
  double burstStay = 0;
  double duplicate = 0;  // chance that it arrives twice
  double reorder = 0;    // chance that it is held back by reorderMs
  double reorderMs = 0;
  // Nothing gets through from blackoutFromMs to blackoutToMs.
  double blackoutFromMs = -1;
  double blackoutToMs = -1;
};

// What one side has sent, for the figures.
struct SendStats {
  std::uint64_t datagrams = 0;
  std::uint64_t bytes = 0;
  std::size_t largest = 0;
};

class MemoryLink {
 public:
  MemoryLink(std::uint64_t seed, LinkConditions aToB, LinkConditions bToA);
  ~MemoryLink();

  Transport& a();
  Transport& b();
  // Moves time on to `ms`: what has arrived by then can be received.
  void setNow(double ms) { now_ = ms; }
  double now() const { return now_; }
  // A datagram from a stranger at `from`, arriving now at side 0 (a) or 1 (b).
  void inject(int side, std::vector<std::uint8_t> bytes, const std::string& from);
  const SendStats& sent(int side) const { return stats_[side]; }

  class Endpoint;

 private:
  struct InFlight {
    double arrival;
    std::uint64_t order;  // ties keep the order of sending
    Datagram datagram;
  };
  void transmit(int from, std::span<const std::uint8_t> bytes, Delivery delivery);
  bool lostUnreliable(int from, double sentAt, double arrival);
  double uniform();
  void deliverArrived(int side, std::vector<Datagram>& inbox);

  std::mt19937_64 random_;
  std::array<LinkConditions, 2> conditions_;
  std::array<std::vector<InFlight>, 2> inFlight_;  // towards side i
  std::array<double, 2> lastReliableArrival_{};
  std::array<bool, 2> inBurst_{};
  std::array<SendStats, 2> stats_{};
  std::array<std::unique_ptr<Endpoint>, 2> ends_;
  std::uint64_t nextOrder_ = 0;
  double now_ = 0;
  bool connected_ = false;

  friend class Endpoint;
};

}  // namespace skyrend
