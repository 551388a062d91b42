// The script every stage plays: six trigger values of Progress, each
// switching the phase flags, creating the next wave and re-seeding the
// missiles and flak it needs.
#include "enemies/wave_script.h"

#include <iterator>

#include "enemies/enemy_common.h"
#include "shell/shared_rules.h"
#include "shell/sound_files.h"
#include "shell/sound_ops.h"
#include "shell/stages.h"

namespace skyrend {

namespace {

void seedMissiles(Game& g, int last, double spanX, double spanY, double baseY) {
  for (int i = 1; i <= last; ++i) reseedMissile(g, i, spanX, spanY, baseY);
}

// Formation A is done: the KJ1 plane and its escort pair.
void formationADone(Game& g) {
  g.SlotLimit = 2;
  CreateNewAsteroid(g, 500, 30, 24);
  CreateNewAsteroid(g, 650, 30, 24);
  g.FormationOn = 0;
  g.KJOn = 1;
}

// The KJ1 phase is done: the ZSJ helicopter and the F22 slot together.
void radarPlaneDone(Game& g) {
  if (const std::optional<Single> y = stageRow(g.Stage).f22Y) g.F22Y = *y;
  for (int i = 1; i <= 3; ++i) {
    const Single rx = g.Rnd();
    g.FlakX[i] = g.F22X + randomWhole(rx, 128, -64);
    const Single ry = g.Rnd();
    g.FlakY[i] = g.F22Y + randomWhole(ry, 110, -50);
  }
  g.FormationOn = 0;
  g.KJOn = 0;
  g.ZSJOn = 1;
  g.F22On = 1;
  // Slots 7 to 10 keep where the first stream left them.
  seedMissiles(g, 6, 300, 400, 80);
}

// The second wave of formation A.
void formationAAgain(Game& g) {
  g.SlotLimit = 8;
  for (Single y : {100.0f, 200.0f, 300.0f, 400.0f}) CreateNewAsteroid(g, 900, y, 24);
  for (Single y : {150.0f, 250.0f, 350.0f, 450.0f}) CreateNewAsteroid(g, 1400, y, 24);
  g.ZSJOn = 0;
  g.F22On = 0;
  g.FormationOn = 1;
}

// Formation B; formation A's rules stay on over the same slots.
void formationB(Game& g) {
  seedMissiles(g, 10, 400, 420, 70);
  g.SlotLimit = 3;
  CreateNewAsteroid(g, 800, 100, 42);
  CreateNewAsteroid(g, 800, 250, 42);
  CreateNewAsteroid(g, 800, 400, 42);
  g.SquadronOn = 1;
}

// The boss with its salvo.
void bossArrives(Game& g) {
  seedMissiles(g, 10, 400, 420, 70);
  g.BobStep = 1;
  g.SquadronOn = 0;
  g.BossOn = 1;
  g.SalvoOn = 1;
  playCue(g, sounds::kBossLaughCue);
}

// MusicIndex counts the stages cleared from 1, so index n names stage n's
// track; past the fourth (or on a poked value) the last stage's plays.
const char* musicForIndex(Integer index) {
  return stageRow(index >= 2 && index <= 4 ? index : 5).music;
}

// The boss is gone: the stage is clear and the next track starts.
void bossGone(Game& g) {
  g.FormationOn = 0;
  g.BossOn = 0;
  g.SalvoOn = 0;
  g.StageClear = 1;
  g.MusicIndex = static_cast<Integer>(g.MusicIndex + 1);
  if (g.MusicIndex > 4) g.MusicIndex = 5;
  g.MusicFile = musicForIndex(g.MusicIndex);
  switchMusic(g, g.MusicFile);
}

// Each event in the order of kWaveTriggers.
using WaveEvent = void (*)(Game&);
constexpr WaveEvent kWaveEvents[] = {formationADone, radarPlaneDone, formationAAgain,
                                     formationB,     bossArrives,    bossGone};
static_assert(std::size(kWaveEvents) == kWaveTriggers.size());

}  // namespace

// An event moves Progress one past its trigger, and no trigger follows
// another at once, so at most one fires.
void waveScript(Game& g) {
  for (std::size_t i = 0; i < kWaveTriggers.size(); ++i) {
    if (g.Progress != kWaveTriggers[i]) continue;
    kWaveEvents[i](g);
    g.Progress = static_cast<Integer>(kWaveTriggers[i] + 1);
  }
}

}  // namespace skyrend
