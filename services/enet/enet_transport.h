#pragma once
// The transport over ENet (UDP): one partner, reliable datagrams on one
// channel and unsequenced unreliable ones on another, so that a late input
// is still delivered rather than dropped for arriving after a newer one.
#include <cstdint>
#include <deque>
#include <string>

#include "services/transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace skyrend {

class EnetTransport : public Transport {
 public:
  EnetTransport();
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  bool host(std::uint16_t port, std::string& error) override;
  bool join(const std::string& address, std::uint16_t port, std::string& error) override;
  void poll() override;
  bool receive(Datagram& out) override;
  void send(std::span<const std::uint8_t> bytes, Delivery delivery) override;
  bool connected() const override { return partner_ != nullptr && connected_; }
  std::string peerAddress() const override;
  std::uint16_t localPort() const override;
  double roundTripMs() const override;
  void disconnect() override;

 private:
  bool open(bool hosting, std::uint16_t port, std::string& error);
  void onConnect(_ENetPeer* peer);

  _ENetHost* host_ = nullptr;
  _ENetPeer* partner_ = nullptr;
  bool hosting_ = false;
  bool connected_ = false;
  std::string partnerAddress_;
  std::deque<Datagram> inbox_;
};

}  // namespace skyrend
