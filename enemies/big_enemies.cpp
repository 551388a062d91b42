// The three big enemies with their own position variables: the KJ1 plane
// with five flak shells, the ZSJ helicopter, and the F22 slot (a jet, or a
// ship in stage 3) with three. Their bodies cost a life in every frame of
// contact and are never worn down by it.
#include "enemies/big_enemies.h"

#include "enemies/enemy_common.h"
#include "shell/drawing.h"
#include "shell/shared_rules.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"
#include "shell/stages.h"

namespace skyrend {

namespace {

void drawFlak(Game& g, int i) {
  drawMasked(g.BACK, CLng(g.FlakX[i]), CLng(g.FlakY[i]), 25, 7, g.pics.PICFR1, 0, 24, 0, 16);
}

// A big enemy's point in the box around a player costs that player a life.
void bodyTests(Game& g, Single ex, Single ey, const PlayerBox& b) {
  for (int n = 1; n <= playersToTest(g); ++n) {
    if (inPlayerBox(g, n, ex, ey, b)) hitPlayer(g, n);
  }
}

// --- the KJ1 plane ---

// One draw decides the step: towards player 1 with r 1 or 2, towards
// player 2 with r 3 or 4, so with one player a shell mostly flies level.
void steerKJFlak(Game& g, int i) {
  const Single r = g.Rnd();
  const int pick = static_cast<int>(Int(r * 5));
  const double step = g.FrameMs * 0.1;
  Single& y = g.FlakY[i];
  if (pick == 1 && g.P1Y > y) y = static_cast<Single>(y + step);
  if (pick == 2 && y > g.P1Y) y = static_cast<Single>(y - step);
  if (g.Players == 2) {
    if (pick == 3 && g.P2Y > y) y = static_cast<Single>(y + step);
    if (pick == 4 && y > g.P2Y) y = static_cast<Single>(y - step);
  }
}

void kjFlakHits(Game& g, int i) {
  for (int n = 1; n <= playersToTest(g); ++n) {
    if (shellStrikes(g, n, g.FlakX[i], g.FlakY[i])) {
      playCue(g, sounds::kShellHitCue);
      reseedRadarFlak(g, i, 150, -25);
      hitPlayer(g, n);
    }
  }
}

void kjFlak(Game& g, int i) {
  drawFlak(g, i);
  g.FlakX[i] = static_cast<Single>(g.FlakX[i] - g.FrameMs * 0.25);
  if (g.FlakX[i] < 0) reseedRadarFlak(g, i, 200, -50);
  steerKJFlak(g, i);
  kjFlakHits(g, i);
}

// --- the F22 slot ---

void moveJet(Game& g, double turn, double climb, Single homeY) {
  g.F22Angle = static_cast<Single>(g.F22Angle + g.FrameMs * turn);
  g.F22X = static_cast<Single>(g.F22X - g.FrameMs * 0.2);
  g.F22Y = static_cast<Single>(g.F22Y + g.FrameMs * climb);
  if (g.F22X < -128) {
    g.F22X = 800;
    g.F22Angle = 0;
    g.F22Y = homeY;
  }
}

void moveShip(Game& g) {
  g.F22X = static_cast<Single>(g.F22X - g.FrameMs * 0.1);
  if (g.F22X < -256) {
    g.F22X = 900;
    const Single r = g.Rnd();
    g.F22Y = randomWhole(r, 100, 400);
  }
}

void drawAndMoveF22(Game& g) {
  const int x = CLng(g.F22X);
  const int y = CLng(g.F22Y);
  const F22Kind kind = stageRow(g.Stage).f22;
  if (kind == F22Kind::Ship) {
    drawKeyedRotate(g.BACK, x, y, g.pics[Pic::Carrier], 0, 0, 256, 256, g.F22Angle, kKeyGreen);
    moveShip(g);
    return;
  }
  drawKeyedRotate(g.BACK, x, y, g.pics[Pic::F22], 0, 0, 128, 128, g.F22Angle, kKeyGreen);
  // The nose dips while the jet dives from the top and lifts while it
  // climbs from below.
  if (kind == F22Kind::JetFromBelow) {
    moveJet(g, 0.005, -0.1, 400);
  } else {
    moveJet(g, -0.005, 0.1, 60);
  }
}

// Each player pulls the shell one step towards its height; a shell within
// one step of that height is left where it is.
void steerF22Flak(Game& g, int i) {
  const double step = g.FrameMs * 0.12;
  Single& y = g.FlakY[i];
  for (int n = 1; n <= playersToTest(g); ++n) {
    const Single py = playerY(g, n);
    if (py > y) y = static_cast<Single>(y + step);
    if (y > py) y = static_cast<Single>(y - step);
  }
}

void f22FlakHits(Game& g, int i) {
  for (int n = 1; n <= playersToTest(g); ++n) {
    if (inPlayerBox(g, n, g.FlakX[i], g.FlakY[i], {0, 128, -20, 20})) {
      playCue(g, sounds::kShellHitCue);
      g.FlakX[i] = g.F22X;
      g.FlakY[i] = g.F22Y;
      hitPlayer(g, n);
    }
  }
}

void f22Flak(Game& g, int i) {
  drawFlak(g, i);
  g.FlakX[i] = static_cast<Single>(g.FlakX[i] - g.FrameMs * 0.35);
  if (g.FlakX[i] < 0) {
    playCue(g, sounds::kFlakFireCue);
    const Single rx = g.Rnd();
    g.FlakX[i] = g.F22X + randomWhole(rx, 110, -50);
    const Single ry = g.Rnd();
    g.FlakY[i] = g.F22Y + randomWhole(ry, 110, -50);
  }
  steerF22Flak(g, i);
  f22FlakHits(g, i);
}

}  // namespace

// The plane steps 2 px per frame whatever the frame time, turning once it
// has passed 500 or 800.
void kj1Step(Game& g) {
  drawMasked(g.BACK, CLng(g.KJX), CLng(g.KJY), 165, 99, g.pics.KJ1, 0, 99, 0, 0);
  g.KJX = g.KJX - g.KJStep;
  if (g.KJX < 500) g.KJStep = -g.KJStep;
  if (g.KJX > 800) g.KJStep = -g.KJStep;
  for (int i = 1; i <= 5; ++i) kjFlak(g, i);
  bodyTests(g, g.KJX, g.KJY, {-75, 75, -19, 19});
}

// The jump back to the left edge happens only in a frame that draws the
// second rotor frame, so the helicopter may overshoot 800 for a while.
void zsjStep(Game& g) {
  const Single r = g.Rnd();
  const int frame = static_cast<int>(Int(r * 7));
  const StageRow& row = stageRow(g.Stage);
  const Surface& sheet = g.pics.*row.helicopter;
  const int h = row.helicopterH;
  const int x = CLng(g.ZSJX);
  const int y = CLng(g.ZSJY);
  if (frame <= 3) drawMasked(g.BACK, x, y, 128, h, sheet, 0, h, 0, 0);
  if (frame >= 3) {
    drawMasked(g.BACK, x, y, 128, h, sheet, 129, h, 129, 0);
    if (g.ZSJX > 800) g.ZSJX = -128;
  }
  g.ZSJX = static_cast<Single>(g.ZSJX + g.FrameMs * 0.1);
  bodyTests(g, g.ZSJX, g.ZSJY, {-58, 58, -19, 19});
}

// Outside 150 < F22X < 750 the shells hang where they are, neither drawn,
// moved nor tested, and take up their flight when the slot comes back.
void f22Step(Game& g) {
  drawAndMoveF22(g);
  if (150 < g.F22X && g.F22X < 750) {
    for (int i = 1; i <= 3; ++i) f22Flak(g, i);
  }
  bodyTests(g, g.F22X, g.F22Y, {0, 116, -19, 19});
}

}  // namespace skyrend
