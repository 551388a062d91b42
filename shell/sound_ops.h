#pragma once
// The two sound operations of the game and the media-control commands
// behind them. Results are stored where the game keeps them and never read.
#include <string>

#include "shell/game.h"

namespace skyrend {

// Plays a cue; a new cue cuts off the one still playing.
inline void playCue(Game& g, const std::string& file) { g.platform.sound.sndPlaySound(file); }

inline void mciSend(Game& g, const std::string& command) {
  g.MciResult = static_cast<Integer>(g.platform.sound.mciSendString(command, g.MciReply));
}

// Stops every track and plays `file` once. MusicFile is left to the caller:
// some moments record the new track there and some do not.
inline void switchMusic(Game& g, const std::string& file) {
  mciSend(g, "close all");
  g.mciCommand.assign("play ").append(file);  // in kept storage: no allocation in play
  mciSend(g, g.mciCommand);
}

}  // namespace skyrend
