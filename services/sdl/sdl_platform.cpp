#include "services/sdl/sdl_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <tuple>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "services/sdl/pacing.h"

namespace skyrend {
namespace {

[[noreturn]] void failSdl(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

constexpr std::int16_t kHeld = INT16_MIN;  // the high bit of the state word

// SDL's software renderer scales straight into the window only from a texture
// of the window's own format; from any other it makes a window-sized copy
// every frame. Our pixels (0xFFRRGGBB) read the same in the window's 32-bit
// RGB format, which ignores the top byte.
Uint32 textureFormat(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0 &&
      SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888)
    return SDL_PIXELFORMAT_RGB888;
  return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

// ---- session ---------------------------------------------------------------

namespace {
int liveSessions = 0;
}  // namespace

SdlSession::SdlSession(Mode mode) {
  if (mode == Mode::Game) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
      failSdl("cannot start SDL");
    sdlFlags_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
  }
  // Without fonts the labels stay empty; the game goes on.
  ttf_ = TTF_Init() == 0;
  ++liveSessions;
}

SdlSession::~SdlSession() {
  // SDL_ttf and SDL's subsystems count their users; SDL as a whole does not,
  // so only the last session alive closes it.
  if (ttf_) TTF_Quit();
  if (sdlFlags_) SDL_QuitSubSystem(sdlFlags_);
  if (--liveSessions == 0) SDL_Quit();
}

// ---- display ---------------------------------------------------------------

SdlDisplay::SdlDisplay(bool windowed, LabelFontFiles fonts)
    : windowed_(windowed), picture_(std::move(fonts)) {}

SdlDisplay::~SdlDisplay() { RestoreDisplayMode(); }

void SdlDisplay::SetCooperativeLevel(const std::string&, std::int32_t flags) { level_ = flags; }

void SdlDisplay::SetDisplayMode(int width, int height, int, int, std::int32_t) {
  if (window_) return;
#if defined(__GLIBC__)
  // Start-up has decoded every picture by now: the decoders' scratch memory
  // goes back to the system before the window and its renderer take theirs.
  malloc_trim(0);
#endif
  // Smooth scaling to the desktop's size; the letterbox keeps the aspect.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // SDL's software renderer would otherwise hand each finished frame to
  // OpenGL as one more texture to draw; X11 takes it as it is, the same pixels.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), width, height};
  // The renderer then draws in real pixels on high-resolution displays.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!windowed_) {
    flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI;
    // Cover the desktop from the start: without a window manager (a bare X
    // server) the full-screen request alone leaves an 800x600 window that SDL
    // believes to be desktop-sized.
    SDL_GetDisplayBounds(0, &place);
  }
  SdlWindowPtr window(SDL_CreateWindow("Skyrend", place.x, place.y, place.w, place.h, flags));
  if (!window) failSdl("cannot open the game window");
  SdlRendererPtr renderer(SDL_CreateRenderer(window.get(), -1, 0));
  if (!renderer) failSdl("cannot draw into the game window");
  // Also maps mouse coordinates back into the 800x600 picture for the events.
  SDL_RenderSetLogicalSize(renderer.get(), WindowPicture::kWidth, WindowPicture::kHeight);
  SDL_RenderSetIntegerScale(renderer.get(), scaling_ == Scaling::Whole ? SDL_TRUE : SDL_FALSE);
  SdlTexturePtr texture(SDL_CreateTexture(
      renderer.get(), textureFormat(window.get(), renderer.get()), SDL_TEXTUREACCESS_STREAMING,
      WindowPicture::kWidth, WindowPicture::kHeight));
  if (!texture) failSdl("cannot create the window's picture");
  // Every pixel is opaque: copying is the same picture as blending, for less.
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  textureHoldsPicture_ = false;
  // The game reads keys by state only; text input would just queue events.
  SDL_StopTextInput();

