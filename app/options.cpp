/*
 * Turns the program's command-line words into an Options value, throwing UsageError with a
 * one-line reason for the first word it cannot take. parseOptions reads the words once, in order;
 * an option that takes a value reads it through optionWhole, parseJoin or parseStepFile, and an
 * option that needs --headless is noted as it is read. Only after every word is read are the
 * combinations checked: headless-only options, --host against --join, and --replay against online
 * play, --seed, --script and --record. shotWanted answers lookups on the parsed shots.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "services/whole_number.h"

namespace skyrend {

const char* const kUsage =
    "usage: skyrend [--windowed | --full-screen] [--seed N] [--record FILE | --replay FILE]\n"
    "       skyrend --headless [--seed N] [--step-ms MS] [--tick-base MS] [--script FILE]\n"
    "               [--steps N] [--shot STEP:FILE.png]... [--dump STEP:FILE.json]...\n"
    "               [--sound-log FILE] [--real-window]\n"
    "       skyrend [--headless] (--host [PORT] | --join HOST[:PORT]) [--net-delay N]\n"
    "               [--net-timeout S] [the options of a headless run]\n"
    "\n"
    "  --windowed          play in a window this time (the settings are kept as they are)\n"
    "  --full-screen       play full screen this time, likewise\n"
    "  --headless          run without a window or audio device on a virtual clock\n"
    "  --seed N            seed of the random numbers (default: the time of day)\n"
    "  --step-ms MS        virtual milliseconds per step (default 16, 0 allowed)\n"
    "  --tick-base MS      the virtual clock's start, 0 to 4294967295 (default 1000000)\n"
    "  --script FILE       lines 'STEP hold|release KEY...', 'STEP click CM1|CM2|CM3',\n"
    "                      'STEP close', 'STEP set NAME VALUE', applied just before\n"
    "                      step STEP\n"
    "  --steps N           stop after N steps (exit 0)\n"
    "  --shot STEP:FILE    save the window's picture after step STEP as PNG\n"
    "  --dump STEP:FILE    write the game state after step STEP as JSON\n"
    "  --sound-log FILE    write one line per sound operation: 'STEP cue F' or 'STEP mci C'\n"
    "  --real-window       with --headless: show every step in a real window as well,\n"
    "                      at the virtual clock's pace; shots are read back from it\n"
    "  --record FILE       save the game as a replay (in the window or headless)\n"
    "  --replay FILE       play a saved replay back (in the window or headless); in the\n"
    "                      window --dump and --shot work with it too (shots read back\n"
    "                      from the window)\n"
    "  --host [PORT]       wait for a partner on UDP PORT (default 7777) and fly plane 1\n"
    "  --join HOST[:PORT]  join the game hosted there and fly plane 2\n"
    "  --net-delay N       steps before an input takes effect online, 0 to 6 (default 2)\n"
    "  --net-timeout S     seconds of a partner's silence that end the game (default 10)\n"
    "  --help              show this text\n"
    "  --version           show the game's version\n";

namespace {

// Parses text with parseWhole as a T from min to max. On failure the message names the option and
// the range, so '--net-delay 9' gives "--net-delay takes a whole number from 0 to 6, not '9'".
template <typename T>
T optionWhole(const std::string& option, const std::string& text, T min, T max) {
  T v{};
  if (!parseWhole(text, v, min, max)) {
    throw UsageError(option + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not '" + text + "'");
  }
  return v;
}

// Splits at the first colon only, so '120:c:/a.png' gives step 120 and file 'c:/a.png'. With no
// colon, or nothing after it, the value is refused; the text before the colon must be a whole
// number from 0 up.
StepFile parseStepFile(const std::string& option, const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) {
    throw UsageError(option + " takes STEP:FILE, not '" + text + "'");
  }
  return {optionWhole<long>(option, text.substr(0, colon), 0, std::numeric_limits<long>::max()),
          text.substr(colon + 1)};
}

}  // namespace

// HOST, HOST:PORT, or [IPv6]:PORT.
void parseJoin(const std::string& text, Options& o) {
  // The host defaults to the whole text, and joinPort keeps its value unless a port is split off.
  std::string host = text;
  const auto colon = text.rfind(':');
  const bool bracketed = !text.empty() && text.front() == '[';
  // A colon starts the port only after ']' in a bracketed host, or when it is the text's only
  // colon. So 'example:8000' gives port 8000, '::1' stays one IPv6 host, and '[::1]:9000' gives
  // host '[::1]' and port 9000 before the brackets come off.
  if (colon != std::string::npos &&
      (bracketed ? text[colon - 1] == ']' : text.find(':') == colon)) {
    host = text.substr(0, colon);
    o.joinPort = optionWhole<std::uint16_t>("--join", text.substr(colon + 1), 1, 65535);
  }
  // Brackets come off whether or not a port was split, so '[::1]' alone gives host '::1'.
  if (bracketed && host.size() >= 2 && host.back() == ']') host = host.substr(1, host.size() - 2);
  // ':80' and '[]' both leave an empty host here.
  if (host.empty()) throw UsageError("--join takes HOST[:PORT], not '" + text + "'");
  o.joinHost = host;
}

// Several --shot options may name one step; any match answers true.
bool shotWanted(const Options& o, long step) {
  for (const StepFile& s : o.shots) {
    if (s.step == step) return true;
  }
  return false;
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> headlessOnly;  // options given that need --headless
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns the next word as this option's value and moves i past it. It also notes the option
    // as headless-only unless kAlsoInTheWindow lists it. Flags without a value and --host never
    // pass through here.
    auto value = [&]() -> const std::string& {
      // A value-taking option given as the last word is refused rather than read past the end.
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      static const std::string kAlsoInTheWindow[] = {"--seed", "--record",    "--replay",
                                                     "--join", "--net-delay", "--net-timeout"};
      if (std::find(std::begin(kAlsoInTheWindow), std::end(kAlsoInTheWindow), a) ==
          std::end(kAlsoInTheWindow))
        headlessOnly.push_back(a);
      return args[++i];
    };
    // A repeated option overwrites the earlier value, except --shot and --dump, which accumulate.
    // --net-timeout is stored in milliseconds: 1 to 3600 seconds, times 1000.
    if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--headless")
      o.headless = true;
    else if (a == "--real-window")
      o.realWindow = true;
    else if (a == "--windowed")
      o.windowed = true;
    else if (a == "--full-screen")
      o.fullScreen = true;
    else if (a == "--seed")
      o.seed = optionWhole<std::uint64_t>(a, value(), 0, std::numeric_limits<std::uint64_t>::max());
    else if (a == "--step-ms")
      o.stepMs = optionWhole<std::uint32_t>(a, value(), 0, 1000000);
    else if (a == "--tick-base")
      o.tickBase = optionWhole<std::uint32_t>(a, value(), 0, 4294967295u);
    else if (a == "--script")
      o.scriptFile = value();
    else if (a == "--steps")
      o.steps = optionWhole<long>(a, value(), 0, std::numeric_limits<long>::max());
    else if (a == "--shot")
      o.shots.push_back(parseStepFile(a, value()));
    else if (a == "--dump")
      o.dumps.push_back(parseStepFile(a, value()));
    else if (a == "--sound-log")
      o.soundLog = value();
    else if (a == "--record")
      o.record = value();
    else if (a == "--replay")
      o.replay = value();
    else if (a == "--host") {
      // The port is optional: a next word that is not an option is it.
      const bool portGiven = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
      // A following word that starts with '--' is the next option, so '--host --headless' uses
      // kDefaultPort. Any other word must be a port from 1 to 65535, so '--host abc' is an error,
      // not a skipped word.
      o.hostPort = portGiven ? optionWhole<std::uint16_t>(a, args[++i], 1, 65535) : kDefaultPort;
    } else if (a == "--join")
      parseJoin(value(), o);
    else if (a == "--net-delay")
      o.netDelay = optionWhole<int>(a, value(), 0, 6);
    else if (a == "--net-timeout")
      o.netTimeoutMs = 1000 * optionWhole<std::uint32_t>(a, value(), 1, 3600);
    else
      throw UsageError("unknown option '" + a + "'");
  }
  // A replay in the window can be dumped and shot too: the tests compare
  // what the window shows with the headless run.
  for (const std::string& a : headlessOnly) {
    // --dump and --shot may go without --headless when a replay is played. Every other noted
    // option needs --headless unless --help or --version was given.
    const bool ofAReplay = !o.replay.empty() && (a == "--dump" || a == "--shot");
    if (!o.headless && !o.help && !o.version && !ofAReplay)
      throw UsageError(a + " needs --headless");
  }
  if (o.realWindow && !o.headless) throw UsageError("--real-window needs --headless");
  // --host without a port still counts here, since hostPort then holds kDefaultPort.
  if (o.hostPort && !o.joinHost.empty()) throw UsageError("--host and --join exclude each other");
  if (o.online() && !o.replay.empty()) throw UsageError("--replay plays alone, not online");
  if (o.windowed && o.fullScreen)
    throw UsageError("--windowed and --full-screen exclude each other");
  // seed is optional, so even '--seed 0' counts as given.
  if (!o.replay.empty() && (o.seed || !o.scriptFile.empty() || !o.record.empty())) {
    throw UsageError(
        "--replay brings its own seed and input: no --seed, --script or --record with it");
  }
  return o;
}

}  // namespace skyrend
