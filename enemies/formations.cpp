// The small enemy craft of the Asteroids table. Three rule sets work by
// slot range, not by the wave that created an enemy: whatever lives in a
// range is handled by every rule set that is on for it. Each enemy is drawn
// where it stands, then moved, then tested where it has arrived.
#include "enemies/formations.h"

#include "enemies/enemy_common.h"
#include "shell/drawing.h"
#include "shell/shared_rules.h"
#include "shell/sound_ops.h"

namespace skyrend {

namespace {

// A player's box around an enemy's point: x from the player's x plus left
// to plus right, y likewise, all strict.
struct RamBox {
  Single left, right, top, bottom;
};
constexpr RamBox kBoxA1{0, 116, 0, 38};
constexpr RamBox kBoxA2{0, 116, -19, 19};
constexpr RamBox kBoxE{0, 128, 0, 38};
constexpr RamBox kBoxB{0, 116, -19, 19};

bool inRamBox(const Game& g, int n, const Thing& e, const RamBox& b) {
  const Single px = playerX(g, n);
  const Single py = playerY(g, n);
  return px + b.left < e.X && e.X < px + b.right && py + b.top < e.Y && e.Y < py + b.bottom;
}

// Player 2's test does not look at Alive again: two planes ramming the
// same enemy in one frame both pay for it and both count.
void ramTests(Game& g, Thing& e, const RamBox& b) {
  for (int n = 1; n <= playersToTest(g); ++n) {
    if (!inRamBox(g, n, e, b)) continue;
    playCue(g, "SOUND\\EXP3.wav");
    e.Alive = 0;
    raiseProgress(g);
    hitPlayer(g, n);
  }
}

void drawGreenKeyed(Game& g, const Thing& e, const Surface& pic, int size, Long angle) {
  drawKeyedRotate(g.BACK, CLng(e.X), CLng(e.Y), pic, 0, 0, size, size, angle, kKeyGreen);
}

bool firstWavePhase(const Game& g) { return g.Progress >= 0 && g.Progress <= 9; }
bool secondWavePhase(const Game& g) { return g.Progress >= 11 && g.Progress <= 23; }

// Formation A in slots 1 to 3 fly level.
void formationALow(Game& g, Thing& e) {
  if (firstWavePhase(g)) drawGreenKeyed(g, e, g.pics.PIC[25], 116, 0);
  if (secondWavePhase(g)) drawGreenKeyed(g, e, g.pics.PIC[6], 116, 0);
  e.X = static_cast<Single>(e.X - g.FrameMs * 0.1);
  if (e.X < -64) e.X = 900;
  ramTests(g, e, kBoxA1);
}

// Formation A from slot 4 bob as one group: any of them reaching a bound
// turns them all, and the first wave's sprites tilt while they climb.
void formationAHigh(Game& g, Thing& e) {
  if (firstWavePhase(g)) {
    if (g.Stage == 2 || g.Stage == 4) {
      drawGreenKeyed(g, e, g.pics.PIC[21], 128, g.TiltAngle);
    } else {
      drawGreenKeyed(g, e, g.pics.PIC[6], 116, g.TiltAngle);
    }
  }
  if (secondWavePhase(g)) drawGreenKeyed(g, e, g.pics.PIC[8], 116, 0);
  e.X = static_cast<Single>(e.X - g.FrameMs * 0.2);
  if (e.X < -64) e.X = 900;
  if (e.Y < 25) {
    g.BobStep = -g.BobStep;
    g.TiltAngle = -5;
  }
  if (e.Y > 455) {
    g.BobStep = -g.BobStep;
    g.TiltAngle = 0;
  }
  e.Y = e.Y - g.BobStep;
  ramTests(g, e, kBoxA2);
}

struct EscortStyle {
  const Surface* pic;
  Single threshold;  // height from which the escort also flies left
  double speed;      // px/ms leftwards
};

EscortStyle escortStyle(const Game& g) {
  if (g.Stage == 2 || g.Stage == 4) return {&g.pics.PIC[20], 200, 0.3};
  if (g.Stage == 3) return {&g.pics.PIC[24], 100, 0.3};
  return {&g.pics.PIC[22], 320, 0.2};
}

void escort(Game& g, Thing& e) {
  const EscortStyle style = escortStyle(g);
  drawGreenKeyed(g, e, *style.pic, 128, 0);
  if (e.Y >= style.threshold) e.X = static_cast<Single>(e.X - g.FrameMs * style.speed);
  e.Y = static_cast<Single>(e.Y + g.FrameMs * 0.1);
  if (e.Y > 320) e.Y = 320;
  // An escort that gets past counts for the phase but costs nothing.
  if (e.X < 0) {
    e.X = 0;
    raiseProgress(g);
    e.Alive = 0;
  }
  ramTests(g, e, kBoxE);
}

// The rotor flickers: each frame draws one of the two frames, or with
// r = 3 both, the column-0 frame on top. The mask rows start at 42 on both
// sheets whatever the enemy's size.
void drawFormationB(Game& g, const Thing& e, const Surface& sheet) {
  const Single r = g.Rnd();
  const int frame = static_cast<int>(Int(r * 7));
  const int x = CLng(e.X);
  const int y = CLng(e.Y);
  const int w = static_cast<int>(e.Size) + 86;
  const int h = static_cast<int>(e.Size);
  if (frame <= 3) drawMasked(g.BACK, x, y, w, h, sheet, 129, 42, 129, 0);
  if (frame >= 3) drawMasked(g.BACK, x, y, w, h, sheet, 0, 42, 0, 0);
}

void formationBLow(Game& g, Thing& e) {
  const bool evenStage = g.Stage == 2 || g.Stage == 4;
  drawFormationB(g, e, evenStage ? g.pics.ZSJ1 : g.pics.ZSJ4);
  e.X = static_cast<Single>(e.X - g.FrameMs * 0.1);
  if (e.X < 0) e.X = 800;
  ramTests(g, e, kBoxB);
}

void formationBHigh(Game& g, Thing& e) {
  drawFormationB(g, e, g.pics.ZSJ1);
  e.X = static_cast<Single>(e.X - g.FrameMs * 0.05);
  if (e.X < 0) e.X = 800;
  if (e.Y < 10 || e.Y > 500) g.BobStep = -g.BobStep;
  e.Y = e.Y - g.BobStep;
  ramTests(g, e, kBoxB);
}

// One pass over slots first..last; a slot is handled only when it is live
// as the pass reaches it. The upper bound comes from SlotLimit, read once
// as the pass begins and kept inside the table.
template <typename Rule>
void pass(Game& g, int first, int last, Rule rule) {
  for (int i = first; i <= last; ++i) {
    Thing& e = g.Asteroids[i];
    if (e.Alive == kTrue) rule(g, e);
  }
}

}  // namespace

void formationAStep(Game& g) {
  pass(g, 1, 3, formationALow);
  pass(g, 4, asteroidScanLimit(g), formationAHigh);
}

void escortPairStep(Game& g) { pass(g, 1, 2, escort); }

void formationBStep(Game& g) {
  pass(g, 1, 2, formationBLow);
  pass(g, 3, asteroidScanLimit(g), formationBHigh);
}

}  // namespace skyrend
