#pragma once
// A game on headless services for tests of the rules: no window, no sound
// device, a virtual clock, scripted keys. Pictures are empty until
// loadPictures() (every drawing routine clips, so drawing nothing is safe),
// which keeps tests of the rules fast.
#include <memory>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "services/headless/headless_platform.h"
#include "shell/game.h"

namespace skyrend::test {

// Pictures by name from the build folder's generated files.
class FilePictures : public PictureFiles {
 public:
  Surface load(const std::string& name) override;
};

// Every picture empty: for rules that never look at pixels.
class NoPictures : public PictureFiles {
 public:
  Surface load(const std::string&) override { return {}; }
};

struct TestGame {
  explicit TestGame(std::uint64_t seed = 1, std::uint32_t tickBase = 1000000);

  ScriptedKeys keys;
  VirtualClock clock;
  SoundLog sound;
  RecordingDisplay display;
  ScriptedEvents events;
  CallbackPacer pacer;
  NoPictures noPictures;
  Platform platform;
  Game g;

  // The generated pictures and sheets, as start-up would load them (loaded
  // from disk once per test program and copied).
  void loadPictures();
  // Start values and the first stage as start-up leaves them, without
  // touching pictures or the display.
  void startValues();
  // A game in play as the start of a game leaves it: start values, Players,
  // MaxShots and Lives set, the labels shown, the canvas at (0, 20).
  void startPlaying(int players, int lives);

  // Runs one step of the driver: a frame of play, or a step of the screen
  // play has handed over to, ended by its pacing point (where the clock
  // advances by stepMs) unless the program ended in it.
  void frame();
  // Carries on from a procedure that has asked for another screen, as the
  // driver does, then runs steps until the program ends (at most `limit`).
  void runOnUntilEnd(int limit = 100000);
  std::uint32_t stepMs = 16;

  std::vector<std::string> sounds() const { return sound.operations; }
};

// Runs the real game through the headless runner, as `skyrend --headless`
// does with these options and this script text. Returns the exit code;
// `inspect`, when given, sees the runner after the run.
struct RunResult {
  int exitCode = 0;
  std::string error;  // the message of an exception, if one ended the run
};
RunResult runHeadless(Options options, const std::string& script = "",
                      const std::function<void(HeadlessRunner&)>& inspect = {},
                      const std::function<void(Game&, long)>& beforeStep = {});

// The folder that holds the generated PIC/, SHEETS/ and SOUND/.
std::string dataDir();

// A path in the temporary folder that no other test process uses.
std::string tempPath(const std::string& name);

}  // namespace skyrend::test
