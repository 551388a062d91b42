#pragma once
#include "shell/game.h"

namespace skyrend {

// Creates the window's stored controls and pictures: the canvas at its
// stored place, the buttons with their faces, the hidden labels and the
// sprite sheets. Throws PictureError for a sheet that is missing, unreadable
// or too small.
void createForm1(Game& g);

// The Load handler of Form1: start-up, once. Every picture is loaded and
// checked before the display is touched, so a bad picture file (PictureError)
// stops the program with the desktop unchanged.
void Form1Load(Game& g);

// A new game from an ending screen, as a new start of the program with the
// same seed would begin it: the start values, the logo on black, the title
// music and, 3000 ms later, the menu. The pictures stay loaded.
void startAgain(Game& g);

// A stage's first seven formation enemies: three in `column` at x 1000,
// one behind them and three more at random depths behind that (the random
// x values are kept unrounded).
void placeFirstFormation(Game& g, const std::array<Single, 3>& column);
// The column as start-up places it; a stage set-up draws it closer.
constexpr std::array<Single, 3> kStartColumn = {80, 170, 260};
constexpr std::array<Single, 3> kStageColumn = {120, 170, 220};

// Indexes the key-coloured runs of the pictures drawn keyed (Form1Load does
// it after loading; a copy of the pictures needs it again).
void indexKeyedPictures(Game& g);

// Seeds the five flak shells around the KJ1 plane (x before y within a
// slot) and the ten missiles to the right, x from 800 over missileSpanX and
// y from missileBaseY over missileSpanY.
void seedFlakAndMissiles(Game& g, double missileSpanX, double missileSpanY, double missileBaseY);

// Restores the display, closes all music and records the end: the running
// step returns at once and the driver runs nothing more. Only the first call
// does anything.
void Endit(Game& g);
// Ends the game as Endit does but leaves the window up: an online game
// takes it over at once.
void handOverTheWindow(Game& g);

// On the screens that take no click (the ending screens, the pause, the
// options): Esc, or a close request from the window, ends the program there.
// True when it has ended.
bool endOnEscOrClose(Game& g);

}  // namespace skyrend
