#pragma once
// A headless side of an online game: it greets its partner over ENet, then
// plays the game by rollback as fast as the two can agree, while the
// headless runner plays the confirmed steps alone, so that its dumps,
// shots, sound log and recording are never of a guess. Steps count from
// the first step the two play together; the local script flies the local
// plane with player 1's keys, and its `set` lines change this side only.
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace skyrend {

// Exit codes: 0 done, 1 the network could not be opened, 3 the partner was
// lost or refused, 4 the two games differ.
int runOnlineHeadless(const Options& options, const std::vector<ScriptAction>& script,
                      const std::filesystem::path& dataDir, const std::string& version);

}  // namespace skyrend
