/*
 * Builds games on headless services for tests and runs the real game through the headless runner.
 * TestGame wires its scripted keys, virtual clock and recording services into one Platform, and
 * its pacer advances the clock by stepMs at each pacing point. loadPictures decodes the pictures
 * once per program through a probe game and copies them into each game. runHeadless runs parsed
 * script text, turns an exception into exit code 1, then shows the runner to `inspect`.
 */
#include "tests/support/test_game.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/script.h"
#include "driver/driver.h"
#include "services/picture_decoder.h"
#include "services/sdl/sdl_platform.h"
#include "shell/startup.h"

namespace skyrend::test {

std::string dataDir() { return SKYREND_DATA_DIR; }

std::string tempPath(const std::string& name) {
  // The process id keeps test processes running at once from sharing a file.
  const std::string own = "skyrend-" + std::to_string(::getpid()) + "-" + name;
  return (std::filesystem::temp_directory_path() / own).string();
}

Surface FilePictures::load(const std::string& name) {
  // Created on the first load and kept for the rest of the program.
  static SdlSession session(SdlSession::Mode::Headless);
  DecodedPictures pictures(dataDir());
  return pictures.load(name);
}

TestGame::TestGame(std::uint64_t seed, std::uint32_t tickBase)
    : clock(tickBase),
      platform{keys, clock, sound, display, events, pacer, noPictures},
      g(platform, seed) {
  g.rnd.reseed(seed);
  pacer.onPace = [this] { clock.advance(stepMs); };
}

void TestGame::loadPictures() {
  // Runs once: a probe game loads its pictures through the start-up procedures.
  static const Pictures loaded = [] {
    TestGame probe;
    FilePictures files;
    Platform p{probe.keys,   probe.clock, probe.sound, probe.display,
               probe.events, probe.pacer, files};
    Game g(p, 1);
    createForm1(g);
    Form1Load(g);
    return g.pics;
  }();
  g.pics = loaded;
  indexKeyedPictures(g);
  // Faces point at this game's own copy of the pictures.
  g.form.CM1.face = &g.pics.CM1Face;
  g.form.CM2.face = &g.pics.CM2Face;
  g.form.CM3.face = &g.pics.CM3Face;
}

void TestGame::startValues() {
  setStartValues(g);
  placeFirstFormation(g, kStartColumn);
  g.TitleStartTick = g.tickCount();
}

void TestGame::startPlaying(int players, int lives) {
  startValues();
  g.Players = static_cast<Integer>(players);
  g.MaxShots = players == 2 ? 6 : 3;
  g.Lives = static_cast<Integer>(lives);
  g.form.backY = 20;
  g.form.LABEL1.visible = g.form.Label3.visible = g.form.Label4.visible = true;
  g.ThisTick = g.tickCount();
  g.LastTick = g.ThisTick;
  g.screens.reset(Screen::Play);
}

void TestGame::frame() { runStepAndPace(g); }

void TestGame::runOnUntilEnd(int limit) {
  switchScreens(g);
  if (g.ended) return;
  pacingPoint(g);
  // Stops after `limit` steps or when a step reports the program ended.
  for (int i = 0; i < limit && runStepAndPace(g); ++i) {
  }
}

RunResult runHeadless(Options options, const std::string& script,
                      const std::function<void(HeadlessRunner&)>& inspect,
                      const std::function<void(Game&, long)>& beforeStep) {
  options.headless = true;
  if (!options.seed) options.seed = 1;
  std::istringstream in(script);
  HeadlessRunner runner(options, parseScript(in), dataDir());
  runner.beforeStep = beforeStep;
  RunResult result;
  try {
    result.exitCode = runner.run();
  } catch (const std::exception& e) {
    result.exitCode = 1;
    result.error = e.what();
  }
  if (inspect) inspect(runner);
  return result;
}

}  // namespace skyrend::test
