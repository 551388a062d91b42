/*
 * Gives the headless services their recorded behaviour. Scripted keys report a key as held through
 * the top bit of a 16-bit state. Sound and display calls are appended as text to public logs.
 * Scripted events hand out queued clicks, points and key presses. processPending first delivers
 * button clicks, filtered by the layout's visibility at that moment, and then any close request.
 * takeClick and takeKeyPress pop from the front of their queues and note what was taken, so that a
 * recording can keep it with its step.
 */
#include "services/headless/headless_platform.h"

#include <tuple>
#include <utility>

namespace skyrend {

namespace {
// held_ has 256 entries, so hold and release ignore any other key and isHeld reads it as not held.
bool validKey(int vk) { return vk >= 0 && vk < 256; }

const ButtonControl& control(const WindowLayout& layout, Button b) {
  switch (b) {
    case Button::CM1:
      return layout.CM1;
    case Button::CM2:
      return layout.CM2;
    case Button::CM3:
      return layout.CM3;
  }
  // Reached only when b matches none of the three cases; CM1 is then used.
  return layout.CM1;
}
}  // namespace

std::int16_t ScriptedKeys::GetAsyncKeyState(int virtualKey) {
  // Only the top bit is ever set (-32768 is 0x8000), so a caller testing the sign or 0x8000 sees
  // the key held; no other bit is reported.
  return isHeld(virtualKey) ? static_cast<std::int16_t>(-32768) : 0;
}
void ScriptedKeys::hold(int virtualKey) {
  if (validKey(virtualKey)) held_[std::size_t(virtualKey)] = true;
}
void ScriptedKeys::release(int virtualKey) {
  if (validKey(virtualKey)) held_[std::size_t(virtualKey)] = false;
}
bool ScriptedKeys::isHeld(int virtualKey) const {
  return validKey(virtualKey) && held_[std::size_t(virtualKey)];
}

void SoundLog::sndPlaySound(const std::string& file) {
  operations.push_back("cue " + file);
  // The callback runs after the push, so operations already ends with the text it receives.
  if (onOperation) onOperation(operations.back());
}

std::int32_t SoundLog::mciSendString(const std::string& command, std::string& reply) {
  // reply is always left empty and 0 is returned, so every command reads as succeeding.
  reply.clear();
  operations.push_back("mci " + command);
  if (onOperation) onOperation(operations.back());
  return 0;
}

void RecordingDisplay::SetCooperativeLevel(const std::string& window, std::int32_t flags) {
  calls.push_back("SetCooperativeLevel " + window + " " + std::to_string(flags));
}
void RecordingDisplay::SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate,
                                      std::int32_t flags) {
  calls.push_back("SetDisplayMode " + std::to_string(width) + " " + std::to_string(height) + " " +
                  std::to_string(bitsPerPixel) + " " + std::to_string(refreshRate) + " " +
                  std::to_string(flags));
  // Any mode change counts as full screen whatever its arguments; only RestoreDisplayMode clears
  // the flag.
  fullScreen = true;
}
void RecordingDisplay::RestoreDisplayMode() {
  calls.push_back("RestoreDisplayMode");
  fullScreen = false;
}
void RecordingDisplay::show(const Surface&, const WindowLayout&) { ++shows; }

void ScriptedEvents::processPending(const WindowLayout& layout,
                                    const std::function<void(Button)>& onClick,
                                    const std::function<void()>& onClose) {
  // Taken out first: what a handler queues waits for the next processing.
  std::vector<Button> clicks = std::exchange(clicks_, {});
  const bool close = std::exchange(closeRequested_, false);
  for (Button b : clicks) {
    // A click on a button hidden at this moment is dropped, not kept for a later processing.
    if (control(layout, b).visible) onClick(b);
  }
  // A close queued in the same batch as clicks always runs after all of them.
  if (close) onClose();
}

bool ScriptedEvents::takeClick(int& x, int& y) {
  if (points_.empty()) return false;
  std::tie(x, y) = points_.front();
  // Points leave in the order clickAt queued them.
  points_.erase(points_.begin());
  takenPoints.push_back({x, y});
  return true;
}

int ScriptedEvents::takeKeyPress() {
  // 0 means nothing is waiting, so a queued scancode 0 cannot be told apart from an empty queue.
  if (keyPresses_.empty()) return 0;
  const int k = keyPresses_.front();
  keyPresses_.erase(keyPresses_.begin());
  takenKeyPresses.push_back(k);
  return k;
}

}  // namespace skyrend
