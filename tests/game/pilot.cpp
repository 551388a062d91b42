/*
 * Plays the game as a scripted player: each call to fly reads positions from the Game, builds a
 * list of threats with hit boxes and speeds estimated from the previous step, and then holds or
 * releases keys for each plane through the runner's ScriptedKeys. collectThreats must run before
 * steer, because danger reads the threats_ array and stepMs_ that fly and collectThreats leave
 * behind. watchProgress runs on every call, in play or not, and keeps the longest run of steps
 * without a change of Progress or Stage.
 */
#include "tests/game/pilot.h"

#include <algorithm>
#include <cmath>

#include "shell/game_state.h"

namespace skyrend::test {

namespace {

// Frames that danger looks ahead; a hit k frames away scores kHorizonFrames + 1 - k, so 70 for the
// next frame and 1 for the last.
constexpr int kHorizonFrames = 70;  // long enough to climb out of the boss's way
// Pixels added to every side of each hit box inside danger.
constexpr float kMargin = 6;        // keep a little air between plane and threat

// Threat ids: missiles 0..9, flak 10..14, formation slots 20..50, big ones 55..58.
constexpr int kMissileId = 0, kFlakId = 10, kAsteroidId = 20, kKJ = 55, kZSJ = 56, kF22 = 57,
              kBoss = 58;

// Player 2's position for n == 2, and player 1's for any other n.
float playerX(const Game& g, int n) { return n == 2 ? g.P2X : g.P1X; }
float playerY(const Game& g, int n) { return n == 2 ? g.P2Y : g.P1Y; }

// True for Progress 0..2, 15..18 and 24..26; when no salvo is on, collectThreats reads the small
// missiles only in these ranges.
bool smallMissilesFly(const Game& g) {
  const int p = g.Progress;
  return (p >= 0 && p <= 2) || (p >= 15 && p <= 18) || (p >= 24 && p <= 26);
}

}  // namespace

Pilot::Pilot(HeadlessRunner& runner, bool careless) : runner_(runner), careless_(careless) {}

void Pilot::fly(Game& g, long step) {
  watchProgress(g, step);
  // Off the Play screen, or once StageClear is 1, no key is touched, so whatever steer held last
  // stays held.
  if (g.screen() != Screen::Play || g.StageClear == 1) return;
  const std::uint32_t now = runner_.clock().now();
  // The first call keeps the 16 ms default, and a repeated tick keeps the last measured length, so
  // stepMs_ never becomes zero here.
  if (lastTick_ != 0 && now != lastTick_) stepMs_ = float(now - lastTick_);
  lastTick_ = now;
  collectThreats(g);
  steer(g, 1, {vk::Left, vk::Right, vk::Up, vk::Down, vk::Control});
  if (g.Players == 2) steer(g, 2, {vk::A, vk::D, vk::W, vk::S, vk::J});
}

// Any screen other than Play restarts the count, so a stall is measured only within one stretch of
// play.
void Pilot::watchProgress(const Game& g, long step) {
  if (g.screen() != Screen::Play) {
    lastChange_ = step;
    return;
  }
  if (g.Progress != lastProgress_ || g.Stage != lastStage_) {
    lastProgress_ = g.Progress;
    lastStage_ = int(g.Stage);
    lastChange_ = step;
  }
  // For example, with no change since step 1000, a check at step 1500 records 500 and where it
  // happened.
  if (step - lastChange_ > longestStall_) {
    longestStall_ = step - lastChange_;
    stallWhere_ = "stage " + std::to_string(g.Stage) + ", Progress " + std::to_string(g.Progress);
  }
}

void Pilot::addThreat(int id, float x, float y, float left, float right, float top, float bottom) {
  float vx = 0, vy = 0;
  // Speed in px per ms comes from the position one step earlier, and only if the same id was also
  // seen then; a threat's first appearance gets zero speed.
  if (seen_[std::size_t(id)] && stepMs_ > 0) {
    vx = (x - lastX_[std::size_t(id)]) / stepMs_;
    vy = (y - lastY_[std::size_t(id)]) / stepMs_;
    if (std::abs(vx) > 1.0f || std::abs(vy) > 1.0f) vx = vy = 0;  // a jump back, not a motion
  }
  lastX_[std::size_t(id)] = x;
  lastY_[std::size_t(id)] = y;
  seenNow_[std::size_t(id)] = true;
  // Ids index arrays of kIds = 64 entries, and threats_ holds at most 64, so every id and the
  // number of threats added in one step must stay below 64.
  threats_[std::size_t(threatCount_++)] = {x, y, vx, vy, left, right, top, bottom};
}

void Pilot::collectThreats(const Game& g) {
  threatCount_ = 0;
  seenNow_.fill(false);
  // During a salvo all ten missile slots are read; otherwise Stage + 4 of them, capped at 10, for
  // example 7 at stage 3.
  if (g.SalvoOn == 1) {
    for (int i = 1; i <= 10; ++i)
      addThreat(kMissileId + i - 1, g.MissileX[i], g.MissileY[i], 0, 128, 0, 52);
  } else if (smallMissilesFly(g)) {
    for (int i = 1; i <= int(g.Stage) + 4 && i <= 10; ++i) {
      addThreat(kMissileId + i - 1, g.MissileX[i], g.MissileY[i], 0, 128, 0, 52);
    }
  }
  if (g.KJOn == 1 && g.KJHits > 0) {
    for (int i = 1; i <= 5; ++i) addThreat(kFlakId + i - 1, g.FlakX[i], g.FlakY[i], 0, 128, 0, 52);
    addThreat(kKJ, g.KJX, g.KJY, -75, 75, -19, 19);
  }
  if (g.F22On == 1 && g.F22Hits > 0) {
    // The F22's flak counts only while the F22 is between x 150 and 750, and with a box from 20
    // above to 20 below the plane instead of 0..52.
    if (150 < g.F22X && g.F22X < 750) {
      for (int i = 1; i <= 3; ++i)
        addThreat(kFlakId + i - 1, g.FlakX[i], g.FlakY[i], 0, 128, -20, 20);
    }
    addThreat(kF22, g.F22X, g.F22Y, 0, 116, -19, 19);
  }
  if (g.ZSJOn == 1 && g.ZSJHits > 0) addThreat(kZSJ, g.ZSJX, g.ZSJY, -58, 58, -19, 19);
  if (g.BossOn == 1) addThreat(kBoss, g.BossX, g.BossY, -128, 200, -75, 110);
  const int limit = asteroidScanLimit(g);
  for (int j = 1; j <= limit; ++j) {
    const Thing& e = g.Asteroids[std::size_t(j)];
    if (e.Alive != kTrue) continue;
    addThreat(kAsteroidId + j, e.X, e.Y, 0, 128, -19, 38);
  }
  // Copied only after every addThreat, because addThreat reads seen_ as the previous step's set.
  seen_ = seenNow_;
}

// How badly a plane at (px, py) moving vertically at vy would be hit over
// the horizon: earlier hits weigh more.
float Pilot::danger(float px, float py, float vy) const {
  // The plane's x is held fixed while its y and each threat move linearly to t = k steps ahead;
  // overlapping threats add their scores separately.
  float score = 0;
  for (int k = 1; k <= kHorizonFrames; ++k) {
    const float t = stepMs_ * float(k);
    const float y = std::clamp(py + vy * t, 20.0f, 450.0f);
    for (int i = 0; i < threatCount_; ++i) {
      const Threat& th = threats_[std::size_t(i)];
      const float tx = th.x + th.vx * t;
      const float ty = th.y + th.vy * t;
      if (px + th.left - kMargin < tx && tx < px + th.right + kMargin &&
          y + th.top - kMargin < ty && ty < y + th.bottom + kMargin) {
        score += float(kHorizonFrames + 1 - k);
      }
    }
  }
  return score;
}

// The height at which this plane's shots meet the nearest enemy ahead.
float Pilot::targetLine(const Game& g, int n) const {
  const float px = playerX(g, n);
  // line stays -1 when no enemy lies more than 40 px ahead, and steer then uses 170 or 330.
  float bestX = 1e9f, line = -1;
  auto consider = [&](float x, float y) {
    // Keeps the smallest x beyond px + 40: with px 30, an enemy at x 60 is skipped and one at 200
    // is chosen.
    if (x > px + 40 && x < bestX) {
      bestX = x;
      line = y;
    }
  };
  const int limit = asteroidScanLimit(g);
  for (int j = 1; j <= limit; ++j) {
    const Thing& e = g.Asteroids[std::size_t(j)];
    if (e.Alive == kTrue && e.X < 820) consider(e.X, e.Y - 24);
  }
  if (g.KJOn == 1 && g.KJHits > 0) consider(g.KJX, g.KJY);
  if (g.ZSJOn == 1 && g.ZSJHits > 0) consider(g.ZSJX + 64, g.ZSJY);
  if (g.F22On == 1 && g.F22Hits > 0 && g.F22X < 800) consider(g.F22X, g.F22Y - 42);
  if (g.BossOn == 1 && g.BossHits > 0 && g.BossX < 900) consider(g.BossX, g.BossY - 15);
  return line;
}

void Pilot::steer(Game& g, int n, const Keys& keys) {
  ScriptedKeys& k = runner_.keys();
  const float px = playerX(g, n);
  const float py = playerY(g, n);
  const float speed = g.PlaneSpeed;
  float target = targetLine(g, n);
  if (target < 0) target = n == 2 ? 330 : 170;
  target = std::clamp(target, 22.0f, 448.0f);

  int choice = 0;  // -1 up, 0 hold, +1 down
  // Heads for the target with a 2 px dead band and never looks at danger.
  if (careless_) {
    choice = target < py - 2 ? -1 : (target > py + 2 ? 1 : 0);
  } else {
    float best = 1e30f;
    // Hold is tried first, so it wins ties, and up wins over down; danger is weighted by 100, so
    // one score point outweighs 100 px of distance from the target line.
    for (int c : {0, -1, 1}) {
      const float end = std::clamp(py + float(c) * speed * stepMs_, 20.0f, 450.0f);
      const float score = danger(px, py, float(c) * speed) * 100 + std::abs(end - target);
      if (score < best) {
        best = score;
        choice = c;
      }
    }
  }
  // Stay near the left edge: the most time to see what comes.
  const float homeX = careless_ ? 300.0f : 30.0f;
  // Every direction key is released first, so a move chosen in the last step does not stay held.
  k.release(keys.up);
  k.release(keys.down);
  k.release(keys.left);
  k.release(keys.right);
  if (choice < 0) k.hold(keys.up);
  if (choice > 0) k.hold(keys.down);
  // The 4 px dead band around homeX stops the plane flicking between left and right.
  if (px > homeX + 4)
    k.hold(keys.left);
  else if (px < homeX - 4)
    k.hold(keys.right);
  k.hold(keys.fire);
}

}  // namespace skyrend::test
