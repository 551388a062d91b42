/*
 * Joins two Transport ends in memory. Each Endpoint's send goes to MemoryLink::transmit, which
 * works out an arrival time from the sending direction's conditions and queues the datagram
 * towards the other side. An endpoint's poll moves everything due by now_ into its inbox in
 * arrival order, and receive hands it out one datagram at a time. The connected flag is shared:
 * join on either end connects both, and disconnect on either cuts both. All chance comes from one
 * seeded generator, so a run repeats given the same seed and the same calls in the same order.
 */
#include "services/memory_transport.h"

#include <algorithm>

namespace skyrend {

namespace {
// A datagram from side i carries kAddresses[i], and each end's peerAddress names the other side.
const std::array<std::string, 2> kAddresses = {"10.0.0.1:7777", "10.0.0.2:7777"};

// Half-open; the default blackout of -1 to -1 is empty, so nothing falls in it.
bool within(double t, double from, double to) { return t >= from && t < to; }
}  // namespace

class MemoryLink::Endpoint : public Transport {
 public:
  Endpoint(MemoryLink& link, int side) : link_(link), side_(side) {}

  // Only join sets the shared flag, so one end must join before anything is sent.
  bool host(std::uint16_t, std::string&) override { return true; }
  bool join(const std::string&, std::uint16_t, std::string&) override {
    link_.connected_ = true;
    return true;
  }
  void poll() override { link_.deliverArrived(side_, inbox_); }
  bool receive(Datagram& out) override {
    // The inbox is emptied only once it has been read to the end; a poll between receives appends
    // behind what is still unread.
    if (next_ == inbox_.size()) {
      inbox_.clear();
      next_ = 0;
      return false;
    }
    out = std::move(inbox_[next_++]);
    return true;
  }
  void send(std::span<const std::uint8_t> bytes, Delivery delivery) override {
    if (link_.connected_) link_.transmit(side_, bytes, delivery);
  }
  bool connected() const override { return link_.connected_; }
  std::string peerAddress() const override { return kAddresses[1 - side_]; }
  std::uint16_t localPort() const override { return 7777; }
  double roundTripMs() const override {
    // The sum of both fixed delays; jitter and reordering are left out.
    return link_.conditions_[0].delayMs + link_.conditions_[1].delayMs;
  }
  void disconnect() override { link_.connected_ = false; }

 private:
  MemoryLink& link_;
  int side_;
  std::vector<Datagram> inbox_;
  std::size_t next_ = 0;
};

MemoryLink::MemoryLink(std::uint64_t seed, LinkConditions aToB, LinkConditions bToA)
    : random_(seed), conditions_{aToB, bToA} {
  ends_[0] = std::make_unique<Endpoint>(*this, 0);
  ends_[1] = std::make_unique<Endpoint>(*this, 1);
}

MemoryLink::~MemoryLink() = default;

Transport& MemoryLink::a() { return *ends_[0]; }
Transport& MemoryLink::b() { return *ends_[1]; }

// Keeps the top 53 bits of a 64-bit draw and scales them into [0, 1).
double MemoryLink::uniform() { return double(random_() >> 11) * 0x1.0p-53; }

// The loss of one datagram: a burst, once begun, takes the following ones
// with the chance burstStay; a blackout takes all.
bool MemoryLink::lostUnreliable(int from, double sentAt, double arrival) {
  const LinkConditions& c = conditions_[from];
  // A blackout at sending or at arrival loses the datagram before any draw, so the burst state
  // does not change during a blackout.
  if (within(sentAt, c.blackoutFromMs, c.blackoutToMs) ||
      within(arrival, c.blackoutFromMs, c.blackoutToMs))
    return true;
  bool& burst = inBurst_[from];
  // One draw per datagram: inside a burst it continues with chance burstStay, outside one it
  // starts with burstStart, e.g. 0.01 to start and 0.5 to stay.
  burst = burst ? uniform() < c.burstStay : uniform() < c.burstStart;
  if (burst) return true;
  // The independent loss draw is made only outside a burst.
  return uniform() < c.loss;
}

void MemoryLink::transmit(int from, std::span<const std::uint8_t> bytes, Delivery delivery) {
  const LinkConditions& c = conditions_[from];
  SendStats& stats = stats_[from];
  // Every send is counted, including copies later lost.
  ++stats.datagrams;
  stats.bytes += bytes.size();
  stats.largest = std::max(stats.largest, bytes.size());

  const int to = 1 - from;
  Datagram datagram{{bytes.begin(), bytes.end()}, kAddresses[from]};
  if (delivery == Delivery::Reliable) {
    double arrival = now_ + c.delayMs;
    if (within(arrival, c.blackoutFromMs, c.blackoutToMs) ||
        within(now_, c.blackoutFromMs, c.blackoutToMs))
      arrival = c.blackoutToMs + c.delayMs;
    // Never before the previous reliable datagram towards the same side, so reliable ones arrive
    // in sending order.
    arrival = std::max(arrival, lastReliableArrival_[to]);
    lastReliableArrival_[to] = arrival;
    inFlight_[to].push_back({arrival, nextOrder_++, std::move(datagram)});
    return;
  }
  // Duplication is decided once; each copy then draws its own jitter, reordering and loss, so
  // copies may arrive apart or one of them may be lost.
  const int copies = uniform() < c.duplicate ? 2 : 1;
  for (int i = 0; i < copies; ++i) {
    double arrival = now_ + c.delayMs + c.jitterMs * uniform();
    if (uniform() < c.reorder) arrival += c.reorderMs;
    if (lostUnreliable(from, now_, arrival)) continue;
    // A copy is taken, not moved, because a second pass may need the datagram again.
    inFlight_[to].push_back({arrival, nextOrder_++, datagram});
  }
}

void MemoryLink::deliverArrived(int side, std::vector<Datagram>& inbox) {
  auto& flying = inFlight_[side];
  // Ties on arrival keep the sending order.
  std::sort(flying.begin(), flying.end(), [](const InFlight& x, const InFlight& y) {
    return x.arrival != y.arrival ? x.arrival < y.arrival : x.order < y.order;
  });
  std::size_t arrived = 0;
  // Inclusive: a datagram with no delay, sent at now_, is delivered by a poll at that same now_.
  while (arrived < flying.size() && flying[arrived].arrival <= now_) {
    inbox.push_back(std::move(flying[arrived].datagram));
    ++arrived;
  }
  flying.erase(flying.begin(), flying.begin() + std::ptrdiff_t(arrived));
}

void MemoryLink::inject(int side, std::vector<std::uint8_t> bytes, const std::string& from) {
  // Arrives at now_, skipping the conditions, the stats and the connected check.
  inFlight_[side].push_back({now_, nextOrder_++, Datagram{std::move(bytes), from}});
}

}  // namespace skyrend
