#include "app/online_window.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <optional>

#include "app/online_common.h"
#include "app/replay.h"
#include "comforts/pause_screen.h"
#include "online/local_options.h"
#include "online/online_game.h"
#include "online/online_input.h"
#include "services/enet/enet_transport.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

using namespace online;

constexpr std::uint32_t kCatchUpMs = 1000;
constexpr std::uint32_t kEndNoticeMs = 4000;

// The online loop keeps the pace itself, with the game's time stretched to
// even out the two machines.
class NoPacing : public Pacer {
 public:
  void pace() override {}
};

// The window as the online game sees it: the game's end leaves it up, for
// the title that follows; whoever opened it closes it.
class WindowKeptOpen : public Display {
 public:
  explicit WindowKeptOpen(Display& window) : window_(window) {}
  void SetCooperativeLevel(const std::string& window, std::int32_t flags) override {
    window_.SetCooperativeLevel(window, flags);
  }
  void SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate,
                      std::int32_t flags) override {
    window_.SetDisplayMode(width, height, bitsPerPixel, refreshRate, flags);
  }
  void RestoreDisplayMode() override {}
  void show(const Surface& canvas, const WindowLayout& layout) override {
    window_.show(canvas, layout);
  }

 private:
  Display& window_;
};

// The game on the virtual services the two sides' inputs drive; its
// picture, sound and pictures are the window's own.
struct WindowGame {
  WindowGame(const WindowParts& parts, std::uint64_t seed, std::uint32_t tickBase)
      : clock(tickBase),
        sound(parts.sound),
        display(parts.display),
        platform{keys, clock, sound, display, events, noPacing, parts.pictures},
        game(platform, seed),
        online(game, keys, events, clock, sound, tickBase) {
    game.comforts = &parts.comforts;
    createForm1(game);
    Form1Load(game);
  }
  ScriptedKeys keys;
  VirtualClock clock;
  ScriptedEvents events;
  OnlineSound sound;
  WindowKeptOpen display;
  NoPacing noPacing;
  Platform platform;
  Game game;
  OnlineGame online;
};

Input clickBit(Button b) {
  switch (b) {
    case Button::CM1:
      return bits::ClickCM1;
    case Button::CM2:
      return bits::ClickCM2;
    case Button::CM3:
      return bits::ClickCM3;
  }
  return 0;
}

// This side's keys, and its clicks and a close request (which counts as
// Esc) since the last step it played: a frame that waits for the partner
// plays no step, and what happened once must not be lost with it.
class LocalInput {
 public:
  explicit LocalInput(const WindowParts& parts) : parts_(parts) {}
  Input read(const WindowLayout& layout) {
    parts_.events.processPending(
        layout, [&](Button b) { once_ |= clickBit(b); },
        [&] {
          once_ |= bits::Escape;
          closed_ = true;
        });
    int x = 0, y = 0;
    if (parts_.events.takeClick(x, y)) once_ |= bits::Again;
    return Input(inputFromKeys(parts_.keys) | once_);
  }
  void played() { once_ = 0; }
  bool windowClosed() const { return closed_; }

 private:
  const WindowParts& parts_;
  Input once_ = 0;
  bool closed_ = false;
};

// Captions stand where their text begins: one is centred on the canvas by
// its width at about half an em a character.
LabelControl centred(int y, int points, const std::string& text) {
  const int em = points * 96 / 72;
  const int width = int(text.size()) * em / 2;
  return overlayCaption(kCanvasW / 2 - width / 2, y, width + em, em + em / 2, points, 0xFFFF00,
                        text);
}

// Lines of text on a band of the window's own navy across the middle, so
// that they read over any picture.
std::vector<LabelControl> notice(const std::vector<std::string>& lines) {
  constexpr int kTop = 250;
  LabelControl band = overlayCaption(100, kTop - 10, 600, 0, 12, 0, "");
  band.opaque = true;
  band.backColor = WindowLayout{}.backColor;
  std::vector<LabelControl> labels{band};
  int y = kTop;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int points = i == 0 ? 24 : 13;
    labels.push_back(centred(y, points, lines[i]));
    y += points * 96 / 72 + 14;
  }
  labels.front().h = y - kTop + 10;
  return labels;
}

// Until the game begins: a dark window that says what it waits for. Esc or
// closing the window gives up.
class WaitingPicture {
 public:
  WaitingPicture(const WindowParts& parts, const Options& options) : parts_(parts) {
    parts.display.SetDisplayMode(kCanvasW, kCanvasH, 32, 0, 0);
    const std::string where = options.hostPort
                                  ? "UDP port " + std::to_string(*options.hostPort)
                                  : options.joinHost + ":" + std::to_string(options.joinPort);
    layout_.overlay = notice({"waiting for partner", where});
  }
  bool frame() {
    bool giveUp = false;
    parts_.events.processPending(
        layout_, [](Button) {}, [&] { giveUp = true; });
    if (parts_.keys.held(vk::Escape)) giveUp = true;
    parts_.display.show(canvas_, layout_);
    parts_.pacer.pace();
    return !giveUp;
  }

 private:
  const WindowParts& parts_;
  Surface canvas_{kCanvasW, kCanvasH, rgbPixel(0, 0, 0)};
  WindowLayout layout_;
};

// The recording of an online game: the steps both sides' inputs are known
// for, as the headless services would have held them, up to the step the
// game ended in. Both sides write the same file.
class ConfirmedRecording {
 public:
  ConfirmedRecording(const std::string& file, std::uint64_t seed, std::uint32_t tickBase)
      : out_(file), writer_(out_, seed, tickBase, Settings{}, true), tickBase_(tickBase) {}
  bool open() const { return bool(out_); }

