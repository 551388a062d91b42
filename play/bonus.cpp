// The stage's bonus pickup: it spins and bounces until a plane flies into it.
#include "play/bonus.h"

#include "shell/drawing.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"
#include "shell/stages.h"

namespace skyrend {

namespace {

// The lives the bonus gives on a stage where it gives lives: the rules give
// the second player four times what the first gets.
constexpr Integer kLivesForPlayer1 = 5;
constexpr Integer kLivesForPlayer2 = 20;

void moveAndBounce(Game& g) {
  g.BonusX = static_cast<Single>(g.BonusX - g.FrameMs * static_cast<double>(g.BonusStepX));
  g.BonusY = static_cast<Single>(g.BonusY - g.FrameMs * static_cast<double>(g.BonusStepY));
  // Not clamped: a bonus still outside its band after the next move flips
  // again, so it hovers at the edge until uneven frames carry it back in.
  if (g.BonusX < 60 || g.BonusX > 650) g.BonusStepX = -g.BonusStepX;
  if (g.BonusY < 60 || g.BonusY > 400) g.BonusStepY = -g.BonusStepY;
}

// The spin follows the KJ1 plane's step, so it turns the other way while
// that is negative; only a turn past 360 is wrapped.
void spin(Game& g) {
  g.BonusAngle = static_cast<Single>(g.BonusAngle + g.FrameMs * static_cast<double>(g.KJStep) * 4);
  if (g.BonusAngle >= 360) g.BonusAngle = 0;
}

bool touches(const Game& g, Single px, Single py) {
  return px < g.BonusX && g.BonusX < px + 130 && py - 19 < g.BonusY && g.BonusY < py + 19;
}

void take(Game& g, Integer livesGained) {
  playCue(g, sounds::kBonusCue);
  switch (stageRow(g.Stage).bonus) {
    case BonusEffect::FasterPlanes:
      g.PlaneSpeed = 0.25f;
      break;
    case BonusEffect::FasterShots:
      g.BulletSpeed = 0.4f;
      break;
    case BonusEffect::ExtraLives:
      g.Lives = static_cast<Integer>(g.Lives + livesGained);
      break;
  }
  g.BonusX = -100;
  g.BonusY = -100;
  g.BonusTaken = 1;
}

}  // namespace

void bonusStep(Game& g) {
  drawKeyedRotate(g.BACK, CLng(g.BonusX), CLng(g.BonusY), g.pics[Pic::BonusBadges], 0,
                  stageRow(g.Stage).bonusCellY, 32, 32, g.BonusAngle, kKeyGreen);
  moveAndBounce(g);
  spin(g);
  if (touches(g, g.P1X, g.P1Y)) take(g, kLivesForPlayer1);
  // Player 1 wins a tie. The bonus is taken once: a plane driven far off the
  // canvas by a long frame could otherwise meet it again where it was parked.
  if (g.Players == 2 && g.BonusTaken == 0 && touches(g, g.P2X, g.P2Y)) take(g, kLivesForPlayer2);
}

}  // namespace skyrend
