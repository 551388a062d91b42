#pragma once
// Recording and playing back replays in the real window. Recording latches
// the keys and the clock once per step, at the pacing point, so that what
// the game saw in a step is exactly what the file keeps.
#include <array>
#include <functional>
#include <optional>
#include <ostream>

#include "app/replay.h"
#include "services/headless/headless_platform.h"
#include "services/platform.h"

namespace skyrend {

class WindowRecorder : public Keys, public Clock, public Events, public Pacer {
 public:
  WindowRecorder(Keys& keys, Clock& clock, Events& events, Pacer& pacer, std::ostream& out,
                 std::uint64_t seed, const Settings& settings);

  std::int16_t GetAsyncKeyState(int virtualKey) override;
  std::uint32_t GetTickCount() override { return step_.tick; }
  void processPending(const WindowLayout& layout, const std::function<void(Button)>& onClick,
                      const std::function<void()>& onClose) override;
  bool takeClick(int& x, int& y) override;
  int takeKeyPress() override;
  void pace() override;
  // Writes the step that was running when the game ended, and the end line.
  void finish();
  // Whether a write failed, and why: the game is not interrupted for it.
  bool failed() const { return writer_->failed(); }
  const std::string& error() const { return writer_->error(); }

 private:
  void latch();

  Keys& keys_;
  Clock& clock_;
  Events& events_;
  Pacer& pacer_;
  std::array<bool, 256> held_{};
  ReplayStep step_;
  std::optional<ReplayWriter> writer_;
};

// Feeds a replay's steps into headless keys, clock and events while the real
// pacer keeps the pace. `onStep` runs at every pacing point (main lets the
// window be closed there); `onEnd` ends the program when the replay runs out.
class WindowReplayer : public Pacer {
 public:
  WindowReplayer(Replay replay, Pacer& pacer);
  // Feeds step 0; start-up before it sees the replay's starting clock.
  void begin() { feed(); }
  void pace() override;

  ScriptedKeys keys;
  VirtualClock clock;
  ScriptedEvents events;
  std::function<void()> onStep;
  std::function<void()> onEnd;
  std::uint64_t seed() const { return replay_.seed; }
  bool online() const { return replay_.online; }
  // The step whose picture was shown last (at onStep: the step just run).
  long shownStep() const { return long(next_) - 1; }

 private:
  Replay replay_;
  Pacer& pacer_;
  std::size_t next_ = 0;
  void feed();
};

}  // namespace skyrend
