#pragma once
// The lobby of the window's online screen: hosting or joining over a
// transport of its own, the greeting, the ping and the ready, up to the
// moment both sides begin. The online game then takes the transport and
// the greeting over; after it, the lobby starts afresh.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/online_common.h"
#include "online/handshake.h"
#include "services/lobby.h"
#include "services/transport.h"

namespace skyrend {

struct NetLobbySettings {
  std::string version;
  std::uint16_t port = 7777;         // hosting
  std::uint64_t seed = 0;            // hosting: the game's seed
  std::uint32_t tickBase = 1000000;  // hosting: the clock of step 0
  std::uint32_t answerMs = 10000;    // joining: a host that has not answered is not there
};

class NetLobby : public Lobby {
 public:
  using TransportMaker = std::function<std::unique_ptr<Transport>()>;
  using MsClock = std::function<std::uint32_t()>;
  // `addresses` lists where this machine may be reached, for the partner.
  NetLobby(NetLobbySettings settings, TransportMaker makeTransport, MsClock now,
           std::function<std::vector<std::string>()> addresses);

  void host() override;
  void join(const std::string& address) override;
  void ready(int inputDelay) override;
  void leave() override;
  void poll() override;
  const LobbyStatus& status() const override { return status_; }
  void begin() override { begun_ = true; }

  // The countdown is over: the game to play and the link to play it on.
  bool begun() const { return begun_; }
  Greeting greeting() const;
  Transport& transport() { return *transport_; }
  // After the online game: the link is closed and the lobby Idle again.
  void reset();

 private:
  void fail(const std::string& message);
  void greet(bool hosting, std::uint64_t seed);
  void followHandshake();

  NetLobbySettings settings_;
  TransportMaker makeTransport_;
  MsClock now_;
  std::function<std::vector<std::string>()> addresses_;
  std::unique_ptr<Transport> transport_;
  std::optional<online::Handshake> handshake_;
  LobbyStatus status_;
  std::uint32_t calledAt_ = 0;
  bool begun_ = false;
};

// This machine's addresses a partner may reach: IPv4 of every interface up
// but the loopback.
std::vector<std::string> localAddresses();

}  // namespace skyrend
