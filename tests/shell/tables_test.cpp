// The object tables and the number rules.
#include <gtest/gtest.h>

#include "shell/game_state.h"
#include "shell/numbers.h"

namespace skyrend {
namespace {

// Kind 1 marks an asteroid. With every slot free, slot numbers follow the call order, and
// NumAsteroids counts them.
TEST(Tables, SevenAsteroidsOnAnEmptyTableFillSlotsOneToSevenInCallOrder) {
  GameState s;
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(CreateNewAsteroid(s, Single(i * 10), 5, 38), i);
  EXPECT_EQ(s.NumAsteroids, 7);
  EXPECT_EQ(s.Asteroids[3].X, 30);
  EXPECT_EQ(s.Asteroids[3].Kind, 1);
  EXPECT_EQ(s.Asteroids[3].Alive, kTrue);
}

// Freeing slot 2 makes it the lowest free slot; the new asteroid takes it, and NumAsteroids does
// not grow.
TEST(Tables, AsteroidReusesTheLowestFreedSlotAndKeepsItsLife) {
  GameState s;
  for (int i = 0; i < 5; ++i) CreateNewAsteroid(s, 0, 0, 24);
  s.Asteroids[2].Alive = 0;
  s.Asteroids[2].Life = 42;
  EXPECT_EQ(CreateNewAsteroid(s, 9, 9, 42), 2);
  EXPECT_EQ(s.NumAsteroids, 5);
  EXPECT_EQ(s.Asteroids[2].Life, 42);
  EXPECT_EQ(s.Asteroids[2].Size, 42);
}

// A return of 0 means no slot was free; the count stays at the table size.
TEST(Tables, AFullAsteroidTableTakesNoMoreAndWritesNothingPastIt) {
  GameState s;
  for (int i = 1; i <= kAsteroidSlots; ++i) ASSERT_EQ(CreateNewAsteroid(s, 0, 0, 24), i);
  EXPECT_EQ(CreateNewAsteroid(s, 1, 1, 24), 0);
  EXPECT_EQ(s.NumAsteroids, kAsteroidSlots);
}

TEST(Tables, FirstBulletTakesSlotOneWithItsLife) {
  GameState s;
  s.SlotLimit = 7;
  s.BulletLife = 800;
  EXPECT_EQ(CreateNewBullet(s, 20, 150), 1);
  EXPECT_EQ(s.Bullets[1].Kind, 2);
  EXPECT_EQ(s.Bullets[1].Life, 800);
  EXPECT_EQ(s.SlotLimit, 7);
}

// Slot 3 is alive but above SlotLimit, yet the new bullet takes it with a fresh BulletLife, and
// SlotLimit rises to 3.
TEST(Tables, BulletsPastSlotLimitRaiseItAndOverwriteTheSlotAbove) {
  GameState s;
  s.SlotLimit = 2;
  s.Bullets[1].Alive = s.Bullets[2].Alive = kTrue;
  s.Bullets[3] = Thing{kTrue, 5, 0, 2, 700, 1};  // a hanging shot above the bound
  EXPECT_EQ(CreateNewBullet(s, 11, 22), 3);
  EXPECT_EQ(s.SlotLimit, 3);
  EXPECT_EQ(s.Bullets[3].X, 11);
  EXPECT_EQ(s.Bullets[3].Life, s.BulletLife);
}

// Starting from 0, SlotLimit rises with each new bullet up to kBulletSlots and stays there when
// the extra call fails.
TEST(Tables, AFullBulletTableTakesNoMoreAndKeepsSlotLimitInside) {
  GameState s;
  s.SlotLimit = 0;
  for (int i = 1; i <= kBulletSlots; ++i) ASSERT_EQ(CreateNewBullet(s, 0, 0), i);
  EXPECT_EQ(s.SlotLimit, kBulletSlots);
  EXPECT_EQ(CreateNewBullet(s, 0, 0), 0);
  EXPECT_EQ(s.SlotLimit, kBulletSlots);
}

TEST(Tables, EnemyScansStayInsideTheirTable) {
  GameState s;
  // asteroidScanLimit clamps SlotLimit to 0..30: 31 and 100 give 30, and -3 gives 0.
  for (auto [limit, expected] : {std::pair{7, 7}, {30, 30}, {31, 30}, {100, 30}, {-3, 0}}) {
    s.SlotLimit = limit;
    EXPECT_EQ(asteroidScanLimit(s), expected) << limit;
  }
  EXPECT_EQ(bulletScanLimit(101), kBulletSlots);
}

// CLng rounds halves to the even neighbour, so 2.5 gives 2 and -1.5 gives -2, and it caps 1e20 at
// 2147483647. Int floors, so -0.5 gives -1.
TEST(Numbers, CLngRoundsHalvesToEvenAndIntFloors) {
  const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},  {-0.5, 0},
                                          {-1.5, -2}, {2.4999, 2}, {-2.6, -3}};
  for (auto [x, want] : cases) EXPECT_EQ(CLng(x), want) << x;
  EXPECT_EQ(CLng(1e20), 2147483647);
  EXPECT_EQ(Int(-0.5), -1);
  EXPECT_EQ(Int(3.99), 3);
}

// The same seed repeats the same draws in [0,1); seed 8 must differ somewhere within 10000 draws.
TEST(Numbers, RndIsInUnitRangeAndRepeatsForASeed) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 10000; ++i) {
    const float x = a.next();
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
    ASSERT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace skyrend
