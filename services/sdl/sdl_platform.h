#pragma once
// The platform services on SDL2: the session that initialises SDL, the
// display, key state, clock, event processing and frame pacing. (Sound lives
// in mixer_sound.h, pictures in services/picture_decoder.h.)
#include <cstdint>
#include <cstdio>
#include <optional>

#include "services/button_face.h"
#include "services/platform.h"
#include "services/sdl/sdl_handles.h"
#include "services/sdl/sdl_input.h"
#include "services/sdl/window_picture.h"
#include "services/settings.h"

namespace skyrend {

// Owns the SDL libraries' lifetime: construct it before any other SDL service
// and destroy it after them all.
class SdlSession {
 public:
  enum class Mode {
    Game,      // video, events, timer; pictures; fonts
    Headless,  // pictures and fonts only: no display, no sound device
  };
  // Throws std::runtime_error if SDL itself cannot start (for the game: no
  // video driver at all). Missing picture codecs or fonts are not fatal here.
  explicit SdlSession(Mode mode);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

 private:
  std::uint32_t sdlFlags_ = 0;
  bool ttf_ = false;
};

// The window, full screen on the desktop with the 800x600 picture scaled and
// letterboxed, or a resizable window (same letterboxing) when `windowed`.
// Nothing is shown before SetDisplayMode.
//
// A frame costs one upload and one scaled copy: the texture keeps the last
// picture, so a frame uploads the canvas straight from its pixels and the
// buttons over it from their faces; the rest of the window picture
// (background, labels) is composed and uploaded only when the layout
// changes. Only the letterbox's bars are cleared, not the whole window.
class SdlDisplay : public Display {
 public:
  // Cooperative levels the game asks for.
  static constexpr std::int32_t kExclusive = 81;
  static constexpr std::int32_t kNormal = 8;

  explicit SdlDisplay(bool windowed = false, LabelFontFiles fonts = findLabelFonts());
  ~SdlDisplay() override;

  void SetCooperativeLevel(const std::string& window, std::int32_t flags) override;
  // Opens the window; throws std::runtime_error with SDL's reason if it cannot.
  void SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate,
                      std::int32_t flags) override;
  void RestoreDisplayMode() override;
  void show(const Surface& canvas, const WindowLayout& layout) override;

  std::int32_t cooperativeLevel() const { return level_; }
  bool isOpen() const { return window_ != nullptr; }
  // What the window shows, read back at the window's size (tests: in an
  // 800x600 window it is the picture itself).
  Surface readBack();
  // Keeps each frame from now on as it is presented, read back from the
  // window: tests compare what a player sees with the composed picture.
  void keepFrames(bool keep) { keepFrames_ = keep; }
  const Surface& keptFrame() const { return keptFrame_; }

  // Full screen or a window, and the picture scaled to fit or by whole
  // multiples only; at once when the window is open, else when it opens.
  void setFullScreen(bool fullScreen);
  void setScaling(Scaling scaling);
  bool fullScreen() const { return !windowed_; }

 private:
  std::optional<Button> pointedButton(const WindowLayout& layout);
  void uploadPicture(const Surface& canvas, const WindowLayout& layout,
                     std::optional<Button> pointed);
  void upload(const Surface& src, int x, int y, int w, int h);
  void clearLetterbox();

  bool windowed_;
  Scaling scaling_ = Scaling::Fit;
  std::int32_t level_ = 0;
  WindowPicture picture_;
  // What the texture holds besides the canvas, to tell when it must be
  // composed again.
  bool textureHoldsPicture_ = false;
  WindowLayout shownLayout_;
  int shownCanvasW_ = 0, shownCanvasH_ = 0;
  bool keepFrames_ = false;
  Surface keptFrame_;
  // Declared in creation order so they are destroyed texture first.
  SdlWindowPtr window_;
  SdlRendererPtr renderer_;
  SdlTexturePtr texture_;
};

// Key state at the moment of the call, as the input holds it: the
// keyboard by the players' own keys, and the pads.
class SdlKeys : public Keys {
 public:
  explicit SdlKeys(SdlInput& input) : input_(input) {}
  std::int16_t GetAsyncKeyState(int virtualKey) override;

 private:
  SdlInput& input_;
};

class SdlClock : public Clock {
 public:
  std::uint32_t GetTickCount() override;
};

class SdlEvents : public Events {
 public:
  // Every event is shown to `input` too, when there is one.
  explicit SdlEvents(SdlInput* input = nullptr) : input_(input) {}
  void processPending(const WindowLayout& layout, const std::function<void(Button)>& onClick,
                      const std::function<void()>& onClose) override;
  bool takeClick(int& x, int& y) override;
  int takeKeyPress() override;
  std::string takeText() override;
  void wantText(bool wanted) override;

 private:
  SdlInput* input_;
  std::optional<std::pair<int, int>> click_;
  // The button a left press went down on, waiting for its release.
  std::optional<Button> pressed_;
};

// Waits for the next 1/60 s deadline, asleep: the deadlines are absolute
// times of the monotonic clock and the kernel's timer wakes the game at them,
// so nothing spins. With SKYREND_PACE_LOG=FILE in the
// environment, each step's start (in ns of the monotonic clock) is written to
// FILE, one a line, so the pacing's jitter can be measured.
class SdlPacer : public Pacer {
 public:
  static constexpr int kStepsPerSecond = 60;
  static constexpr int kStallMs = 100;

  SdlPacer();
  ~SdlPacer() override;
  SdlPacer(const SdlPacer&) = delete;
  SdlPacer& operator=(const SdlPacer&) = delete;
  void pace() override;
  // Makes the next wait longer by this fraction of a step (online play
  // evens out two machines' time this way, never by skipping a frame).
  void stretchNext(double fraction);

 private:
  void logStepStart();

  std::FILE* log_ = nullptr;
  std::uint64_t deadline_ = 0;  // ns of the monotonic clock
  std::uint64_t stretchNs_ = 0;
  bool started_ = false;
};

}  // namespace skyrend
