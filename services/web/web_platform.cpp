#include "services/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <tuple>
#include <utility>

#include "services/data_path.h"
#include "services/mci_command.h"

// clang-format off
// (The bodies are JavaScript, which it would mangle.)
// The page's side: drawing into the canvas and Web Audio. State lives on
// Module.skyrend (set up in web/index.html's script before the program runs).
EM_JS(void, skyrendPutPicture, (const void* pixels, int w, int h), {
  const s = Module.skyrend;
  if (!s.image || s.image.data.buffer != HEAPU8.buffer || s.imagePixels != pixels) {
    // A view over the program's memory: no copy. Memory growth replaces the
    // buffer, so the view is made again then.
    s.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
    s.imagePixels = pixels;
  }
  s.context.putImageData(s.image, 0, 0);
  if (!s.firstPictureMs) s.firstPictureMs = performance.now();
});

// A label in the browser's own text, inside its box and only where the canvas
// does not cover it (the even-odd clip alone would let glyphs out of the box).
EM_JS(void, skyrendDrawLabel,
      (const char* caption, int x, int y, int w, int h, int textColor, int opaque, int backColor,
       int points, int coverX, int coverY, int coverW, int coverH),
      {
        const c = Module.skyrend.context;
        const css = function(rgb) { return '#' + (rgb & 0xFFFFFF).toString(16).padStart(6, '0'); };
        c.save();
        c.beginPath();
        c.rect(x, y, w, h);
        c.clip();
        c.beginPath();
        c.rect(x, y, w, h);
        c.rect(coverX, coverY, coverW, coverH);
        c.clip('evenodd');
        if (opaque) {
          c.fillStyle = css(backColor);
          c.fillRect(x, y, w, h);
        }
        c.fillStyle = css(textColor);
        c.font = Math.round(points * 96 / 72) + "px 'Liberation Sans', Arial, sans-serif";
        c.textBaseline = 'top';
        c.fillText(UTF8ToString(caption), x, y);
        c.restore();
      });

EM_JS(void, skyrendPlayCue, (const char* path), { Module.skyrend.playCue(UTF8ToString(path)); });
EM_JS(void, skyrendPlayMusic, (const char* url), { Module.skyrend.playMusic(UTF8ToString(url)); });
EM_JS(void, skyrendStopMusic, (), { Module.skyrend.stopMusic(); });
EM_JS(void, skyrendPauseSound, (int paused), { Module.skyrend.pauseSound(!!paused); });
EM_JS(void, skyrendSetVolumes, (double music, double cues),
      { Module.skyrend.setVolumes(music, cues); });
EM_JS(void, skyrendSetMusicLoops, (int loop), { Module.skyrend.setMusicLoops(!!loop); });
// clang-format on

namespace skyrend {

namespace {

// The canvas is scaled to the page; events come in CSS pixels of the element.
struct PointerTarget {
  WebEvents* events;
  const char* selector;
};

void windowPoint(const char* selector, const EmscriptenMouseEvent* e, int& x, int& y) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(selector, &cssW, &cssH);
  x = cssW > 0 ? int(double(e->targetX) * WebDisplay::kWidth / cssW) : int(e->targetX);
  y = cssH > 0 ? int(double(e->targetY) * WebDisplay::kHeight / cssH) : int(e->targetY);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  if (e->button != 0) return EM_FALSE;
  const auto* t = static_cast<const PointerTarget*>(data);
  int x = 0, y = 0;
  windowPoint(t->selector, e, x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    t->events->press(x, y);
  } else {
    t->events->release(x, y);
  }
  return EM_TRUE;
}

struct PointerFollower {
  WebDisplay* display;
  const char* selector;
};

EM_BOOL onPointerMove(int type, const EmscriptenMouseEvent* e, void* data) {
  const auto* f = static_cast<const PointerFollower*>(data);
  if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
    f->display->pointAt(std::nullopt);
    return EM_FALSE;
  }
  int x = 0, y = 0;
  windowPoint(f->selector, e, x, y);
  f->display->pointAt(std::pair(x, y));
  return EM_FALSE;
}

}  // namespace

// ---- clicks ------------------------------------------------------------------

