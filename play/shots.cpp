// The players' shots: drawn and tested against the big enemies' boxes, moved
// and aged, and tested against the formation enemies.
#include "play/shots.h"

#include <limits>

#include "shell/drawing.h"
#include "shell/shared_rules.h"

namespace skyrend {

namespace {

constexpr double kRightEdge = 800;

// A big enemy can be hit after its hits are spent (the count goes below 0);
// it stops at the counter's floor instead of wrapping round to a full one.
void loseHit(Integer& hits) {
  if (hits > std::numeric_limits<Integer>::min()) hits = static_cast<Integer>(hits - 1);
}

// Strictly between lo and hi.
bool between(double lo, double v, double hi) { return lo < v && v < hi; }

// A big enemy's box as a shot's point meets it, strictly inside, from the
// enemy's point; where its explosion starts from that point; and its flags.
struct EnemyBox {
  Long GameState::*on;
  Single GameState::*x;
  Single GameState::*y;
  double left, right, top, bottom;
  int boomDx, boomDy;
  Integer GameState::*boom;
  Integer GameState::*hits;
};

constexpr EnemyBox kEnemyBoxes[] = {
    {&GameState::KJOn, &GameState::KJX, &GameState::KJY, 0, 165, -48, 48, 80, 50,
     &GameState::BoomKJ, &GameState::KJHits},
    {&GameState::ZSJOn, &GameState::ZSJX, &GameState::ZSJY, 0, 118, -30, 30, 64, 35,
     &GameState::BoomZSJ, &GameState::ZSJHits},
    {&GameState::F22On, &GameState::F22X, &GameState::F22Y, -60, 60, -84, 0, 0, 0,
     &GameState::BoomF22, &GameState::F22Hits},
    {&GameState::BossOn, &GameState::BossX, &GameState::BossY, -128, 128, -100, 70, 0, 0,
     &GameState::BoomBoss, &GameState::BossHits},
};

// The four boxes are gated by the enemy's phase flag alone and none looks at
// whether the shot has already ended this frame, so one shot may count a hit
// on every box it lies in.
void boxHits(Game& g, Thing& shot, double x, double y) {
  for (const EnemyBox& box : kEnemyBoxes) {
    const double ex = g.*box.x, ey = g.*box.y;
    if (g.*box.on != 1 || !between(ex + box.left, x, ex + box.right) ||
        !between(ey + box.top, y, ey + box.bottom))
      continue;
    g.*box.boom = 1;
    g.BoomX = CLng(g.*box.x + box.boomDx);
    g.BoomY = CLng(g.*box.y + box.boomDy);
    shot.Alive = 0;
    loseHit(g.*box.hits);
  }
}

// A shot loses one Life in each of two passes per frame.
void age(Thing& shot) {
  shot.Life = shot.Life - 1;
  if (shot.Life <= 0) shot.Alive = 0;
}

// The reach is measured from 24 px above the enemy's point to the shot's own
// point, not to its drawn picture.
bool withinReach(const Thing& enemy, const Thing& shot) {
  const double dx = static_cast<double>(enemy.X) - shot.X;
  const double dy = static_cast<double>(enemy.Y) - 24 - shot.Y;
  const double reach = static_cast<double>(enemy.Size) * (enemy.Size - 5);
  return dx * dx + dy * dy < reach;
}

// One shot destroys at most one formation enemy.
void hitFormation(Game& g, Thing& shot, int enemyBound) {
  for (int j = 1; j <= enemyBound; ++j) {
    Thing& enemy = g.Asteroids[j];
    if (enemy.Alive != kTrue || !withinReach(enemy, shot)) continue;
    enemy.Alive = 0;
    shot.Alive = 0;
    g.BoomFormation = 1;
    g.BoomX = CLng(enemy.X);
    g.BoomY = CLng(enemy.Y);
    raiseProgress(g);
    return;
  }
}

}  // namespace

void shotDrawAndBoxHitPass(Game& g) {
  const int bound = bulletScanLimit(g.MaxShots);
  for (int i = 1; i <= bound; ++i) {
    Thing& shot = g.Bullets[i];
    if (shot.Alive != kTrue || shot.Kind != 2) continue;
    const double x = Int(shot.X);
    const double y = Int(shot.Y);
    if (x > kRightEdge) shot.Alive = 0;
    boxHits(g, shot, x, y);
    // Drawn once more in the frame it ends, where it stood before this
    // frame's move.
    drawMasked(g.BACK, CLng(shot.X + 60), CLng(shot.Y + 33), 26, 7, g.pics.PICFR1, 0, 8, 0, 0);
  }
}

void shotMovePass(Game& g) {
  const int bound = bulletScanLimit(g.SlotLimit);
  for (int i = 1; i <= bound; ++i) {
    Thing& shot = g.Bullets[i];
    if (shot.Alive != kTrue) continue;
    age(shot);
    shot.X = static_cast<Single>(shot.X + g.FrameMs * static_cast<double>(g.BulletSpeed));
  }
}

void shotCircleHitPass(Game& g) {
  const int bound = bulletScanLimit(g.SlotLimit);
  const int enemyBound = asteroidScanLimit(g);
  for (int i = 1; i <= bound; ++i) {
    Thing& shot = g.Bullets[i];
    if (shot.Alive != kTrue) continue;
    age(shot);
    // A shot that ends by age here still gets its last test.
    if (shot.Kind == 2) hitFormation(g, shot, enemyBound);
  }
}

}  // namespace skyrend
