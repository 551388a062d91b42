// skyrend: the game in a full-screen window, or headless for tests (--help).
#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/net_lobby.h"
#include "app/online_headless.h"
#include "app/online_window.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/script.h"
#include "app/sdl_comforts.h"
#include "app/seed.h"
#include "app/state_access.h"
#include "app/window_replay.h"
#include "driver/driver.h"
#include "services/data_path.h"
#include "services/enet/enet_transport.h"
#include "services/picture_decoder.h"
#include "services/sdl/mixer_sound.h"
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
  if (options.online())
    return runOnlineHeadless(options, readScript(options.scriptFile), programFolder(),
                             SKYREND_VERSION);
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

// What --windowed and --full-screen choose for this run.
Settings withCommandLine(Settings s, const Options& options) {
  if (options.windowed) s.fullScreen = false;
  if (options.fullScreen) s.fullScreen = true;
  return s;
}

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
  s.running = withCommandLine(s.loaded.settings, options);
  return s;
}

// The services of the real program, with the game built over them. The
// settings file is kept only when `keep` (a replay plays with its own
// settings and never writes the player's).
struct WindowServices {
  WindowServices(const StartSettings& settings, bool keep)
      : folder(programFolder()),
        session(SdlSession::Mode::Game),
        input(settings.file.empty() ? settings.file
                                    : settings.file.parent_path() / "gamecontrollerdb.txt"),
        keys(input),
        events(&input),
        pictures(folder),
        sound(folder),
        display(!settings.running.fullScreen),
        comforts(KeptSettings(keep ? settings.file : std::filesystem::path(), settings.loaded,
                              settings.running),
                 display, sound, input) {}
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

// The dumps and shots asked of a replay in the window, after each step it
// shows; shots are what the window itself shows, read back from it.
void takeReplayPictures(const Options& options, Game& game, SdlDisplay& display, long step) {
  for (const StepFile& d : options.dumps) {
    if (d.step != step) continue;
    std::ofstream out(d.file);
    writeStateJson(out, game, step, game.platform.clock.GetTickCount());
    if (!out) throw std::runtime_error("cannot write the dump " + d.file);
  }
  for (const StepFile& s : options.shots) {
    if (s.step == step && !savePng(display.keptFrame(), s.file))
      throw std::runtime_error("cannot write the shot " + s.file);
  }
  display.keepFrames(shotWanted(options, step + 1));
}

int replayInWindow(const Options& options) {
  Replay replay = openReplay(options.replay);
  // The player's settings file is neither read nor written: the replay
  // plays with its own.
  StartSettings settings;
  if (const std::filesystem::path folder = settingsFolder(); !folder.empty())
    settings.file = folder / "settings.ini";
  settings.loaded.settings = replay.settings;
  settings.running = withCommandLine(replay.settings, options);
  WindowServices sv(settings, false);
  WindowReplayer replayer(std::move(replay), sv.pacer);
  Platform platform{replayer.keys,   replayer.clock, sv.sound,   sv.display,
                    replayer.events, replayer,       sv.pictures};
  Game game(platform, replayer.seed());
  game.comforts = &sv.comforts;
  game.online = replayer.online();
  sv.display.keepFrames(shotWanted(options, 0));
  replayer.onStep = [&] {
    takeReplayPictures(options, game, sv.display, replayer.shownStep());
    // Only a request to close the window reaches the game from outside.
    sv.events.processPending(
        game.form, [](Button) {}, [&] { Endit(game); });
  };
  replayer.onEnd = [&] { Endit(game); };
  return playGame(game, [&] { replayer.begin(); });
}

int recordInWindow(const Options& options, std::uint64_t seed) {
  WindowServices sv(readSettings(options), true);
  std::ofstream out(options.record);
  if (!out) throw UsageError("cannot write the replay " + options.record);
  WindowRecorder recorder(sv.keys, sv.clock, sv.events, sv.pacer, out, seed,
                          sv.comforts.settings());
  Platform platform{recorder, recorder, sv.sound, sv.display, recorder, recorder, sv.pictures};
  Game game(platform, seed);
  game.comforts = &sv.comforts;
  playGame(game);
  recorder.finish();
  // The game was not interrupted for it; it is said once the game is over.
  if (!recorder.failed()) return 0;
  std::fprintf(stderr, "skyrend: cannot write the replay %s: %s\n", options.record.c_str(),
               recorder.error().c_str());
  return 1;
}

NetLobby windowLobby(const Options& options, std::uint64_t seed) {
  NetLobbySettings s;
  s.version = SKYREND_VERSION;
  s.seed = seed;
  s.tickBase = options.tickBase;
  return NetLobby(
      s, [] { return std::make_unique<EnetTransport>(); }, monotonicMs, localAddresses);
}

// The game as a player starts it: the title, and from it the online screen.
// When the online screen has found a partner the local game hands the
// window to the online game; after it, a new title.
int playWithTheOnlineScreen(const Options& options, std::uint64_t seed) {
  WindowServices sv(readSettings(options), true);
  const WindowParts parts{sv.keys,    sv.events,   sv.pacer,   sv.sound,
                          sv.display, sv.pictures, sv.comforts};
  NetLobby lobby = windowLobby(options, seed);
  for (;;) {
    Platform platform{sv.keys, sv.clock, sv.sound, sv.display, sv.events, sv.pacer, sv.pictures};
    Game game(platform, seed);
    game.comforts = &sv.comforts;
    game.lobby = &lobby;
    playGame(game);
    if (!lobby.begun()) return 0;
    const OnlineEnd end = playOnlineInWindow(lobby.transport(), lobby.greeting(), options, parts);
    lobby.reset();
    if (end.windowClosed) return 0;
    if (!end.message.empty()) showSessionEnd(parts, end.message);
    seed = timeOfDaySeed();
  }
}

int runInWindow(const Options& options) {
  if (!options.replay.empty()) return replayInWindow(options);
  if (options.online()) {
    WindowServices sv(readSettings(options), true);
    return runOnlineInWindow(
        options, {sv.keys, sv.events, sv.pacer, sv.sound, sv.display, sv.pictures, sv.comforts},
        SKYREND_VERSION);
  }
  const std::uint64_t seed = options.seed.value_or(timeOfDaySeed());
  if (!options.record.empty()) return recordInWindow(options, seed);
  return playWithTheOnlineScreen(options, seed);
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
  } catch (const ReplayFileError& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return 2;
  } catch (const PictureError& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skyrend: %s\n", e.what());
    return 1;
  }
}
