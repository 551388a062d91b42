#pragma once
// The one game state record. Every procedure of the game reads and writes
// it; the names are the game's own and are kept exactly as the rules use
// them. Integer is a signed 16-bit counter, Long a signed 32-bit one and
// Single a float, so overflow and rounding behave as the rules expect.
#include <array>
#include <cstdint>
#include <string>

namespace skyrend {

using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;
using String = std::string;

// One element of both object tables.
struct Thing {
  Integer Alive = 0;  // -1 while the slot holds a live object, 0 when free
  Single Life = 0;    // shots: passes left before the shot expires
  Long Size = 0;      // formation enemies: 24, 38 or 42; shots: 0
  Long Kind = 0;      // 1 formation enemy, 2 shot
  Single X = 0;
  Single Y = 0;
};

constexpr Integer kTrue = -1;  // the true value of Alive

// Highest slot of each table; slot 0 is never used.
constexpr int kBulletSlots = 100;
constexpr int kAsteroidSlots = 30;
constexpr int kFlakSlots = 100;
constexpr int kMissileSlots = 100;

// Every scalar of the record: X(type, name). The list drives the record's
// fields, the runner's dump and its `set NAME VALUE`, so a new variable is
// added here once.
// clang-format off
#define SKYREND_SCALARS(X)                                         \
  /* title, timing and music */                                    \
  X(Long, TitleStartTick)                                          \
  X(Long, MenuShown)                                               \
  X(Long, TitleMode)                                               \
  X(Single, StartCount)                                            \
  X(Single, LightX)                                                \
  X(Single, LightY)                                                \
  X(Single, LightStepX)                                            \
  X(Long, LightStepY)                                              \
  X(Long, LastTick)                                                \
  X(Long, ThisTick)                                                \
  X(Long, FrameMs)                                                 \
  X(String, MusicFile)                                             \
  X(Integer, MusicIndex)                                           \
  X(String, MciReply)                                              \
  X(Integer, MciResult)                                            \
  /* players */                                                    \
  X(Integer, Players)                                              \
  X(Long, MaxShots)                                                \
  X(Integer, Lives)                                                \
  X(Single, P1X)                                                   \
  X(Single, P1Y)                                                   \
  X(Single, P2X)                                                   \
  X(Single, P2Y)                                                   \
  X(Long, P1Pose)                                                  \
  X(Long, P2Pose)                                                  \
  X(Single, PlaneSpeed)                                            \
  X(Single, BulletSpeed)                                           \
  X(Long, BulletLife)                                              \
  /* stage and scenery */                                          \
  X(Long, Stage)                                                   \
  X(Integer, Progress)                                             \
  X(Single, MapX)                                                  \
  X(Single, MapY)                                                  \
  X(Single, CloudX)                                                \
  X(Single, CloudY)                                                \
  X(Single, BonusX)                                                \
  X(Single, BonusY)                                                \
  X(Single, BonusAngle)                                            \
  X(Long, BonusTaken)                                              \
  X(Single, BonusStepX)                                            \
  X(Single, BonusStepY)                                            \
  X(Long, StageClear)                                              \
  /* phase flags */                                                \
  X(Long, FormationOn)                                             \
  X(Long, KJOn)                                                    \
  X(Long, ZSJOn)                                                   \
  X(Long, F22On)                                                   \
  X(Long, SquadronOn)                                              \
  X(Long, BossOn)                                                  \
  X(Long, SalvoOn)                                                 \
  /* object tables' bookkeeping */                                 \
  X(Long, SlotLimit)                                               \
  X(Long, NumAsteroids)                                            \
  /* big enemies */                                                \
  X(Single, KJX)                                                   \
  X(Single, KJY)                                                   \
  X(Single, KJStep)                                                \
  X(Integer, KJHits)                                               \
  X(Single, ZSJX)                                                  \
  X(Single, ZSJY)                                                  \
  X(Integer, ZSJHits)                                              \
  X(Single, F22X)                                                  \
  X(Single, F22Y)                                                  \
  X(Single, F22Angle)                                              \
  X(Integer, F22Hits)                                              \
  X(Single, BossX)                                                 \
  X(Single, BossY)                                                 \
  X(Integer, BossHits)                                             \
  X(Single, BobStep)                                               \
  X(Long, TiltAngle)                                               \
  /* shared explosion */                                           \
  X(Long, BoomX)                                                   \
  X(Long, BoomY)                                                   \
  X(Single, BoomFrame)                                             \
  X(Integer, BoomPlayer)                                           \
  X(Integer, BoomFormation)                                        \
  X(Integer, BoomKJ)                                               \
  X(Integer, BoomZSJ)                                              \
  X(Integer, BoomF22)                                              \
  X(Integer, BoomBoss)
// clang-format on

struct GameState {
#define SKYREND_DECLARE_FIELD(type, name) type name{};
  SKYREND_SCALARS(SKYREND_DECLARE_FIELD)
#undef SKYREND_DECLARE_FIELD

  std::array<Thing, kBulletSlots + 1> Bullets{};
  std::array<Thing, kAsteroidSlots + 1> Asteroids{};
  std::array<Single, kFlakSlots + 1> FlakX{};
  std::array<Single, kFlakSlots + 1> FlakY{};
  std::array<Single, kMissileSlots + 1> MissileX{};
  std::array<Single, kMissileSlots + 1> MissileY{};
};

// The start values that start-up gives (Lives, Players and MaxShots are not
// among them: they stay 0 until a game is started). The tables, the title
// tick base and the seeded flak and missiles are start-up's own steps.
void setStartValues(GameState& s);

// The pieces every stage begins with, given at start-up and again at each
// stage set-up.
void placePlanesAtStart(GameState& s);
void resetPhases(GameState& s);
// The big enemies at their places with their hits full; the helicopter's
// height and the boss's hits are the stage's own.
void placeBigEnemies(GameState& s);

// Puts a new formation enemy into the lowest free slot of Asteroids and
// returns its slot. When all 30 slots are live there is no room: nothing is
// written and 0 is returned.
Long CreateNewAsteroid(GameState& s, Single px, Single py, Long Size);

// Puts a new shot into the lowest free slot of Bullets up to SlotLimit, or
// into SlotLimit + 1 (raising SlotLimit) when those are all live. SlotLimit
// never passes the table: at 100 with every slot live no shot is made and 0
// is returned.
Long CreateNewBullet(GameState& s, Single px, Single py);

// The highest Asteroids slot that a scan bounded by SlotLimit may visit:
// shots can raise SlotLimit past the enemy table, which has only 30 slots.
int asteroidScanLimit(const GameState& s);

}  // namespace skyrend

namespace skyrend {
// The highest Bullets slot that a scan bounded by SlotLimit or MaxShots may
// visit.
inline int bulletScanLimit(Long bound) {
  return bound < 0 ? 0 : (bound > kBulletSlots ? kBulletSlots : int(bound));
}
}  // namespace skyrend
