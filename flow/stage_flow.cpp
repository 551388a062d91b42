#include "flow/stage_flow.h"

#include "shell/drawing.h"
#include "shell/stages.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

constexpr double kFlyOffSpeed = 0.2;  // px/ms
constexpr Single kCrossingX = 900;

// Row 0 is player 1's plane, row 78 player 2's, row 156 the column's mask.
void drawFlyingOff(Game& g, Single x, Single y, int spriteRow) {
  const int c = stageRow(g.Stage).flyOffColumn;
  drawMasked(g.BACK, CLng(x), CLng(y), 128, 78, g.pics.MYPLANEW, c, 156, c, spriteRow);
}

}  // namespace

void MYDEFAULT(Game& g) {
  g.Stage = g.Stage + 1;
  // The ending screens start from where the planes are.
  if (g.Stage >= 1 && g.Stage <= 5) placePlanesAtStart(g);
  // Past the last stage play is over: the ending screen is asked for and
  // nothing is set up.
  if (g.Stage == 6) g.screens.switchTo(Screen::Victory);
  if (g.Stage == 7) g.screens.switchTo(Screen::GameOver);
  if (leavingScreen(g)) return;
  g.SlotLimit = 7;
  placeFirstFormation(g, kStageColumn);
  g.Progress = 0;
  placeBigEnemies(g);
  seedFlakAndMissiles(g, 300, 400, 80);  // the missiles somewhat nearer than at start-up
  resetPhases(g);
  g.BonusX = 550;
  g.BonusY = 50;
  g.BonusTaken = 0;
  g.CloudX = 1000;
  g.CloudY = 120;
  g.StageClear = 0;
}

void flyOffStep(Game& g) {
  if (stageRow(g.Stage).newStageBanner) {
    fxAlphaBlend(g.BACK, 250, 200, 324, 94, g.pics[Pic::NewStageBanner], 0, 0, 324, 94, 160,
                 kKeyWhite, 0);
  }
  drawFlyingOff(g, g.P1X, g.P1Y, 0);
  g.P1X = static_cast<Single>(g.P1X + g.FrameMs * kFlyOffSpeed);
  if (g.P1X >= kCrossingX) MYDEFAULT(g);
  if (leavingScreen(g)) return;
  // Read afresh: when player 1 has just set the next stage up, player 2 is
  // drawn at its new start in the new stage's design and moved on.
  if (g.Players == 2) {
    drawFlyingOff(g, g.P2X, g.P2Y, 78);
    g.P2X = static_cast<Single>(g.P2X + g.FrameMs * kFlyOffSpeed);
    // Only a fly-off still running may end: after one long frame both planes
    // could pass 900, and the stage just set up must not be skipped.
    if (g.P2X >= kCrossingX && g.StageClear == 1) MYDEFAULT(g);
  }
}

}  // namespace skyrend
