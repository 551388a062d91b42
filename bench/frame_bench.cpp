// Whole frames of the real game, headless, and its start-up; build Release.
//
// Each scene is reached through the headless runner with scripted keys and
// direct writes to the record. The runner owns the loop, so the benchmark's
// iterations run inside its beforeStep: an iteration is the time from the
// start of one step to the start of the next, which is one whole frame (or
// title tick) as play composes it, plus the runner's few lines of
// bookkeeping. Before each timed step the record, the random numbers, the
// last-shot times and the clock are put back as they were when the scene
// began, so every iteration composes the same picture.
//
// Each scene also reports x_memcpy: its mean frame time as a multiple of a
// warm memcpy of the canvas, measured in the same run, which makes numbers
// from busy and quiet machines comparable; x_memcpy_cpu is the same ratio in
// the thread's processor time, which time spent waiting for a core on a
// loaded machine does not inflate.
//
// SKYREND_FRAME_SHOTS=DIR saves each scene's window picture (after one
// timed frame) as DIR/NAME.png, to check by eye that the scene is all there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/script.h"
#include "flow/stage_flow.h"
#include "services/picture_decoder.h"
#include "shell/game_state.h"

namespace {

using namespace skyrend;
using Steady = std::chrono::steady_clock;

double secondsSince(Steady::time_point t0) {
  return std::chrono::duration<double>(Steady::now() - t0).count();
}

// This thread's processor time: what a busy machine's other programs do not
// add to, unlike the wall clock.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr std::size_t kCanvasPixels = std::size_t(kCanvasW) * kCanvasH;

struct CopyTime {
  double wall, cpu;  // seconds
};

// The medians of many warm copies of the canvas.
CopyTime memcpyCanvasSeconds() {
  static std::vector<Pixel> from(kCanvasPixels, 0xFF123456), to(kCanvasPixels);
  std::vector<double> walls, cpus;
  for (int i = 0; i < 101; ++i) {
    const auto t0 = Steady::now();
    const double c0 = threadCpuSeconds();
    std::memcpy(to.data(), from.data(), kCanvasPixels * sizeof(Pixel));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    cpus.push_back(threadCpuSeconds() - c0);
    walls.push_back(secondsSince(t0));
  }
  std::nth_element(walls.begin(), walls.begin() + 50, walls.end());
  std::nth_element(cpus.begin(), cpus.begin() + 50, cpus.end());
  return {walls[50], cpus[50]};
}

// What a timed frame starts from; the keys stay as the script left them.
struct Snapshot {
  GameState state;
  Random rnd;
  Long p1LastShot = 0, p2LastShot = 0;
  std::uint32_t tick = 0;

