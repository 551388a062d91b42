/*
 * Builds the game over scripted keys and events, a virtual clock and a sound log, and drives it
 * step by step, optionally replaying a recorded run or recording this one. Control passes from
 * run() into runGame, which calls nextStep to decide whether another step starts, and the pacer's
 * onPace callback fires at each pacing point. beginStep feeds the step its replay inputs, its
 * script lines and the beforeStep hook. onPace writes the recorded step, takes dumps and shots,
 * and advances the clock. A step's recording is captured in beginStep but written only once the
 * step has run, in onPace or at the end of run().
 */
#include "app/headless_runner.h"

#include <chrono>
#include <cstdio>

#include "app/sdl_comforts.h"
#include "app/state_access.h"
#include "driver/driver.h"
#include "services/picture_decoder.h"
#include "services/sdl/sdl_platform.h"
#include "services/sdl/window_picture.h"
#include "shell/startup.h"

namespace skyrend {

HeadlessRunner::HeadlessRunner(const Options& options, std::vector<ScriptAction> script,
                               const std::filesystem::path& dataDir)
    : session_(std::make_unique<SdlSession>(options.realWindow ? SdlSession::Mode::Game
                                                               : SdlSession::Mode::Headless)),
      options_(options),
      script_(std::move(script)),
      clock_(options.tickBase),
      pictures_(std::make_unique<DecodedPictures>(dataDir)) {
  // The real window is made before the display is chosen, so that the Platform draws into it
  // instead of into the recording display.
  if (options.realWindow) realWindow_ = std::make_unique<SdlDisplay>(true);
  Display& display = realWindow_ ? static_cast<Display&>(*realWindow_) : display_;
  platform_ = std::make_unique<Platform>(
      Platform{keys_, clock_, sound_, display, events_, pacer_, *pictures_});
  // Without a seed option the seed is 0; a replay overrides it below.
  std::uint64_t seed = options.seed.value_or(0);
  comforts_ = std::make_unique<NamedMemoryComforts>();
  if (!options.replay.empty()) {
    replay_ = openReplay(options.replay);
    seed = replay_->seed;
    clock_.set(replay_->tickBase);
    comforts_->change(replay_->settings);
    // The change count is cleared after applying the replay's settings, so those settings do not
    // count as changes made during the run.
    comforts_->changes = 0;
  }
  if (!options.record.empty()) {
    recordFile_.open(options.record);
    if (!recordFile_) throw UsageError("cannot write the replay " + options.record);
    // The recorder takes the seed and clock as they stand after any replay override, so a run
    // re-recorded from a replay starts the same way.
    recorder_ = std::make_unique<ReplayWriter>(recordFile_, seed, clock_.now(),
                                               comforts_->settings(), options.online());
  }
  game_ = std::make_unique<Game>(*platform_, seed);
  game_->comforts = comforts_.get();
  game_->online = replay_ ? replay_->online : options.online();
  pacer_.onPace = [this] { onPace(); };
  if (!options_.soundLog.empty()) {
    soundLog_.open(options_.soundLog);
    // Each sound operation is logged with the number of the step that was running when it
    // happened.
    sound_.onOperation = [this](const std::string& op) { soundLog_ << step_ << ' ' << op << '\n'; };
  }
}

HeadlessRunner::~HeadlessRunner() = default;

int HeadlessRunner::run() {
  // A sound log that failed to open in the constructor is reported only here.
  if (!options_.soundLog.empty() && !soundLog_) {
    throw std::runtime_error("cannot write the sound log " + options_.soundLog);
  }
  Game& g = *game_;
  createForm1(g);
  Form1Load(g);
  // beginStep prepares step 0 itself; if it refuses (an empty replay, or stop() from beforeStep),
  // runGame is never entered.
  if (beginStep()) runGame(g, [this] { return nextStep(); });
  if (!recorder_) return 0;
  // The last step ran with no pacing point after it, so onPace never wrote its recording.
  writeRecordedStep();
  recorder_->finish();
  // Write errors are held by the recorder and reported only after the game has ended.
  if (!recorder_->failed()) return 0;
  std::fprintf(stderr, "skyrend: cannot write the replay %s: %s\n", options_.record.c_str(),
               recorder_->error().c_str());
  return 1;
}

void HeadlessRunner::writeRecordedStep() {
  if (!recording_) return;
  // The points and key presses the step took are copied in just before the step is written.
  recording_->points = events_.takenPoints;
  recording_->keyPresses = events_.takenKeyPresses;
  recorder_->step(*recording_);
  recording_.reset();
}

const Surface& HeadlessRunner::windowPicture() {
  // The composer is built on first use.
  if (!windowPicture_) windowPicture_ = std::make_unique<WindowPicture>();
  return windowPicture_->compose(game_->BACK, game_->form);
}

void HeadlessRunner::onPace() {
  if (recorder_) writeRecordedStep();
  afterStep();
  // The dumps and shots above see the step's own time; the clock moves on only afterwards.
  clock_.advance(options_.stepMs);
  ++step_;
}

bool HeadlessRunner::nextStep() {
  // With steps set to 3, steps 0, 1 and 2 run, and the call at step_ 3 returns false.
  if (options_.steps && step_ >= *options_.steps) return false;
  return beginStep();
}

void HeadlessRunner::afterStep() {
  for (const StepFile& d : options_.dumps) {
    if (d.step != step_) continue;
    std::ofstream out(d.file);
    writeStateJson(out, *game_, step_, clock_.GetTickCount());
    if (!out) throw std::runtime_error("cannot write the dump " + d.file);
  }
  for (const StepFile& s : options_.shots) {
    if (s.step != step_) continue;
    // With a real window, the shot is the frame it kept, which beginStep asked it to keep through
    // keepFrames.
    const Surface& picture = realWindow_ ? realWindow_->keptFrame() : windowPicture();
    if (!savePng(picture, s.file)) throw std::runtime_error("cannot write the shot " + s.file);
  }
}

bool HeadlessRunner::beginStep() {
  if (replay_) {
    // A replay that has run out ends the run where the recording ended.
    if (step_ >= long(replay_->steps.size())) return false;
    applyReplayStep(replay_->steps[std::size_t(step_)], clock_, keys_, events_);
  }
  // The number of pending events before this step's script lines is handed to the capture of this
  // step.
  const std::size_t clicksBefore = events_.pending().size();
  applyScript();
  if (beforeStep) beforeStep(*game_, step_);
  // A stop() from beforeStep ends the run here, before the step is recorded or run.
  if (stopped_) return false;
  if (realWindow_) realWindow_->keepFrames(shotWanted(options_, step_));
  // Written once the step has run, with what it took.
  if (recorder_) recording_ = captureReplayStep(clock_, keys_, events_, clicksBefore);
  // Cleared here so that onPace's copy holds only what this step took.
  events_.clearTaken();
  return true;
}

void HeadlessRunner::applyScript() {
  // Runs every action whose step has been reached, in script order, so the script must be sorted
  // by step. With actions at steps 0 and 2, nothing runs at step 1 and the second runs at step 2.
  for (; nextAction_ < script_.size() && script_[nextAction_].step <= step_; ++nextAction_) {
    const ScriptAction& a = script_[nextAction_];
    switch (a.kind) {
      case ScriptAction::Kind::Hold:
        for (int k : a.keys) keys_.hold(k);
        break;
      case ScriptAction::Kind::Release:
        for (int k : a.keys) keys_.release(k);
        break;
      case ScriptAction::Kind::Click:
        events_.click(a.button);
        break;
      case ScriptAction::Kind::Close:
        events_.requestClose();
        break;
      case ScriptAction::Kind::Point:
        events_.clickAt(a.x, a.y);
        break;
      case ScriptAction::Kind::KeyPress:
        events_.pressKey(a.scancode);
        break;
      case ScriptAction::Kind::Set: {
        std::string why;
        // The failure reason is not used.
        setVariable(*game_, a.name, a.value, why);  // checked when the script was read
        break;
      }
    }
  }
}

}  // namespace skyrend
