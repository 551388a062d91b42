// Two real programs, `--headless --host` and `--headless --join`, on the
// loopback through a lossy UDP relay (the kernel's netem is not available,
// so the bad link is made here): the same files on both sides, a replay
// that reproduces them, a partner killed, a difference planted, strangers.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "services/memory_transport.h"
#include "tests/support/test_game.h"

// Declared here so posix_spawn hands each started program the test's own environment.
extern char** environ;

namespace skyrend::test {
namespace {

using Steady = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Milliseconds on the steady clock since t0, as a double so the relay can schedule datagrams at
// fractional times.
double msSince(Steady::time_point t0) {
  return std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
}

// Port 0 lets the kernel pick a free port, which portOf reads back; -1 when either the socket or
// the bind fails.
int udpSocket(std::uint16_t port = 0) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  return fd;
}

// Reads the bound port back with getsockname and turns it from network byte order into a plain
// number.
std::uint16_t portOf(int fd) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin_port);
}

// A UDP relay between one joiner and the host, with the seeded delay,
// jitter, loss, duplicates and reordering of LinkConditions both ways.
class LossyRelay {
 public:
  // The socket binds to a kernel-chosen loopback port, and the thread starts at once, so the relay
  // already forwards by the time port() is handed to the joiner.
  LossyRelay(std::uint16_t hostPort, LinkConditions link, std::uint64_t seed)
      : fd_(udpSocket()), hostPort_(hostPort), link_(link), random_(seed) {
    thread_ = std::thread([this] { run(); });
  }
  // run polls with a 1 ms timeout, so it sees stop_ soon and join returns; datagrams still held
  // are dropped with held_.
  ~LossyRelay() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::uint16_t port() const { return portOf(fd_); }

 private:
  // A datagram waiting until `due`, in milliseconds since the relay's thread began, before it goes
  // to `to`.
  struct Held {
    double due;
    sockaddr_in to;
    std::vector<std::uint8_t> bytes;
  };
  // The top 53 bits of a 64-bit draw, times 2^-53, give a double in [0, 1), so `uniform() < p`
  // holds with chance p.
  double uniform() { return double(random_() >> 11) * 0x1.0p-53; }

  // The direction comes from the source port alone. Host datagrams go to the last joiner seen and
  // are dropped while none is known; anything else counts as the joiner and goes to the host port.
  // Example with delay 15, jitter 10, reorder 20: a copy is due 15 to 25 ms later, or 35 to 45 ms
  // for the reordered share, so later datagrams overtake it.
  void take(const std::uint8_t* data, std::size_t n, const sockaddr_in& from, double now) {
    sockaddr_in to{};
    if (ntohs(from.sin_port) == hostPort_) {
      if (!joinerKnown_) return;
      to = joiner_;
    } else {
      joiner_ = from;
      joinerKnown_ = true;
      to = from;
      to.sin_port = htons(hostPort_);
    }
    if (uniform() < link_.loss) return;
    const int copies = uniform() < link_.duplicate ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      double due = now + link_.delayMs + link_.jitterMs * uniform();
      if (uniform() < link_.reorder) due += link_.reorderMs;
      held_.push_back({due, to, {data, data + n}});
    }
  }

  // Each datagram whose time has come is sent in vector order, not in order of `due`. After an
  // erase, i stays put because the next entry has moved into slot i.
  void sendDue(double now) {
    for (std::size_t i = 0; i < held_.size();) {
      if (held_[i].due > now) {
        ++i;
        continue;
      }
      ::sendto(fd_, held_[i].bytes.data(), held_[i].bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&held_[i].to), sizeof(sockaddr_in));
      held_.erase(held_.begin() + std::ptrdiff_t(i));
    }
  }

  // Each pass waits at most 1 ms, drains every waiting datagram without blocking, then sends what
  // is due; the 1 ms pass bounds how finely delays are kept.
  void run() {
    const Steady::time_point t0 = Steady::now();
    std::array<std::uint8_t, 2048> buffer{};
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      ::poll(&p, 1, 1);
      for (;;) {
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const ssize_t got = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&from), &n);
        // Stops the drain when nothing is waiting or on error; an empty datagram also ends it,
        // unforwarded.
        if (got <= 0) break;
        // The time is read for each datagram, so a burst drained in one pass still gets increasing
        // arrival times.
        take(buffer.data(), std::size_t(got), from, msSince(t0));
      }
      sendDue(msSince(t0));
    }
  }

  // Bound to a kernel-chosen port; only the relay's thread reads or writes it after construction.
  int fd_;
  std::uint16_t hostPort_;
  LinkConditions link_;
  // Every loss, duplicate, jitter and reorder choice is drawn from this generator, so a given seed
  // fixes the probabilities used.
  std::mt19937_64 random_;
  sockaddr_in joiner_{};
  bool joinerKnown_ = false;
  std::vector<Held> held_;
  // Atomic because the destructor writes it on the owner's thread while run reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Random datagrams at the host's port from a socket of its own.
