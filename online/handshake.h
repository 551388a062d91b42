#pragma once
// Before the game: the two sides greet each other (game version and
// name), say when they are ready, and the host starts the game with its
// seed and the input delay. Plain data like the session: the caller polls
// it with its time and reads where it stands.
#include <cstdint>
#include <string>
#include <vector>

#include "online/wire.h"
#include "services/transport.h"

namespace skyrend::online {

struct HandshakeSettings {
  bool hosting = false;
  std::string version;        // this game's version
  std::string name;           // this player's name
  std::uint32_t session = 0;  // the host's number for this session (not 0)
  std::uint64_t seed = 0;     // the host's seed
  int inputDelay = 2;
  std::uint32_t tickBase = 0;  // the host's clock at step 0
};

class Handshake {
 public:
  enum class Stage {
    Waiting,  // for a partner, or for the host's answer
    Greeted,  // each knows the other's name and version
    Started,  // the game begins: session(), seed() and inputDelay() hold
    Refused,  // refusal() says why
    Lost,     // the partner went away
  };

  Handshake(Transport& transport, HandshakeSettings settings);
  void poll();
  // The local player is ready to begin, asking for this input delay.
  void ready(int inputDelay);
  void ready() { ready(settings_.inputDelay); }
  // The local player leaves (Esc): the partner is told at once.
  void leave();

  Stage stage() const { return stage_; }
  const std::string& partnerName() const { return partnerName_; }
  bool readySent() const { return readySent_; }
  const std::string& refusal() const { return refusal_; }
  std::uint32_t session() const { return settings_.session; }
  std::uint64_t seed() const { return settings_.seed; }
  std::uint32_t tickBase() const { return settings_.tickBase; }
  int inputDelay() const { return settings_.inputDelay; }

 private:
  void handle(const Packet& packet);
  void greeted(const Hello& hello);
  void startIfBothReady();
  void send(const Message& message);

  Transport& transport_;
  HandshakeSettings settings_;
  Stage stage_ = Stage::Waiting;
  bool helloSent_ = false;
  bool readySent_ = false;
  bool partnerReady_ = false;
  int partnerDelay_ = 0;
  bool wasConnected_ = false;
  std::string partnerName_;
  std::string refusal_;
  std::vector<std::uint8_t> packet_;
};

// The input delay to suggest for a round trip: enough steps to cover the
// trip one way, so that a partner's input usually arrives in time.
int suggestedDelay(double roundTripMs);

}  // namespace skyrend::online
