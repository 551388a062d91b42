#include "app/online_headless.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "app/headless_runner.h"
#include "app/online_common.h"
#include "app/state_access.h"
#include "online/game_snapshot.h"
#include "online/online_game.h"
#include "online/online_input.h"
#include "online/rollback_session.h"
#include "services/enet/enet_transport.h"
#include "services/picture_decoder.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

using namespace online;
using Steady = std::chrono::steady_clock;

// How long a side that has finished waits for its partner to have its
// last inputs.
constexpr std::chrono::seconds kLingerAtEnd{3};

void pauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// The local script read as this side's inputs, step by step, and its `set`
// lines by step.
class LocalScript {
 public:
  explicit LocalScript(const std::vector<ScriptAction>& script) {
    for (const ScriptAction& a : script) {
      if (a.kind == ScriptAction::Kind::Set)
        sets_.emplace(a.step, a);
      else
        actions_.push_back(a);
    }
  }

  Input inputAt(long step) {
    while (long(inputs_.size()) <= step) inputs_.push_back(readStep(long(inputs_.size())));
    return inputs_[std::size_t(step)];
  }

  void applySets(GameState& s, long step) const {
    const auto [from, to] = sets_.equal_range(step);
    for (auto it = from; it != to; ++it) {
      std::string why;
      setVariable(s, it->second.name, it->second.value, why);  // checked when the script was read
    }
  }

 private:
  Input readStep(long step) {
    Input clicks = 0;
    for (; next_ < actions_.size() && actions_[next_].step <= step; ++next_) {
      const ScriptAction& a = actions_[next_];
      if (a.kind == ScriptAction::Kind::Hold)
        for (int k : a.keys) keys_.hold(k);
      if (a.kind == ScriptAction::Kind::Release)
        for (int k : a.keys) keys_.release(k);
      if (a.kind == ScriptAction::Kind::Click)
        clicks |= a.button == Button::CM1   ? bits::ClickCM1
                  : a.button == Button::CM2 ? bits::ClickCM2
                                            : bits::ClickCM3;
      if (a.kind == ScriptAction::Kind::Close) clicks |= bits::Escape;
    }
    return Input(clicks | inputFromKeys(keys_));
  }

  std::vector<ScriptAction> actions_;
  std::multimap<long, ScriptAction> sets_;
  std::size_t next_ = 0;
  ScriptedKeys keys_;
  std::vector<Input> inputs_;
};

// The game played ahead on guesses. It draws nothing: no rule reads a
// pixel, and the runner's game draws what is confirmed.
struct AheadGame {
  AheadGame(std::uint64_t seed, std::uint32_t tickBase, const std::filesystem::path& dataDir)
      : clock(tickBase),
        files(dataDir),
        g(platform, seed),
        online(g, keys, events, clock, sound, tickBase) {
    createForm1(g);
    Form1Load(g);
    g.pics = Pictures{};
  }
  ScriptedKeys keys;
  VirtualClock clock;
  SoundLog log;
  OnlineSound sound{log};
  RecordingDisplay display;
  ScriptedEvents events;
  CallbackPacer pacer;
  DecodedPictures files;
  Platform platform{keys, clock, sound, display, events, pacer, files};
  Game g;
  OnlineGame online;
};

class OnlineSide {
 public:
  OnlineSide(Transport& transport, const Options& options, const Greeting& greeting,
             LocalScript& script, const std::filesystem::path& dataDir)
      : script_(script),
        ahead_(greeting.seed, greeting.tickBase, dataDir),
        session_(transport, sessionSettings(options, greeting)) {}

  // One round: what arrived, this side's next step if the window allows,
  // the requests carried out. False once the session has ended.
  bool pump() {
    const std::uint32_t now = monotonicMs();
    session_.poll(now);
    const Input input = script_.inputAt(session_.currentStep());
    for (const Request& r : session_.advance(input, now)) {
      if (r.kind == Request::Kind::Advance) script_.applySets(ahead_.g, r.step);
      ahead_.online.carryOut(r, session_);
    }
    if (!session_.advanced()) pauseBriefly();
    return session_.running();
  }

