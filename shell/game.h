#pragma once
// The running game: the state record together with what start-up creates
// beside it (the window's controls, the canvas, the pictures) and the
// platform services it talks to. Every procedure of the game takes it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "services/picture_manifest.h"
#include "services/platform.h"
#include "services/surface.h"
#include "shell/game_state.h"
#include "shell/numbers.h"

namespace skyrend {

constexpr int kCanvasW = 800;
constexpr int kCanvasH = 600;
// The sprite sheets, the logo and the button faces the window holds, and the
// 29 picture slots (PIC[0] is the empty template and never drawn), found by
// what they hold: pics[Pic::Title].
struct Pictures {
  std::array<Surface, kPictureSlots + 1> PIC;
  Surface MYPLANE, MYPLANEF, MYPLANEW, PICFR1, KJ1;
  Surface ZSJ1, ZSJ2, ZSJ3, ZSJ4;
  Surface LOGO;
  Surface CM1Face, CM2Face, CM3Face;

  Surface& operator[](Pic p) { return PIC[std::size_t(p)]; }
  const Surface& operator[](Pic p) const { return PIC[std::size_t(p)]; }
};

// The screen whose steps run: the title, play, or one of the two ending
// screens. The runner's dump reports it.
enum class Screen { Title, Play, Victory, GameOver };

struct Game : GameState {
  explicit Game(Platform& p, std::uint64_t seed) : platform(p), seed(seed) {
    mciCommand.reserve(64);
  }

  Platform& platform;
  std::uint64_t seed;  // the seed start-up gives the random generator
  Random rnd;
  float Rnd() { return rnd.next(); }

  Pictures pics;
  Surface BACK{kCanvasW, kCanvasH, rgbPixel(0, 0, 0)};
  WindowLayout form;  // Form1's labels, buttons and where BACK stands
  bool tickerEnabled = false;

  // What the driver runs. A step asks for another screen by setting
  // nextScreen, or for the end through Endit; either way it returns at once,
  // and the driver carries the request out.
  Screen screen = Screen::Title;
  std::optional<Screen> nextScreen;
  bool ended = false;

  // The going-down animation of the game-over screen: iterations run so far,
  // and whether it still runs.
  int fallIteration = 0;
  bool planesFalling = false;

  // The play loop's own values: each player's last-shot time, alive as long
  // as the loop runs.
  Long P1LastShot = 0;
  Long P2LastShot = 0;

  // Where music commands are put together, reused so that switching tracks
  // in play allocates nothing.
  std::string mciCommand;

  bool keyHeld(int virtualKey) { return platform.keys.held(virtualKey); }
  // The tick counter as a Long, as the game stores it.
  Long tickCount() { return static_cast<Long>(platform.clock.GetTickCount()); }
};

// Milliseconds from `earlier` to `later` on the wrapping 32-bit tick counter.
inline Long ticksBetween(Long later, Long earlier) {
  return elapsedMs(static_cast<std::uint32_t>(later), static_cast<std::uint32_t>(earlier));
}

// True once the running step must do no more: the program has ended, or
// another screen has been asked for.
inline bool leavingScreen(const Game& g) { return g.ended || g.nextScreen.has_value(); }

// Shows the canvas: the picture reaches the screen at the next pacing point.
inline void refreshBack(Game&) {}

// Ends a title tick, a frame of play or an iteration of an ending screen:
// the window picture is shown and the pace is kept.
inline void pacingPoint(Game& g) {
  g.platform.display.show(g.BACK, g.form);
  g.platform.pacer.pace();
}

}  // namespace skyrend
