// skyrend in a browser page: the same start-up and driver steps as the
// desktop program, run from the page's animation frames at 60 steps a
// second. The page (web/index.html) preloads the game's files, so start-up
// reads them as it does on the desktop.
//
// Arguments (the page passes them from its address):
//   --replay FILE   play a recorded replay instead of the keys and clicks
//   --manual        run no steps by itself: the page calls skyrend_advance
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/replay.h"
#include "app/seed.h"
#include "app/state_access.h"
#include "driver/driver.h"
#include "services/headless/headless_platform.h"
#include "services/picture_decoder.h"
#include "services/web/web_comforts.h"
#include "services/web/web_input.h"
#include "services/web/web_platform.h"
#include "shell/startup.h"

namespace {

using namespace skyrend;

constexpr int kStepsPerSecond = 60;
constexpr double kStepMs = 1000.0 / kStepsPerSecond;
// At most this many steps catch up in one animation frame: after a hidden
// tab (where animation frames stop) the game goes on, it does not race.
constexpr int kMostStepsPerFrame = 4;
constexpr std::uint32_t kTickBase = 1000000;  // as the headless runner starts

// The page's pace is its own, so the game's pacing point only shows.
class FramePacer : public Pacer {
 public:
  void pace() override {}
};

struct WebGame {
  WebInput liveInput;
  WebEvents liveEvents;
  ScriptedKeys replayKeys;
  ScriptedEvents replayEvents;
  VirtualClock clock{kTickBase};
  WebSound sound;
  WebDisplay display;
  FramePacer pacer;
  DecodedPictures pictures{"/"};
  std::optional<Replay> replay;
  std::unique_ptr<WebComforts> comforts;  // live play only: replays keep no settings
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Game> game;
  long steps = 0;  // steps run so far
  bool manual = false;
  double lastFrameMs = -1;
  double bankedMs = 0;
};

WebGame* web = nullptr;

void tellPageEnded() {
  EM_ASM({
    if (Module.skyrend && Module.skyrend.onEnd) Module.skyrend.onEnd();
  });
}

// One step: its inputs, its work and its pacing point. The clock reads the
// step's own time, 1/60 s apart (or the replay's), whatever the screen does.
void runOneStep() {
  WebGame& w = *web;
  Game& g = *w.game;
  if (g.ended) return;
  if (w.replay) {
    if (w.steps >= long(w.replay->steps.size())) {
      Endit(g);  // where the recording ended
    } else {
      applyReplayStep(w.replay->steps[std::size_t(w.steps)], w.clock, w.replayKeys, w.replayEvents);
    }
  } else {
    w.clock.set(kTickBase + std::uint32_t((long long)w.steps * 1000 / kStepsPerSecond));
    w.liveInput.beginStep(emscripten_get_now());
    w.comforts->syncFullScreen();
  }
  if (!g.ended) runStepAndPace(g);
  w.liveInput.stepDone();
  ++w.steps;
  if (g.ended) {
    emscripten_cancel_main_loop();
    tellPageEnded();
  }
}

// The fixed-step accumulator over animation frames.
void onAnimationFrame() {
  WebGame& w = *web;
  const double now = emscripten_get_now();
  if (w.lastFrameMs < 0)
    w.bankedMs = kStepMs;  // the first frame shows the first step
  else
    w.bankedMs += now - w.lastFrameMs;
  w.lastFrameMs = now;
  w.bankedMs = std::min(w.bankedMs, kMostStepsPerFrame * kStepMs);
  while (w.bankedMs >= kStepMs && !w.game->ended) {
    w.bankedMs -= kStepMs;
    runOneStep();
  }
  w.display.present();
}

// Start-up of a game on the page's services: false, said on the console,
// when a picture cannot be loaded.
bool startUp(Game& g) {
  try {
    createForm1(g);
    Form1Load(g);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return false;
  }
  return true;
}

std::optional<Replay> readReplayFile(const std::string& file) {
  try {
    return openReplay(file);
  } catch (const ReplayFileError& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return std::nullopt;
  }
}

}  // namespace

