// Where a random draw puts a missile, a flak shell or the ship: always the
// whole part of the exact value, so a draw just under 1 never lands one
// place past the range, and no other draw lands one place too far either.
#include <functional>

#include "enemies/big_enemies.h"
#include "enemies/boss.h"
#include "enemies/wave_script.h"
#include "tests/enemies/enemy_fixture.h"

namespace skyrend {
namespace {

using test::EnemyTest;
using test::whole;
using RandomPlaces = EnemyTest;

// The sum done in float, which rounds some draws up onto the next whole
// number.
Single floatWhole(Single r, double span, double base) {
  return static_cast<Single>(Int(r * static_cast<Single>(span) + static_cast<Single>(base)));
}

struct PlaceCase {
  const char* what;
  std::function<void(Game&)> setUp;
  int drawsBefore;  // the game's draws ahead of the one that places
  double span, base;
  // Look for a draw that float rounds onto the first place past the range;
  // otherwise for any draw that float rounds differently.
  bool pastTheRange;
  std::function<void(Game&)> step;
  std::function<Single(const Game&)> placed;
};

void missilesFarAway(Game& g) {
  for (int i = 1; i <= kMissileSlots; ++i) g.MissileX[i] = g.MissileY[i] = 5000;
}
void flakFarAway(Game& g) {
  for (int i = 1; i <= 5; ++i) g.FlakX[i] = g.FlakY[i] = 5000;
}

TEST_F(RandomPlaces, ADrawIsPlacedByTheWholePartOfItsExactValue) {
  const PlaceCase cases[] = {
      {"small missile past x 0, new x",
       [](Game& g) {
         missilesFarAway(g);
         g.MissileX[1] = -1;
       },
       0, 300, 800, true, smallMissileStep, [](const Game& g) { return g.MissileX[1]; }},
      {"small missile past x 0, new y",
       [](Game& g) {
         missilesFarAway(g);
         g.MissileX[1] = -1;
       },
       1, 400, 80, false, smallMissileStep, [](const Game& g) { return g.MissileY[1]; }},
      {"large missile after a hit, new x",
       [](Game& g) {
         missilesFarAway(g);
         g.P1X = 300;
         g.P1Y = 200;
         g.MissileX[1] = 350;
         g.MissileY[1] = 220;
       },
       0, 400, 800, true, salvoStep, [](const Game& g) { return g.MissileX[1]; }},
      {"ship back from the left, new height",
       [](Game& g) {
         g.Stage = 3;
         g.F22X = -256;
         g.FrameMs = 10;
       },
       0, 100, 400, true, f22Step, [](const Game& g) { return g.F22Y; }},
      {"KJ1 flak past x 0, new x",
       [](Game& g) {
         flakFarAway(g);
         g.FlakX[1] = -1;
       },
       0, 156, 798, true, kj1Step, [](const Game& g) { return g.FlakX[1]; }},
      {"KJ1 flak after a hit, new y",
       [](Game& g) {
         flakFarAway(g);
         g.P1X = 300;
         g.P1Y = 100;
         g.FlakX[1] = 310;
         g.FlakY[1] = 120;
       },
       2, 150, 175, true, kj1Step, [](const Game& g) { return g.FlakY[1]; }},
      {"F22 flak past x 0, offset in y",
       [](Game& g) {
         flakFarAway(g);
         g.F22X = 500;
         g.F22Y = 60;
         g.FlakX[1] = -1;
       },
       1, 110, -50, false, f22Step, [](const Game& g) { return g.FlakY[1] - 60; }},
      {"F22 flak seeded by the event at 11, offset in y", [](Game& g) { g.Progress = 11; }, 1, 110,
       -50, false, waveScript, [](const Game& g) { return g.FlakY[1] - 60; }},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    g.Stage = 1;
    g.Progress = 0;
    g.FrameMs = 0;
    g.KJX = 800;
    g.KJY = 200;
    g.KJStep = 2;
    parkPlayers();
    c.setUp(g);
    const auto wanted = [&](Single r) {
      const Single inFloat = floatWhole(r, c.span, c.base);
      return c.pastTheRange ? inFloat == c.base + c.span : inFloat != whole(r, c.span, c.base);
    };
    Single r = 0;
    for (long skipped = 0; skipped < 200000000; ++skipped) {
      Random ahead = upcoming();
      for (int k = 0; k < c.drawsBefore; ++k) ahead.next();
      r = ahead.next();
      if (wanted(r)) break;
      g.Rnd();
    }
    ASSERT_TRUE(wanted(r)) << "no such draw found";
    c.step(g);
    EXPECT_EQ(c.placed(g), whole(r, c.span, c.base)) << "draw " << r;
    EXPECT_GE(c.placed(g), c.base);
    EXPECT_LT(c.placed(g), c.base + c.span);
  }
}

}  // namespace
}  // namespace skyrend
