/*
 * Stands between the game and the real input in both directions. WindowRecorder passes the real
 * keys, clock and events through while noting in step_ what the game saw, and at each pacing point
 * writes that step, waits, and latches the next. WindowReplayer waits on the real pacer, calls
 * onStep, then feeds the next recorded step into its scripted keys, clock and events, calling
 * onEnd once they run out.
 */
#include "app/window_replay.h"

#include <utility>

namespace skyrend {

// Start-up and step 0 share the first latch: no pacing point lies between.
WindowRecorder::WindowRecorder(Keys& keys, Clock& clock, Events& events, Pacer& pacer,
                               std::ostream& out, std::uint64_t seed, const Settings& settings)
    : keys_(keys), clock_(clock), events_(events), pacer_(pacer) {
  // Latched before the writer is made, because the writer takes step 0's latched tick as the
  // replay's starting tick.
  latch();
  writer_.emplace(out, seed, step_.tick, settings);
}

void WindowRecorder::latch() {
  step_ = ReplayStep{};
  step_.tick = clock_.GetTickCount();
  held_.fill(false);
  auto latchKey = [this](int k) {
    held_[std::size_t(k)] = keys_.held(k);
    if (held_[std::size_t(k)]) step_.keys.push_back(k);
  };
  for (int k : vk::kGameKeys) latchKey(k);
  for (int k : vk::kComfortKeys) latchKey(k);
}

std::int16_t WindowRecorder::GetAsyncKeyState(int virtualKey) {
  // Codes outside 0..255 read as not held; -32768 has only the top bit set, the mark
  // GetAsyncKeyState gives for a held key.
  const bool held = virtualKey >= 0 && virtualKey < 256 && held_[std::size_t(virtualKey)];
  return held ? static_cast<std::int16_t>(-32768) : 0;
}

void WindowRecorder::processPending(const WindowLayout& layout,
                                    const std::function<void(Button)>& onClick,
                                    const std::function<void()>& onClose) {
  events_.processPending(
      layout,
      [&](Button b) {
        step_.clicks.push_back(b);
        onClick(b);
      },
      [&] {
        step_.close = true;
        onClose();
      });
}

bool WindowRecorder::takeClick(int& x, int& y) {
  if (!events_.takeClick(x, y)) return false;
  step_.points.push_back({x, y});
  return true;
}

int WindowRecorder::takeKeyPress() {
  const int key = events_.takeKeyPress();
  if (key) step_.keyPresses.push_back(key);
  return key;
}

void WindowRecorder::pace() {
  // The next latch comes after the wait, so the keys and tick a step sees are read just before
  // that step runs.
  writer_->step(step_);
  pacer_.pace();
  latch();
}

void WindowRecorder::finish() {
  writer_->step(step_);
  writer_->finish();
}

WindowReplayer::WindowReplayer(Replay replay, Pacer& pacer)
    : clock(replay.tickBase), replay_(std::move(replay)), pacer_(pacer) {}

void WindowReplayer::feed() {
  // Past the last step, every later feed calls onEnd again and changes nothing else.
  if (next_ >= replay_.steps.size()) {
    if (onEnd) onEnd();
    return;
  }
  applyReplayStep(replay_.steps[next_++], clock, keys, events);
}

void WindowReplayer::pace() {
  pacer_.pace();
  if (onStep) onStep();
  feed();
}

}  // namespace skyrend
