#include "driver/game_loop.h"

#include "enemies/big_enemies.h"
#include "enemies/boss.h"
#include "enemies/formations.h"
#include "enemies/wave_script.h"
#include "flow/explosions.h"
#include "flow/stage_flow.h"
#include "play/bonus.h"
#include "play/players.h"
#include "play/scenery.h"
#include "play/shots.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

// Each flag is tested when its turn comes: an earlier stepper may end its
// own explosion, and BOOMEN may leave for the game-over screen.
void explosionSteps(Game& g) {
  if (g.BoomPlayer == 1) BOOMEN(g);
  if (leavingScreen(g)) return;
  if (g.BoomFormation == 1) BOOMEN1(g);
  if (g.BoomKJ == 1) BOOMEN2(g);
  if (g.BoomZSJ == 1) BOOMEN3(g);
  if (g.BoomF22 == 1) BOOMEN4(g);
  if (g.BoomBoss == 1) BOOMEN5(g);
}

void kj1Phase(Game& g) {
  if (g.KJHits > 0) kj1Step(g);
  escortPairStep(g);  // the escorts fly on whatever the big plane's state
}

}  // namespace

void enterPlay(Game& g) {
  g.P1LastShot = 0;
  g.P2LastShot = 0;
}

void GAMELOOP(Game& g) {
  if (g.keyHeld(vk::Escape)) {
    Endit(g);
    return;
  }
  SCROLLMAP(g);
  g.FrameMs = ticksBetween(g.ThisTick, g.LastTick);
  if (g.StageClear == 0) playersStep(g);
  waveScript(g);
  if (g.Progress > 1 && g.BonusTaken == 0) bonusStep(g);
  if (g.SalvoOn == 1) salvoStep(g);
  smallMissileStep(g);
  if (g.FormationOn == 1) formationAStep(g);
  if (g.KJOn == 1) kj1Phase(g);
  if (g.ZSJOn == 1 && g.ZSJHits > 0) zsjStep(g);
  if (g.F22On == 1 && g.F22Hits > 0) f22Step(g);
  if (g.SquadronOn == 1) formationBStep(g);
  if (g.BossOn == 1) bossStep(g);
  if (g.StageClear == 1) flyOffStep(g);
  if (leavingScreen(g)) return;  // the fly-off of the last stage
  cloudOverlay(g);
  shotDrawAndBoxHitPass(g);
  shotMovePass(g);
  shotCircleHitPass(g);
  explosionSteps(g);
  if (leavingScreen(g)) return;  // the last life's explosion has ended
  refreshBack(g);
  g.LastTick = g.ThisTick;
  g.ThisTick = g.tickCount();
  // The title buttons are hidden during play, so only a close request can
  // arrive here.
  g.platform.events.processPending(
      g.form, [](Button) {}, [&g] { Endit(g); });
}

}  // namespace skyrend
