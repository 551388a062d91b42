#include "services/sdl/sdl_platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "services/sdl/pacing.h"

namespace skyrend {
namespace {

[[noreturn]] void failSdl(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// Physical keys behind each virtual-key code the game polls; letters go by
// position, so W A S D J stay put on any layout.
struct KeyBinding {
  int virtualKey;
  SDL_Scancode first, second;
};
constexpr KeyBinding kBindings[] = {
    {vk::Escape, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {vk::Key1, SDL_SCANCODE_1, SDL_SCANCODE_KP_1},
    {vk::Key2, SDL_SCANCODE_2, SDL_SCANCODE_KP_2},
    {vk::Key3, SDL_SCANCODE_3, SDL_SCANCODE_KP_3},
    {vk::Left, SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN},
    {vk::Up, SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN},
    {vk::Right, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN},
    {vk::Down, SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN},
    {vk::Control, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {vk::A, SDL_SCANCODE_A, SDL_SCANCODE_UNKNOWN},
    {vk::D, SDL_SCANCODE_D, SDL_SCANCODE_UNKNOWN},
    {vk::J, SDL_SCANCODE_J, SDL_SCANCODE_UNKNOWN},
    {vk::S, SDL_SCANCODE_S, SDL_SCANCODE_UNKNOWN},
    {vk::W, SDL_SCANCODE_W, SDL_SCANCODE_UNKNOWN},
};

constexpr std::int16_t kHeld = INT16_MIN;  // the high bit of the state word

}  // namespace

// ---- session ---------------------------------------------------------------

SdlSession::SdlSession(Mode mode) {
  if (mode == Mode::Game) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
      failSdl("cannot start SDL");
    sdlFlags_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
  }
  // GIF and BMP are built in; a missing JPEG codec shows up as a PictureError
  // naming the file, which says more than failing here would.
  IMG_Init(IMG_INIT_JPG);
  // Without fonts the labels stay empty; the game goes on.
  ttf_ = TTF_Init() == 0;
}

SdlSession::~SdlSession() {
  if (ttf_) TTF_Quit();
  IMG_Quit();
  if (sdlFlags_) SDL_QuitSubSystem(sdlFlags_);
  SDL_Quit();
}

// ---- display ---------------------------------------------------------------

SdlDisplay::SdlDisplay(bool windowed, LabelFontFiles fonts)
    : windowed_(windowed), picture_(std::move(fonts)) {}

SdlDisplay::~SdlDisplay() { RestoreDisplayMode(); }

void SdlDisplay::SetCooperativeLevel(const std::string&, std::int32_t flags) { level_ = flags; }

void SdlDisplay::SetDisplayMode(int width, int height, int, int, std::int32_t) {
  if (window_) return;
  // Smooth scaling to the desktop's size; the letterbox keeps the aspect.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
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
  SdlTexturePtr texture(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, WindowPicture::kWidth,
                                          WindowPicture::kHeight));
  if (!texture) failSdl("cannot create the window's picture");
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

void SdlDisplay::show(const Surface& canvas, const WindowLayout& layout) {
  if (!texture_) return;
  const Surface& picture = picture_.compose(canvas, layout);
  SDL_UpdateTexture(texture_.get(), nullptr, picture.px.data(), picture.w * int(sizeof(Pixel)));
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
}

// ---- keys and clock --------------------------------------------------------

std::int16_t SdlKeys::GetAsyncKeyState(int virtualKey) {
  // Gathers pending input so the state is that of this moment; the events
  // stay queued for processPending.
  SDL_PumpEvents();
  if (input_) return input_->held(virtualKey) ? kHeld : 0;
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  for (const KeyBinding& b : kBindings) {
    if (b.virtualKey != virtualKey) continue;
    const bool down = state[b.first] || (b.second != SDL_SCANCODE_UNKNOWN && state[b.second]);
    return down ? kHeld : 0;
  }
  return 0;
}

std::uint32_t SdlClock::GetTickCount() { return static_cast<std::uint32_t>(SDL_GetTicks64()); }

// ---- events ----------------------------------------------------------------

std::optional<Button> buttonAt(const WindowLayout& layout, int x, int y) {
  const std::pair<const ButtonControl*, Button> buttons[] = {
      {&layout.CM1, Button::CM1}, {&layout.CM2, Button::CM2}, {&layout.CM3, Button::CM3}};
  for (const auto& [b, id] : buttons) {
    if (b->visible && x >= b->x && x < b->x + b->w && y >= b->y && y < b->y + b->h) return id;
  }
  return std::nullopt;
}

void SdlEvents::processPending(const WindowLayout& layout,
                               const std::function<void(Button)>& onClick,
                               const std::function<void()>& onClose) {
  // onClick and onClose may throw (closing ends the program that way): no
  // local state is left half-updated when they do, and unread events simply
  // stay queued.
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
        if (e.button.button == SDL_BUTTON_LEFT) pressed_ = buttonAt(layout, e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          const std::optional<Button> down = std::exchange(pressed_, std::nullopt);
          if (down && buttonAt(layout, e.button.x, e.button.y) == down) onClick(*down);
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

// ---- pacing ----------------------------------------------------------------

SdlPacer::SdlPacer()
    : ticksPerSecond_(SDL_GetPerformanceFrequency()),
      period_((ticksPerSecond_ + kStepsPerSecond / 2) / kStepsPerSecond),
      stallLimit_(ticksPerSecond_ * kStallMs / 1000) {}

void SdlPacer::pace() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (!started_) {
    deadline_ = now;
    started_ = true;
  }
  deadline_ = pacing::nextDeadline(deadline_, now, period_, stallLimit_);
  for (;;) {
    const std::uint64_t t = SDL_GetPerformanceCounter();
    if (static_cast<std::int64_t>(deadline_ - t) <= 0) return;
    if (const std::uint32_t ms = pacing::sleepMs(t, deadline_, ticksPerSecond_)) SDL_Delay(ms);
  }
}

}  // namespace skyrend
