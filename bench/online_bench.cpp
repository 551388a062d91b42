// The costs of online play; build Release.
//
// BM_SaveState: saving and hashing the state, as each step does.
// BM_Rollback8: loading a saved state and playing 8 steps again with cues
// muted, the most a rollback does, in the heaviest scene: stage 4's boss
// with its salvo, the cloud, an explosion and both players firing.
// BM_LinkTraffic/0 and /20: what each side sends a second over an in-memory
// link with no loss and with 20% loss, in the packets' own bytes and with
// the headers of ENet (its protocol and command headers and checksum) and
// UDP over IPv4 added; `largest` is the largest packet.
#include <benchmark/benchmark.h>

#include <random>

#include "flow/stage_flow.h"
#include "online/online_game.h"
#include "online/online_input.h"
#include "services/memory_transport.h"
#include "services/picture_decoder.h"
#include "shell/startup.h"

namespace {

using namespace skyrend;
using namespace skyrend::online;

constexpr std::uint32_t kTickBase = 1000000;

struct Side {
  explicit Side(std::uint64_t seed) : g(platform, seed) {
    createForm1(g);
    Form1Load(g);
  }
  ScriptedKeys keys;
  VirtualClock clock{kTickBase};
  SoundLog log;
  OnlineSound sound{log};
  RecordingDisplay display;
  ScriptedEvents events;
  CallbackPacer pacer;
  DecodedPictures files{SKYREND_DATA_DIR};
  Platform platform{keys, clock, sound, display, events, pacer, files};
  Game g;
  OnlineGame online{g, keys, events, clock, sound, kTickBase};
};

constexpr Input kBothFire = bits::Fire;

// Plays from the title into stage 4's boss; returns the step reached.
long reachBossScene(Side& side) {
  long step = 0;
  for (; side.g.screen() != Screen::Play; ++step)
    side.online.playStep(step, {step == 190 ? bits::ClickCM2 : Input(0), 0});
  Game& g = side.g;
  g.Stage = 3;
  MYDEFAULT(g);
  g.Progress = 27;
  g.Lives = 100;
  for (const long end = step + 60; step < end; ++step)
    side.online.playStep(step, {kBothFire, kBothFire});
  g.BossX = 500;
  g.BossY = 220;
  g.CloudX = 120;
  g.CloudY = 330;
  g.BoomFormation = 1;
  g.BoomFrame = 500;
  g.BoomX = 330;
  g.BoomY = 200;
  g.SquadronOn = 1;
  return step;
}

void BM_SaveState(benchmark::State& state) {
  Side side(11);
  const long step = reachBossScene(side);
  for (auto _ : state) side.online.save(step);
  const GameSnapshot& s = side.online.saved(step);
  std::size_t bytes = sizeof(GameSnapshot) + s.state.MusicFile.capacity() +
                      s.state.MciReply.capacity() +
                      s.form.overlay.capacity() * sizeof(LabelControl);
  for (const LabelControl* l : {&s.form.LABEL1, &s.form.Label3, &s.form.Label4})
    bytes += l->caption.capacity();
  state.counters["state_bytes"] = double(bytes);
}

void BM_Rollback8(benchmark::State& state) {
  Side side(11);
  const long from = reachBossScene(side);
  side.online.save(from);
  for (auto _ : state) {
    side.online.load(from);
    side.sound.muted = true;
    for (long step = from; step < from + 8; ++step)
      side.online.playStep(step, {kBothFire, kBothFire});
    side.sound.muted = false;
  }
  state.counters["frame_fraction"] = benchmark::Counter(
      double(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Two sessions a simulated minute long; the game's side is left out (its
// saves report one hash), which changes nothing that is sent.
void BM_LinkTraffic(benchmark::State& state) {
  LinkConditions c;
  c.delayMs = 30;
  c.jitterMs = 10;
  c.loss = double(state.range(0)) / 100.0;
  SendStats sent;
  double seconds = 0;
  for (auto _ : state) {
    MemoryLink link(3, c, c);
    std::string error;
    link.b().join("10.0.0.1", 7777, error);
    SessionSettings settings;
    RollbackSession host(link.a(), settings);
    settings.localPlayer = 1;
    RollbackSession joiner(link.b(), settings);
    std::mt19937 keys(5);
    const double frameMs = 1000.0 / 60.0;
    for (double now = 0; now < 60000; now += frameMs / 2) {
      link.setNow(now);
      RollbackSession& s = (long(now / (frameMs / 2)) % 2 == 0) ? host : joiner;
      s.poll(std::uint32_t(now));
      for (const Request& r : s.advance(Input(keys() & 31), std::uint32_t(now)))
        if (r.kind == Request::Kind::Save) s.saved(r.step, 1);
    }
    sent = link.sent(0);
    seconds = 60;
  }
  constexpr double kEnetAndUdpBytes = 4 + 4 + 8 + 28;
  state.counters["bytes_per_s"] = double(sent.bytes) / seconds;
  state.counters["with_headers_per_s"] =
      (double(sent.bytes) + double(sent.datagrams) * kEnetAndUdpBytes) / seconds;
  state.counters["packets_per_s"] = double(sent.datagrams) / seconds;
  state.counters["largest"] = double(sent.largest);
}

BENCHMARK(BM_SaveState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rollback8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinkTraffic)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