  window_ = std::move(window);
  renderer_ = std::move(renderer);
  texture_ = std::move(texture);
}

void SdlDisplay::setFullScreen(bool fullScreen) {
  windowed_ = !fullScreen;
  if (!window_) return;
  if (fullScreen) {
    // Cover the desktop first, as at the start: a bare X server has no
    // window manager to do it.
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_.get()), 0), &desktop) ==
        0) {
      SDL_SetWindowPosition(window_.get(), desktop.x, desktop.y);
      SDL_SetWindowSize(window_.get(), desktop.w, desktop.h);
    }
  }
  SDL_SetWindowFullscreen(window_.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullScreen) {
    SDL_SetWindowBordered(window_.get(), SDL_TRUE);
    SDL_SetWindowSize(window_.get(), WindowPicture::kWidth, WindowPicture::kHeight);
    SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

void SdlDisplay::setScaling(Scaling scaling) {
  scaling_ = scaling;
  // Whole multiples keep every game pixel sharp; smoothing would blur them.
  if (renderer_)
    SDL_RenderSetIntegerScale(renderer_.get(), scaling == Scaling::Whole ? SDL_TRUE : SDL_FALSE);
}

void SdlDisplay::RestoreDisplayMode() {
  if (window_) {
    SDL_SetWindowFullscreen(window_.get(), 0);
    SDL_HideWindow(window_.get());
  }
  texture_.reset();
  renderer_.reset();
  window_.reset();
}

// The button under the pointer, while the pointer is in the window: the
// mouse's place in the window, mapped into the 800x600 picture.
std::optional<Button> SdlDisplay::pointedButton(const WindowLayout& layout) {
  if (SDL_GetMouseFocus() != window_.get()) return std::nullopt;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  float pictureX = 0, pictureY = 0;
  SDL_RenderWindowToLogical(renderer_.get(), x, y, &pictureX, &pictureY);
  return buttonUnder(layout, int(pictureX), int(pictureY));
}

void SdlDisplay::show(const Surface& canvas, const WindowLayout& layout) {
  if (!texture_) return;
  uploadPicture(canvas, layout, pointedButton(layout));
  clearLetterbox();
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  // Before presenting: afterwards a renderer's back buffer may hold anything.
  if (keepFrames_) keptFrame_ = readBack();
  SDL_RenderPresent(renderer_.get());
}

void SdlDisplay::uploadPicture(const Surface& canvas, const WindowLayout& layout,
                               std::optional<Button> pointed) {
  if (!textureHoldsPicture_ || canvas.w != shownCanvasW_ || canvas.h != shownCanvasH_ ||
      !WindowPicture::onlyCanvasChanges(shownLayout_, layout)) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) != 0) return;
    picture_.composeInto(static_cast<Pixel*>(pixels), pitch / int(sizeof(Pixel)), canvas, layout,
                         pointed);
    SDL_UnlockTexture(texture_.get());
    textureHoldsPicture_ = true;
    shownLayout_ = layout;
    shownCanvasW_ = canvas.w;
    shownCanvasH_ = canvas.h;
    return;
  }
  // Stacked as WindowPicture::compose stacks them: the canvas, then the
  // buttons over it.
  upload(canvas, layout.backX, layout.backY, canvas.w, canvas.h);
  for (const auto& [b, which] : buttonsOf(layout)) {
    if (b->visible && b->face)
      upload(picture_.buttonFace(which, *b, pointed), b->x, b->y, b->w, b->h);
  }
}

Surface SdlDisplay::readBack() {
  if (!renderer_) return {};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  Surface shown(w, h);
  // The whole output, past the letterbox's viewport.
  SDL_RenderSetViewport(renderer_.get(), nullptr);
  SDL_RenderSetScale(renderer_.get(), 1, 1);
  SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, shown.px.data(),
                       w * int(sizeof(Pixel)));
  SDL_RenderSetLogicalSize(renderer_.get(), WindowPicture::kWidth, WindowPicture::kHeight);
  return shown;
}

// Straight from the picture's own rows into the texture.
void SdlDisplay::upload(const Surface& src, int x, int y, int w, int h) {
  const Placement p = WindowPicture::place(src, x, y, w, h);
  if (p.empty()) return;
  const SDL_Rect to{p.x, p.y, p.w, p.h};
  SDL_UpdateTexture(texture_.get(), &to, src.row(p.srcY) + p.srcX, src.w * int(sizeof(Pixel)));
}

// Black bars where the window's shape is not the picture's, drawn each frame
// (a window's back buffer may come back with anything in it) but only there:
// the picture covers the rest. The bars reach a little under the picture's
// edges, so rounding cannot leave a line between them.
void SdlDisplay::clearLetterbox() {
  SDL_Renderer* r = renderer_.get();
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(r, &outW, &outH);
  SDL_Rect inside{};
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetViewport(r, &inside);
  SDL_RenderGetScale(r, &scaleX, &scaleY);
  const int left = int(float(inside.x) * scaleX) + 2, top = int(float(inside.y) * scaleY) + 2;
  const int right = int(float(inside.x + inside.w) * scaleX) - 2;
  const int bottom = int(float(inside.y + inside.h) * scaleY) - 2;
  if (left <= 2 && top <= 2 && right >= outW - 2 && bottom >= outH - 2) return;  // no bars
  const SDL_Rect bars[] = {{0, 0, outW, top},
                           {0, bottom, outW, outH - bottom},
                           {0, top, left, bottom - top},
                           {right, top, outW - right, bottom - top}};
  SDL_RenderSetViewport(r, nullptr);
  SDL_RenderSetScale(r, 1, 1);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderFillRects(r, bars, 4);
  // Puts back the viewport and scale of the letterbox, exactly as SDL set them.
  SDL_RenderSetLogicalSize(r, WindowPicture::kWidth, WindowPicture::kHeight);
}

