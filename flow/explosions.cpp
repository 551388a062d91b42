#include "flow/explosions.h"

#include "flow/stage_flow.h"
#include "shell/drawing.h"
#include "shell/shared_rules.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"

namespace skyrend {

namespace {

// Where each explosion ends on the one shared clock. The first stepper to
// find the clock at or past its own end value resets it for everyone.
constexpr Single kShortEnd = 500;       // a hit that leaves lives or hits
constexpr Single kFormationEnd = 1000;  // a formation enemy shot down
constexpr Single kDestroyedEnd = 1900;  // a big enemy destroyed
constexpr Single kLastLifeEnd = 2000;   // the last life

constexpr Integer kBossPhase = 28;

// The big enemies' steppers differ only in what they count, which flag they
// clear and where the wreck is parked: off the canvas, out of reach of every
// hit test, so a destroyed enemy ends its explosion once.
void bigEnemyExplosion(Game& g, Integer hits, Integer& flag, Single& x, Single& y, Single parkX,
                       Single parkY) {
  if (hits > 0) {
    BOOMPIC(g);
    if (g.BoomFrame >= kShortEnd) {
      g.BoomFrame = 0;
      flag = 0;
    }
  } else {
    BOOMPIC(g);
    if (g.BoomFrame >= kDestroyedEnd) {
      raiseProgress(g);
      flag = 0;
      x = parkX;
      y = parkY;
      g.BoomFrame = 0;
    }
  }
  refreshBack(g);
}

}  // namespace

void BOOMPIC(Game& g) {
  // Both cue tests look at the clock before it moves. It only ever moves by
  // 100 from 0, so each passage through 800 or 1500 plays its cue once,
  // whichever stepper makes that step.
  if (g.Progress != kBossPhase && g.BoomFrame == 800) playCue(g, sounds::kExplosionCue);
  if (g.Progress == kBossPhase && g.BoomFrame == 1500) playCue(g, sounds::kBossDeathCue);
  g.BoomFrame = g.BoomFrame + 100;
  drawKeyedRotate(g.BACK, g.BoomX, g.BoomY, g.pics[Pic::Explosion], CLng(g.BoomFrame - 100), 0, 100,
                  100, 0, kKeyWhite);
}

void BOOMEN(Game& g) {
  if (g.Lives > 0) {
    BOOMPIC(g);
    if (g.BoomFrame >= kShortEnd) {
      g.BoomFrame = 0;
      g.BoomPlayer = 0;
    }
  } else {
    // Hits during the last life's explosion still count; the counter comes
    // back to 0 here so the status line never shows less.
    g.Lives = 0;
    BOOMPIC(g);
    if (g.BoomFrame >= kLastLifeEnd) {
      g.BoomFrame = 0;
      g.BoomPlayer = 0;
      g.Stage = 6;
      MYDEFAULT(g);  // raises Stage to 7: the game-over screen, never back
      return;
    }
  }
  refreshBack(g);
}

void BOOMEN1(Game& g) {
  BOOMPIC(g);
  if (g.BoomFrame >= kFormationEnd) {
    g.BoomFrame = 0;
    g.BoomFormation = 0;
  }
  refreshBack(g);
}

void BOOMEN2(Game& g) { bigEnemyExplosion(g, g.KJHits, g.BoomKJ, g.KJX, g.KJY, -150, -150); }

void BOOMEN3(Game& g) { bigEnemyExplosion(g, g.ZSJHits, g.BoomZSJ, g.ZSJX, g.ZSJY, -128, -128); }

void BOOMEN4(Game& g) { bigEnemyExplosion(g, g.F22Hits, g.BoomF22, g.F22X, g.F22Y, -128, -128); }

void BOOMEN5(Game& g) {
  bigEnemyExplosion(g, g.BossHits, g.BoomBoss, g.BossX, g.BossY, -256, -256);
}

}  // namespace skyrend
