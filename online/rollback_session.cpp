#include "online/rollback_session.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace skyrend::online {

namespace {
constexpr long kNone = LONG_MAX;
// The partner cannot honestly be further ahead than its prediction window
// and both delays allow; inputs beyond that are not kept.
constexpr long kMostAhead = 64;
// Time sync: the leads of both sides are smoothed over about this many
// packets, and a lead of less than half a step is left alone.
constexpr double kSmoothing = 0.1;
constexpr double kLeadLeftAlone = 0.5;
constexpr double kSlowdownPerStep = 0.04;
constexpr double kMostSlowdown = 0.1;
}  // namespace

RollbackSession::RollbackSession(Transport& transport, SessionSettings settings)
    : transport_(transport),
      settings_(settings),
      local_(settings.localPlayer == 0 ? 0 : 1),
      remote_(1 - local_),
      firstWrong_(kNone) {
  // The first steps, before any input can arrive, play with nothing held.
  inputs_[std::size_t(local_)].assign(std::size_t(std::clamp(settings.inputDelay, 0, 6)), 0);
  packet_.reserve(kMaxPacketBytes);
  requests_.reserve(std::size_t(2 * settings.maxPrediction + 4));
}

long RollbackSession::confirmedInputs() const {
  return long(std::min(inputs_[0].size(), inputs_[1].size()));
}

void RollbackSession::poll(std::uint32_t nowMs) {
  transport_.poll();
  Datagram datagram;
  while (transport_.receive(datagram)) {
    if (state_ == SessionState::Running) handle(datagram, nowMs);
  }
  if (!heard_) {
    // Silence is counted from the first poll.
    heard_ = true;
    lastHeardMs_ = nowMs;
  }
  // A link closed by the partner's side needs no timeout to be noticed.
  if (transport_.connected()) wasConnected_ = true;
  if (wasConnected_ && !transport_.connected()) partnerGone_ = true;
  if (firstWrong_ == kNone) endIfPartnerLeftAndPlayedOut();
  judgeSilence(nowMs);
  if (running()) collectFinalHashes();
}

// A partner who has left has sent its last inputs first: the steps they
// reach are still played (its game ended at the last of them, and so does
// this side's), and the session ends where they run out.
void RollbackSession::endIfPartnerLeftAndPlayedOut() {
  if (running() && partnerGone_ && current_ >= long(inputs_[std::size_t(remote_)].size()))
    state_ = SessionState::PartnerLeft;
}

void RollbackSession::judgeSilence(std::uint32_t nowMs) {
  const std::uint32_t silent = nowMs - lastHeardMs_;
  interrupted_ = silent >= settings_.interruptedMs;
  if (running() && silent >= settings_.goneMs) state_ = SessionState::Gone;
}

// Packets from anyone but the partner, of another session or malformed are
// dropped unread.
void RollbackSession::handle(const Datagram& datagram, std::uint32_t nowMs) {
  if (datagram.from != transport_.peerAddress()) return;
  std::optional<Packet> packet = readPacket(datagram.bytes);
  if (!packet || packet->session != settings_.session) return;
  heard_ = true;
  lastHeardMs_ = nowMs;
  if (auto* m = std::get_if<Inputs>(&packet->message)) {
    takeInputs(*m, nowMs);
  } else if (auto* h = std::get_if<Hashes>(&packet->message)) {
    takeHashes(*h);
  } else if (auto* d = std::get_if<Desync>(&packet->message)) {
    desync(long(d->step), false);
  } else if (std::holds_alternative<Bye>(packet->message)) {
    partnerGone_ = true;
  }
}