// ---- keys and clock --------------------------------------------------------

std::int16_t SdlKeys::GetAsyncKeyState(int virtualKey) {
  // Gathers pending input so the state is that of this moment; the events
  // stay queued for processPending.
  SDL_PumpEvents();
  return input_.held(virtualKey) ? kHeld : 0;
}

std::uint32_t SdlClock::GetTickCount() { return static_cast<std::uint32_t>(SDL_GetTicks64()); }

// ---- events ----------------------------------------------------------------

void SdlEvents::processPending(const WindowLayout& layout,
                               const std::function<void(Button)>& onClick,
                               const std::function<void()>& onClose) {
  // onClick and onClose may throw (an error): no local state is left
  // half-updated when they do, and unread events simply stay queued.
  bool closed = false;
  if (input_) input_->beginEvents();
  click_.reset();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (input_) input_->handle(e);
    switch (e.type) {
      case SDL_QUIT:
      case SDL_WINDOWEVENT:
        if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_CLOSE) break;
        // Closing the last window sends both; the game hears it once.
        if (!std::exchange(closed, true)) onClose();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          pressed_ = buttonUnder(layout, e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          const std::optional<Button> down = std::exchange(pressed_, std::nullopt);
          if (down && buttonUnder(layout, e.button.x, e.button.y) == down) onClick(*down);
          if (!down) click_ = std::pair(e.button.x, e.button.y);
        }
        break;
      default:
        break;
    }
  }
}

bool SdlEvents::takeClick(int& x, int& y) {
  if (!click_) return false;
  std::tie(x, y) = *std::exchange(click_, std::nullopt);
  return true;
}

int SdlEvents::takeKeyPress() { return input_ ? input_->takeKeyPress() : 0; }

std::string SdlEvents::takeText() { return input_ ? input_->takeText() : std::string(); }

void SdlEvents::wantText(bool wanted) {
  if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (wanted)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// ---- pacing ----------------------------------------------------------------

namespace {

constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

std::uint64_t monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::uint64_t(t.tv_sec) * kNsPerSecond + std::uint64_t(t.tv_nsec);
}

// Sleeps until an absolute time, so a late wake-up does not push the next
// deadline back, and a signal only shortens the wait, never lengthens it.
void sleepUntil(std::uint64_t ns) {
  const timespec at{time_t(ns / kNsPerSecond), long(ns % kNsPerSecond)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

}  // namespace

SdlPacer::SdlPacer() {
  if (const char* file = std::getenv("SKYREND_PACE_LOG"); file && *file) {
    log_ = std::fopen(file, "w");
    // A line at a time, so a measurement can count the steps while it runs.
    if (log_) std::setvbuf(log_, nullptr, _IOLBF, 0);
  }
}

SdlPacer::~SdlPacer() {
  if (log_) std::fclose(log_);
}

void SdlPacer::logStepStart() {
  if (log_) std::fprintf(log_, "%llu\n", static_cast<unsigned long long>(monotonicNs()));
}

void SdlPacer::pace() {
  constexpr std::uint64_t period = (kNsPerSecond + kStepsPerSecond / 2) / kStepsPerSecond;
  constexpr std::uint64_t stallLimit = kNsPerSecond / 1000 * kStallMs;
  const std::uint64_t now = monotonicNs();
  if (!started_) {
    deadline_ = now;
    started_ = true;
  }
  deadline_ = pacing::nextDeadline(deadline_ + stretchNs_, now, period, stallLimit);
  stretchNs_ = 0;
  sleepUntil(deadline_);
  logStepStart();
}

void SdlPacer::stretchNext(double fraction) {
  constexpr double period = double(kNsPerSecond) / kStepsPerSecond;
  stretchNs_ = fraction > 0 ? std::uint64_t(fraction * period) : 0;
}

}  // namespace skyrend
