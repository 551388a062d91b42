#pragma once
// Runs the real game without a window or audio device: the same start-up,
// title ticks, frames and ending screens, on a virtual clock with scripted
// keys and clicks. A step is the work between two pacing points, counted
// from 0 (the first title tick is step 0); the clock starts at the tick
// base and advances by the step length at every pacing point.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/options.h"
#include "app/replay.h"
#include "app/script.h"
#include "services/headless/headless_platform.h"
#include "shell/game.h"

namespace skyrend {

class WindowPicture;
class DecodedPictures;
class SdlSession;
class SdlDisplay;

class HeadlessRunner {
 public:
  // With options.replay the seed, the clock and every input come from that
  // file (read here: a bad file throws ReplayError); options.record saves
  // the run as a replay.
  HeadlessRunner(const Options& options, std::vector<ScriptAction> script,
                 const std::filesystem::path& dataDir);
  ~HeadlessRunner();

  // Start-up, then ticks and frames until Endit or the step limit. Returns
  // the exit code; a bad picture file throws PictureError.
  int run();

  // Called just before each step runs, after that step's script lines: a
  // test pilot reads the game and holds keys here.
  std::function<void(Game&, long step)> beforeStep;
  // Called from beforeStep: that step does not run, and run() returns.
  void stop() { stopped_ = true; }

  Game& game() { return *game_; }
  ScriptedKeys& keys() { return keys_; }
  ScriptedEvents& events() { return events_; }
  VirtualClock& clock() { return clock_; }
  SoundLog& sound() { return sound_; }
  MemoryComforts& comforts() { return *comforts_; }
  RecordingDisplay& display() { return display_; }
  long step() const { return step_; }

  // The window's picture as it stands (labels and buttons included).
  const Surface& windowPicture();

 private:
  void onPace();
  void afterStep();
  // Whether another step may run (the step limit, the end of a replay), and
  // its inputs when it may.
  bool nextStep();
  bool beginStep();
  void applyScript();
  void writeRecordedStep();

  std::unique_ptr<SdlSession> session_;
  Options options_;
  std::vector<ScriptAction> script_;
  std::size_t nextAction_ = 0;
  long step_ = 0;
  bool stopped_ = false;

  ScriptedKeys keys_;
  VirtualClock clock_;
  SoundLog sound_;
  RecordingDisplay display_;
  ScriptedEvents events_;
  CallbackPacer pacer_;
  std::unique_ptr<DecodedPictures> pictures_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<MemoryComforts> comforts_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<WindowPicture> windowPicture_;
  std::unique_ptr<SdlDisplay> realWindow_;  // --real-window
  std::ofstream soundLog_;
  std::optional<Replay> replay_;
  std::ofstream recordFile_;
  std::unique_ptr<ReplayWriter> recorder_;
  std::optional<ReplayStep> recording_;  // the running step, written once it has run
};

}  // namespace skyrend
