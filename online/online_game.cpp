/*
 * Adapts the rules' sound calls for rollback and turns a session's Save, Load and Advance requests
 * into calls on the game. Each step's state goes into a ring of 32 slots indexed by step modulo
 * kSlots, together with its hash and the track wanted then. Loading restores both the game and the
 * wanted track, and settle() brings the device in line before each step played for the first time.
 */
#include "online/online_game.h"

#include "driver/driver.h"
#include "online/online_input.h"

namespace skyrend::online {

void OnlineSound::sndPlaySound(const std::string& file) {
  if (!muted) device_.sndPlaySound(file);
}

std::int32_t OnlineSound::mciSendString(const std::string& command, std::string& reply) {
  reply.clear();
  if (command == "close all") wanted_.clear();
  if (command.rfind("play ", 0) == 0) wanted_.assign(command, 5);
  if (!muted) {
    device_.mciSendString(command, ignored_);
    // playing_ follows wanted_ only when the device is told. While muted the two drift apart, and
    // settle() closes the gap later.
    playing_ = wanted_;
  }
  return 0;
}

void OnlineSound::settle() {
  if (wanted_ == playing_) return;
  tellDevice("close all");
  if (!wanted_.empty()) tellDevice(command_.assign("play ").append(wanted_));
  playing_ = wanted_;
}

void OnlineSound::tellDevice(const std::string& command) {
  device_.mciSendString(command, ignored_);
}

std::uint32_t stepTime(std::uint32_t tickBase, long step) {
  // Multiplying before dividing, in 64 bits, keeps per-step rounding from adding up. For example,
  // step 1 is tickBase + 16 and step 60 is tickBase + 1000 exactly.
  return tickBase + std::uint32_t(std::uint64_t(step) * 1000 / 60);
}

OnlineGame::OnlineGame(Game& g, ScriptedKeys& keys, ScriptedEvents& events, VirtualClock& clock,
                       OnlineSound& sound, std::uint32_t tickBase)
    : g_(g), keys_(keys), events_(events), clock_(clock), sound_(sound), tickBase_(tickBase) {
  g_.online = true;
}

void OnlineGame::carryOut(const Request& request, RollbackSession& session) {
  switch (request.kind) {
    case Request::Kind::Save:
      save(request.step);
      session.saved(request.step, hashOfSaved(request.step));
      break;
    case Request::Kind::Load:
      load(request.step);
      break;
    case Request::Kind::Advance:
      if (!request.replay) sound_.settle();
      sound_.muted = request.replay;
      playStep(request.step, request.inputs);
      sound_.muted = false;
      break;
  }
}

void OnlineGame::playStep(long step, const std::array<Input, 2>& inputs) {
  clock_.set(stepTime(tickBase_, step));
  applyInputs(inputs, keys_, events_);
  runStep(g_);
}

void OnlineGame::save(long step) {
  saveGame(g_, ring_[slot(step)]);
  hashes_[slot(step)] = hashSnapshot(ring_[slot(step)]);
  tracks_[slot(step)] = sound_.wantedTrack();
}

void OnlineGame::load(long step) {
  loadGame(g_, ring_[slot(step)]);
  sound_.setWantedTrack(tracks_[slot(step)]);
}

}  // namespace skyrend::online
