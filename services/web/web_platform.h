#pragma once
// The platform services in a browser page: clicks and taps on the page's
// <canvas> mapped to the 800x600 window, the window picture put into the canvas, and sound through
// Web Audio (keys, pads and touch are web_input.h). The clock and the pace belong to the page's
// main loop (app/web_main.cpp), which runs a fixed number of steps a second.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/button_face.h"
#include "services/platform.h"

namespace skyrend {

// Presses and releases on the canvas, in window pixels. A click reaches the
// game like a desktop click: pressed and released inside one visible button;
// one on no button waits to be taken, as the options screen does. The keys
// pressed for a binding come from the page's input.
class WebEvents : public Events {
 public:
  // Listens on the canvas whose CSS selector is given (e.g. "#screen").
  void listen(const char* canvasSelector);
  void keyPressesFrom(std::function<int()> take) { takeKey_ = std::move(take); }
  void press(int x, int y) { pending_.push_back({true, x, y}); }
  void release(int x, int y) { pending_.push_back({false, x, y}); }
  void processPending(const WindowLayout& layout, const std::function<void(Button)>& onClick,
                      const std::function<void()>& onClose) override;
  bool takeClick(int& x, int& y) override;
  int takeKeyPress() override { return takeKey_ ? takeKey_() : 0; }

 private:
  struct Pointer {
    bool down;
    int x, y;
  };
  std::vector<Pointer> pending_;
  std::optional<Button> pressed_;
  std::optional<std::pair<int, int>> click_;
  std::function<int()> takeKey_;
};

// Composes the window picture (background, canvas, buttons) as R,G,B,A bytes,
// the layout a canvas's ImageData wants; labels are drawn by the page's own
// text. present() puts the last composed picture into the canvas.
class WebDisplay : public Display {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  WebDisplay();
  void SetCooperativeLevel(const std::string& window, std::int32_t flags) override;
  void SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate,
                      std::int32_t flags) override;
  void RestoreDisplayMode() override;
  void show(const Surface& canvas, const WindowLayout& layout) override;

  // Puts the picture into the canvas, once per animation frame however many
  // steps ran in it.
  void present();
  // Follows the mouse over the canvas (CSS selector), to light the button
  // under it.
  void followPointer(const char* canvasSelector);
  void pointAt(std::optional<std::pair<int, int>> point) { pointer_ = point; }
  bool open() const { return open_; }
  const std::vector<std::uint32_t>& rgba() const { return rgba_; }

 private:
  void copyRect(const Surface& src, int dx, int dy, int w, int h);

  bool open_ = false;
  bool dirty_ = false;
  std::vector<std::uint32_t> rgba_;
  WindowLayout layout_;  // the labels to draw over the picture
  ButtonFaces faces_;
  std::optional<std::pair<int, int>> pointer_;  // in window pixels, while over the canvas
  int canvasW_ = 0, canvasH_ = 0;
};

// Cues and music through Web Audio. Cues are read from the preloaded files,
// one at a time as on the desktop; music ("SOUND\\X.MID") plays the track
// rendered at build time, music/X.opus (or .ogg where the browser cannot
// play Opus), fetched when first asked for. Browsers
// keep audio silent until the player's first key or click: the music asked
// for by then starts at that moment. Every command is accepted, as by the
// headless sound log, so the game's state matches the desktop's.
class WebSound : public Sound {
 public:
  void sndPlaySound(const std::string& file) override;
  std::int32_t mciSendString(const std::string& command, std::string& reply) override;
  // Percent of full loudness, as the desktop's mixer takes them.
  void setVolumes(int musicPercent, int cuePercent, bool mute);
  // Whether a tune that ends starts again; the commands stay the same.
  void setMusicLoops(bool loops);
};

// Pixels of a surface (0xAARRGGBB) as R,G,B,A bytes in memory.
constexpr std::uint32_t rgbaFromPixel(Pixel p) {
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

}  // namespace skyrend
