#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace skyrend {

struct StepFile {
  long step;
  std::string file;
};

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool realWindow = false;  // headless, but every step shown in a real window too
  bool windowed = false;
  bool fullScreen = false;
  std::optional<std::uint64_t> seed;
  std::uint32_t stepMs = 16;
  std::uint32_t tickBase = 1000000;
  std::string scriptFile;
  std::optional<long> steps;
  std::vector<StepFile> shots;
  std::vector<StepFile> dumps;
  std::string soundLog;
  std::string record;  // save the game played as a replay
  std::string replay;  // play a saved game back
  // Online: host on this UDP port, or join this host.
  std::optional<std::uint16_t> hostPort;
  std::string joinHost;
  std::uint16_t joinPort = 7777;
  int netDelay = 2;  // input delay in steps
  // A silent partner is gone after this; else the settings say.
  std::optional<std::uint32_t> netTimeoutMs;
  bool online() const { return hostPort.has_value() || !joinHost.empty(); }
};

constexpr std::uint16_t kDefaultPort = 7777;

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Sets joinHost and joinPort from HOST, HOST:PORT or [IPv6]:PORT; throws
// UsageError when it is none of them.
void parseJoin(const std::string& text, Options& o);

// Whether a shot is asked for after `step`.
bool shotWanted(const Options& o, long step);

// Throws UsageError with a one-line reason for anything it cannot take.
Options parseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace skyrend
