// Play allocates nothing: every frame draws on the canvas and pictures made
// at start-up, into tables of fixed size, and keeps its captions and music
// commands in storage it reuses. This program replaces the global operator
// new with one that counts, and plays through every stage, boss phases,
// explosions and a stage clear with the counting on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "driver/driver.h"
#include "flow/stage_flow.h"
#include "shell/startup.h"
#include "tests/support/test_game.h"

namespace {
long allocations = 0;
bool counting = false;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace skyrend {
namespace {

// Sound that plays nothing and keeps nothing (the headless log keeps every
// operation, which is itself an allocation).
class SilentSound : public Sound {
 public:
  void sndPlaySound(const std::string&) override {}
  std::int32_t mciSendString(const std::string&, std::string& reply) override {
    reply.clear();
    return 0;
  }
};

struct QuietGame {
  ScriptedKeys keys;
  VirtualClock clock{1000000};
  SilentSound sound;
  RecordingDisplay display;
  ScriptedEvents events;
  CallbackPacer pacer;
  test::FilePictures pictures;
  Platform platform{keys, clock, sound, display, events, pacer, pictures};
  Game g{platform, 7};

  QuietGame() {
    pacer.onPace = [this] { clock.advance(16); };
    createForm1(g);
    Form1Load(g);  // every picture, the display, the title music
    g.Players = 2;
    g.MaxShots = 6;
    g.Lives = 100;
    g.form.backY = 20;
    g.form.LABEL1.visible = g.form.Label3.visible = g.form.Label4.visible = true;
    g.ThisTick = g.LastTick = g.tickCount();
    g.screens.reset(Screen::Play);
  }

  // Both players weave up and down and fire all the time.
  void frames(int n) {
    for (int i = 0; i < n; ++i, ++frame_) {
      const bool up = (frame_ / 90) % 2 == 0;
      keys.hold(vk::Control);
      keys.hold(vk::J);
      if (up) {
        keys.release(vk::Down), keys.hold(vk::Up), keys.release(vk::S), keys.hold(vk::W);
      } else {
        keys.release(vk::Up), keys.hold(vk::Down), keys.release(vk::W), keys.hold(vk::S);
      }
      runStepAndPace(g);
    }
  }

  // The stage as it begins after the one before was cleared.
  void beginStage(int stage) {
    g.Stage = static_cast<Integer>(stage - 1);
    MYDEFAULT(g);
    g.Lives = 100;
  }

  void explosionsEverywhere() {
    g.BoomFormation = g.BoomKJ = g.BoomZSJ = g.BoomF22 = g.BoomBoss = 1;
    g.BoomFrame = 0;
    g.BoomX = 400;
    g.BoomY = 300;
  }

 private:
  long frame_ = 0;
};

TEST(Play, AllocatesNothingOverThousandsOfFrames) {
  QuietGame q;
  q.frames(60);  // the captions take their storage in the first frame
  long frames = 0;
  counting = true;
  for (int stage = 1; stage <= 5; ++stage) {
    q.beginStage(stage);
    q.frames(250);  // formations, big enemies, their shells
    q.explosionsEverywhere();
    q.frames(50);
    q.g.Progress = 27;  // the wave script brings the boss and its missiles
    q.frames(250);
    frames += 550;
  }
  // A real stage clear: the boss gone, the fly-off, the next stage set up.
  q.beginStage(2);
  q.g.Progress = 29;
  q.frames(400);
  frames += 400;
  counting = false;
  EXPECT_EQ(allocations, 0) << "over " << frames << " frames";
  EXPECT_EQ(q.g.Stage, 3) << "the stage clear did not happen";
}

}  // namespace
}  // namespace skyrend
