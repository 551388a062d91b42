#pragma once
// Carries out a rollback session's requests on the real game: keeps a ring
// of saved states, feeds each step its two inputs and the time of its step
// number, and mutes the cues of steps played again.
#include <array>
#include <cstdint>
#include <string>

#include "online/game_snapshot.h"
#include "online/rollback_session.h"
#include "services/headless/headless_platform.h"

namespace skyrend::online {

// The sound as the rules see it online: cues pass unless muted, and the
// replies are the same on every machine (a side without a sound device
// must not store another reply than its partner). While muted, music
// commands only change the track the game wants; settle() then makes the
// device play it, so that a track switched (or not) in steps played again
// is what plays afterwards.
class OnlineSound : public Sound {
 public:
  explicit OnlineSound(Sound& device) : device_(device) {}
  void sndPlaySound(const std::string& file) override;
  std::int32_t mciSendString(const std::string& command, std::string& reply) override;
  bool muted = false;

  const std::string& wantedTrack() const { return wanted_; }
  void setWantedTrack(const std::string& track) { wanted_ = track; }
  void settle();

 private:
  void tellDevice(const std::string& command);

  Sound& device_;
  std::string wanted_;   // the track the rules last started, "" after "close all"
  std::string playing_;  // the track the device was last told to play
  std::string command_;
  std::string ignored_;
};

// The step count's time: a step is 1000/60 ms from the tick base, whatever
// the wall clock says.
std::uint32_t stepTime(std::uint32_t tickBase, long step);

class OnlineGame {
 public:
  // `g` must run on these keys, events, clock and sound.
  OnlineGame(Game& g, ScriptedKeys& keys, ScriptedEvents& events, VirtualClock& clock,
             OnlineSound& sound, std::uint32_t tickBase);

  // Carries out one request; a save reports its hash to the session. A
  // step played for the first time begins with the music the game wants.
  void carryOut(const Request& request, RollbackSession& session);
  // One step with these inputs at this step's time, without its pacing point.
  void playStep(long step, const std::array<Input, 2>& inputs);
  void save(long step);
  void load(long step);
  std::uint64_t hashOfSaved(long step) const { return hashes_[slot(step)]; }
  const GameSnapshot& saved(long step) const { return ring_[slot(step)]; }

  // More than the prediction window and the delay together can need.
  static constexpr std::size_t kSlots = 32;

 private:
  static std::size_t slot(long step) { return std::size_t(step) % kSlots; }

  Game& g_;
  ScriptedKeys& keys_;
  ScriptedEvents& events_;
  VirtualClock& clock_;
  OnlineSound& sound_;
  std::uint32_t tickBase_;
  std::array<GameSnapshot, kSlots> ring_;
  std::array<std::string, kSlots> tracks_;  // the track wanted at each saved step
  std::array<std::uint64_t, kSlots> hashes_{};
};

}  // namespace skyrend::online