  void take(HeadlessRunner& r, const Game& g) {
    state = g;
    rnd = g.rnd;
    p1LastShot = g.P1LastShot;
    p2LastShot = g.P2LastShot;
    tick = r.clock().now();
  }
  void restore(HeadlessRunner& r, Game& g) const {
    static_cast<GameState&>(g) = state;
    g.rnd = rnd;
    g.P1LastShot = p1LastShot;
    g.P2LastShot = p2LastShot;
    r.clock().set(tick);
  }
};

struct Scene {
  const char* name;
  std::string script;
  // Called before each set-up step; may write the record. True when the
  // scene stands ready: the step about to run is the first timed one.
  std::function<bool(Game&, long step)> ready;
};

void runScene(benchmark::State& state, const Scene& scene) {
  Options o;
  o.headless = true;
  o.seed = 11;
  o.steps = 100000;  // a scene that never comes ends here, as an error
  std::istringstream script(scene.script);
  HeadlessRunner runner(o, parseScript(script), SKYREND_DATA_DIR);

  Snapshot snap;
  bool timing = false;
  bool timed = false;
  long timedSteps = 0;
  double timedSeconds = 0, timedCpuSeconds = 0, cpuStart = 0;
  Steady::time_point start;
  const char* shots = std::getenv("SKYREND_FRAME_SHOTS");
  runner.beforeStep = [&](Game& g, long step) {
    if (!timing) {
      if (!scene.ready(g, step)) return;
      snap.take(runner, g);
      timing = true;
    } else {
      const double s = secondsSince(start);
      timedCpuSeconds += threadCpuSeconds() - cpuStart;
      state.SetIterationTime(s);
      timedSeconds += s;
      ++timedSteps;
      if (shots && timedSteps == 1) {
        savePng(runner.windowPicture(), std::string(shots) + "/" + scene.name + ".png");
      }
      snap.restore(runner, g);
    }
    if (!state.KeepRunning()) {
      timed = true;
      runner.stop();
      return;
    }
    start = Steady::now();
    cpuStart = threadCpuSeconds();
  };
  runner.run();
  if (!timed) {
    state.SkipWithError("the game ended before the scene was timed");
    return;
  }
  const CopyTime memcpy = memcpyCanvasSeconds();
  state.counters["memcpy_us"] = memcpy.wall * 1e6;
  if (timedSteps > 0) {
    state.counters["x_memcpy"] = timedSeconds / double(timedSteps) / memcpy.wall;
    // The same ratio in processor time, for a machine others are busy on.
    state.counters["x_memcpy_cpu"] = timedCpuSeconds / double(timedSteps) / memcpy.cpu;
  }
}

// The menu with the key help over it: the mosaic, the spotlight, the
// hue-shifted title and the blended key picture, every tick.
void BM_TitleKeyHelp(benchmark::State& state) {
  runScene(state, {"title_key_help", "200 hold 3\n",
                   [](Game& g, long step) { return step >= 210 && g.TitleMode == 2; }});
}

// Stage 4's boss with its large-missile salvo, the alpha-blended cloud, an
// explosion and player 1 firing, with formation B's three helicopters
// flying too: in play the wave script lets no formation be drawn while the
// boss is on (formation A is drawn only up to Progress 23, and the boss
// turns formation B off), so the helicopters are switched back on here to
// make the heaviest frame the stage's pictures allow.
void BM_Stage4Boss(benchmark::State& state) {
  long setUpAt = -1;
  runScene(state, {"stage4_boss", "190 click CM1\n195 hold ctrl\n", [&](Game& g, long step) {
                     if (g.screen() != Screen::Play) return false;
                     if (setUpAt < 0) {
                       // Stage 3 cleared: the real stage set-up, then the
                       // wave script's jump to the boss at the next frame.
                       g.Stage = 3;
                       MYDEFAULT(g);
                       g.Progress = 27;
                       g.Lives = 100;
                       setUpAt = step;
                       return false;
                     }
                     // Time for the salvo to come into view.
                     if (step < setUpAt + 60) return false;
                     g.BossX = 500;
                     g.BossY = 220;
                     g.P1X = 40;
                     g.P1Y = 250;
                     g.CloudX = 120;
                     g.CloudY = 330;
                     g.BoomFormation = 1;  // a formation enemy's explosion, halfway
                     g.BoomFrame = 500;
                     g.BoomX = 330;
                     g.BoomY = 200;
                     g.SquadronOn = 1;
                     g.SlotLimit = 3;
                     const Single at[3][2] = {{260, 40}, {360, 470}, {620, 500}};
                     for (int i = 1; i < int(g.Asteroids.size()); ++i) g.Asteroids[i] = Thing{};
                     for (int i = 1; i <= 3; ++i) {
                       g.Asteroids[i] = {kTrue, 0, 42, 1, at[i - 1][0], at[i - 1][1]};
                     }
                     return true;
                   }});
}

// The still game-over screen after the planes have fallen: the hue-shifted
// title and the banner, every iteration.
void BM_GameOverStill(benchmark::State& state) {
  runScene(state, {"game_over_still", "190 hold 1\n200 release 1\n", [](Game& g, long) {
                     if (g.screen() == Screen::Play && g.BoomPlayer == 0) {
                       // The last life's explosion at its end, with the
                       // plane just above the ground so it lands at once.
                       g.Lives = 0;
                       g.BoomPlayer = 1;
                       g.BoomFrame = 1900;
                       g.P1Y = 549.5f;
                       return false;
                     }
                     return g.screen() == Screen::GameOver && g.P1Y >= 550;
                   }});
}

void BM_MemcpyCanvas(benchmark::State& state) {
  std::vector<Pixel> from(kCanvasPixels, 0xFF123456), to(kCanvasPixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kCanvasPixels * sizeof(Pixel));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kCanvasPixels * sizeof(Pixel)));
}

// From launch to the end of the first title tick with every picture decoded,
// as `skyrend --headless --steps 1` does without the process start; taking
// the runner down is not counted.
void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    Options o;
    o.headless = true;
    o.seed = 11;
    o.steps = 1;
    auto runner =
        std::make_unique<HeadlessRunner>(o, std::vector<ScriptAction>{}, SKYREND_DATA_DIR);
    benchmark::DoNotOptimize(runner->run());
    state.PauseTiming();
    runner.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_TitleKeyHelp)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stage4Boss)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameOverStill)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace
