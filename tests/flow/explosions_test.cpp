// The shared explosion: one clock and one point for every explosion, what a
// hit costs, and the ends of the big enemies and of the last life.
#include "flow/explosions.h"

#include <gtest/gtest.h>

#include "shell/drawing.h"
#include "shell/shared_rules.h"
#include "tests/flow/flow_support.h"

namespace skyrend {
namespace {

using test::cues;
using test::quietPlay;
using test::TestGame;

TEST(HitPlayer, CostsALifeAndMovesThePointToTheMiddleOfThatPlaneOnly) {
  struct Case {
    int player;
    Long x, y;
  };
  // CLng rounds halves to even: 20.5 + 64 = 84.5 -> 84, 150.5 + 19 -> 170.
  for (const Case c : {Case{1, 84, 170}, Case{2, 364, 212}}) {
    TestGame t;
    t.startPlaying(2, 3);
    t.g.P1X = 20.5f;
    t.g.P1Y = 150.5f;
    t.g.P2X = 300.4f;
    t.g.P2Y = 192.6f;
    t.g.BoomFrame = 300;
    hitPlayer(t.g, c.player);
    EXPECT_EQ(t.g.Lives, 2) << c.player;
    EXPECT_EQ(t.g.BoomPlayer, 1);
    EXPECT_EQ(t.g.BoomX, c.x);
    EXPECT_EQ(t.g.BoomY, c.y);
    EXPECT_EQ(t.g.BoomFrame, 300) << "a hit never resets the clock";
    EXPECT_EQ(t.g.P1X, 20.5f);
    EXPECT_TRUE(cues(t).empty());
  }
}

// Each explosion run alone from a clock at 0: how many steps it takes and
// at which step its cue plays.
TEST(Explosion, AloneRunsItsStepsAndPlaysItsCueAtItsStep) {
  struct Case {
    const char* name;
    void (*start)(Game&);
    void (*stepper)(Game&);
    Integer Game::*flag;
    Integer progress;
    int steps;
    const char* cue;  // nullptr: none
    int cueStep;
  };
  const Case cases[] = {
      {"player, lives left", [](Game& g) { g.Lives = 2; }, BOOMEN, &Game::BoomPlayer, 3, 5, nullptr,
       0},
      {"player, boss phase", [](Game& g) { g.Lives = 2; }, BOOMEN, &Game::BoomPlayer, 28, 5,
       nullptr, 0},
      {"formation", [](Game&) {}, BOOMEN1, &Game::BoomFormation, 3, 10, "SOUND\\EXP1.wav", 9},
      {"formation, boss phase", [](Game&) {}, BOOMEN1, &Game::BoomFormation, 28, 10, nullptr, 0},
      {"KJ1 hit", [](Game& g) { g.KJHits = 3; }, BOOMEN2, &Game::BoomKJ, 11, 5, nullptr, 0},
      {"KJ1 destroyed", [](Game& g) { g.KJHits = 0; }, BOOMEN2, &Game::BoomKJ, 11, 19,
       "SOUND\\EXP1.wav", 9},
      {"ZSJ destroyed", [](Game& g) { g.ZSJHits = -2; }, BOOMEN3, &Game::BoomZSJ, 20, 19,
       "SOUND\\EXP1.wav", 9},
      {"F22 hit", [](Game& g) { g.F22Hits = 1; }, BOOMEN4, &Game::BoomF22, 20, 5, nullptr, 0},
      {"boss destroyed", [](Game& g) { g.BossHits = 0; }, BOOMEN5, &Game::BoomBoss, 28, 19,
       "SOUND\\EXP6.wav", 16},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.startPlaying(1, 3);
    t.g.Progress = c.progress;
    c.start(t.g);
    t.g.*c.flag = 1;
    int steps = 0;
    int cueStep = 0;
    while (t.g.*c.flag == 1 && steps < 40) {
      ++steps;
      const std::size_t before = t.sound.operations.size();
      c.stepper(t.g);
      if (t.sound.operations.size() != before) {
        EXPECT_EQ(cueStep, 0) << c.name << ": a second cue";
        cueStep = steps;
      }
      if (t.g.*c.flag == 1) {
        EXPECT_EQ(t.g.BoomFrame, 100.0f * steps) << c.name;
      }
    }
    EXPECT_EQ(steps, c.steps) << c.name;
    EXPECT_EQ(t.g.BoomFrame, 0) << c.name;
    if (c.cue) {
      EXPECT_EQ(cues(t), std::vector<std::string>{c.cue}) << c.name;
      EXPECT_EQ(cueStep, c.cueStep) << c.name;
    } else {
      EXPECT_TRUE(cues(t).empty()) << c.name;
    }
  }
}

TEST(Explosion, AStepDrawsTheStripCellAtTheClocksValueCentredOnThePoint) {
  TestGame t;
  t.loadPictures();
  t.startPlaying(1, 3);
  t.g.BACK.fill(rgbPixel(10, 40, 90));
  t.g.BoomX = 790;  // partly off the canvas: clipped, not wrapped
  t.g.BoomY = 300;
  t.g.BoomFrame = 700;
  t.g.BoomFormation = 1;
  Surface expected = t.g.BACK;
  drawKeyedRotate(expected, 790, 300, t.g.pics.PIC[5], 700, 0, 100, 100, 0, kKeyWhite);
  BOOMEN1(t.g);
  EXPECT_EQ(t.g.BoomFrame, 800);
  EXPECT_TRUE(t.g.BACK.px == expected.px);
  const test::Box b = test::changedBox(Surface(800, 600, rgbPixel(10, 40, 90)), t.g.BACK);
  ASSERT_FALSE(b.empty()) << "the cell at 700 shows something";
  EXPECT_GE(b.x0, 740);
  EXPECT_GE(b.y0, 250);
  EXPECT_LT(b.y1, 350);
}

// A player hit with lives left and a formation enemy shot down at once, as
// the frame's explosion step runs them: 200 a frame, both drawn at the point
// set last; the player's end at 500 resets the clock for both.
TEST(Explosion, TwoRunningExplosionsShareTheClockAndThePoint) {
  TestGame t;
  t.loadPictures();
  quietPlay(t, 1, 3);
  t.g.P1X = 20;
  t.g.P1Y = 150;
  hitPlayer(t.g, 1);
  t.g.BoomFormation = 1;  // shot down after the hit: its point wins
  t.g.BoomX = 500;
  t.g.BoomY = 400;

  t.frame();
  EXPECT_EQ(t.g.BoomFrame, 200);
  // Nothing of the explosion near the player's plane, and the explosion's
  // cells centred on the formation enemy's point.
  Surface noExplosion = t.g.BACK;
  {
    TestGame u;
    u.loadPictures();
    quietPlay(u, 1, 3);
    u.g.P1X = 20;
    u.g.P1Y = 150;
    u.frame();
    noExplosion = u.g.BACK;
  }
  const test::Box b = test::changedBox(noExplosion, t.g.BACK);
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.x0, 450);
  EXPECT_LT(b.x1, 550);
  EXPECT_GE(b.y0, 350);
  EXPECT_LT(b.y1, 450);

  t.frame();
  EXPECT_EQ(t.g.BoomFrame, 400);
  t.frame();  // the player's step reaches 500 and ends; the formation goes on from 0
  EXPECT_EQ(t.g.BoomPlayer, 0);
  EXPECT_EQ(t.g.BoomFormation, 1);
  EXPECT_EQ(t.g.BoomFrame, 100);
  int frames = 3;
  while (t.g.BoomFormation == 1 && frames < 30) {
    t.frame();
    ++frames;
  }
  EXPECT_EQ(frames, 12) << "nine more steps to 1000";
  EXPECT_EQ(t.g.Lives, 2);
  EXPECT_EQ(cues(t), std::vector<std::string>{"SOUND\\EXP1.wav"});
}

TEST(Explosion, TheCuePlaysOncePerPassageWhicheverStepperMakesIt) {
  struct Case {
    Integer progress;
    Single from;
    const char* cue;  // the one cue of the passage, nullptr for none
  };
  // Two destroyed big enemies stepping together from just below each cue
  // value: the second stepper meets it on the way up.
  for (const Case c : {Case{11, 700, "SOUND\\EXP1.wav"}, Case{28, 700, nullptr},
                       Case{28, 1400, "SOUND\\EXP6.wav"}, Case{11, 1400, nullptr}}) {
    TestGame t;
    t.startPlaying(1, 3);
    t.g.Progress = c.progress;
    t.g.KJHits = 0;
    t.g.ZSJHits = 0;
    t.g.BoomKJ = t.g.BoomZSJ = 1;
    t.g.BoomFrame = c.from;
    for (int frame = 0; frame < 2; ++frame) {
      BOOMEN2(t.g);
      BOOMEN3(t.g);
    }
    EXPECT_EQ(t.g.BoomFrame, c.from + 400);
    if (c.cue) {
      EXPECT_EQ(cues(t), std::vector<std::string>{c.cue}) << c.progress << " " << c.from;
    } else {
      EXPECT_TRUE(cues(t).empty()) << c.progress << " " << c.from;
    }
  }
}

TEST(Explosion, ASecondPlayerHitMovesThePointAndKeepsTheStep) {
  TestGame t;
  t.startPlaying(2, 5);
  t.g.P2X = 200;
  t.g.P2Y = 300;
  hitPlayer(t.g, 1);
  BOOMEN(t.g);
  BOOMEN(t.g);
  hitPlayer(t.g, 2);
  EXPECT_EQ(t.g.BoomFrame, 200);
  EXPECT_EQ(t.g.Lives, 3);
  EXPECT_EQ(t.g.BoomX, 264);
  EXPECT_EQ(t.g.BoomY, 319);
  BOOMEN(t.g);
  BOOMEN(t.g);
  BOOMEN(t.g);
  EXPECT_EQ(t.g.BoomPlayer, 0) << "ends at 500 as the first hit would have";
}

TEST(Explosion, LivesBelowZeroComeBackToZeroAndTheExplosionRunsOnToItsLongEnd) {
  TestGame t;
  t.startPlaying(2, 1);
  hitPlayer(t.g, 1);
  hitPlayer(t.g, 2);
  ASSERT_EQ(t.g.Lives, -1);
  BOOMEN(t.g);
  EXPECT_EQ(t.g.Lives, 0);
  for (int i = 0; i < 6; ++i) BOOMEN(t.g);
  EXPECT_EQ(t.g.BoomPlayer, 1) << "the last life runs past 500";
  EXPECT_EQ(t.g.BoomFrame, 700);
  EXPECT_EQ(t.g.Stage, 1);
}

TEST(Explosion, ADestroyedBigEnemyRaisesProgressOnceAndIsParked) {
  struct Case {
    void (*stepper)(Game&);
    Integer Game::*hits;
    Integer Game::*flag;
    Single Game::*x;
    Single Game::*y;
    Single park;
  };
  const Case cases[] = {
      {BOOMEN2, &Game::KJHits, &Game::BoomKJ, &Game::KJX, &Game::KJY, -150},
      {BOOMEN3, &Game::ZSJHits, &Game::BoomZSJ, &Game::ZSJX, &Game::ZSJY, -128},
      {BOOMEN4, &Game::F22Hits, &Game::BoomF22, &Game::F22X, &Game::F22Y, -128},
      {BOOMEN5, &Game::BossHits, &Game::BoomBoss, &Game::BossX, &Game::BossY, -256},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.startPlaying(1, 3);
    t.g.Progress = 12;
    t.g.*c.hits = 0;
    t.g.*c.flag = 1;
    t.g.*c.x = 500;
    t.g.*c.y = 250;
    for (int i = 0; i < 18; ++i) {
      c.stepper(t.g);
      if (i == 5) t.g.*c.hits = static_cast<Integer>(t.g.*c.hits - 1);  // a shot during the wreck
    }
    EXPECT_EQ(t.g.Progress, 12);
    EXPECT_EQ(t.g.*c.x, 500);
    c.stepper(t.g);
    EXPECT_EQ(t.g.Progress, 13);
    EXPECT_EQ(t.g.*c.flag, 0);
    EXPECT_EQ(t.g.*c.x, c.park);
    EXPECT_EQ(t.g.*c.y, c.park);
    EXPECT_EQ(t.g.BoomFrame, 0);
    EXPECT_EQ(t.g.*c.hits, -1) << "the counter waits for the next stage";
  }
}

// The last life's explosion ends the game in the middle of the frame's
// explosion step: a formation explosion after it never takes its step.
TEST(Explosion, TheLastLifeEndsInTheGameOverScreenAndNoLaterStepperRuns) {
  TestGame t;
  quietPlay(t, 1, 1);
  t.g.P1X = 300;
  t.g.P1Y = 200;
  hitPlayer(t.g, 1);
  int frames = 0;
  t.pacer.onPace = [&] {
    t.clock.advance(16);
    if (t.g.screen() == Screen::Play)
      ++frames;
    else
      t.keys.hold(vk::Escape);  // leave the ending screen as soon as it shows
  };
  auto play = [&] {
    for (int i = 0; i < 40; ++i) {
      if (i == 19) t.g.BoomFormation = 1;  // shot down in the explosion's last frame
      t.frame();
    }
  };
  play();
  EXPECT_TRUE(t.g.ended);
  EXPECT_EQ(frames, 19) << "the 20th step enters the game-over screen";
  EXPECT_EQ(t.g.Stage, 7);
  EXPECT_EQ(t.g.Lives, 0);
  EXPECT_EQ(t.g.BoomPlayer, 0);
  EXPECT_EQ(t.g.BoomFrame, 0) << "BOOMEN1 never stepped";
  EXPECT_EQ(t.g.BoomFormation, 1);
  EXPECT_EQ(t.g.screen(), Screen::GameOver);
  // One iteration of the fall, by FrameMs 16, from where the plane was lost.
  EXPECT_FLOAT_EQ(t.g.P1X, 300.32f);
  EXPECT_EQ(t.g.P1Y, 201);
  const std::vector<std::string> expected = {"cue SOUND\\EXP1.wav", "mci close all",
                                             "mci play SOUND\\OVER.mid", "cue SOUND\\EXP5.WAV",
                                             "mci close all"};
  EXPECT_EQ(t.sounds(), expected);
}

}  // namespace
}  // namespace skyrend
