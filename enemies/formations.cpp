// The small enemy craft of the Asteroids table. Three rule sets work by
// slot range, not by the wave that created an enemy: whatever lives in a
// range is handled by every rule set that is on for it. Each enemy is drawn
// where it stands, then moved, then tested where it has arrived.
#include "enemies/formations.h"

#include "enemies/enemy_common.h"
#include "shell/drawing.h"
#include "shell/shared_rules.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"
#include "shell/stages.h"

namespace skyrend {

namespace {

// The boxes around a player in which each kind rams it.
constexpr PlayerBox kBoxA1{0, 116, 0, 38};
constexpr PlayerBox kBoxA2{0, 116, -19, 19};
constexpr PlayerBox kBoxE{0, 128, 0, 38};
constexpr PlayerBox kBoxB{0, 116, -19, 19};

// Player 2's test does not look at Alive again: two planes ramming the
// same enemy in one frame both pay for it and both count.
void ramTests(Game& g, Thing& e, const PlayerBox& b) {
  for (int n = 1; n <= playersToTest(g); ++n) {
    if (!inPlayerBox(g, n, e.X, e.Y, b)) continue;
    playCue(g, sounds::kRamCue);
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
  if (firstWavePhase(g)) drawGreenKeyed(g, e, g.pics[Pic::E2], 116, 0);
  if (secondWavePhase(g)) drawGreenKeyed(g, e, g.pics[Pic::F16], 116, 0);
  e.X = static_cast<Single>(e.X - g.FrameMs * 0.1);
  if (e.X < -64) e.X = 900;
  ramTests(g, e, kBoxA1);
}

// Formation A from slot 4 bob as one group: any of them reaching a bound
// turns them all, and the first wave's sprites tilt while they climb.
void formationAHigh(Game& g, Thing& e) {
  if (firstWavePhase(g)) {
    const StageRow& row = stageRow(g.Stage);
    drawGreenKeyed(g, e, g.pics[row.climber], row.climberSize, g.TiltAngle);
  }
  if (secondWavePhase(g)) drawGreenKeyed(g, e, g.pics[Pic::A10], 116, 0);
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

void escort(Game& g, Thing& e) {
  const StageRow& row = stageRow(g.Stage);
  drawGreenKeyed(g, e, g.pics[row.escort], 128, 0);
  if (e.Y >= row.escortTurnY) e.X = static_cast<Single>(e.X - g.FrameMs * row.escortSpeed);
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
  drawFormationB(g, e, g.pics.*stageRow(g.Stage).lowSquadron);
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
