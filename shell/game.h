#pragma once
// The running game: the state record together with what start-up creates
// beside it (the window's controls, the canvas, the pictures) and the
// platform services it talks to. Every procedure of the game takes it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/comforts.h"
#include "services/lobby.h"
#include "services/picture_manifest.h"
#include "services/platform.h"
#include "services/surface.h"
#include "shell/game_state.h"
#include "shell/numbers.h"
#include "shell/screens.h"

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
  Surface KeyHelpEnglish, EndBannerEnglish;

  Surface& operator[](Pic p) { return PIC[std::size_t(p)]; }
  const Surface& operator[](Pic p) const { return PIC[std::size_t(p)]; }
};

// The pause: the key that toggles it, and how far the game's clock stands
// behind the platform's after every pause so far. While nothing was ever
// paused all of it stays at its start, and the game runs as it always did.
struct PauseState {
  bool keyHeld = false;         // P, Pause or a pad's Start, at the last step
  bool pressed = false;         // went down at this step, not yet used
  bool optionsKeyHeld = false;  // O or a pad's options button, likewise
  bool optionsPressed = false;
  std::uint32_t since = 0;     // the platform clock when the game's clock stopped
  std::uint32_t behindMs = 0;  // stopped time, all stops together
  int stops = 0;               // screens over the game holding its clock (options over a pause)
  int by = 0;                  // the player whose key went down last: 1, or 2 online
  Surface frozen;              // the last frame of play, undimmed
};

// What a screen over the title or the pause covers, put back as it was when
// it leaves: the picture, the captions and whether the buttons showed.
struct CoveredScreen {
  Surface picture;
  std::vector<LabelControl> overlay;
  bool buttonsShown = false;
};

// The online screen: how far the player is in finding a partner.
struct LobbyScreenState {
  enum class Page { Choose, Address, Network };
  Page page = Page::Choose;
  int row = 0;          // Choose: host or join
  std::string address;  // Address: as typed so far
  int inputDelay = 2;
  bool delayChosen = false;  // the player moved it, so the ping no longer does
  bool countingDown = false;
  std::int32_t countdownEndsAt = 0;  // the game's tick count when the game begins
  bool leaving = false;              // Esc went down: back to the title once it is let go
  std::array<bool, 256> held{};
  CoveredScreen covered;
  Surface shade;  // scratch for the panel's shading, given back when the screen closes
};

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

  // What the driver runs: the top of the stack. A step asks for a change of
  // the stack, or for the end through Endit; either way it returns at once,
  // and the driver carries the request out.
  ScreenStack screens;
  Screen screen() const { return screens.top(); }
  bool ended = false;

  PauseState pause;
  // The options screen: the row chosen, and what it covers, to be put back
  // as it was when it closes.
  struct OptionsState {
    int row = 0;
    bool binding = false;  // waiting for the key of the chosen row
    std::array<bool, 256> held{};
    CoveredScreen covered;
    // The colour the panel is shaded with, over the part being shaded; given
    // back when the screen closes.
    Surface shade;
  } options;
  // Where the settings come from and go; the runner and the program put in
  // their own, tests of the rules keep this one in memory.
  MemoryComforts ownComforts;
  Comforts* comforts = &ownComforts;
  // Where the platform plays online; none where it cannot.
  Lobby* lobby = nullptr;
  LobbyScreenState lobbyScreen;

  // The going-down animation of the game-over screen: iterations run so far,
  // and whether it still runs.
  int fallIteration = 0;
  bool planesFalling = false;
  // Enter or 1 (a pad's Start holds 1 too) as the last step of an ending
  // screen saw them: only a new press starts again.
  bool againKeyHeld = false;
  // Online a new game waits for both players: who has asked on this ending
  // screen, and the joiner's play-again at the last step.
  std::array<bool, 2> againAsked{};
  bool player2AgainHeld = false;

  // Two sides share this game online. Set before the first step, the same
  // on both and never changed, so no save or hash needs it.
  bool online = false;

  // The play loop's own values: each player's last-shot time, alive as long
  // as the loop runs.
  Long P1LastShot = 0;
  Long P2LastShot = 0;

  // Where music commands are put together, reused so that switching tracks
  // in play allocates nothing.
  std::string mciCommand;

  bool keyHeld(int virtualKey) { return platform.keys.held(virtualKey); }
  // The tick counter as a Long, as the game stores it. It stands still
  // while the game is paused: the paused time is taken off.
  Long tickCount() { return static_cast<Long>(platform.clock.GetTickCount() - pause.behindMs); }
};

// Our own words in the player's language: the usual ones (the game's
// Chinese, with English beside it where a screen always had both) or,
// with the English captions, English alone.
inline const char* words(const Game& g, const char* usual, const char* english) {
  return g.comforts->settings().captions == Captions::English ? english : usual;
}

// A caption shown over the canvas (the pause, the options, online notices):
// transparent, visible, text in colour 0xRRGGBB.
inline LabelControl overlayCaption(int x, int y, int w, int h, int points, std::uint32_t colour,
                                   std::string text) {
  LabelControl l;
  l.x = x;
  l.y = y;
  l.w = w;
  l.h = h;
  l.points = points;
  l.textColor = colour;
  l.caption = std::move(text);
  l.visible = true;
  return l;
}

// Milliseconds from `earlier` to `later` on the wrapping 32-bit tick counter.
inline Long ticksBetween(Long later, Long earlier) {
  return elapsedMs(static_cast<std::uint32_t>(later), static_cast<std::uint32_t>(earlier));
}

// True once the running step must do no more: the program has ended, or
// another screen has been asked for.
inline bool leavingScreen(const Game& g) { return g.ended || g.screens.changeAsked(); }

// Where the rules refresh the window. It does nothing: the window is shown
// once a step, at its pacing point, so only the last picture a step draws
// reaches the screen, and a refresh in the middle of a step would show a
// half-drawn frame. The calls stay so that the steps read as the rules do.
inline void refreshBack(Game&) {}

// Ends a title tick, a frame of play or an iteration of an ending screen:
// the window picture is shown and the pace is kept.
inline void pacingPoint(Game& g) {
  g.platform.display.show(g.BACK, g.form);
  g.platform.pacer.pace();
}

}  // namespace skyrend