  void catchUp(const RollbackSession& session, long upTo) {
    const long end = std::min({session.confirmedInputs(), session.currentStep(), upTo});
    for (; next_ < end; ++next_) {
      ScriptedKeys keys;
      ScriptedEvents events;
      const VirtualClock clock(stepTime(tickBase_, next_));
      applyInputs({session.confirmedInput(0, next_), session.confirmedInput(1, next_)}, keys,
                  events);
      writer_.step(captureReplayStep(clock, keys, events, 0));
    }
  }
  // False, said on stderr, if the file could not be written.
  bool finish(const std::string& file) {
    writer_.finish();
    if (!writer_.failed()) return true;
    sayOnline("cannot write the replay " + file + ": " + writer_.error());
    return false;
  }

 private:
  std::ofstream out_;
  ReplayWriter writer_;
  std::uint32_t tickBase_;
  long next_ = 0;
};

// The step the game ended in: the first whose saved state before it is
// still running, looking back from the present.
long endingStep(const OnlineGame& online, long current) {
  for (long step = current - 1; step > current - long(OnlineGame::kSlots) && step >= 0; --step) {
    if (!online.saved(step).ended) return step;
  }
  return current - 1;
}

// The game has ended here at a step both sides know: the partner gets this
// side's last inputs, so that its game ends at the same step, then a
// goodbye.
void letPartnerCatchUp(RollbackSession& session, OnlineGame& online) {
  const std::uint32_t until = monotonicMs() + kCatchUpMs;
  while (session.running() && session.partnerHolds() < session.currentStep() &&
         std::int32_t(until - monotonicMs()) > 0) {
    const std::uint32_t now = monotonicMs();
    session.poll(now);
    for (const Request& r : session.advance(0, now)) online.carryOut(r, session);
    SDL_Delay(1);
  }
  session.leave();
}

}  // namespace

int runOnlineInWindow(const Options& options, WindowParts parts, const std::string& version) {
  EnetTransport transport;
  if (!openLink(transport, options)) return kExitNoNetwork;
  WaitingPicture waiting(parts, options);
  const Greeting greeting =
      greetPartner(transport, options, version, [&] { return waiting.frame(); });
  if (!greeting.started) return kExitLost;
  const OnlineEnd end = playOnlineInWindow(transport, greeting, options, parts);
  parts.display.RestoreDisplayMode();
  return end.code;
}

void showSessionEnd(const WindowParts& parts, const std::string& message) {
  WindowLayout layout;
  layout.overlay = notice({"联机结束  Online game over", message, "Esc / Enter"});
  const Surface canvas(kCanvasW, kCanvasH, rgbPixel(0, 0, 0));
  const std::uint32_t until = monotonicMs() + kEndNoticeMs;
  bool dismissed = false;
  while (!dismissed && std::int32_t(until - monotonicMs()) > 0) {
    parts.events.processPending(
        layout, [](Button) {}, [&] { dismissed = true; });
    dismissed = dismissed || parts.keys.held(vk::Escape) || parts.keys.held(vk::Enter);
    parts.display.show(canvas, layout);
    parts.pacer.pace();
  }
}

OnlineEnd playOnlineInWindow(Transport& transport, const Greeting& greeting, const Options& options,
                             const WindowParts& parts) {
  WindowGame side(parts, greeting.seed, greeting.tickBase);
  Game& game = side.game;
  RollbackSession session(
      transport,
      sessionSettings(options, greeting, parts.comforts.settings().online.timeoutSeconds));
  // What the window shows: the game's own layout, and the notice of a
  // silent partner over it (never in the game's state, which both share).
  std::optional<ConfirmedRecording> recording;
  if (!options.record.empty()) {
    recording.emplace(options.record, greeting.seed, greeting.tickBase);
    if (!recording->open()) sayOnline("cannot write the replay " + options.record);
  }
  // Steps after the one the game ended in (as far as it is known) are
  // played on, while the partner catches up, but not recorded.
  auto record = [&] {
    if (!recording) return;
    recording->catchUp(session,
                       game.ended ? endingStep(side.online, session.currentStep()) + 1 : LONG_MAX);
  };
  auto finishRecording = [&](int code) {
    if (recording && !recording->finish(options.record) && code == 0) return 1;
    return code;
  };
  LocalInput localInput(parts);
  WindowLayout shown;
  const std::vector<LabelControl> silent = notice({"waiting for partner"});
  // The options, this side's alone, opened from the pause.
  LocalOptions mine(parts.keys, parts.events, parts.comforts);
  for (;;) {
    mine.frame(game);
    const Input local = mine.isOpen() ? mine.input() : localInput.read(game.form);
    const std::uint32_t now = monotonicMs();
    session.poll(now);
    for (const Request& r : session.advance(local, now)) side.online.carryOut(r, session);
    if (session.advanced()) localInput.played();
    // The game ends (Esc on either side, a window closed) once no guess is
    // left that could undo it, or when the partner, whose game it ended
    // first, has gone.
    if (game.ended && (session.confirmedInputs() >= session.currentStep() || !session.running())) {
      record();
      letPartnerCatchUp(session, side.online);
      return {finishRecording(0), localInput.windowClosed(), ""};
    }
    if (!session.running()) break;
    record();
    shown = mine.isOpen() ? mine.layout() : game.form;
    if (session.interrupted())
      shown.overlay.insert(shown.overlay.end(), silent.begin(), silent.end());
    parts.display.show(mine.isOpen() ? mine.picture() : game.BACK, shown);
    parts.pacer.stretchNext(session.slowdown());
    parts.pacer.pace();
  }
  record();
  const SessionEnd end = sessionEnd(session);
  if (!end.message.empty()) sayOnline(end.message);
  return {finishRecording(end.code), localInput.windowClosed(), end.message};
}

}  // namespace skyrend