extern "C" {

// Runs `count` steps at once and shows the last; returns the steps run so far.
EMSCRIPTEN_KEEPALIVE long skyrend_advance(int count) {
  if (!web || !web->game) return 0;
  for (int i = 0; i < count && !web->game->ended; ++i) runOneStep();
  web->display.present();
  return web->steps;
}

// A press or release of the page's own pointer (a tap on a touch screen),
// in window pixels.
EMSCRIPTEN_KEEPALIVE void skyrend_pointer(int down, int x, int y) {
  if (!web) return;
  if (down)
    web->liveEvents.press(x, y);
  else
    web->liveEvents.release(x, y);
}

// The touch stick and fire button: which of plane 1's controls they hold.
EMSCRIPTEN_KEEPALIVE void skyrend_touch(int up, int down, int left, int right, int fire) {
  if (!web) return;
  const std::pair<int, int> held[] = {
      {vk::Up, up}, {vk::Down, down}, {vk::Left, left}, {vk::Right, right}, {vk::Control, fire}};
  for (const auto& [key, on] : held) web->liveInput.setTouch(key, on != 0);
}

// Whether plane 1 flies now (1) or the game is paused (2): the page shows
// the touch marks only in play, and a tap on the pause resumes.
EMSCRIPTEN_KEEPALIVE int skyrend_playing() {
  if (!web || !web->game) return 0;
  if (web->game->screen() == Screen::Play) return 1;
  return web->game->screen() == Screen::Paused ? 2 : 0;
}

// A touch on the pause mark, or on the pause to resume: the pause key,
// pressed for one step.
EMSCRIPTEN_KEEPALIVE void skyrend_touch_pause() {
  if (web) web->liveInput.tapTouch(vk::P);
}

EMSCRIPTEN_KEEPALIVE long skyrend_steps() { return web ? web->steps : 0; }

// A new game once the program has ended by Esc, without reloading the page:
// start-up again with a new seed, on the same page's services; the steps
// and the clock go on. Returns 1 when it started.
EMSCRIPTEN_KEEPALIVE int skyrend_restart() {
  if (!web || !web->game || !web->game->ended || web->replay) return 0;
  WebGame& w = *web;
  w.liveInput.releaseAll();
  w.game = std::make_unique<Game>(*w.platform, timeOfDaySeed());
  w.game->comforts = w.comforts.get();
  if (!startUp(*w.game)) return 0;
  w.lastFrameMs = -1;
  w.bankedMs = 0;
  if (!w.manual) emscripten_set_main_loop(onAnimationFrame, 0, 0);
  return 1;
}

EMSCRIPTEN_KEEPALIVE int skyrend_ended() { return web && web->game && web->game->ended ? 1 : 0; }

// The state after the last step, as the desktop's --dump writes it for that
// step. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* skyrend_dump() {
  static std::string json;
  if (!web || !web->game) return "";
  std::ostringstream out;
  writeStateJson(out, *web->game, web->steps - 1, web->clock.now());
  json = out.str();
  return json.c_str();
}

// The visible labels as JSON boxes ({"x":..,"y":..,"w":..,"h":..}): the page
// draws their text itself, so they are where its picture may differ from the
// desktop's.
EMSCRIPTEN_KEEPALIVE const char* skyrend_labels() {
  static std::string json;
  if (!web || !web->game) return "[]";
  std::ostringstream out;
  out << '[';
  const WindowLayout& f = web->game->form;
  const char* comma = "";
  // `over`: a caption over the canvas, which the page must always show (the
  // status line's labels may lie under the canvas, as on the desktop).
  auto box = [&](const LabelControl& l, bool over) {
    if (!l.visible) return;
    out << comma << "{\"x\":" << l.x << ",\"y\":" << l.y << ",\"w\":" << l.w << ",\"h\":" << l.h
        << ",\"colour\":" << l.textColor << ",\"over\":" << (over ? 1 : 0)
        << ",\"text\":" << (l.caption.empty() ? 0 : 1) << '}';
    comma = ",";
  };
  for (const LabelControl* l : {&f.LABEL1, &f.Label3, &f.Label4}) box(*l, false);
  for (const LabelControl& l : f.overlay) box(l, true);
  out << ']';
  json = out.str();
  return json.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  web = new WebGame;  // lives as long as the page
  WebGame& w = *web;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--manual") == 0) {
      w.manual = true;
    } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
      w.replay = readReplayFile(argv[++i]);
      if (!w.replay) return 2;
    } else {
      std::fprintf(stderr, "skyrend: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  w.liveInput.listen();
  w.liveEvents.listen("#screen");
  w.display.followPointer("#screen");
  w.liveEvents.keyPressesFrom([&w] { return w.liveInput.takeKeyPress(); });
  Keys& keys = w.replay ? static_cast<Keys&>(w.replayKeys) : w.liveInput;
  Events& events = w.replay ? static_cast<Events&>(w.replayEvents) : w.liveEvents;
  std::uint64_t seed = timeOfDaySeed();
  if (w.replay) {
    seed = w.replay->seed;
    w.clock.set(w.replay->tickBase);
  }
  w.platform = std::make_unique<Platform>(
      Platform{keys, w.clock, w.sound, w.display, events, w.pacer, w.pictures});
  w.game = std::make_unique<Game>(*w.platform, seed);
  // A replay plays with its own settings and leaves the player's alone.
  if (w.replay) {
    w.game->ownComforts.change(w.replay->settings);
    w.game->online = w.replay->online;
  } else {
    w.comforts = std::make_unique<WebComforts>(w.liveInput, w.sound);
    w.game->comforts = w.comforts.get();
  }
  if (!startUp(*w.game)) return 1;
  if (!w.manual) emscripten_set_main_loop(onAnimationFrame, 0, 0);
  return 0;
}