void WebEvents::listen(const char* canvasSelector) {
  static PointerTarget target;
  target = {this, canvasSelector};
  emscripten_set_mousedown_callback(canvasSelector, &target, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(canvasSelector, &target, EM_TRUE, onMouse);
}

void WebEvents::processPending(const WindowLayout& layout,
                               const std::function<void(Button)>& onClick,
                               const std::function<void()>&) {
  // Taken out first: a click may end the program.
  const std::vector<Pointer> pointers = std::exchange(pending_, {});
  click_.reset();
  for (const Pointer& p : pointers) {
    if (p.down) {
      pressed_ = buttonUnder(layout, p.x, p.y);
      continue;
    }
    const std::optional<Button> down = std::exchange(pressed_, std::nullopt);
    if (down && buttonUnder(layout, p.x, p.y) == down) onClick(*down);
    if (!down) click_ = std::pair(p.x, p.y);
  }
}

bool WebEvents::takeClick(int& x, int& y) {
  if (!click_) return false;
  std::tie(x, y) = *std::exchange(click_, std::nullopt);
  return true;
}

// ---- the picture -------------------------------------------------------------

WebDisplay::WebDisplay() : rgba_(std::size_t(kWidth) * kHeight, rgbaFromPixel(kOpaque)) {}

// A page has no display modes: the canvas is the window, shown from the
// first picture on.
void WebDisplay::SetCooperativeLevel(const std::string&, std::int32_t) {}
void WebDisplay::SetDisplayMode(int, int, int, int, std::int32_t) { open_ = true; }
void WebDisplay::RestoreDisplayMode() { open_ = false; }

void WebDisplay::copyRect(const Surface& src, int dx, int dy, int w, int h) {
  w = std::min(w, src.w);
  h = std::min(h, src.h);
  const int sx = std::max(0, -dx), sy = std::max(0, -dy);
  const int x0 = dx + sx, y0 = dy + sy;
  const int cw = std::min(w - sx, kWidth - x0), ch = std::min(h - sy, kHeight - y0);
  if (cw <= 0 || ch <= 0) return;
  for (int y = 0; y < ch; ++y) {
    const Pixel* from = src.row(sy + y) + sx;
    std::uint32_t* to = rgba_.data() + std::size_t(y0 + y) * kWidth + std::size_t(x0);
    for (int x = 0; x < cw; ++x) to[x] = rgbaFromPixel(from[x]);
  }
}

// The same order as the desktop window: background, canvas, buttons; labels
// lie under the canvas, so the page draws them only where it leaves room.
void WebDisplay::show(const Surface& canvas, const WindowLayout& layout) {
  const bool covered = layout.backX <= 0 && layout.backY <= 0 &&
                       layout.backX + canvas.w >= kWidth && layout.backY + canvas.h >= kHeight;
  if (!covered) std::fill(rgba_.begin(), rgba_.end(), rgbaFromPixel(kOpaque | layout.backColor));
  copyRect(canvas, layout.backX, layout.backY, canvas.w, canvas.h);
  const std::optional<Button> pointed =
      pointer_ ? buttonUnder(layout, pointer_->first, pointer_->second) : std::nullopt;
  for (const auto& [b, which] : buttonsOf(layout)) {
    if (b->visible && b->face) copyRect(faces_.face(which, *b, pointed), b->x, b->y, b->w, b->h);
  }
  layout_ = layout;
  canvasW_ = canvas.w;
  canvasH_ = canvas.h;
  dirty_ = true;
}

void WebDisplay::followPointer(const char* canvasSelector) {
  static PointerFollower follower;
  follower = {this, canvasSelector};
  emscripten_set_mousemove_callback(canvasSelector, &follower, EM_TRUE, onPointerMove);
  emscripten_set_mouseleave_callback(canvasSelector, &follower, EM_TRUE, onPointerMove);
}

void WebDisplay::present() {
  if (!dirty_) return;
  dirty_ = false;
  skyrendPutPicture(rgba_.data(), kWidth, kHeight);
  auto draw = [](const LabelControl& l, int coverX, int coverY, int coverW, int coverH) {
    skyrendDrawLabel(l.caption.c_str(), l.x, l.y, l.w, l.h, int(l.textColor), l.opaque,
                     int(l.backColor), l.points, coverX, coverY, coverW, coverH);
  };
  for (const LabelControl* l : {&layout_.LABEL1, &layout_.Label3, &layout_.Label4}) {
    if (l->visible) draw(*l, layout_.backX, layout_.backY, canvasW_, canvasH_);
  }
  // The pause and options captions lie over the canvas.
  for (const LabelControl& l : layout_.overlay) {
    if (l.visible) draw(l, 0, 0, 0, 0);
  }
}

// ---- sound -------------------------------------------------------------------

namespace {

std::string filePath(const std::string& name) { return resolveDataPath("/", name).string(); }

// "SOUND\\STAGE1.MID" -> "music/STAGE1", the track rendered at build time
// (the page picks .opus or .ogg).
std::string musicUrl(const std::string& name) {
  return "music/" + resolveDataPath("", name).stem().string();
}

}  // namespace

void WebSound::sndPlaySound(const std::string& file) { skyrendPlayCue(filePath(file).c_str()); }

std::int32_t WebSound::mciSendString(const std::string& command, std::string& reply) {
  reply.clear();
  const auto [verb, rest] = parseMciCommand(command);
  const bool all = lowerCase(rest) == "all";
  if (verb == "close" && all) skyrendStopMusic();
  // The pause: the music holds its place.
  if (verb == "pause" && all) skyrendPauseSound(1);
  if (verb == "resume" && all) skyrendPauseSound(0);
  if (verb == "play" && !rest.empty()) skyrendPlayMusic(musicUrl(rest).c_str());
  return 0;
}

void WebSound::setMusicLoops(bool loops) { skyrendSetMusicLoops(loops ? 1 : 0); }

void WebSound::setVolumes(int musicPercent, int cuePercent, bool mute) {
  skyrendSetVolumes(mute ? 0.0 : musicPercent / 100.0, mute ? 0.0 : cuePercent / 100.0);
}

}  // namespace skyrend
