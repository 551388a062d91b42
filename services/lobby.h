#pragma once
// Finding a partner for an online game, as the online screen sees it: the
// screen says what the player wants and shows where things stand, the
// platform does the networking. A platform that cannot play online has no
// lobby, and the title then has no way online.
#include <string>
#include <vector>

namespace skyrend {

struct LobbyStatus {
  enum class Stage {
    Idle,      // nothing asked for yet, or given up
    Waiting,   // hosting: for a partner to come; joining: for the host to answer
    Greeted,   // the partner is there: its name and the ping are known
    Ready,     // this side is ready, the partner not yet
    Starting,  // both are ready: the game begins after the countdown
    Failed,    // `message` says why
  };
  Stage stage = Stage::Idle;
  bool hosting = false;
  int port = 0;                        // hosting: the UDP port waited on
  std::vector<std::string> addresses;  // hosting: where the partner can reach this machine
  std::string calling;                 // joining: the address called, as typed
  std::string partnerName;
  int pingMs = -1;         // the round trip, once measured
  int suggestedDelay = 2;  // input delay steps that cover the trip one way
  std::string message;
};

class Lobby {
 public:
  virtual ~Lobby() = default;
  virtual void host() = 0;
  // `address` is HOST or HOST:PORT, as the player typed it.
  virtual void join(const std::string& address) = 0;
  // The local player is ready with this input delay (steps).
  virtual void ready(int inputDelay) = 0;
  // Gives up, telling the partner at once; the lobby is Idle again.
  virtual void leave() = 0;
  // The network's work since the last call; never waits.
  virtual void poll() = 0;
  virtual const LobbyStatus& status() const = 0;
  // The countdown is over: the online game is played once the local game
  // has handed the window over.
  virtual void begin() = 0;
};

}  // namespace skyrend
