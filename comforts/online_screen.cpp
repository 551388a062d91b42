/*
 * Runs the online screen over the title, one step at a time. enterOnline must come first: it
 * resets LobbyScreenState, records which keys are already held and covers the title. After that,
 * each onlineStep pumps events, handles Esc, polls the lobby and reads keys that went down since
 * the last step. It then acts on the current page (Choose, Address or Network) and rebuilds
 * g.form.overlay from that page and the lobby's status. The Network page follows the lobby's
 * stage, and leaveOnline restores the covered title and drops the shade.
 */
#include "comforts/online_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "comforts/pause_screen.h"
#include "services/effects.h"
#include "shell/sound_ops.h"
#include "shell/startup.h"

namespace skyrend {

namespace {

using Stage = LobbyStatus::Stage;
using Page = LobbyScreenState::Page;

// Labels are placed with g.form.backY added, while the highlight drawn into the shade leaves that
// offset out.
constexpr int kPanelX = 150, kPanelY = 130, kPanelW = 500, kPanelH = 340;
constexpr int kLineX = kPanelX + 30, kLineW = kPanelW - 60;
constexpr int kFirstLine = kPanelY + 70, kLineH = 28;
constexpr int kHostRow = 0, kRows = 2;
// Input delay is kept in 0..kMostDelay by the clamp in partnerPage.
constexpr int kMostDelay = 6;
// Only the first four host addresses are listed, and any more are dropped.
constexpr std::size_t kShownAddresses = 4;

// Keys the screen is worked with besides Esc; a pad drives the same keys
// (its A fires, its Start holds 1, its B holds 2).
struct Presses {
  bool up = false, down = false, left = false, right = false;
  bool enter = false, fire = false;     // either chooses, but only Enter takes an address
  bool erase = false, padBack = false;  // Backspace, and 2 or a pad's B
  bool choose() const { return enter || fire; }
  bool back() const { return erase || padBack; }
};

bool anyPressed(Game& g, std::initializer_list<int> keys) {
  return anyNewlyPressed(g, g.lobbyScreen.held, keys);
}

Presses readPresses(Game& g) {
  Presses p;
  p.up = anyPressed(g, {vk::Up, vk::W});
  p.down = anyPressed(g, {vk::Down, vk::S});
  p.left = anyPressed(g, {vk::Left, vk::A});
  p.right = anyPressed(g, {vk::Right, vk::D});
  p.enter = anyPressed(g, {vk::Enter});
  p.fire = anyPressed(g, {vk::Control, vk::J, vk::Key1});
  p.erase = anyPressed(g, {vk::Back});
  p.padBack = anyPressed(g, {vk::Key2});
  return p;
}

// Records the current state of every key the screen reads, plus N, so a key already down on entry
// is not seen as a new press.
void latchHeld(Game& g) {
  for (int k : {vk::Up, vk::W, vk::Down, vk::S, vk::Left, vk::A, vk::Right, vk::D, vk::Enter,
                vk::Control, vk::J, vk::Key1, vk::Back, vk::Key2, vk::N})
    g.lobbyScreen.held[std::size_t(k)] = g.keyHeld(k);
}

// Row n sits n * 28 below the first line, so row 2 is at backY + 200 + 56.
LabelControl line(Game& g, int n, std::uint32_t colour, const std::string& text) {
  return overlayCaption(kLineX, g.form.backY + kFirstLine + n * kLineH, kLineW, 20, 13, colour,
                        text);
}

// The title, dimmed, under a panel; the chosen row lit as the options light theirs.
void drawBackdrop(Game& g, int litLine) {
  LobbyScreenState& ls = g.lobbyScreen;
  dimUnderPanel(g, ls.covered.picture, ls.shade, kPanelX, kPanelY, kPanelW, kPanelH, kPanelY);
  // A litLine of -1 lights nothing; the bar reaches 10 px past the text on each side and starts 4
  // px above it.
  if (litLine >= 0)
    shadeRect(g, ls.shade, kLineX - 10, kFirstLine + litLine * kLineH - 4, kLineW + 20, kLineH - 2,
              rgbPixel(200, 0, 0), 120);
}

std::string withPort(const std::string& address, int port) {
  return address + ":" + std::to_string(port);
}

std::vector<std::string> chooseLines(Game& g) {
  return {words(g, "主持一局  Host a game", "Host a game"),
          words(g, "加入一局  Join a game", "Join a game")};
}

std::vector<std::string> addressLines(Game& g) {
  return {words(g, "主机地址  The host's address:", "The host's address:"),
          g.lobbyScreen.address + "_",
          words(g, "例如 e.g. 192.168.1.20 或 or 192.168.1.20:7777",
                "e.g. 192.168.1.20 or 192.168.1.20:7777")};
}

std::vector<std::string> waitingLines(Game& g, const LobbyStatus& s) {
  if (!s.hosting)
    return {words(g, "正在呼叫主机…  Calling the host…", "Calling the host…"), s.calling};
  std::vector<std::string> lines{
      words(g, "等待伙伴加入…  Waiting for a partner…", "Waiting for a partner…"),
      words(g, "请伙伴加入以下地址之一  Your partner joins one of:", "Your partner joins one of:")};
  const std::size_t shown = std::min(s.addresses.size(), kShownAddresses);
  for (std::size_t i = 0; i < shown; ++i)
    lines.push_back("    " + withPort(s.addresses[i], s.port));
  // With no address known, a generic line naming the UDP port stands in for the list.
  if (s.addresses.empty())
    lines.push_back(words(g, "本机地址 this machine's address, UDP 端口 port ",
                          "this machine's address, UDP port ") +
                    std::to_string(s.port));
  // Too long for one line in two languages: the usual words take two.
  const char* router = "Across a router, open or forward this UDP port";
  // The Chinese line is added only when captions are not English only; the English line is always
  // added.
  if (g.comforts->settings().captions != Captions::English)
    lines.push_back("经路由器联机时，请开放或转发此 UDP 端口");
  lines.push_back(router);
  return lines;
}

std::vector<std::string> partnerLines(Game& g, const LobbyStatus& s) {
  const LobbyScreenState& ls = g.lobbyScreen;
  // A negative ping shows an ellipsis instead of a number.
  const std::string ping = s.pingMs < 0 ? "…" : std::to_string(s.pingMs) + " ms";
  std::vector<std::string> lines{words(g, "伙伴  Partner: ", "Partner: ") + s.partnerName,
                                 words(g, "往返  Ping: ", "Ping: ") + ping,
                                 std::string(words(g, "输入延迟  Input delay: ", "Input delay: ")) +
                                     "◀ " + std::to_string(ls.inputDelay) + " ▶   " +
                                     words(g, "建议 suggested ", "suggested ") +
                                     std::to_string(s.suggestedDelay)};
  if (s.stage == Stage::Ready)
    lines.push_back(words(g, "已准备，等待伙伴…  Ready: waiting for ", "Ready: waiting for ") +
                    s.partnerName);
  return lines;
}

// The countdown's seconds left, 3 to 1.
int secondsLeft(Game& g) {
  const Long left = ticksBetween(g.lobbyScreen.countdownEndsAt, g.tickCount());
  // This rounds up to whole seconds and clamps to 1..3. With 2001 ms left, (2001 + 999) / 1000 =
  // 3; with 1 ms left it gives 1, and 0 or less also shows 1.
  return int(std::clamp<Long>((left + 999) / 1000, 1, kCountdownMs / 1000));
}

std::string hint(Game& g, const LobbyStatus& s) {
  const LobbyScreenState& ls = g.lobbyScreen;
  if (ls.page == Page::Choose)
    return words(g, "↑↓ 选择   Enter / 手柄 A：确定   Esc / 手柄 B：返回",
                 "↑↓ select   Enter / pad A: choose   Esc / pad B: back");
  if (ls.page == Page::Address)
    return words(g, "Enter：加入 join   Esc：返回 back", "Enter: join   Esc: back");
  switch (s.stage) {
    case Stage::Greeted:
      return words(g, "←→ 延迟 delay   Enter / 手柄 A：准备 ready   Esc：离开 leave",
                   "←→ delay   Enter / pad A: ready   Esc: leave");
    case Stage::Failed:
      return words(g, "Enter / Esc：返回 back", "Enter / Esc: back");
    default:
      return words(g, "Esc / 手柄 B：离开 leave", "Esc / pad B: leave");
  }
}

void draw(Game& g) {
  const LobbyScreenState& ls = g.lobbyScreen;
  const LobbyStatus& s = g.lobby->status();
  std::vector<std::string> lines;
  int lit = -1;
  std::uint32_t colour = 0xFFFFFF;
  if (ls.page == Page::Choose) {
    lines = chooseLines(g);
    // On the Choose page the lit row follows the cursor, while Address always lights row 1, where
    // the typed text is.
    lit = ls.row;
  } else if (ls.page == Page::Address) {
    lines = addressLines(g);
    lit = 1;
  } else if (s.stage == Stage::Waiting) {
    lines = waitingLines(g, s);
  } else if (s.stage == Stage::Greeted || s.stage == Stage::Ready) {
    lines = partnerLines(g, s);
    // The delay row (2) is lit only while it can still be changed, which is before this side says
    // it is ready.
    if (s.stage == Stage::Greeted) lit = 2;
  } else if (s.stage == Stage::Failed) {
    lines = {s.message};
    colour = 0xFF9040;
  }
  drawBackdrop(g, lit);
  auto& labels = g.form.overlay;
  const int top = g.form.backY;
  labels = {overlayCaption(kPanelX + 150, top + kPanelY + 16, 300, 36, 24, 0xFFFF00,
                           words(g, "联机  ONLINE", "ONLINE"))};
  for (std::size_t i = 0; i < lines.size(); ++i)
    labels.push_back(line(g, int(i), colour, lines[i]));
  // The if/else chain sets no lines for Starting, so the partner and the large seconds count are
  // drawn here.
  if (s.stage == Stage::Starting && ls.page == Page::Network) {
    labels.push_back(
        line(g, 0, 0xFFFFFF, words(g, "伙伴  Partner: ", "Partner: ") + s.partnerName));
    labels.push_back(overlayCaption(kPanelX + 220, top + kFirstLine + 50, 80, 80, 48, 0xFFFF00,
                                    std::to_string(secondsLeft(g))));
  }
  labels.push_back(overlayCaption(kPanelX + 20, top + kPanelY + kPanelH - 34, kPanelW - 40, 20, 11,
                                  0xFFFF00, hint(g, s)));
}

// What may be typed into an address: printable characters but the space.
std::string typable(const std::string& text) {
  std::string kept;
  for (const char c : text)
    if (c > ' ' && c < 127) kept += c;
  return kept;
}

void join(Game& g) {
  LobbyScreenState& ls = g.lobbyScreen;
  // An empty address does nothing and the page stays open.
  if (ls.address.empty()) return;
  // The address is kept before it is tried: a typo is easier mended than retyped.
  Settings s = g.comforts->settings();
  s.online.lastAddress = ls.address;
  g.comforts->change(s);
  g.lobby->join(ls.address);
  ls.page = Page::Network;
}

// Backspace erases. The 2 key types a 2 and holds Key2 as a pad's B does:
// only a Key2 with nothing typed goes back.
void addressPage(Game& g, const Presses& p) {
  LobbyScreenState& ls = g.lobbyScreen;
  // Erasing comes before the new text is appended, so a Backspace and a keystroke in the same step
  // remove an old character rather than the new one.
  if (p.erase && !ls.address.empty()) ls.address.pop_back();
  const std::string typed = typable(g.platform.events.takeText());
  ls.address += typed;
  // The address is cut back to kMostAddressBytes after appending.
  if (ls.address.size() > kMostAddressBytes) ls.address.resize(kMostAddressBytes);
  if (p.padBack && typed.empty())
    ls.page = Page::Choose;
  else if (p.enter)
    join(g);
}

void choosePage(Game& g, const Presses& p) {
  LobbyScreenState& ls = g.lobbyScreen;
  // With two rows either arrow toggles, so 0 becomes 1 and 1 becomes 0.
  if (p.up || p.down) ls.row = (ls.row + 1) % kRows;
  if (!p.choose()) return;
  if (ls.row == kHostRow) {
    g.lobby->host();
    ls.page = Page::Network;
  } else {
    ls.page = Page::Address;
    // The address page opens with the last saved address, ready to edit.
    ls.address = g.comforts->settings().online.lastAddress;
  }
}

// With the partner there: the delay follows the ping until the player
// moves it, and Enter says this side is ready.
void partnerPage(Game& g, const LobbyStatus& s, const Presses& p) {
  LobbyScreenState& ls = g.lobbyScreen;
  if (p.left || p.right) {
    // For example, a delay of 6 pressed right stays 6, and 0 pressed left stays 0.
    ls.inputDelay = std::clamp(ls.inputDelay + (p.right ? 1 : -1), 0, kMostDelay);
    ls.delayChosen = true;
  } else if (!ls.delayChosen) {
    // Until the player moves the delay, it is reset to the lobby's suggestion on every step.
    ls.inputDelay = s.suggestedDelay;
  }
  if (p.choose()) g.lobby->ready(ls.inputDelay);
}

// By the clock, not by steps: both sides see the same seconds however
// fast each draws.
void countDown(Game& g) {
  LobbyScreenState& ls = g.lobbyScreen;
  // exchange returns the old flag, so the end time is set only on the first Starting step, 3000 ms
  // from now.
  if (!std::exchange(ls.countingDown, true))
    ls.countdownEndsAt = std::int32_t(g.tickCount() + kCountdownMs);
  // While ticks remain, the step ends here, and begin runs once the clock reaches the end time.
  if (ticksBetween(ls.countdownEndsAt, g.tickCount()) > 0) return;
  g.lobby->begin();
  handOverTheWindow(g);
}

void networkPage(Game& g, const Presses& p) {
  LobbyScreenState& ls = g.lobbyScreen;
  const LobbyStatus& s = g.lobby->status();
  switch (s.stage) {
    case Stage::Greeted:
      partnerPage(g, s, p);
      break;
    case Stage::Starting:
      countDown(g);
      // Starting returns before the back check, so Backspace, 2 and pad B cannot stop the
      // countdown, but Esc still can through leaveOnEsc.
      return;
    case Stage::Failed:
      if (p.choose() || p.back()) {
        g.lobby->leave();
        ls.page = Page::Choose;
      }
      return;
    case Stage::Idle:
      // Idle means there is no lobby activity, so the screen falls back to the Choose page.
      ls.page = Page::Choose;
      return;
    case Stage::Waiting:
    case Stage::Ready:
      break;
  }
  // Waiting, Ready and Greeted reach this point, and a back press leaves the lobby.
  if (p.back()) {
    g.lobby->leave();
    ls.page = Page::Choose;
  }
}

// Esc gives up at once and tells the partner; the screen goes once the key
// is let go, so the title does not take the same press as its own Esc.
bool leaveOnEsc(Game& g) {
  LobbyScreenState& ls = g.lobbyScreen;
  // The leave call is made only once, when Esc first goes down.
  if (!ls.leaving && g.keyHeld(vk::Escape)) {
    g.lobby->leave();
    ls.leaving = true;
  }
  // This keeps returning true while Esc is held, so onlineStep does nothing else until the screen
  // is popped.
  if (ls.leaving && !g.keyHeld(vk::Escape)) g.screens.pop();
  return ls.leaving;
}

}  // namespace

bool onlineAsked(Game& g) {
  // Needs a lobby to exist; without one the N key is ignored.
  return g.lobby != nullptr && newlyPressed(g, g.lobbyScreen.held, vk::N);
}

void enterOnline(Game& g) {
  LobbyScreenState& ls = g.lobbyScreen;
  ls = LobbyScreenState{};
  latchHeld(g);
  g.platform.events.takeText();  // the N that opened the screen types nothing
  coverScreen(g, ls.covered);
  draw(g);
}

void leaveOnline(Game& g) {
  g.platform.events.wantText(false);
  uncoverScreen(g, g.lobbyScreen.covered);
  g.lobbyScreen.shade = Surface();
  g.lobbyScreen.leaving = false;
}

void onlineStep(Game& g) {
  // Buttons are ignored, and closing the window leaves the lobby before ending the game.
  g.platform.events.processPending(
      g.form, [](Button) {},
      [&g] {
        g.lobby->leave();
        Endit(g);
      });
  if (g.ended || leaveOnEsc(g)) return;
  g.lobby->poll();
  LobbyScreenState& ls = g.lobbyScreen;
  const Presses p = readPresses(g);
  switch (ls.page) {
    case Page::Choose:
      // Text is discarded on pages that take no typing, so it cannot pile up and appear in the
      // address later.
      g.platform.events.takeText();
      // On Choose, a back press closes the screen at once instead of changing page.
      if (p.back()) {
        g.screens.pop();
        return;
      }
      choosePage(g, p);
      break;
    case Page::Address:
      addressPage(g, p);
      break;
    case Page::Network:
      g.platform.events.takeText();
      networkPage(g, p);
      break;
  }
  // Text input is requested only on the Address page, and drawing is skipped once the screen is
  // being left.
  g.platform.events.wantText(ls.page == Page::Address && !leavingScreen(g));
  if (!leavingScreen(g)) draw(g);
}

}  // namespace skyrend
