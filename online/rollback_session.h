#pragma once
// One side of an online game by rollback, as plain data. Each step the game
// offers its player's input and gets back a list of requests to carry out
// in order (save the state at step N, load it, advance one step with both
// players' inputs); the session never calls the game and reads no clock:
// the caller passes its time in. Between two calls the caller carries out
// every request and reports the hash of each state it saved.
//
// Step N's state is the one before step N's inputs are played. A player's
// input reaches the game `inputDelay` steps after it was offered; the
// partner's inputs not yet received are predicted by repeating the last
// one received, and when one arrives that differs, the game is taken back
// to the first step it got wrong and played forward again. At most
// `maxPrediction` steps are played on a guess; then the side waits.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "online/wire.h"
#include "services/transport.h"

namespace skyrend::online {

struct SessionSettings {
  int localPlayer = 0;  // 0: the host, who flies plane 1; 1: the joiner
  int inputDelay = 2;   // 0 to 6
  int maxPrediction = 8;
  int hashEvery = 8;  // the confirmed steps whose hashes are compared
  std::uint32_t interruptedMs = 1000;
  std::uint32_t goneMs = 10000;
  std::uint32_t session = 0;  // the number both sides' packets carry
  double stepMs = 1000.0 / 60.0;
};

struct Request {
  enum class Kind { Save, Load, Advance };
  Kind kind = Kind::Advance;
  long step = 0;
  std::array<Input, 2> inputs{};  // Advance: the host's and the joiner's
  bool replay = false;            // Advance: played again after a rollback (cues muted)
};

enum class SessionState {
  Running,
  Gone,         // the partner has been silent for goneMs
  PartnerLeft,  // the partner said goodbye
  Left,         // this side said goodbye
  Desynced,     // the two states differ at desyncStep()
};

class RollbackSession {
 public:
  RollbackSession(Transport& transport, SessionSettings settings);

  // Takes in what has arrived; judges the partner's silence at `nowMs`.
  void poll(std::uint32_t nowMs);
  // Plays the next step with this input when the prediction window allows
  // (advanced() tells), after any rollback that arrived inputs call for.
  const std::vector<Request>& advance(Input local, std::uint32_t nowMs);
  bool advanced() const { return advanced_; }
  // The hash of the state the game saved for `step`.
  void saved(long step, std::uint64_t hash);
  // Says goodbye to the partner; the session ends.
  void leave();

  SessionState state() const { return state_; }
  bool running() const { return state_ == SessionState::Running; }
  // No packet from the partner for interruptedMs: "waiting for partner".
  bool interrupted() const { return interrupted_; }
  long desyncStep() const { return desyncStep_; }

  long currentStep() const { return current_; }  // the next step to play
  // Steps whose inputs from both sides are known: their states are final.
  long confirmedInputs() const;
  // The final hash of the state at each step from 0, as far as it is known.
  const std::vector<std::uint64_t>& confirmedHashes() const { return finalHashes_; }
  // The input both sides agreed on for a player at a confirmed step.
  Input confirmedInput(int player, long step) const { return inputs_[player][std::size_t(step)]; }

  // How much longer than a step the caller should make the next one, as a
  // fraction of a step: above 0 while this side runs ahead of its partner.
  double slowdown() const { return slowdown_; }
  double roundTripMs() const { return roundTripMs_; }
  // How many of this side's inputs, from step 0, the partner has.
  long partnerHolds() const { return long(partnerHolds_); }
  const SessionSettings& settings() const { return settings_; }

 private:
  void handle(const Datagram& datagram, std::uint32_t nowMs);
  void takeInputs(const Inputs& m, std::uint32_t nowMs);
  void takeHashes(const Hashes& m);
  void rollBack();
  void playNewStep(Input local);
  std::array<Input, 2> inputsAt(long step) const;
  Input predictedRemote(long step) const;
  void collectFinalHashes();
  void compareHash(long step);
  void desync(long step, bool tellPartner);
  void sendInputs(std::uint32_t nowMs);
  void sendHashes();
  void send(const Message& message, Delivery delivery);
  void judgeSilence(std::uint32_t nowMs);
  void endIfPartnerLeftAndPlayedOut();
  void evenOutTime(std::uint32_t nowMs);

  Transport& transport_;
  SessionSettings settings_;
  int local_;
  int remote_;
  SessionState state_ = SessionState::Running;
  bool interrupted_ = false;
  long desyncStep_ = -1;

  std::array<std::vector<Input>, 2> inputs_;  // known inputs, from step 0
  std::vector<Input> usedRemote_;             // the partner's input each played step used
  long current_ = 0;
  long firstWrong_;               // the first played step whose guess proved wrong
  std::size_t partnerHolds_ = 0;  // our inputs the partner has acknowledged
  std::vector<Request> requests_;
  bool advanced_ = false;

  struct SavedHash {
    long step = -1;
    std::uint64_t hash = 0;
  };
  std::array<SavedHash, 64> savedHashes_{};
  std::vector<std::uint64_t> finalHashes_;
  std::map<long, std::uint64_t> partnerHashes_;
  std::vector<Hashes::Entry> hashesToSend_;

  bool heard_ = false;
  bool wasConnected_ = false;
  bool partnerGone_ = false;  // said goodbye or closed the link
  std::uint32_t lastHeardMs_ = 0;
  std::uint32_t partnerSentMs_ = 0;       // the partner's time in its last packet
  std::uint32_t partnerSentHeardMs_ = 0;  // when that packet arrived
  long partnerStep_ = 0;
  std::uint32_t partnerStepHeardMs_ = 0;
  double partnerAdvantage_ = 0;
  double advantage_ = 0;
  double roundTripMs_ = 0;
  double slowdown_ = 0;

  std::vector<std::uint8_t> packet_;
};

}  // namespace skyrend::online
