// The game's side of a rollback: cues of steps played again are muted, and
// the music afterwards is the track the corrected steps want.
#include "online/online_game.h"

#include <gtest/gtest.h>

#include "online/online_input.h"
#include "services/memory_transport.h"
#include "shell/sound_files.h"
#include "shell/stages.h"
#include "tests/online/online_peer.h"

namespace skyrend::online::test {
namespace {

class OnlineMusic : public ::testing::Test {
 protected:
  void live(long step, Input host) { carry({Request::Kind::Advance, step, {host, 0}, false}); }
  void again(long step, Input host) { carry({Request::Kind::Advance, step, {host, 0}, true}); }
  void carry(const Request& r) { peer.online.carryOut(r, session); }
  // What the device was told from now on.
  std::vector<std::string> toldSince(std::size_t from) const {
    return {peer.log.operations.begin() + std::ptrdiff_t(from), peer.log.operations.end()};
  }

  MemoryLink link{1, {}, {}};
  RollbackSession session{link.a(), {}};
  Peer peer{3};
  const std::string title = std::string("mci play ") + sounds::kTitleMusic;
  const std::string stage = "mci play " + std::string(stageRow(1).music);
};

TEST_F(OnlineMusic, ATrackSwitchedOrNotInStepsPlayedAgainIsWhatPlaysAfterwards) {
  for (long step = 0; step < 200; ++step) live(step, 0);  // up to the menu
  carry({Request::Kind::Save, 200, {}, false});

  // The start was guessed: the stage's music and the start cue.
  std::size_t from = peer.log.operations.size();
  live(200, bits::ClickCM2);
  EXPECT_EQ(toldSince(from), (std::vector<std::string>{"mci close all", stage,
                                                       std::string("cue ") + sounds::kStartCue}));

  // It was not: played again muted, the title's music comes back.
  from = peer.log.operations.size();
  carry({Request::Kind::Load, 200, {}, false});
  again(200, 0);
  EXPECT_TRUE(toldSince(from).empty());
  live(201, 0);
  EXPECT_EQ(toldSince(from), (std::vector<std::string>{"mci close all", title}));

  // And the other way: a start found in a step played again still
  // switches the music, without its cue.
  from = peer.log.operations.size();
  carry({Request::Kind::Load, 200, {}, false});
  again(200, bits::ClickCM2);
  live(201, 0);
  EXPECT_EQ(toldSince(from), (std::vector<std::string>{"mci close all", stage}));
}

}  // namespace
}  // namespace skyrend::online::test
