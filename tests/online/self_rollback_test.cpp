// Rollback against itself: at random steps of a long game the state is
// saved, played on 1 to 8 steps, loaded and played on again with the same
// inputs. Every step played again must reach the same state, and the last
// the same picture: whatever the rules read between steps is in the saved
// state, and the canvas is redrawn by the steps themselves.
#include <gtest/gtest.h>

#include <random>

#include "online/online_input.h"
#include "tests/online/online_peer.h"

namespace skyrend::online::test {
namespace {

// Games that go everywhere: the title and its key help, a two-player
// start, pauses, then either every stage with its waves poked on up to the
// victory, or the last life lost and the planes' fall to the game-over
// screen.
std::array<Input, 2> inputsAt(std::uint64_t seed, long step) {
  if (step == 120) return {bits::Key3, 0};      // the key help, before the menu shows
  if (step == 230) return {bits::ClickCM2, 0};  // two players
  if (step < 240) return {0, 0};
  // Keys held for stretches of 8 steps, as a player holds them.
  std::mt19937_64 r(seed ^ std::uint64_t(step / 8) * 0x9E3779B97F4A7C15ull);
  const Input planeKeys = bits::Left | bits::Right | bits::Up | bits::Down | bits::Fire;
  std::array<Input, 2> inputs{Input(r() & planeKeys), Input(r() & planeKeys)};
  if (step % 500 == 499) inputs[r() % 2] |= bits::Pause;  // paused, and on again 20 steps later
  if (step % 500 == 19) inputs[0] |= bits::Pause;
  return inputs;
}

void everyStage(Game& g, long step) {
  for (int stage = 1; stage <= 5; ++stage) {
    const long at = 300 + 700 * (stage - 1);
    if (step == at) g.Stage = stage;
    const Integer triggers[] = {7, 11, 14, 23, 27, 29};
    for (int i = 0; i < 6; ++i)
      if (step == at + 80 * i) g.Progress = triggers[i];
    if (step == at + 450) g.BossHits = 1;
  }
}

// The last life's explosion near its end.
void lastLifeLost(Game& g, long step) {
  if (step != 700) return;
  g.Lives = 0;
  g.BoomPlayer = 1;
  g.BoomFrame = 1900;
}

struct Scenario {
  const char* name;
  void (*poke)(Game&, long);
  long steps;
  Screen last;
};

class SelfRollback : public ::testing::TestWithParam<Scenario> {
 protected:
  void play(long step) {
    GetParam().poke(peer.g, step);
    peer.online.playStep(step, inputsAt(seed, step));
  }
  const std::uint64_t seed = 7;
  Peer peer{seed, Peer::Pictures::Generated};
};

TEST_P(SelfRollback, StepsPlayedAgainAfterALoadReachTheSameStatesAndPicture) {
  std::mt19937_64 choose(11);
  const long steps = GetParam().steps;
  long rollbacks = 0;
  std::vector<std::uint64_t> firstTime;
  for (long step = 0; step < steps && !peer.g.ended;) {
    if (choose() % 4 != 0) {
      play(step++);
      continue;
    }
    const long ahead = 1 + long(choose() % 8);
    peer.online.save(step);
    const std::uint64_t atSave = peer.online.hashOfSaved(step);
    firstTime.clear();
    for (long s = step; s < step + ahead; ++s) {
      play(s);
      firstTime.push_back(peer.hashNow());
    }
    const Surface picture = peer.g.BACK;
    peer.online.load(step);
    ASSERT_EQ(peer.hashNow(), atSave) << "loaded at step " << step;
    for (long s = step; s < step + ahead; ++s) {
      play(s);
      ASSERT_EQ(peer.hashNow(), firstTime[std::size_t(s - step)])
          << "step " << s << " played again after a load at " << step;
    }
    ASSERT_TRUE(peer.g.BACK.px == picture.px) << "picture after a load at " << step;
    step += ahead;
    ++rollbacks;
  }
  EXPECT_GT(rollbacks, steps / 10);
  EXPECT_EQ(peer.g.screen(), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Online, SelfRollback,
    ::testing::Values(Scenario{"every_stage", everyStage, 4200, Screen::Victory},
                      Scenario{"game_over", lastLifeLost, 1500, Screen::GameOver}),
    [](const auto& info) { return std::string(info.param.name); });

// The hash sees what the rules read: the random generator, the screen's
// own values, a label; not a label's words, which are in each player's own
// language.
TEST(OnlineState, TheHashSeesEveryKindOfValue) {
  Peer peer(7);
  const std::uint64_t before = peer.hashNow();
  const std::vector<std::function<void(Game&)>> changes = {
      [](Game& g) { g.Rnd(); },
      [](Game& g) { g.Bullets[100].X += 1; },
      [](Game& g) { g.P2LastShot += 1; },
      [](Game& g) { g.fallIteration += 1; },
      [](Game& g) { g.pause.behindMs += 1; },
      [](Game& g) { g.form.CM2.visible = !g.form.CM2.visible; },
      [](Game& g) { g.form.Label4.visible = !g.form.Label4.visible; },
      [](Game& g) { g.MusicFile += "x"; },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    peer.online.save(0);
    changes[i](peer.g);
    EXPECT_NE(peer.hashNow(), before) << "change " << i;
    peer.online.load(0);
    EXPECT_EQ(peer.hashNow(), before) << "change " << i << " undone by a load";
  }
  peer.g.form.Label4.caption += ".";
  peer.g.form.LABEL1.w += 50;
  EXPECT_EQ(peer.hashNow(), before);
}

}  // namespace
}  // namespace skyrend::online::test
