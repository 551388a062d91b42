#pragma once
// One side of an online game in a test: the real game on headless services
// behind the online sound, started up as the program starts it, with the
// generated pictures or none (the rules never read a pixel, so tests that
// only compare states run faster without them).
#include <functional>
#include <map>

#include "online/game_snapshot.h"
#include "online/online_game.h"
#include "shell/startup.h"
#include "tests/support/test_game.h"

namespace skyrend::online::test {

constexpr std::uint32_t kTickBase = 1000000;

// The generated picture files, read from disk once per test program.
class CachedPictures : public PictureFiles {
 public:
  Surface load(const std::string& name) override {
    static std::map<std::string, Surface> cache;
    auto found = cache.find(name);
    if (found == cache.end()) found = cache.emplace(name, files_.load(name)).first;
    return found->second;
  }

 private:
  skyrend::test::FilePictures files_;
};

struct Peer {
  enum class Pictures { Generated, None };
  explicit Peer(std::uint64_t seed, Pictures pictures = Pictures::None) : g(platform, seed) {
    createForm1(g);
    Form1Load(g);
    if (pictures == Pictures::None) g.pics = skyrend::Pictures{};  // every draw clips to nothing
  }

  ScriptedKeys keys;
  VirtualClock clock{kTickBase};
  SoundLog log;
  OnlineSound sound{log};
  RecordingDisplay display;
  ScriptedEvents events;
  CallbackPacer pacer;
  CachedPictures files;
  Platform platform{keys, clock, sound, display, events, pacer, files};
  Game g;
  OnlineGame online{g, keys, events, clock, sound, kTickBase};

  std::uint64_t hashNow() {
    saveGame(g, scratch);
    return hashSnapshot(scratch);
  }
  GameSnapshot scratch;
};

}  // namespace skyrend::online::test