void RollbackSession::takeInputs(const Inputs& m, std::uint32_t nowMs) {
  const std::vector<Input>& ours = inputs_[std::size_t(local_)];
  partnerHolds_ = std::clamp<std::size_t>(m.received, partnerHolds_, ours.size());

  std::vector<Input>& theirs = inputs_[std::size_t(remote_)];
  for (std::size_t i = 0; i < m.count; ++i) {
    const std::size_t step = std::size_t(m.first) + i;
    if (step < theirs.size()) continue;  // known already
    if (step > theirs.size() || long(step) > current_ + kMostAhead) break;
    theirs.push_back(m.inputs[i]);
    if (step < usedRemote_.size() && usedRemote_[step] != m.inputs[i])
      firstWrong_ = std::min(firstWrong_, long(step));
  }

  if (m.echoMs != 0) {
    const double sample = double(std::uint32_t(nowMs - m.echoMs));
    roundTripMs_ = roundTripMs_ == 0 ? sample : roundTripMs_ + kSmoothing * (sample - roundTripMs_);
  }
  partnerSentMs_ = m.sentMs;
  partnerSentHeardMs_ = nowMs;
  partnerStep_ = long(m.step);
  partnerStepHeardMs_ = nowMs;
  partnerAdvantage_ += kSmoothing * (m.advantage / 16.0 - partnerAdvantage_);
}

void RollbackSession::takeHashes(const Hashes& m) {
  for (std::size_t i = 0; i < m.count; ++i) {
    const long step = long(m.entries[i].step);
    if (step < long(finalHashes_.size())) {
      partnerHashes_[step] = m.entries[i].hash;
      compareHash(step);
    } else if (step <= current_ + kMostAhead) {
      partnerHashes_[step] = m.entries[i].hash;
    }
  }
}

const std::vector<Request>& RollbackSession::advance(Input local, std::uint32_t nowMs) {
  requests_.clear();
  advanced_ = false;
  if (!running()) return requests_;
  collectFinalHashes();
  if (!running()) return requests_;
  if (firstWrong_ < current_) rollBack();
  firstWrong_ = kNone;
  endIfPartnerLeftAndPlayedOut();
  const long known = long(inputs_[std::size_t(remote_)].size());
  if (running() && current_ - known + 1 <= settings_.maxPrediction) playNewStep(local);
  evenOutTime(nowMs);
  sendInputs(nowMs);
  sendHashes();
  return requests_;
}

// Back to the first step played on a wrong guess, and forward again to the
// present with what is known now.
void RollbackSession::rollBack() {
  requests_.push_back({Request::Kind::Load, firstWrong_, {}, false});
  for (long step = firstWrong_; step < current_; ++step) {
    if (step != firstWrong_) requests_.push_back({Request::Kind::Save, step, {}, false});
    const std::array<Input, 2> inputs = inputsAt(step);
    usedRemote_[std::size_t(step)] = inputs[std::size_t(remote_)];
    requests_.push_back({Request::Kind::Advance, step, inputs, true});
  }
}

void RollbackSession::playNewStep(Input local) {
  inputs_[std::size_t(local_)].push_back(local);
  const std::array<Input, 2> inputs = inputsAt(current_);
  usedRemote_.push_back(inputs[std::size_t(remote_)]);
  requests_.push_back({Request::Kind::Save, current_, {}, false});
  requests_.push_back({Request::Kind::Advance, current_, inputs, false});
  ++current_;
  advanced_ = true;
}

std::array<Input, 2> RollbackSession::inputsAt(long step) const {
  std::array<Input, 2> inputs{};
  inputs[std::size_t(local_)] = inputs_[std::size_t(local_)][std::size_t(step)];
  inputs[std::size_t(remote_)] = predictedRemote(step);
  return inputs;
}

Input RollbackSession::predictedRemote(long step) const {
  const std::vector<Input>& theirs = inputs_[std::size_t(remote_)];
  if (std::size_t(step) < theirs.size()) return theirs[std::size_t(step)];
  return theirs.empty() ? 0 : theirs.back();
}

void RollbackSession::saved(long step, std::uint64_t hash) {
  savedHashes_[std::size_t(step) % savedHashes_.size()] = {step, hash};
}

