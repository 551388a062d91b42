/*
 * Holds play rules shared by several enemy kinds: the Progress raise that stops at a wave trigger,
 * the hit on a player, and the reseeding of missiles and radar flak from the one random generator.
 */
#include "shell/shared_rules.h"

#include <algorithm>

namespace skyrend {

bool isWaveTrigger(Integer progress) {
  return std::find(kWaveTriggers.begin(), kWaveTriggers.end(), progress) != kWaveTriggers.end();
}

void raiseProgress(Game& g) {
  if (isWaveTrigger(g.Progress)) return;
  g.Progress = static_cast<Integer>(g.Progress + 1);
}

void hitPlayer(Game& g, int n) {
  // Any n other than 2 is taken as player 1.
  const Single px = n == 2 ? g.P2X : g.P1X;
  const Single py = n == 2 ? g.P2Y : g.P1Y;
  g.Lives = static_cast<Integer>(g.Lives - 1);
  g.BoomPlayer = 1;
  // The clock is left alone: a hit during a running explosion only moves it.
  g.BoomX = CLng(px + 64);
  g.BoomY = CLng(py + 19);
}

void reseedMissile(Game& g, int i, double spanX, double spanY, double baseY) {
  // Each Rnd call moves the shared sequence on, so x must stay drawn before y for replays to
  // match. For example, r 0.5 over spanX 300 puts x at 950.
  const Single rx = g.Rnd();
  g.MissileX[i] = randomWhole(rx, spanX, 800);
  const Single ry = g.Rnd();
  g.MissileY[i] = randomWhole(ry, spanY, baseY);
}

void reseedRadarFlak(Game& g, int i, double spanY, double offsetY) {
  const Single rx = g.Rnd();
  g.FlakX[i] = randomWhole(rx, 156, g.KJX);
  const Single ry = g.Rnd();
  g.FlakY[i] = randomWhole(ry, spanY, static_cast<double>(g.KJY) + offsetY);
}

}  // namespace skyrend
