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
    : session_(std::make_unique<SdlSession>(SdlSession::Mode::Headless)),
      options_(options),
      script_(std::move(script)),
      clock_(options.tickBase),
      pictures_(std::make_unique<DecodedPictures>(dataDir)) {
  platform_ = std::make_unique<Platform>(
      Platform{keys_, clock_, sound_, display_, events_, pacer_, *pictures_});
  std::uint64_t seed = options.seed.value_or(0);
  if (!options.replay.empty()) {
    std::ifstream in(options.replay);
    if (!in) throw UsageError("cannot read the replay " + options.replay);
    replay_ = readReplay(in);
    if (replay_->cutShort)
      std::fprintf(stderr, "skyrend: replay %s: %s\n", options.replay.c_str(),
                   cutShortNotice(*replay_).c_str());
    seed = replay_->seed;
    clock_.set(replay_->tickBase);
  }
  if (!options.record.empty()) {
    recordFile_.open(options.record);
    if (!recordFile_) throw UsageError("cannot write the replay " + options.record);
    recorder_ = std::make_unique<ReplayWriter>(recordFile_, seed, clock_.now());
  }
  game_ = std::make_unique<Game>(*platform_, seed);
  comforts_ = std::make_unique<NamedMemoryComforts>();
  game_->comforts = comforts_.get();
  pacer_.onPace = [this] { onPace(); };
  if (!options_.soundLog.empty()) {
    soundLog_.open(options_.soundLog);
    sound_.onOperation = [this](const std::string& op) { soundLog_ << step_ << ' ' << op << '\n'; };
  }
}

HeadlessRunner::~HeadlessRunner() = default;

int HeadlessRunner::run() {
  if (!options_.soundLog.empty() && !soundLog_) {
    throw std::runtime_error("cannot write the sound log " + options_.soundLog);
  }
  Game& g = *game_;
  createForm1(g);
  Form1Load(g);
  if (beginStep()) runGame(g, [this] { return nextStep(); });
  if (recorder_) recorder_->finish();
  return 0;
}

const Surface& HeadlessRunner::windowPicture() {
  if (!windowPicture_) windowPicture_ = std::make_unique<WindowPicture>();
  return windowPicture_->compose(game_->BACK, game_->form);
}

void HeadlessRunner::onPace() {
  afterStep();
  clock_.advance(options_.stepMs);
  ++step_;
}

bool HeadlessRunner::nextStep() {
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
    if (!savePng(windowPicture(), s.file))
      throw std::runtime_error("cannot write the shot " + s.file);
  }
}

bool HeadlessRunner::beginStep() {
  if (replay_) {
    // A replay that has run out ends the run where the recording ended.
    if (step_ >= long(replay_->steps.size())) return false;
    applyReplayStep(replay_->steps[std::size_t(step_)], clock_, keys_, events_);
  }
  const std::size_t clicksBefore = events_.pending().size();
  applyScript();
  if (beforeStep) beforeStep(*game_, step_);
  if (stopped_) return false;
  if (recorder_) recorder_->step(captureReplayStep(clock_, keys_, events_, clicksBefore));
  return true;
}

void HeadlessRunner::applyScript() {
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
      case ScriptAction::Kind::Set: {
        std::string why;
        setVariable(*game_, a.name, a.value, why);  // checked when the script was read
        break;
      }
    }
  }
}

}  // namespace skyrend
