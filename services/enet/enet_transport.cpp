#include "services/enet/enet_transport.h"

#include <enet/enet.h>

#include <array>
#include <cstdlib>

namespace skyrend {

namespace {

constexpr std::uint8_t kReliableChannel = 0;
constexpr std::uint8_t kUnreliableChannel = 1;
// The partner, and room to hear a second comer long enough to turn it away.
constexpr std::size_t kPeers = 2;
constexpr enet_uint32 kPeerTimeoutMs = 120000;

void initialiseOnce() {
  static const bool initialised = [] {
    if (enet_initialize() != 0) return false;
    std::atexit(enet_deinitialize);
    return true;
  }();
  (void)initialised;
}

std::string addressText(const ENetAddress& address) {
  std::array<char, 64> ip{};
  if (enet_address_get_host_ip(&address, ip.data(), ip.size()) != 0) ip[0] = '\0';
  return std::string(ip.data()) + ":" + std::to_string(address.port);
}

}  // namespace

EnetTransport::EnetTransport() { initialiseOnce(); }

EnetTransport::~EnetTransport() {
  if (host_ == nullptr) return;
  if (partner_ != nullptr) {
    enet_host_flush(host_);
    enet_peer_disconnect_now(partner_, 0);
  }
  enet_host_destroy(host_);
}

bool EnetTransport::open(bool hosting, std::uint16_t port, std::string& error) {
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  host_ = enet_host_create(hosting ? &address : nullptr, hosting ? kPeers : 1, 2, 0, 0);
  if (host_ == nullptr) {
    error = hosting ? "cannot open UDP port " + std::to_string(port) + " (is it in use?)"
                    : std::string("cannot open a UDP socket");
    return false;
  }
  // Damaged datagrams are dropped by ENet rather than read as ours.
  host_->checksum = enet_crc32;
  hosting_ = hosting;
  return true;
}

bool EnetTransport::host(std::uint16_t port, std::string& error) { return open(true, port, error); }

bool EnetTransport::join(const std::string& address, std::uint16_t port, std::string& error) {
  ENetAddress to{};
  if (enet_address_set_host(&to, address.c_str()) != 0) {
    error = "unknown host " + address;
    return false;
  }
  to.port = port;
  if (!open(false, 0, error)) return false;
  partner_ = enet_host_connect(host_, &to, 2, 0);
  if (partner_ == nullptr) {
    error = "cannot connect to " + address;
    return false;
  }
  return true;
}

// ENet's throttle drops unreliable packets at random as the round trip
// grows, which is exactly when the inputs matter most: it stays wide open.
void EnetTransport::onConnect(ENetPeer* peer) {
  if (hosting_ && partner_ != nullptr && peer != partner_) {
    enet_peer_disconnect_now(peer, 0);  // one partner only
    return;
  }
  partner_ = peer;
  connected_ = true;
  partnerAddress_ = addressText(peer->address);
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                               ENET_PEER_PACKET_THROTTLE_SCALE, 0);
  peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
  // The game judges a silent partner by the inputs that stop arriving, with
  // its own timeout; ENet's would cut the link first and differently.
  enet_peer_timeout(peer, 0, kPeerTimeoutMs, kPeerTimeoutMs);
}

void EnetTransport::poll() {
  if (host_ == nullptr) return;
  ENetEvent event;
  while (enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        onConnect(event.peer);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (event.peer == partner_) {
          const std::uint8_t* data = event.packet->data;
          inbox_.push_back({{data, data + event.packet->dataLength}, partnerAddress_});
        }
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (event.peer == partner_) {
          partner_ = nullptr;
          connected_ = false;
        }
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

bool EnetTransport::receive(Datagram& out) {
  if (inbox_.empty()) return false;
  out = std::move(inbox_.front());
  inbox_.pop_front();
  return true;
}

void EnetTransport::send(std::span<const std::uint8_t> bytes, Delivery delivery) {
  if (!connected()) return;
  const bool reliable = delivery == Delivery::Reliable;
  ENetPacket* packet =
      enet_packet_create(bytes.data(), bytes.size(),
                         reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
  if (packet == nullptr) return;
  if (enet_peer_send(partner_, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0) {
    enet_packet_destroy(packet);
    return;
  }
  enet_host_flush(host_);  // out now, not at the next poll
}

// The partner's address outlives the connection: what it sent just before
// it left (a goodbye) is still read as the partner's.
std::string EnetTransport::peerAddress() const { return partnerAddress_; }

std::uint16_t EnetTransport::localPort() const {
  return host_ != nullptr ? host_->address.port : 0;
}

double EnetTransport::roundTripMs() const {
  return connected() ? double(partner_->roundTripTime) : 0;
}

void EnetTransport::disconnect() {
  if (!connected()) return;
  enet_peer_disconnect_later(partner_, 0);  // after what is queued
  enet_host_flush(host_);
  connected_ = false;
}

}  // namespace skyrend
