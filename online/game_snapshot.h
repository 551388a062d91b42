#pragma once
// The game as a rollback restores it: exactly what the rules read from one
// step to the next. That is the state record with its random generator, the
// screen that runs and the few values the driver and the screens keep
// beside the record. The canvas is not among them: every step of every
// screen draws it whole before anything reads it, so the steps played again
// after a load redraw it (the frozen frame of a pause likewise).
#include <array>
#include <cstdint>
#include <vector>

#include "shell/game.h"

namespace skyrend::online {

struct GameSnapshot {
  GameState state;
  Random rnd;
  ScreenStack screens;
  bool ended = false;
  bool tickerEnabled = false;
  int fallIteration = 0;
  bool planesFalling = false;
  bool againKeyHeld = false;  // the still screens' play-again key
  std::array<bool, 2> againAsked{};
  bool player2AgainHeld = false;
  Long P1LastShot = 0;
  Long P2LastShot = 0;
  // The pause and options screens' own values, without their pictures.
  bool pauseKeyHeld = false, pausePressed = false;
  bool optionsKeyHeld = false, optionsPressed = false;
  std::uint32_t pauseSince = 0, pauseBehindMs = 0;
  int pauseStops = 0;
  int pauseBy = 0;
  int optionsRow = 0;
  bool optionsBinding = false;
  std::array<bool, 256> optionsHeld{};
  bool optionsButtonsShown = false;
  std::vector<LabelControl> optionsCoveredOverlay;
  // Captions and what is visible: the title's buttons take clicks only
  // while shown.
  WindowLayout form;
};

// Copies into `out`, reusing its storage: saving every step allocates
// nothing once the captions have had room.
void saveGame(const Game& g, GameSnapshot& out);
void loadGame(Game& g, const GameSnapshot& in);

// FNV-1a over every value of the snapshot, field by field (never padding or
// a pointer's value), so two machines that agree on the game agree on it.
std::uint64_t hashSnapshot(const GameSnapshot& s);

}  // namespace skyrend::online
