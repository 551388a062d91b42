// skyrend: the game in a full-screen window, or headless for tests (--help).
#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/script.h"
#include "services/data_path.h"
#include "services/sdl/mixer_sound.h"
#include "services/sdl/sdl_pictures.h"
#include "services/sdl/sdl_platform.h"
#include "shell/startup.h"

namespace {

using namespace skyrend;

// The game's files lie beside the program.
std::filesystem::path programFolder() {
  char* base = SDL_GetBasePath();
  std::filesystem::path folder = base ? base : ".";
  SDL_free(base);
  return folder;
}

// Seeds like the original run time: from the time of day, in seconds since
// midnight.
std::uint64_t timeOfDaySeed() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::uint64_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

std::vector<ScriptAction> readScript(const std::string& file) {
  if (file.empty()) return {};
  std::ifstream in(file);
  if (!in) throw UsageError("cannot read the script " + file);
  try {
    return parseScript(in);
  } catch (const ScriptError& e) {
    throw UsageError("script " + file + ": " + e.what());
  }
}

int runHeadless(Options options) {
  if (!options.seed) options.seed = timeOfDaySeed();
  HeadlessRunner runner(options, readScript(options.scriptFile), programFolder());
  return runner.run();
}

int runInWindow(const Options& options) {
  const std::filesystem::path folder = programFolder();
  SdlSession session(SdlSession::Mode::Game);
  SdlPictures pictures(folder);
  SdlKeys keys;
  SdlClock clock;
  SdlEvents events;
  SdlPacer pacer;
  MixerSound sound(folder);
  SdlDisplay display(options.windowed);
  Platform platform{keys, clock, sound, display, events, pacer, pictures};
  Game game(platform, options.seed.value_or(timeOfDaySeed()));
  try {
    createForm1(game);
    Form1Load(game);
    runTicker(game);
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    return options.headless ? runHeadless(options) : runInWindow(options);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "skyrend: %s\n%s", e.what(), "Try 'skyrend --help'.\n");
    return 2;
  } catch (const PictureError& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return 1;
  }
}