// A saved state is final once every input before it is known and no
// rollback waits to replace it; only final states are hashed for the
// partner, so a guess never raises a false alarm.
void RollbackSession::collectFinalHashes() {
  const long limit = std::min({confirmedInputs(), current_, firstWrong_});
  for (long step = long(finalHashes_.size()); step <= limit && running(); ++step) {
    const SavedHash& s = savedHashes_[std::size_t(step) % savedHashes_.size()];
    if (s.step != step) return;
    finalHashes_.push_back(s.hash);
    // Any hash the partner sent is compared (and let go), sent or not.
    compareHash(step);
    if (step % settings_.hashEvery == 0) hashesToSend_.push_back({std::uint32_t(step), s.hash});
  }
}

void RollbackSession::compareHash(long step) {
  const auto theirs = partnerHashes_.find(step);
  if (theirs == partnerHashes_.end() || step >= long(finalHashes_.size())) return;
  const bool same = theirs->second == finalHashes_[std::size_t(step)];
  partnerHashes_.erase(theirs);
  if (!same) desync(step, true);
}

void RollbackSession::desync(long step, bool tellPartner) {
  if (state_ == SessionState::Desynced) {
    desyncStep_ = std::min(desyncStep_, step);
    return;
  }
  if (!running()) return;
  state_ = SessionState::Desynced;
  desyncStep_ = step;
  if (tellPartner) send(Desync{std::uint32_t(step)}, Delivery::Reliable);
}

void RollbackSession::leave() {
  if (running()) send(Bye{}, Delivery::Reliable);
  state_ = SessionState::Left;
}

// Each side estimates how far it leads its partner now (the partner's last
// step moved on by the time since, and half a round trip); the two leads
// are exchanged, and the side whose lead is the larger runs a little slower
// until they are level.
void RollbackSession::evenOutTime(std::uint32_t nowMs) {
  if (partnerSentMs_ == 0) return;  // nothing heard yet
  const double since = double(std::uint32_t(nowMs - partnerStepHeardMs_)) + roundTripMs_ / 2;
  const double partnerNow = double(partnerStep_) + since / settings_.stepMs;
  advantage_ += kSmoothing * ((double(current_) - partnerNow) - advantage_);
  const double lead = (advantage_ - partnerAdvantage_) / 2;
  slowdown_ = lead > kLeadLeftAlone ? std::min(kMostSlowdown, kSlowdownPerStep * lead) : 0;
}

void RollbackSession::sendInputs(std::uint32_t nowMs) {
  const std::vector<Input>& ours = inputs_[std::size_t(local_)];
  Inputs m;
  m.received = std::uint32_t(inputs_[std::size_t(remote_)].size());
  m.step = std::uint32_t(current_);
  m.sentMs = std::max<std::uint32_t>(nowMs, 1);
  if (partnerSentMs_ != 0) m.echoMs = partnerSentMs_ + (nowMs - partnerSentHeardMs_);
  m.advantage = std::int16_t(std::clamp(advantage_ * 16, -32000.0, 32000.0));
  m.first = std::uint32_t(partnerHolds_);
  m.count = std::uint16_t(std::min(ours.size() - partnerHolds_, kMaxInputsPerPacket));
  std::copy_n(ours.begin() + std::ptrdiff_t(partnerHolds_), m.count, m.inputs.begin());
  send(m, Delivery::Unreliable);
}

void RollbackSession::sendHashes() {
  while (!hashesToSend_.empty()) {
    Hashes m;
    const std::size_t n = std::min(hashesToSend_.size(), kMaxHashesPerPacket);
    m.count = std::uint8_t(n);
    std::copy_n(hashesToSend_.begin(), n, m.entries.begin());
    hashesToSend_.erase(hashesToSend_.begin(), hashesToSend_.begin() + std::ptrdiff_t(n));
    send(m, Delivery::Reliable);
  }
}

void RollbackSession::send(const Message& message, Delivery delivery) {
  writePacket(Packet{settings_.session, message}, packet_);
  transport_.send(packet_, delivery);
}

}  // namespace skyrend::online
