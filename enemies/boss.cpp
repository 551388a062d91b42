// The missiles and the boss. Both missile kinds share MissileX/MissileY
// slots 1 to 10; they are never on screen in the same frame.
#include "enemies/boss.h"

#include "enemies/enemy_common.h"
#include "shell/drawing.h"
#include "shell/shared_rules.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"
#include "shell/stages.h"

namespace skyrend {

namespace {

constexpr int kSalvoMissiles = 10;

// A missile that hit a player restarts at once at the right, so it costs
// at most one life per frame; the large ones spread further out.
void missileHits(Game& g, int i, double spanX) {
  for (int n = 1; n <= playersToTest(g); ++n) {
    if (shellStrikes(g, n, g.MissileX[i], g.MissileY[i])) {
      playCue(g, sounds::kShellHitCue);
      reseedMissile(g, i, spanX, 420, 70);
      hitPlayer(g, n);
    }
  }
}

struct MissileKind {
  Pic pic;
  int size;
  ColorRef key;
  double speed;     // px/ms leftwards
  double hitSpanX;  // how far out a missile that hit restarts
};
constexpr MissileKind kLargeMissile{Pic::LargeMissile, 67, kKeyMagenta, 0.4, 400};
constexpr MissileKind kSmallMissile{Pic::SmallMissile, 26, kKeyGreen, 0.35, 300};

// Either kind that got past the left edge comes in again from the right.
void missileStep(Game& g, int i, const MissileKind& kind) {
  drawKeyedRotate(g.BACK, CLng(g.MissileX[i]), CLng(g.MissileY[i]), g.pics[kind.pic], 0, 0,
                  kind.size, kind.size, 0, kind.key);
  g.MissileX[i] = static_cast<Single>(g.MissileX[i] - g.FrameMs * kind.speed);
  if (g.MissileX[i] < 0) reseedMissile(g, i, 300, 400, 80);
  missileHits(g, i, kind.hitSpanX);
}

bool streamWindow(Integer p) {
  return (p >= 0 && p <= 2) || (p >= 15 && p <= 18) || (p >= 24 && p <= 26);
}

}  // namespace

void salvoStep(Game& g) {
  for (int i = 1; i <= kSalvoMissiles; ++i) missileStep(g, i, kLargeMissile);
}

// Between its windows the stream is left where it is.
void smallMissileStep(Game& g) {
  if (!streamWindow(g.Progress)) return;
  const int length = stageRow(g.Stage).smallMissiles;
  for (int i = 1; i <= length; ++i) missileStep(g, i, kSmallMissile);
}

// The boss adds BobStep where the formation enemies subtract it, sharing
// its sign with them. After its last hit it shows its lower image, and goes
// on flying and ramming until its death explosion ends.
void bossStep(Game& g) {
  if (const std::optional<Pic> boss = stageRow(g.Stage).boss) {
    const int row = g.BossHits > 0 ? 0 : 256;
    drawKeyedRotate(g.BACK, CLng(g.BossX), CLng(g.BossY), g.pics[*boss], 0, row, 256, 256, 0,
                    kKeyGreen);
  }
  g.BossY = g.BossY + g.BobStep;
  if (g.BossY > 400 || g.BossY < 200) g.BobStep = -g.BobStep;
  g.BossX = static_cast<Single>(g.BossX - g.FrameMs * 0.12);
  if (g.BossX < -128) g.BossX = 928;
  // The player's top-left point against a box around the boss's centre.
  for (int n = 1; n <= playersToTest(g); ++n) {
    const Single px = playerX(g, n);
    const Single py = playerY(g, n);
    if (g.BossX - 200 < px && px < g.BossX + 128 && g.BossY - 110 < py && py < g.BossY + 75) {
      hitPlayer(g, n);
    }
  }
}

}  // namespace skyrend
