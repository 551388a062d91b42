// The floor of the real window's cost: the least any program can do to show
// an 800x600 picture at 60 frames a second in the game's full-screen window.
// Each frame fills the picture, uploads it to one streaming texture and
// presents it scaled and letterboxed, as the game's window does; between
// frames it sleeps to an absolute deadline. bench/window_vs_floor.sh runs it
// beside the game under the same X server and renderer. SKYREND_PACE_LOG=FILE
// writes each frame's start there, as the game's pacer does.
//
//   floor_window [--seconds S] [--scale-quality nearest|linear]
// SDL_RENDER_DRIVER picks the renderer, as it does for the game.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr long kPeriodNs = 1'000'000'000L / 60;

struct Settings {
  double seconds = 10;
  std::string scaleQuality = "linear";  // the game's choice
};

bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--seconds") {
      char* end = nullptr;
      s.seconds = std::strtod(value, &end);
      if (*end != '\0' || !(s.seconds > 0)) return false;
    } else if (arg == "--scale-quality") {
      s.scaleQuality = value;
      if (s.scaleQuality != "nearest" && s.scaleQuality != "linear") return false;
    } else {
      return false;
    }
  }
  return true;
}

timespec plusNs(timespec t, long ns) {
  t.tv_nsec += ns;
  while (t.tv_nsec >= 1'000'000'000L) {
    t.tv_nsec -= 1'000'000'000L;
    ++t.tv_sec;
  }
  return t;
}

double secondsBetween(const timespec& a, const timespec& b) {
  return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9;
}

int fail(const char* what) {
  std::fprintf(stderr, "floor_window: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    std::fputs("usage: floor_window [--seconds S] [--scale-quality nearest|linear]\n", stderr);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, settings.scaleQuality.c_str());
  SDL_Rect desktop{0, 0, kWidth, kHeight};
  SDL_GetDisplayBounds(0, &desktop);
  SDL_Window* window = SDL_CreateWindow("Skyrend floor", desktop.x, desktop.y, desktop.w, desktop.h,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
  if (!window) return fail("cannot open a window");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return fail("cannot create a renderer");
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (!texture) return fail("cannot create a texture");
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  std::fprintf(stderr, "floor_window: renderer %s, %dx%d\n", info.name, desktop.w, desktop.h);

  // As the game's pacer does: each frame's start, so frames can be counted.
  std::FILE* log = nullptr;
  if (const char* file = std::getenv("SKYREND_PACE_LOG"); file && *file) {
    log = std::fopen(file, "w");
    if (log) std::setvbuf(log, nullptr, _IOLBF, 0);
  }

  std::vector<std::uint32_t> picture(std::size_t(kWidth) * kHeight);
  timespec start{}, deadline{}, now{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  deadline = start;
  for (std::uint32_t frame = 0;; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) settings.seconds = 0;
    }
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (secondsBetween(start, now) >= settings.seconds) break;
    // A new colour every frame, so each upload carries a new picture.
    std::fill(picture.begin(), picture.end(), 0xFF000000u | (frame * 0x010203u & 0xFFFFFFu));
    SDL_UpdateTexture(texture, nullptr, picture.data(), kWidth * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    deadline = plusNs(deadline, kPeriodNs);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    if (log) {
      clock_gettime(CLOCK_MONOTONIC, &now);
      std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    }
  }
  if (log) std::fclose(log);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
