#pragma once
// A whole game through the headless runner, with its state seen as chosen
// steps begin: for tests that compare two games step by step.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/state_access.h"
#include "tests/support/test_game.h"

namespace skyrend::test {

struct GameRun {
  std::map<long, std::string> states;  // the dump without its first line
  std::map<long, std::string> heads;   // its first line: step, tick, screen
  std::vector<std::string> sounds;
  Settings settings;
  bool ended = false;
  long steps = 0;
};

// The game as each step of `at` begins (that is, after the step before).
inline GameRun play(const std::string& script, long steps, std::initializer_list<long> at,
                    Options o = {}, const std::function<void(Game&, long)>& also = {}) {
  GameRun run;
  o.steps = steps + 1;  // so that the state after step `steps` is seen too
  if (!o.replay.empty())
    o.seed.reset();
  else if (!o.seed)
    o.seed = 11;
  const std::vector<long> wanted(at);
  test::runHeadless(
      o, script,
      [&](HeadlessRunner& r) {
        run.sounds = r.sound().operations;
        run.settings = r.comforts().settings();
        run.ended = r.game().ended;
        run.steps = r.step();
      },
      [&](Game& g, long step) {
        if (also) also(g, step);
        if (std::find(wanted.begin(), wanted.end(), step) == wanted.end()) return;
        std::ostringstream out;
        writeStateJson(out, g, step, 0);
        const std::string dump = out.str();
        const auto eol = dump.find('\n');
        run.heads[step] = dump.substr(0, eol);
        run.states[step] = dump.substr(eol + 1);
      });
  return run;
}

}  // namespace skyrend::test
