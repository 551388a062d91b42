/*
 * Gives the state record its start values and runs the Bullets and Asteroids tables as slot pools.
 * A creator takes the lowest free slot from 1, and its bound (NumAsteroids or SlotLimit) grows by
 * one when the new object lands just past it. Stage set-up reuses the three placing helpers, and
 * placeBigEnemies reads the stage table through Stage.
 */
#include "shell/game_state.h"

#include <algorithm>

#include "shell/sound_files.h"
#include "shell/stages.h"

namespace skyrend {

void setStartValues(GameState& s) {
  s.MenuShown = 0;
  s.TitleMode = 0;
  s.StartCount = 0;
  s.LightX = 300;
  s.LightY = 200;
  s.LightStepX = 5;
  s.LightStepY = 5;
  s.MusicFile = sounds::kTitleMusic;
  s.MusicIndex = 1;

  placePlanesAtStart(s);
  s.P1Pose = 2;
  s.P2Pose = 2;
  s.PlaneSpeed = 0.1f;
  s.BulletSpeed = 0.3f;
  s.BulletLife = 800;

  s.Stage = 1;
  s.Progress = 0;
  s.MapX = 0;
  s.MapY = 0;
  s.CloudX = 1000;
  s.CloudY = 120;
  s.BonusX = 650;
  s.BonusY = 150;
  s.BonusAngle = 0;
  s.BonusTaken = 0;
  s.BonusStepX = 0.2f;
  s.BonusStepY = 0.2f;
  s.StageClear = 0;

  resetPhases(s);
  s.SlotLimit = 7;

  // Stage must already be 1 here, since placeBigEnemies looks up the helicopter's height and the
  // boss's hits by it; BossX is set on the next line so that the 900 placed here is replaced.
  placeBigEnemies(s);
  s.BossX = 928;  // the first boss comes in from further out than the later ones
  s.KJStep = 2;
  s.BobStep = 1.5f;

  s.BoomFrame = 0;
  s.BoomPlayer = 0;
  s.BoomFormation = 0;
  s.BoomKJ = 0;
  s.BoomZSJ = 0;
  s.BoomF22 = 0;
  s.BoomBoss = 0;
}

void placePlanesAtStart(GameState& s) {
  s.P1X = 20;
  s.P1Y = 150;
  s.P2X = 20;
  s.P2Y = 350;
}

void resetPhases(GameState& s) {
  s.FormationOn = 1;
  s.KJOn = 0;
  s.ZSJOn = 0;
  s.F22On = 0;
  s.SquadronOn = 0;
  s.BossOn = 0;
  s.SalvoOn = 0;
}

void placeBigEnemies(GameState& s) {
  const StageRow& row = stageRow(s.Stage);
  s.KJX = 800;
  s.KJY = 200;
  s.ZSJX = -150;
  s.ZSJY = row.helicopterY;
  s.F22X = 800;
  s.F22Y = 60;
  s.F22Angle = 0;
  s.BossX = 900;
  s.BossY = 200;
  s.KJHits = 5;
  s.ZSJHits = 5;
  s.F22Hits = 5;
  s.BossHits = row.bossHits;
}

Long CreateNewAsteroid(GameState& s, Single px, Single py, Long Size) {
  // The clamp keeps the search inside 1..30 whatever NumAsteroids holds. For example, NumAsteroids
  // 3 with slots 1 to 3 live gives i 4 and raises NumAsteroids to 4, while a free slot 2 gives i 2
  // and leaves the count at 3.
  const int searched = std::clamp<int>(s.NumAsteroids, 0, kAsteroidSlots);
  int i = 1;
  while (i <= searched && s.Asteroids[i].Alive != 0) ++i;
  if (i > kAsteroidSlots) return 0;  // every slot is live: no room for another
  if (i == s.NumAsteroids + 1) ++s.NumAsteroids;
  Thing& t = s.Asteroids[i];
  t.Alive = kTrue;
  t.Kind = 1;
  t.X = px;
  t.Y = py;
  t.Size = Size;
  return i;
}

Long CreateNewBullet(GameState& s, Single px, Single py) {
  // This is the same search as for enemies, bounded by SlotLimit, which is 7 after start. With
  // slots 1 to 7 live the shot takes slot 8 and SlotLimit becomes 8.
  const int searched = std::clamp<int>(s.SlotLimit, 0, kBulletSlots);
  int i = 1;
  while (i <= searched && s.Bullets[i].Alive != 0) ++i;
  if (i > kBulletSlots) return 0;  // the table is full: the shot is not made
  if (i == s.SlotLimit + 1) ++s.SlotLimit;
  Thing& t = s.Bullets[i];
  t.Alive = kTrue;
  t.Kind = 2;
  t.X = px;
  t.Y = py;
  t.Size = 0;
  t.Life = static_cast<Single>(s.BulletLife);
  return i;
}

int asteroidScanLimit(const GameState& s) {
  return std::clamp<int>(s.SlotLimit, 0, kAsteroidSlots);
}

}  // namespace skyrend