  // Waits until both inputs of `step` are known; false if the session ends
  // first.
  bool waitForConfirmed(long step) {
    while (session_.confirmedInputs() <= step) {
      if (!pump()) return false;
    }
    return true;
  }

  int reportEnd() const { return reportSessionEnd(session_); }

  // After the last step: the partner may still need this side's inputs.
  void finish(long steps) {
    const Steady::time_point until = Steady::now() + kLingerAtEnd;
    while (Steady::now() < until && session_.running() && session_.partnerHolds() < steps) pump();
    session_.leave();
  }

  long desyncStep() const { return session_.desyncStep(); }
  int hashEvery() const { return session_.settings().hashEvery; }

  std::array<Input, 2> confirmed(long step) const {
    return {session_.confirmedInput(0, step), session_.confirmedInput(1, step)};
  }

 private:
  LocalScript& script_;
  AheadGame ahead_;
  RollbackSession session_;
};

// The confirmed game's state at the last steps whose hashes are compared,
// so that when the two games differ the last state they agreed on can be
// written for a bug report.
class AgreedStates {
 public:
  explicit AgreedStates(int every) : every_(every) {}
  void keep(const Game& g, long step) {
    if (step % every_ != 0) return;
    saveGame(g, states_[slot(step)].snapshot);
    states_[slot(step)].step = step;
  }
  // Writes the state compared just before `differing` into `file`, as a
  // dump after the step before it, like the runner's.
  void write(Game& g, long differing, std::uint32_t tickBase, const std::string& file) {
    const long step = differing - every_;
    if (step < 0 || states_[slot(step)].step != step) return;
    loadGame(g, states_[slot(step)].snapshot);
    std::ofstream out(file);
    writeStateJson(out, g, step - 1, stepTime(tickBase, step));
    if (out)
      sayOnline("the last state both agreed on, after step " + std::to_string(step - 1) +
                ", is in " + file);
  }

 private:
  std::size_t slot(long step) const { return std::size_t(step / every_) % states_.size(); }
  struct Kept {
    long step = -1;
    GameSnapshot snapshot;
  };
  int every_;
  std::array<Kept, 16> states_;
};

}  // namespace

int runOnlineHeadless(const Options& options, const std::vector<ScriptAction>& script,
                      const std::filesystem::path& dataDir, const std::string& version) {
  EnetTransport transport;
  if (!openLink(transport, options)) return kExitNoNetwork;
  const Greeting greeting = greetPartner(transport, options, version, [] {
    pauseBriefly();
    return true;
  });
  if (!greeting.started) return kExitLost;

  LocalScript local(script);
  OnlineSide side(transport, options, greeting, local, dataDir);
  Options confirmedRun = options;
  confirmedRun.seed = greeting.seed;
  confirmedRun.tickBase = greeting.tickBase;
  HeadlessRunner runner(confirmedRun, {}, dataDir);
  int exitCode = 0;
  AgreedStates agreed(side.hashEvery());
  const std::string agreedFile =
      options.record.empty() ? "skyrend-agreed.json" : options.record + ".agreed.json";
  runner.beforeStep = [&](Game& g, long step) {
    if (!side.waitForConfirmed(step)) {
      exitCode = side.reportEnd();
      if (exitCode == kExitDesync)
        agreed.write(g, side.desyncStep(), greeting.tickBase, agreedFile);
      runner.stop();
      return;
    }
    agreed.keep(g, step);
    local.applySets(g, step);
    runner.clock().set(stepTime(greeting.tickBase, step));
    applyInputs(side.confirmed(step), runner.keys(), runner.events());
  };
  runner.run();
  // The partner needs this side's inputs of every step played here: up to
  // the step limit, or through the step the game ended in.
  const long played = runner.game().ended ? runner.step() + 1 : runner.step();
  if (exitCode == 0) side.finish(played);
  return exitCode;
}

}  // namespace skyrend