class Stranger {
 public:
  // Its own socket on a kernel-chosen port, so its source port never equals the host's. About
  // every 2 ms it sends 1 to 300 random bytes, from a fixed seed, straight at the host and not
  // through any relay.
  explicit Stranger(std::uint16_t hostPort) : fd_(udpSocket()) {
    thread_ = std::thread([this, hostPort] {
      std::mt19937_64 random(9);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      to.sin_port = htons(hostPort);
      std::vector<std::uint8_t> bytes;
      while (!stop_) {
        bytes.resize(1 + random() % 300);
        for (auto& b : bytes) b = std::uint8_t(random());
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
        ++sent;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~Stranger() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  // Atomic because the test reads it while the thread is counting.
  std::atomic<long> sent{0};

 private:
  int fd_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A free UDP port on the loopback, as far as one can tell.
std::uint16_t freePort() {
  const int fd = udpSocket();
  const std::uint16_t port = portOf(fd);
  ::close(fd);
  return port;
}

// A started program and the file that captures its standard error.
struct Program {
  pid_t pid = -1;
  std::string errFile;

  // argv[0] is the skyrend binary in the data directory. File descriptor 2 is opened on errFile,
  // truncated, before the program runs; pid stays -1 if the spawn fails. argv points into `all`,
  // which outlives the call.
  static Program start(const std::vector<std::string>& args, const std::string& errFile) {
    std::vector<std::string> all{dataDir() + "/skyrend"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Program p;
    p.errFile = errFile;
    if (posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return p;
  }
  // The exit code, or -1 if it has not ended within `seconds` (then killed).
  int wait(double seconds) {
    const Steady::time_point t0 = Steady::now();
    int status = 0;
    while (msSince(t0) < seconds * 1000) {
      if (::waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  std::string err() const {
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// A missing file reads as an empty string, so two missing files compare equal; callers check for
// emptiness where that matters.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A player's script: the host starts a two-player game, then each holds
// its keys for stretches; `extra` adds lines.
std::string playerScript(int player, long steps, const std::string& extra = "") {
  // The host clicks CM2 at step 190. From step 220, each stretch releases all five keys and then
  // holds a random subset plus ctrl, lasting 20 to 59 steps. Seeding with player + 3 gives each
  // side the same script on every run.
  std::ostringstream s;
  if (player == 0) s << "190 click CM2\n";
  std::mt19937 random(unsigned(player + 3));
  const char* keys[] = {"left", "right", "up", "down", "ctrl"};
  for (long step = 220; step < steps; step += 20 + long(random() % 40)) {
    s << step << " release left right up down ctrl\n" << step << " hold";
    for (const char* k : keys)
      if (random() % 2) s << ' ' << k;
    s << " ctrl\n";
  }
  return s.str() + extra;
}

class TwoPrograms : public ::testing::Test {
 protected:
  // Each test gets its own directory for scripts, recordings and dumps, removed in TearDown.
  void SetUp() override {
    dir = tempPath("online");
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string file(const std::string& name) const { return dir + "/" + name; }

  // Both sides' options for a game of `steps`, dumps every 400 steps.
  std::vector<std::string> sideArgs(const std::string& side, long steps,
                                    const std::string& scriptText) {
    // The script is written before the program starts. For 2400 steps, dumps land at steps 0, 400
    // and so on up to 2000: six files per side.
    const std::string script = file(side + ".script");
    std::ofstream(script) << scriptText;
    std::vector<std::string> args{"--headless",
                                  "--script",
                                  script,
                                  "--steps",
                                  std::to_string(steps),
                                  "--record",
                                  file(side + ".rec"),
                                  "--sound-log",
                                  file(side + ".sound"),
                                  "--net-timeout",
                                  "3"};
    for (long step = 0; step < steps; step += 400)
      args.insert(args.end(), {"--dump", dumpArg(side, step)});
    return args;
  }
  std::string dumpArg(const std::string& side, long step) const {
    return std::to_string(step) + ":" + file(side + "." + std::to_string(step) + ".json");
  }

  struct Ends {
    int host, joiner;
    std::string hostErr, joinerErr;
  };
  // Both programs start before either is waited on. The joiner may take up to 240 s, then the host
  // up to 30 s more. joinPort is either the relay's port or the host's own.
  Ends play(long steps, std::uint16_t joinPort, std::uint16_t hostPort,
            const std::string& joinerExtra = "", const std::string& prefix = "") {
    auto hostArgs = sideArgs(prefix + "host", steps, playerScript(0, steps));
    hostArgs.insert(hostArgs.end(), {"--host", std::to_string(hostPort), "--seed", "77"});
    auto joinArgs = sideArgs(prefix + "joiner", steps, playerScript(1, steps, joinerExtra));
    joinArgs.insert(joinArgs.end(), {"--join", "127.0.0.1:" + std::to_string(joinPort)});
    Program host = Program::start(hostArgs, file(prefix + "host.err"));
    Program joiner = Program::start(joinArgs, file(prefix + "joiner.err"));
    Ends e;
    e.joiner = joiner.wait(240);
    e.host = host.wait(30);
    e.hostErr = host.err();
    e.joinerErr = joiner.err();
    return e;
  }

  std::string dir;
};

TEST_F(TwoPrograms, ThroughALossyRelayWithAStrangerBothSidesWriteTheSameFiles) {
  const long steps = 2400;
  const std::uint16_t hostPort = freePort();
  Ends lossy;
  {
    LinkConditions link;
    link.delayMs = 15;
    link.jitterMs = 10;
    link.loss = 0.1;
    link.duplicate = 0.02;
    link.reorder = 0.05;
    link.reorderMs = 20;
    // The relay uses seed 4. The stranger aims at the host port directly, so its datagrams never
    // pass through the relay.
    LossyRelay relay(hostPort, link, 4);
    Stranger stranger(hostPort);
    lossy = play(steps, relay.port(), hostPort);
    // Checked inside the block, before the destructors stop the stranger.
    EXPECT_GT(stranger.sent, 100);
  }
  ASSERT_EQ(lossy.host, 0) << lossy.hostErr;
  ASSERT_EQ(lossy.joiner, 0) << lossy.joinerErr;
  // The recordings and sound logs must match byte for byte across the two sides.
  for (const char* f : {"rec", "sound"})
    EXPECT_EQ(readFile(file(std::string("host.") + f)), readFile(file(std::string("joiner.") + f)))
        << f;
  for (long step = 0; step < steps; step += 400) {
    const std::string dump = readFile(file("host." + std::to_string(step) + ".json"));
    // An empty dump means the file is missing, which would otherwise pass as equal.
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(dump, readFile(file("joiner." + std::to_string(step) + ".json"))) << "step " << step;
  }
  EXPECT_NE(readFile(file("host.2000.json")).find("\"Players\":2"), std::string::npos);

  // The same game straight over the loopback, without strangers: the link
  // changed nothing.
  const std::uint16_t directPort = freePort();
  // Same seed and scripts; the prefix keeps these files apart from the lossy run's.
  const Ends direct = play(steps, directPort, directPort, "", "direct.");
  ASSERT_EQ(direct.host, 0) << direct.hostErr;
  EXPECT_EQ(readFile(file("direct.host.2000.json")), readFile(file("host.2000.json")));

  // The recording plays the whole game back alone.
  Program replay = Program::start({"--headless", "--replay", file("joiner.rec"), "--dump",
                                   std::to_string(steps - 1) + ":" + file("replayed.json"),
                                   "--dump", "2000:" + file("replayed.2000.json")},
                                  file("replay.err"));
  // The replay runs alone, with no partner, from the joiner's recording.
  ASSERT_EQ(replay.wait(120), 0) << replay.err();
  EXPECT_EQ(readFile(file("replayed.2000.json")), readFile(file("host.2000.json")));
}

// The host's timeout is 2 s. The joiner is killed after 1.5 s, so the host must notice the silence
// and exit with code 3.
TEST_F(TwoPrograms, APartnerKilledEndsTheOtherSideWithinItsTimeout) {
  const std::uint16_t port = freePort();
  Program host = Program::start({"--headless", "--host", std::to_string(port), "--seed", "5",
                                 "--net-timeout", "2", "--steps", "100000"},
                                file("host.err"));
  Program joiner = Program::start(
      {"--headless", "--join", "127.0.0.1:" + std::to_string(port), "--steps", "100000"},
      file("joiner.err"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ::kill(joiner.pid, SIGKILL);
  joiner.wait(10);
  EXPECT_EQ(host.wait(20), 3) << host.err();
  EXPECT_NE(host.err().find("silent"), std::string::npos) << host.err();
}

TEST_F(TwoPrograms, EscOnEitherSideEndsTheGameOnBothAtTheSameStep) {
  const std::uint16_t port = freePort();
  // Only the joiner holds esc, at step 300. Both must still exit 0 long before the 100000 steps,
  // with equal recordings.
  const Ends e = play(100000, port, port, "300 hold esc\n");
  EXPECT_EQ(e.host, 0) << e.hostErr;
  EXPECT_EQ(e.joiner, 0) << e.joinerErr;
  const std::string recording = readFile(file("host.rec"));
  EXPECT_FALSE(recording.empty());
  EXPECT_EQ(recording, readFile(file("joiner.rec")));
}

TEST_F(TwoPrograms, ADifferencePlantedOnOneSideIsReportedByBoth) {
  const std::uint16_t port = freePort();
  // Only the joiner moves P1X at step 500. Both must exit with code 4 and name the same step.
  const Ends e = play(1200, port, port, "500 set P1X 100\n");
  EXPECT_EQ(e.host, 4) << e.hostErr;
  EXPECT_EQ(e.joiner, 4) << e.joinerErr;
  for (const std::string& err : {e.hostErr, e.joinerErr})
    EXPECT_NE(err.find("differ after step 503"), std::string::npos) << err;
  // Each keeps its recording and the last state both agreed on, which is
  // the same on both sides.
  const std::string agreed = readFile(file("host.rec.agreed.json"));
  EXPECT_NE(agreed.find("\"step\":495"), std::string::npos) << agreed.substr(0, 200);
  EXPECT_EQ(agreed, readFile(file("joiner.rec.agreed.json")));
  EXPECT_FALSE(readFile(file("joiner.rec")).empty());
}

}  // namespace
}  // namespace skyrend::test
