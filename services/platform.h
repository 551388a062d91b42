#pragma once
// The small interfaces through which the game reaches the platform. The
// game's rules (shell/, play/, enemies/, flow/) see only these; services/sdl/
// implements them on SDL2 for the real program and services/headless/ on a
// virtual clock and scripted keys for tests and the headless runner.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/surface.h"

namespace skyrend {

// Virtual-key codes the game polls.
namespace vk {
constexpr int Escape = 27;
constexpr int Key1 = 49;
constexpr int Key2 = 50;
constexpr int Key3 = 51;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Control = 17;
constexpr int A = 65;
constexpr int D = 68;
constexpr int J = 74;
constexpr int S = 83;
constexpr int W = 87;
// Every key the game ever polls.
constexpr int kGameKeys[] = {Escape, Key1,    Key2, Key3, Left, Up, Right,
                             Down,   Control, A,    D,    J,    S,  W};
// The players' comforts, read beside the game's own keys: P and Pause pause,
// O opens the options. AutoPause is no key: the platform holds it for one
// step when the window loses focus or a pad in use is unplugged, so that a
// replay keeps that pause like any other key.
constexpr int Pause = 19;
constexpr int O = 79;
constexpr int P = 80;
constexpr int AutoPause = 232;
// Online the game hears the host's pause and play-again as P and Enter, and
// the joiner's as these, no keys either, so that it can tell who asked.
constexpr int Player2Pause = 233;
constexpr int Player2Again = 234;
// Keys of the options screen besides the arrows.
constexpr int Enter = 13;
constexpr int Back = 8;
constexpr int kComfortKeys[] = {Pause, O, P, AutoPause, Enter, Back};
// Opens the online screen from the title, where the platform can play online.
constexpr int N = 78;
}  // namespace vk

// Key state, polled at the moment of the test.
class Keys {
 public:
  virtual ~Keys() = default;
  // The 16-bit key state word: the high bit (the value is negative) while the
  // key is held down.
  virtual std::int16_t GetAsyncKeyState(int virtualKey) = 0;
  bool held(int virtualKey) { return GetAsyncKeyState(virtualKey) < 0; }
};

// Milliseconds since some start; wraps at 2^32. Take differences with
// elapsedMs(), never by comparing raw counts.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t GetTickCount() = 0;
};

// Milliseconds from `earlier` to `later` on the 32-bit tick counter, correct
// across its wrap as long as less than 2^31 ms lie between them.
inline std::int32_t elapsedMs(std::uint32_t later, std::uint32_t earlier) {
  return static_cast<std::int32_t>(later - earlier);
}

// Sound cues and music by file name ("SOUND\\SW.wav"). Nothing here reports
// failure to the game: a missing file or device is simply silent.
class Sound {
 public:
  virtual ~Sound() = default;
  // Plays a cue at once; a new cue cuts off the one still playing.
  virtual void sndPlaySound(const std::string& file) = 0;
  // Media-control command strings: "close all" stops and closes every track,
  // "play F" plays the music file F once. The reply is written to `reply`.
  virtual std::int32_t mciSendString(const std::string& command, std::string& reply) = 0;
};

// The window's three picture buttons, as the event processing reports them.
enum class Button { CM1, CM2, CM3 };

// A button's name in scripts and replays: "CM1", "CM2", "CM3".
inline const char* buttonName(Button b) {
  switch (b) {
    case Button::CM1:
      return "CM1";
    case Button::CM2:
      return "CM2";
    case Button::CM3:
      return "CM3";
  }
  return "CM1";
}

inline std::optional<Button> buttonNamed(std::string_view name) {
  for (Button b : {Button::CM1, Button::CM2, Button::CM3}) {
    if (name == buttonName(b)) return b;
  }
  return std::nullopt;
}

// What the window shows besides the canvas. The game keeps this record up
// to date; the display composes it with the canvas at every pacing point.
struct LabelControl {
  int x = 0, y = 0, w = 0, h = 0;
  bool visible = false;
  std::string caption;
  std::uint32_t textColor = 0;  // 0xRRGGBB
  bool opaque = false;          // false: transparent background
  std::uint32_t backColor = 0;  // 0xRRGGBB, when opaque
  int points = 12;
  bool operator==(const LabelControl&) const = default;
};

struct ButtonControl {
  int x = 0, y = 0, w = 150, h = 50;
  bool visible = false;
  const Surface* face = nullptr;
  bool operator==(const ButtonControl&) const = default;
};

struct WindowLayout {
  std::uint32_t backColor = 0x000080;  // navy, the window's own background
  int backX = 0, backY = 0;            // where the canvas BACK stands
  LabelControl LABEL1, Label3, Label4;
  ButtonControl CM1, CM2, CM3;
  // Captions over the canvas (the pause and options screens); empty while
  // the game's own screens run.
  std::vector<LabelControl> overlay;
  // Every field takes part, so a field added later cannot be forgotten by
  // a display that redraws only when the layout changes.
  bool operator==(const WindowLayout&) const = default;
};

// The display: the exclusive full-screen mode, the window, and showing the
// composed picture.
class Display {
 public:
  virtual ~Display() = default;
  virtual void SetCooperativeLevel(const std::string& window, std::int32_t flags) = 0;
  virtual void SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate,
                              std::int32_t flags) = 0;
  virtual void RestoreDisplayMode() = 0;
  // Composes the window picture (background, visible labels, the canvas at its
  // place, visible buttons) and shows it.
  virtual void show(const Surface& canvas, const WindowLayout& layout) = 0;
};

// The window system's processing of pending events: a click (press and
// release inside one visible button of `layout`) is handed to onClick; a
// request to close the window is handed to onClose.
class Events {
 public:
  virtual ~Events() = default;
  virtual void processPending(const WindowLayout& layout,
                              const std::function<void(Button)>& onClick,
                              const std::function<void()>& onClose) = 0;
  // The last left click of the last processing that fell on no button, in
  // window-picture pixels, taken once: the options screen is worked with the
  // mouse anywhere.
  virtual bool takeClick(int& x, int& y) {
    (void)x;
    (void)y;
    return false;
  }
  // The physical key (scancode) pressed since it was last taken, or 0: the
  // options screen binds a control to it.
  virtual int takeKeyPress() { return 0; }
  // The text typed since it was last taken, as UTF-8, while text is
  // wanted: the online screen takes an address.
  virtual std::string takeText() { return {}; }
  virtual void wantText(bool wanted) { (void)wanted; }
};

// Ends every title tick, every frame of play and every iteration of an ending
// screen's loop: the real program waits for the next 1/60 s deadline there,
// the headless runner advances its virtual clock and takes its dumps.
class Pacer {
 public:
  virtual ~Pacer() = default;
  virtual void pace() = 0;
};

// Picture files by the game's own names ("PIC\\START1.JPG"), found beside the
// program. A file that is missing or cannot be decoded throws PictureError
// naming the file.
class PictureFiles {
 public:
  virtual ~PictureFiles() = default;
  virtual Surface load(const std::string& name) = 0;
};

// All services of one run, owned by whoever runs the game.
struct Platform {
  Keys& keys;
  Clock& clock;
  Sound& sound;
  Display& display;
  Events& events;
  Pacer& pacer;
  PictureFiles& pictures;
};

}  // namespace skyrend
