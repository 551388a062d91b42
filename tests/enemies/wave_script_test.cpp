// The stage script: what each event writes, the random numbers it draws,
// when it fires, and the guard that keeps Progress from skipping a trigger.
#include "enemies/wave_script.h"

#include "enemies/formations.h"
#include "shell/shared_rules.h"
#include "tests/enemies/enemy_fixture.h"

namespace skyrend {
namespace {

using test::EnemyTest;
using test::whole;
using WaveScript = EnemyTest;

constexpr Long kUntouched = 5;  // a value no event writes to these

struct FlagCase {
  Integer trigger, next;
  Long FormationOn, KJOn, ZSJOn, F22On, SquadronOn, BossOn, SalvoOn, StageClear, SlotLimit;
};

TEST_F(WaveScript, EachTriggerWritesItsFlagsAndSlotLimitAndMovesProgressOnByOne) {
  const Long u = kUntouched;
  const FlagCase cases[] = {
      {7, 8, 0, 1, u, u, u, u, u, u, 2},   {11, 12, 0, 0, 1, 1, u, u, u, u, u},
      {14, 15, 1, u, 0, 0, u, u, u, u, 8}, {23, 24, u, u, u, u, 1, u, u, u, 3},
      {27, 28, u, u, u, u, 0, 1, 1, u, u}, {29, 30, 0, u, u, u, u, 0, 0, 1, u},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.trigger);
    clearAsteroids();
    g.FormationOn = g.KJOn = g.ZSJOn = g.F22On = u;
    g.SquadronOn = g.BossOn = g.SalvoOn = g.StageClear = g.SlotLimit = u;
    g.Progress = c.trigger;
    waveScript(g);
    EXPECT_EQ(g.Progress, c.next);
    EXPECT_EQ(g.FormationOn, c.FormationOn);
    EXPECT_EQ(g.KJOn, c.KJOn);
    EXPECT_EQ(g.ZSJOn, c.ZSJOn);
    EXPECT_EQ(g.F22On, c.F22On);
    EXPECT_EQ(g.SquadronOn, c.SquadronOn);
    EXPECT_EQ(g.BossOn, c.BossOn);
    EXPECT_EQ(g.SalvoOn, c.SalvoOn);
    EXPECT_EQ(g.StageClear, c.StageClear);
    EXPECT_EQ(g.SlotLimit, c.SlotLimit);
    // The next frame's run finds no trigger: an event fires once.
    const GameState before = g;
    waveScript(g);
    EXPECT_EQ(g.Progress, before.Progress);
    EXPECT_EQ(g.NumAsteroids, before.NumAsteroids);
  }
}

TEST_F(WaveScript, EventsPutTheirWavesIntoTheLowestSlotsInOrder) {
  struct Enemy {
    Single x, y;
    Long size;
  };
  const struct {
    Integer trigger;
    std::vector<Enemy> wave;
  } cases[] = {
      {7, {{500, 30, 24}, {650, 30, 24}}},
      {14,
       {{900, 100, 24},
        {900, 200, 24},
        {900, 300, 24},
        {900, 400, 24},
        {1400, 150, 24},
        {1400, 250, 24},
        {1400, 350, 24},
        {1400, 450, 24}}},
      {23, {{800, 100, 42}, {800, 250, 42}, {800, 400, 42}}},
      {11, {}},
      {27, {}},
      {29, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    clearAsteroids();
    g.NumAsteroids = 0;
    g.Progress = c.trigger;
    waveScript(g);
    EXPECT_EQ(g.NumAsteroids, static_cast<Long>(c.wave.size()));
    for (std::size_t k = 0; k < c.wave.size(); ++k) {
      const Thing& e = g.Asteroids[k + 1];
      EXPECT_EQ(e.Alive, kTrue);
      EXPECT_EQ(e.Kind, 1);
      EXPECT_EQ(e.X, c.wave[k].x);
      EXPECT_EQ(e.Y, c.wave[k].y);
      EXPECT_EQ(e.Size, c.wave[k].size);
    }
  }
}

// Flak around the F22 slot (x then y per shell), then missiles 1 to 6 only.
TEST_F(WaveScript, EventAt11SeedsTheF22FlakAndSixMissilesAtTheStagesHeight) {
  const struct {
    Long stage;
    Single f22y;
  } cases[] = {{1, 60}, {2, 400}, {3, 400}, {4, 400}, {5, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    g.Stage = c.stage;
    g.F22X = 777;
    g.F22Y = -1;
    for (int i = 1; i <= 10; ++i) g.MissileX[i] = g.MissileY[i] = -7;
    g.FlakX[4] = g.FlakY[4] = -7;
    Random ref = upcoming();
    g.Progress = 11;
    waveScript(g);
    EXPECT_EQ(g.F22X, 777);
    EXPECT_EQ(g.F22Y, c.f22y);
    for (int i = 1; i <= 3; ++i) {
      const Single rx = ref.next();
      EXPECT_EQ(g.FlakX[i], 777 + static_cast<Single>(Int(rx * 128 - 64)));
      const Single ry = ref.next();
      EXPECT_EQ(g.FlakY[i], c.f22y + static_cast<Single>(Int(ry * 110 - 50)));
      EXPECT_GE(g.FlakX[i] - 777, -64);
      EXPECT_LE(g.FlakY[i] - c.f22y, 59);
    }
    for (int i = 1; i <= 6; ++i) {
      const Single rx = ref.next();
      EXPECT_EQ(g.MissileX[i], whole(rx, 300, 800));
      const Single ry = ref.next();
      EXPECT_EQ(g.MissileY[i], whole(ry, 400, 80));
    }
    for (int i = 7; i <= 10; ++i) EXPECT_EQ(g.MissileX[i], -7);
    EXPECT_EQ(g.FlakX[4], -7);
    EXPECT_EQ(g.Rnd(), ref.next()) << "no further draws";
  }
}

TEST_F(WaveScript, EventsAt23And27ReseedAllTenMissilesXThenY) {
  for (Integer trigger : {23, 27}) {
    SCOPED_TRACE(trigger);
    Random ref = upcoming();
    g.Progress = trigger;
    waveScript(g);
    for (int i = 1; i <= 10; ++i) {
      const Single rx = ref.next();
      EXPECT_EQ(g.MissileX[i], whole(rx, 400, 800));
      const Single ry = ref.next();
      EXPECT_EQ(g.MissileY[i], whole(ry, 420, 70));
    }
    EXPECT_EQ(g.Rnd(), ref.next());
  }
}

TEST_F(WaveScript, TheBossPhaseBobsByOneAndLaughs) {
  g.BobStep = -1.5f;
  g.Progress = 27;
  waveScript(g);
  EXPECT_EQ(g.BobStep, 1);
  EXPECT_EQ(cues(), std::vector<std::string>{"cue SOUND\\laugh.wav"});
}

TEST_F(WaveScript, StageClearRaisesTheMusicIndexToFiveAtMostAndSwitchesTrack) {
  const struct {
    Integer before, after;
    const char* file;
  } cases[] = {{1, 2, "SOUND\\MUSIC1.MID"},
               {2, 3, "SOUND\\MUSIC4.MID"},
               {3, 4, "SOUND\\MUSIC5.MID"},
               {4, 5, "SOUND\\MUSIC3.MID"},
               {5, 5, "SOUND\\MUSIC3.MID"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    t.sound.operations.clear();
    g.MusicIndex = c.before;
    g.Progress = 29;
    waveScript(g);
    EXPECT_EQ(g.MusicIndex, c.after);
    EXPECT_EQ(g.MusicFile, c.file);
    EXPECT_EQ(cues(),
              (std::vector<std::string>{"mci close all", std::string("mci play ") + c.file}));
  }
}

TEST_F(WaveScript, NoEventOffATrigger) {
  for (Integer p : {0, 6, 8, 10, 12, 13, 15, 22, 24, 26, 28, 30}) {
    g.Progress = p;
    const GameState before = g;
    waveScript(g);
    EXPECT_EQ(g.Progress, p);
    EXPECT_EQ(g.FormationOn, before.FormationOn);
    EXPECT_EQ(g.NumAsteroids, before.NumAsteroids);
  }
  EXPECT_TRUE(cues().empty());
}

// Progress reaching 7 late in a frame: that frame ends under formation A's
// flags; the next frame's script starts the KJ1 phase before anything moves,
// so the escorts and the plane already fly in it.
TEST_F(WaveScript, AnEventFiresInTheNextFramesScriptBeforeTheEnemiesMove) {
  clearAsteroids();
  g.Progress = 6;
  t.frame();
  t.frame();  // the clock has moved: frames now last 16 ms
  g.P1X = 20;
  g.P1Y = 150;
  CreateNewAsteroid(g, 100, 151.5f, 38);  // slot 1, inside box A1
  t.frame();
  EXPECT_EQ(g.Progress, 7);
  EXPECT_EQ(g.KJOn, 0);
  EXPECT_EQ(g.FormationOn, 1);
  t.frame();
  EXPECT_EQ(g.Progress, 8);
  EXPECT_EQ(g.KJOn, 1);
  EXPECT_EQ(g.FormationOn, 0);
  ASSERT_GT(g.FrameMs, 0);
  EXPECT_EQ(g.Asteroids[1].Y, static_cast<Single>(30 + g.FrameMs * 0.1));
  EXPECT_EQ(g.KJX, 798);
}

TEST_F(WaveScript, ARaiseWaitsAtATriggerForItsEvent) {
  for (Integer p = 0; p <= 31; ++p) {
    g.Progress = p;
    raiseProgress(g);
    EXPECT_EQ(g.Progress, isWaveTrigger(p) ? p : p + 1) << p;
  }
}

// Two raises in one frame used to carry Progress past a trigger, and the
// stage could then never end. Both players ramming the last enemy of the
// first wave: both pay, both cues play, and the KJ1 phase still begins.
TEST_F(WaveScript, BothPlayersRammingTheLastEnemyCannotSkipTheNextPhase) {
  clearAsteroids();
  g.Players = 2;
  g.P1X = g.P2X = 50;
  g.P1Y = g.P2Y = 100;
  g.FrameMs = 0;
  CreateNewAsteroid(g, 100, 120, 38);
  g.Progress = 6;
  const Integer lives = g.Lives;
  formationAStep(g);
  EXPECT_EQ(g.Lives, lives - 2);
  EXPECT_EQ(cues(), (std::vector<std::string>{"cue SOUND\\EXP3.wav", "cue SOUND\\EXP3.wav"}));
  EXPECT_EQ(g.Progress, 7);
  waveScript(g);
  EXPECT_EQ(g.KJOn, 1);
  EXPECT_EQ(g.Progress, 8);
}

}  // namespace
}  // namespace skyrend
