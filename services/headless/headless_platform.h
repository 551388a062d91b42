#pragma once
// Headless services: a virtual clock, scripted keys and clicks, a sound log
// and a display that only records what was asked of it. Tests and the
// headless runner drive the game through these.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/platform.h"

namespace skyrend {

class ScriptedKeys : public Keys {
 public:
  std::int16_t GetAsyncKeyState(int virtualKey) override;
  void hold(int virtualKey);
  void release(int virtualKey);
  void releaseAll() { held_.fill(false); }
  bool isHeld(int virtualKey) const;

 private:
  std::array<bool, 256> held_{};
};

// Advances only when told to: the runner moves it at each pacing point.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::uint32_t start = 0) : now_(start) {}
  std::uint32_t GetTickCount() override { return now_; }
  std::uint32_t now() const { return now_; }
  void advance(std::uint32_t ms) { now_ += ms; }  // wraps at 2^32 like the real counter
  void set(std::uint32_t ms) { now_ = ms; }

 private:
  std::uint32_t now_;
};

// Records every sound operation as "cue FILE" or "mci COMMAND"; every
// command succeeds.
class SoundLog : public Sound {
 public:
  void sndPlaySound(const std::string& file) override;
  std::int32_t mciSendString(const std::string& command, std::string& reply) override;
  // Called for each operation with its text, e.g. to stamp it with a step.
  std::function<void(const std::string&)> onOperation;
  std::vector<std::string> operations;
};

class RecordingDisplay : public Display {
 public:
  void SetCooperativeLevel(const std::string& window, std::int32_t flags) override;
  void SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate,
                      std::int32_t flags) override;
  void RestoreDisplayMode() override;
  void show(const Surface& canvas, const WindowLayout& layout) override;

  std::vector<std::string> calls;  // e.g. "SetDisplayMode 800 600 32 0 0"
  bool fullScreen = false;
  long shows = 0;
};

// Clicks queued by a script are delivered at the next processing of pending
// events, to a button that is visible then; a queued close request likewise.
class ScriptedEvents : public Events {
 public:
  void processPending(const WindowLayout& layout, const std::function<void(Button)>& onClick,
                      const std::function<void()>& onClose) override;
  void click(Button b) { clicks_.push_back(b); }
  void requestClose() { closeRequested_ = true; }
  // A click on no button, and a physical key pressed: waiting until taken.
  void clickAt(int x, int y) { points_.push_back({x, y}); }
  void pressKey(int scancode) { keyPresses_.push_back(scancode); }
  bool takeClick(int& x, int& y) override;
  int takeKeyPress() override;
  void type(const std::string& text) { text_ += text; }
  std::string takeText() override { return std::exchange(text_, std::string()); }
  const std::vector<Button>& pending() const { return clicks_; }
  bool closePending() const { return closeRequested_; }
  // Forgets clicks at points and key presses nobody took: a replay's step
  // holds exactly those its game took.
  void dropUntaken() {
    points_.clear();
    keyPresses_.clear();
  }
  // What was taken since the last clearTaken(), in order: a recording keeps
  // it with the step that took it.
  std::vector<std::pair<int, int>> takenPoints;
  std::vector<int> takenKeyPresses;
  void clearTaken() {
    takenPoints.clear();
    takenKeyPresses.clear();
  }

 private:
  std::vector<Button> clicks_;
  bool closeRequested_ = false;
  std::vector<std::pair<int, int>> points_;
  std::vector<int> keyPresses_;
  std::string text_;
};

class CallbackPacer : public Pacer {
 public:
  void pace() override {
    if (onPace) onPace();
  }
  std::function<void()> onPace;
};

}  // namespace skyrend
