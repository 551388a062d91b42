// skyrend: the game in a full-screen window, or headless for tests (--help).
#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/script.h"
#include "app/sdl_comforts.h"
#include "app/window_replay.h"
#include "driver/driver.h"
#include "services/data_path.h"
#include "services/sdl/mixer_sound.h"
#include "services/picture_decoder.h"
#include "services/sdl/sdl_platform.h"
#include "shell/startup.h"

namespace {

using namespace skyrend;

// The game's files: beside the program, or in the installed data folder
// (findDataFolder tells which and says where it looked when neither is).
std::filesystem::path programFolder() {
  char* base = SDL_GetBasePath();
  std::filesystem::path folder = base ? base : ".";
  SDL_free(base);
  return findDataFolder(folder, SKYREND_INSTALLED_DATA);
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

// The settings file's and the command line's settings: what the file gave,
// and what this run uses. A line the file cannot give, or a file that
// cannot be read at all, is said on stderr.
struct StartSettings {
  std::filesystem::path file;
  LoadedSettings loaded;
  Settings running;
};

StartSettings readSettings(const Options& options) {
  StartSettings s;
  if (const std::filesystem::path folder = settingsFolder(); !folder.empty())
    s.file = folder / "settings.ini";
  std::vector<std::string> problems;
  if (!s.file.empty()) {
    removeStaleTemporaries(s.file);
    s.loaded = readSettingsFile(s.file, problems);
  }
  for (const std::string& p : problems) std::fprintf(stderr, "skyrend: %s\n", p.c_str());
  if (!s.loaded.unreadable.empty())
    std::fprintf(stderr,
                 "skyrend: cannot read the settings in %s (%s): playing with the defaults, and "
                 "changes are kept for this run only\n",
                 s.file.string().c_str(), s.loaded.unreadable.c_str());
  s.running = s.loaded.settings;
  if (options.windowed) s.running.fullScreen = false;
  if (options.fullScreen) s.running.fullScreen = true;
  return s;
}

// The services of the real program, with the game built over them.
struct WindowServices {
  explicit WindowServices(const StartSettings& settings)
      : folder(programFolder()),
        session(SdlSession::Mode::Game),
        input(settings.file.empty() ? settings.file
                                    : settings.file.parent_path() / "gamecontrollerdb.txt"),
        keys(input),
        events(&input),
        pictures(folder),
        sound(folder),
        display(!settings.running.fullScreen),
        comforts(KeptSettings(settings.file, settings.loaded, settings.running), display, sound,
                 input) {}
  std::filesystem::path folder;
  SdlSession session;
  SdlInput input;
  SdlKeys keys;
  SdlClock clock;
  SdlEvents events;
  SdlPacer pacer;
  DecodedPictures pictures;
  MixerSound sound;
  SdlDisplay display;
  SdlComforts comforts;
};

int playGame(Game& game, const std::function<void()>& afterStartUp = {}) {
  createForm1(game);
  Form1Load(game);
  if (afterStartUp) afterStartUp();
  runGame(game);
  return 0;
}

int runInWindow(const Options& options) {
  WindowServices sv(readSettings(options));
  const std::uint64_t seed = options.seed.value_or(timeOfDaySeed());
  if (!options.replay.empty()) {
    std::ifstream in(options.replay);
    if (!in) throw UsageError("cannot read the replay " + options.replay);
    Replay replay = readReplay(in);
    if (replay.cutShort)
      std::fprintf(stderr, "skyrend: replay %s: %s\n", options.replay.c_str(),
                   cutShortNotice(replay).c_str());
    WindowReplayer replayer(std::move(replay), sv.pacer);
    Platform platform{replayer.keys,   replayer.clock, sv.sound,   sv.display,
                      replayer.events, replayer,       sv.pictures};
    Game game(platform, replayer.seed());
    game.comforts = &sv.comforts;
    replayer.onStep = [&] {
      sv.events.processPending(
          game.form, [](Button) {}, [&] { Endit(game); });
    };
    replayer.onEnd = [&] { Endit(game); };
    return playGame(game, [&] { replayer.begin(); });
  }
  if (!options.record.empty()) {
    std::ofstream out(options.record);
    if (!out) throw UsageError("cannot write the replay " + options.record);
    WindowRecorder recorder(sv.keys, sv.clock, sv.events, sv.pacer, out, seed);
    Platform platform{recorder, recorder, sv.sound, sv.display, recorder, recorder, sv.pictures};
    Game game(platform, seed);
    game.comforts = &sv.comforts;
    const int code = playGame(game);
    recorder.finish();
    return code;
  }
  Platform platform{sv.keys, sv.clock, sv.sound, sv.display, sv.events, sv.pacer, sv.pictures};
  Game game(platform, seed);
  game.comforts = &sv.comforts;
  return playGame(game);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (options.version) {
      std::printf("skyrend %s\n", SKYREND_VERSION);
      return 0;
    }
    return options.headless ? runHeadless(options) : runInWindow(options);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "skyrend: %s\n%s", e.what(), "Try 'skyrend --help'.\n");
    return 2;
  } catch (const ReplayError& e) {
    std::fprintf(stderr, "skyrend: replay %s: %s\n", options.replay.c_str(), e.what());
    return 2;
  } catch (const PictureError& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return 1;
  }
}
