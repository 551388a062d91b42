// Each effects routine beside a library that does the same work, on the
// game's own pictures, in one run, so that a ratio means something on a busy
// machine. A benchmark is named Job/who: Job/ours and the references of that
// job draw the same pixels at the same place of an 800x600 canvas.
//
// Before timing, every job is drawn once by each contender and compared with
// ours; a reference that draws nothing, or other pixels than it should,
// stops the run, since its time would then mean nothing.
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and read the medians.
#include <SDL.h>
#include <SDL2_rotozoom.h>
#include <benchmark/benchmark.h>
#include <pixman.h>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/effects.h"
#include "services/effects_internal.h"
#include "services/sdl/sdl_handles.h"
#include "services/picture_decoder.h"
#include "services/sdl/sdl_platform.h"

namespace skyrend {
namespace {

constexpr int kW = 800, kH = 600;

struct PixmanDeleter {
  void operator()(pixman_image_t* p) const { pixman_image_unref(p); }
};
using PixmanPtr = std::unique_ptr<pixman_image_t, PixmanDeleter>;

// Everything the contenders draw from or into, alive for the whole run.
// A deque, so that a surface handed out keeps its address.
struct Keep {
  std::deque<Surface> surfaces;
  std::vector<SdlSurfacePtr> sdl;
  std::vector<PixmanPtr> pixman;

  Surface& surface(Surface s) {
    surfaces.push_back(std::move(s));
    return surfaces.back();
  }
  // SDL over our own pixels: the same 0xAARRGGBB layout, so no conversion,
  // and SDL_PREALLOC keeps an RLE encoding from freeing them.
  SDL_Surface* sdlOver(Surface& s) {
    SDL_Surface* p = SDL_CreateRGBSurfaceWithFormatFrom(s.px.data(), s.w, s.h, 32, s.w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!p) {
      std::fprintf(stderr, "SDL surface: %s\n", SDL_GetError());
      std::exit(1);
    }
    sdl.emplace_back(p);
    return p;
  }
  pixman_image_t* pixmanOver(Surface& s) {
    pixman_image_t* p = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.w, s.h,
                                                 reinterpret_cast<uint32_t*>(s.px.data()), s.w * 4);
    pixman.emplace_back(p);
    return p;
  }
};

Surface crop(const Surface& s, int x, int y, int w, int h) {
  Surface out(w, h);
  for (int r = 0; r < h; ++r) std::memcpy(out.row(r), s.row(y + r) + x, std::size_t(w) * 4);
  return out;
}

// The references know transparency, not keys: key pixels become transparent
// black (premultiplied, as pixman wants it), once, before any timing.
Surface keyToAlpha(const Surface& s, ColorRef key) {
  const Pixel rgb = pixelFromColorRef(key) & 0xFFFFFFu;
  Surface out = s;
  for (auto& p : out.px)
    if ((p & 0xFFFFFFu) == rgb) p = 0;
  return out;
}

// ---- the textbook colour filters -------------------------------------------

// What a hue or saturation filter usually looks like: every pixel to HSV in
// floats, the hue turned or the saturation scaled, and back.
void hsvFilter(Surface& dst, const Surface& src, float hueTurn, float satScale) {
  for (std::size_t i = 0; i < src.px.size(); ++i) {
    const Pixel p = src.px[i];
    const float r = float((p >> 16) & 0xFF) / 255.0f;
    const float g = float((p >> 8) & 0xFF) / 255.0f;
    const float b = float(p & 0xFF) / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = mx - mn;
    float h = 0.0f;
    if (d > 0.0f) {
      if (mx == r)
        h = 60.0f * std::fmod((g - b) / d, 6.0f);
      else if (mx == g)
        h = 60.0f * ((b - r) / d + 2.0f);
      else
        h = 60.0f * ((r - g) / d + 4.0f);
    }
    float s = mx > 0.0f ? d / mx : 0.0f;
    const float v = mx;

    h = std::fmod(h + hueTurn * 360.0f, 360.0f);
    if (h < 0.0f) h += 360.0f;
    s = std::min(s * satScale, 1.0f);

    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    const float m = v - c;
    const float sextants[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const float* rgb = sextants[std::min(int(h / 60.0f), 5)];
    const float r1 = rgb[0], g1 = rgb[1], b1 = rgb[2];
    dst.px[i] = rgbPixel(int((r1 + m) * 255.0f + 0.5f), int((g1 + m) * 255.0f + 0.5f),
                         int((b1 + m) * 255.0f + 0.5f));
  }
}

// ---- jobs ------------------------------------------------------------------

// How a reference's picture must stand to ours before its time is worth
// anything.
enum class Expect {
  Same,     // pixel for pixel
  Close,    // a few levels per channel (blend rounding)
  Covers,   // about the same pixels changed (rotations: edges may differ)
  Changes,  // only that it changed the picture (another colour model)
};

struct Entry {
  std::string who;
  Surface* canvas;
  std::function<void()> draw;
};

struct Job {
  std::string name;
  Expect expect;
  const Surface* background;
  std::vector<Entry> entries;  // ours first
};

// A contender gets its own canvas, starting as the job's background.
template <class MakeDraw>
void enter(Keep& keep, Job& job, std::string who, MakeDraw make) {
  Surface& canvas = keep.surface(*job.background);
  job.entries.push_back({std::move(who), &canvas, make(canvas)});
}

struct Art {
  Surface title, map, f16, missile, bossSheet, bossCell, explosion, cloud;
};

void copyJobs(Keep& keep, const Art& art, std::vector<Job>& jobs) {
  const Surface& black = keep.surface(Surface(kW, kH));
  {
    Job job{"Copy", Expect::Same, &black, {}};
    Surface& src = keep.surface(art.title);
    enter(keep, job, "ours", [&](Surface& c) {
      return [d = &c, s = &src] { fxBitBlt(*d, 0, 0, kW, kH, *s, 0, 0, SRCCOPY); };
    });
    enter(keep, job, "memcpy", [&](Surface& c) {
      return [d = &c, s = &src] {
        std::memcpy(d->px.data(), s->px.data(), s->px.size() * sizeof(Pixel));
      };
    });
    enter(keep, job, "SDL_BlitSurface", [&](Surface& c) {
      SDL_Surface* s = keep.sdlOver(src);
      SDL_Surface* d = keep.sdlOver(c);
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      return [s, d] { SDL_BlitSurface(s, nullptr, d, nullptr); };
    });
    jobs.push_back(std::move(job));
  }
  {
    // The stage map as the game draws it: 2048 wide, scrolled 1000 px on.
    constexpr int kScroll = 1000;
    Job job{"CopyMap", Expect::Same, &black, {}};
    Surface& map = keep.surface(art.map);
    enter(keep, job, "ours", [&](Surface& c) {
      return [d = &c, s = &map] { fxBitBlt(*d, -kScroll, 0, s->w, s->h, *s, 0, 0, SRCCOPY); };
    });
    enter(keep, job, "memcpy", [&](Surface& c) {
      return [d = &c, s = &map] {
        for (int y = 0; y < kH; ++y)
          std::memcpy(d->row(y), s->row(y) + kScroll, std::size_t(kW) * sizeof(Pixel));
      };
    });
    enter(keep, job, "SDL_BlitSurface", [&](Surface& c) {
      SDL_Surface* s = keep.sdlOver(map);
      SDL_Surface* d = keep.sdlOver(c);
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      return [s, d] {
        SDL_Rect from{kScroll, 0, kW, kH};
        SDL_BlitSurface(s, &from, d, nullptr);
      };
    });
    jobs.push_back(std::move(job));
  }
}

// fxRotate at angle 0 is the game's keyed copy; drawn centred on the canvas.
void keyedJob(Keep& keep, const Art& art, std::vector<Job>& jobs, const char* name,
              const Surface& picture, ColorRef key) {
  Job job{name, Expect::Same, &art.title, {}};
  Surface& src = keep.surface(picture);
  // Indexed as start-up indexes the game's keyed pictures (as SDL encodes
  // its runs at the first blit below, outside the timing).
  indexKeyedRuns(src, key);
  const int x = kW / 2, y = kH / 2;
  const int left = x - src.w / 2, top = y - src.h / 2;
  const Uint32 keyPixel = pixelFromColorRef(key);

  enter(keep, job, "ours", [&](Surface& c) {
    return [d = &c, s = &src, key] { fxRotate(*d, x, y, *s, 0, 0, s->w, s->h, 0.0, key, 0); };
  });
  for (bool rle : {false, true}) {
    enter(keep, job, rle ? "SDL_colorkey_RLE" : "SDL_colorkey", [&](Surface& c) {
      SDL_Surface* s = keep.sdlOver(keep.surface(src));
      SDL_Surface* d = keep.sdlOver(c);
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_SetColorKey(s, SDL_TRUE, keyPixel);
      auto draw = [s, d, left, top] {
        SDL_Rect at{left, top, 0, 0};
        SDL_BlitSurface(s, nullptr, d, &at);
      };
      if (rle) {
        // The first blit encodes the runs; that belongs to loading, not drawing.
        SDL_SetSurfaceRLE(s, 1);
        draw();
        c = *job.background;
      }
      return draw;
    });
  }
  enter(keep, job, "pixman_OVER", [&](Surface& c) {
    pixman_image_t* s = keep.pixmanOver(keep.surface(keyToAlpha(src, key)));
    pixman_image_t* d = keep.pixmanOver(c);
    const int w = src.w, h = src.h;
    return [s, d, left, top, w, h] {
      pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, left, top, w, h);
    };
  });
  jobs.push_back(std::move(job));
}

void rotateJob(Keep& keep, const Art& art, std::vector<Job>& jobs, const char* name,
               const Surface& picture, ColorRef key, double angle) {
  Job job{name, Expect::Covers, &art.title, {}};
  Surface& src = keep.surface(picture);
  const int x = kW / 2, y = kH / 2;

  enter(keep, job, "ours", [&](Surface& c) {
    return
        [d = &c, s = &src, key, angle] { fxRotate(*d, x, y, *s, 0, 0, s->w, s->h, angle, key, 0); };
  });

  // rotozoomSurface fills the corners of its new surface with transparent
  // black; with the key pixels made the same beforehand, one colour key on
  // the result leaves out both. Its angle turns the other way.
  enter(keep, job, "SDL2_gfx_rotozoom+colorkey", [&](Surface& c) {
    SDL_Surface* s = keep.sdlOver(keep.surface(keyToAlpha(src, key)));
    SDL_Surface* d = keep.sdlOver(c);
    return [s, d, x, y, angle] {
      // A new surface every call: that allocation is part of its price.
      SDL_Surface* turned = rotozoomSurface(s, -angle, 1.0, SMOOTHING_OFF);
      SDL_SetColorKey(turned, SDL_TRUE, 0);
      SDL_SetSurfaceBlendMode(turned, SDL_BLENDMODE_NONE);
      SDL_Rect at{x - turned->w / 2, y - turned->h / 2, 0, 0};
      SDL_BlitSurface(turned, nullptr, d, &at);
      SDL_FreeSurface(turned);
    };
  });

  enter(keep, job, "pixman_rotate_OVER", [&](Surface& c) {
    pixman_image_t* s = keep.pixmanOver(keep.surface(keyToAlpha(src, key)));
    pixman_image_t* d = keep.pixmanOver(c);
    // Canvas point to cell point: turned back by angle about (x, y), which
    // lands on the cell's centre (w/2, h/2). The composite below passes canvas
    // coordinates as source coordinates, so this is the whole mapping.
    const double rad = angle * M_PI / 180.0, co = std::cos(rad), si = std::sin(rad);
    pixman_f_transform ft{};
    ft.m[0][0] = co, ft.m[0][1] = si, ft.m[0][2] = -co * x - si * y + src.w / 2;
    ft.m[1][0] = -si, ft.m[1][1] = co, ft.m[1][2] = si * x - co * y + src.h / 2;
    ft.m[2][2] = 1.0;
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &ft);
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
    const int hx = int(std::ceil((std::fabs(co) * src.w + std::fabs(si) * src.h) / 2)) + 1;
    const int hy = int(std::ceil((std::fabs(si) * src.w + std::fabs(co) * src.h) / 2)) + 1;
    return [s, d, x, y, hx, hy] {
      pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, x - hx, y - hy, 0, 0, x - hx, y - hy,
                               2 * hx, 2 * hy);
    };
  });
  jobs.push_back(std::move(job));
}

void alphaJob(Keep& keep, const Art& art, std::vector<Job>& jobs, const char* name,
              const Surface& picture, ColorRef key, int alpha) {
  Job job{name, Expect::Close, &art.title, {}};
  Surface& src = keep.surface(picture);
  indexKeyedRuns(src, key);  // as start-up does
  const int left = (kW - src.w) / 2, top = (kH - src.h) / 2;

  enter(keep, job, "ours", [&](Surface& c) {
    return [d = &c, s = &src, left, top, alpha, key] {
      fxAlphaBlend(*d, left, top, s->w, s->h, *s, 0, 0, s->w, s->h, alpha, key, 0);
    };
  });
  enter(keep, job, "SDL_colorkey_alphamod", [&](Surface& c) {
    SDL_Surface* s = keep.sdlOver(keep.surface(src));
    SDL_Surface* d = keep.sdlOver(c);
    SDL_SetColorKey(s, SDL_TRUE, pixelFromColorRef(key));
    SDL_SetSurfaceAlphaMod(s, Uint8(alpha));
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return [s, d, left, top] {
      SDL_Rect at{left, top, 0, 0};
      SDL_BlitSurface(s, nullptr, d, &at);
    };
  });
  enter(keep, job, "pixman_OVER_solid_mask", [&](Surface& c) {
    pixman_image_t* s = keep.pixmanOver(keep.surface(keyToAlpha(src, key)));
    pixman_image_t* d = keep.pixmanOver(c);
    const pixman_color_t opacity{0, 0, 0, std::uint16_t(alpha * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&opacity);
    keep.pixman.emplace_back(mask);
    const int w = src.w, h = src.h;
    return [s, mask, d, left, top, w, h] {
      pixman_image_composite32(PIXMAN_OP_OVER, s, mask, d, 0, 0, 0, 0, left, top, w, h);
    };
  });
  jobs.push_back(std::move(job));
}

void filterJobs(Keep& keep, const Art& art, std::vector<Job>& jobs) {
  const Surface& black = keep.surface(Surface(kW, kH));
  const Surface& title = keep.surface(art.title);
  {
    Job job{"Hue", Expect::Changes, &black, {}};
    enter(keep, job, "ours", [&](Surface& c) {
      return [d = &c, s = &title] { fxHue(*d, 0, 0, kW, kH, *s, 0, 0, kW, kH, -0.65, 0); };
    });
    enter(keep, job, "textbook_HSV_float",
          [&](Surface& c) { return [d = &c, s = &title] { hsvFilter(*d, *s, -0.65f, 1.0f); }; });
    jobs.push_back(std::move(job));
  }
  {
    Job job{"Saturation", Expect::Changes, &black, {}};
    enter(keep, job, "ours", [&](Surface& c) {
      return [d = &c, s = &title] { fxSaturation(*d, 0, 0, kW, kH, *s, 0, 0, kW, kH, 100, 0); };
    });
    enter(keep, job, "textbook_HSV_float",
          [&](Surface& c) { return [d = &c, s = &title] { hsvFilter(*d, *s, 0.0f, 2.0f); }; });
    jobs.push_back(std::move(job));
  }
  // No library does these; Copy/memcpy in the same run is their yardstick.
  for (int block : {4, 16}) {
    Job job{"Mosaic" + std::to_string(block), Expect::Changes, &black, {}};
    enter(keep, job, "ours", [&](Surface& c) {
      return
          [d = &c, s = &title, block] { fxMosaic(*d, 0, 0, kW, kH, *s, 0, 0, kW, kH, block, 0); };
    });
    jobs.push_back(std::move(job));
  }
  struct Light {
    const char* name;
    int x, y, radius;
  };
  // The title's spotlight, and one that reaches every pixel of the canvas.
  for (Light l : {Light{"LightSpot", 400, 300, 100}, Light{"LightFull", 400, 300, 500}}) {
    Job job{l.name, Expect::Changes, &title, {}};
    enter(keep, job, "ours", [&](Surface& c) {
      return [d = &c, l] { fxLight(*d, l.x, l.y, fxRGB(255, 0, 0), l.radius, 180, 30, 1); };
    });
    jobs.push_back(std::move(job));
  }
}

// ---- checks before timing --------------------------------------------------

struct Comparison {
  long changed = 0;    // pixels that differ from the background
  long apart = 0;      // pixels that differ from ours
  long misplaced = 0;  // pixels drawn by only one of the two
  int worst = 0;       // largest channel difference from ours
};

Comparison compare(const Surface& background, const Surface& ours, const Surface& theirs) {
  Comparison c;
  for (std::size_t i = 0; i < theirs.px.size(); ++i) {
    const bool drawn = theirs.px[i] != background.px[i];
    if (drawn) ++c.changed;
    if (drawn != (ours.px[i] != background.px[i])) ++c.misplaced;
    if (theirs.px[i] == ours.px[i]) continue;
    ++c.apart;
    for (int shift : {0, 8, 16, 24}) {
      const int a = int(theirs.px[i] >> shift & 0xFF), b = int(ours.px[i] >> shift & 0xFF);
      c.worst = std::max(c.worst, std::abs(a - b));
    }
  }
  return c;
}

bool acceptable(Expect e, const Comparison& ours, const Comparison& theirs) {
  if (theirs.changed == 0) return false;
  switch (e) {
    case Expect::Same:
      return theirs.apart == 0;
    case Expect::Close:
      return theirs.changed == ours.changed && theirs.worst <= 3;
    // Each library centres its nearest sampling a little differently (half a
    // pixel for rotozoom), so colours inside may come from the neighbouring
    // cell pixel and edge pixels fall either way: on a slim plane that is a
    // few per cent of it. Turned the wrong way it would be most of it.
    case Expect::Covers:
      return theirs.misplaced <= ours.changed / 10;
    case Expect::Changes:
      return true;
  }
  return false;
}

bool checkJobs(std::vector<Job>& jobs) {
  bool ok = true;
  for (Job& job : jobs) {
    for (Entry& e : job.entries) {
      *e.canvas = *job.background;
      e.draw();
    }
    const Surface& ours = *job.entries.front().canvas;
    const Comparison mine = compare(*job.background, ours, ours);
    for (const Entry& e : job.entries) {
      const Comparison c = compare(*job.background, ours, *e.canvas);
      const bool good =
          &e == &job.entries.front() ? c.changed > 0 : acceptable(job.expect, mine, c);
      std::fprintf(stderr,
                   "check %-36s %7ld px drawn, %5ld not where ours are, %7ld unlike ours "
                   "(worst %3d)%s\n",
                   (job.name + "/" + e.who).c_str(), c.changed, c.misplaced, c.apart, c.worst,
                   good ? "" : "  <-- WRONG");
      ok = ok && good;
    }
  }
  return ok;
}

void timeDraw(benchmark::State& state, const std::function<void()>* draw) {
  for (auto _ : state) {
    (*draw)();
    benchmark::ClobberMemory();
  }
}

Art loadArt(PictureFiles& pictures) {
  Art a;
  a.title = pictures.load("PIC\\START1.JPG");
  a.map = pictures.load("PIC\\NMAP1.JPG");
  a.f16 = pictures.load("PIC\\F16.BMP");
  a.missile = pictures.load("PIC\\DAODAN2.BMP");
  a.bossSheet = pictures.load("PIC\\BOSS1.GIF");
  a.bossCell = crop(a.bossSheet, 0, 0, 256, 256);  // the intact boss, above its wreck
  // As much of the strip as fits the canvas width: eight frames.
  const Surface strip = pictures.load("PIC\\EXP256.BMP");
  a.explosion = crop(strip, 0, 0, std::min(strip.w, kW), strip.h);
  a.cloud = pictures.load("PIC\\YUNA.BMP");
  return a;
}

}  // namespace
}  // namespace skyrend

// --loops=baseline|sse42|avx2|avx512 times our routines with that set of row
// loops instead of the widest the processor has: what a plain x86-64 gets.
bool chooseRowLoops(int& argc, char** argv) {
  using skyrend::fxdetail::RowLoopSet;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--loops=", 0) != 0) continue;
    const std::string name = arg.substr(8);
    const RowLoopSet set = name == "avx512"  ? RowLoopSet::Avx512
                           : name == "avx2"  ? RowLoopSet::Avx2
                           : name == "sse42" ? RowLoopSet::Sse42
                                             : RowLoopSet::Baseline;
    if ((name != "baseline" && name != "sse42" && name != "avx2" && name != "avx512") ||
        !skyrend::fxdetail::rowLoopSetAvailable(set)) {
      std::fprintf(stderr, "--loops: %s is not a set this processor can run\n", name.c_str());
      return false;
    }
    skyrend::fxdetail::useRowLoopSet(set);
    std::copy(argv + i + 1, argv + argc, argv + i);
    --argc;
    --i;
  }
  return true;
}

// The processor's name, and what it offers that the copies can use.
void describeProcessor() {
  std::string model = "unknown processor", features;
#if defined(__x86_64__)
  unsigned regs[12] = {};
  if (__get_cpuid_max(0x80000000, nullptr) >= 0x80000004) {
    for (unsigned leaf = 0; leaf < 3; ++leaf)
      __get_cpuid(0x80000002 + leaf, &regs[4 * leaf], &regs[4 * leaf + 1], &regs[4 * leaf + 2],
                  &regs[4 * leaf + 3]);
    model.assign(reinterpret_cast<const char*>(regs), sizeof regs);
    model = model.substr(0, model.find('\0'));
    model = model.substr(model.find_first_not_of(' '));
  }
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
    if (b & (1u << 9)) features += " ERMS";
    if (d & (1u << 4)) features += " FSRM";
  }
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) features += " AVX2";
  if (__builtin_cpu_supports("avx512f")) features += " AVX-512";
#endif
  std::printf("processor: %s (%s)\n", model.c_str(), features.empty() ? "" : features.c_str() + 1);
  std::printf("row loops: %s; copies over %zu KiB (source and destination) use streaming stores\n",
              skyrend::fxdetail::rowLoopSetName(), skyrend::fxdetail::streamCopyThreshold() / 1024);
  std::fflush(stdout);
}

int main(int argc, char** argv) {
  using namespace skyrend;
  if (!chooseRowLoops(argc, argv)) return 2;
  describeProcessor();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  SdlSession session(SdlSession::Mode::Headless);
  DecodedPictures pictures(SKYREND_DATA_DIR);
  Art art;
  try {
    art = loadArt(pictures);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s (build the skyrend_assets target first)\n", e.what());
    return 1;
  }

  Keep keep;
  std::vector<Job> jobs;
  copyJobs(keep, art, jobs);
  keyedJob(keep, art, jobs, "KeyedSprite", art.f16, kKeyGreen);
  keyedJob(keep, art, jobs, "KeyedMissile", art.missile, kKeyMagenta);
  keyedJob(keep, art, jobs, "KeyedBossSheet", art.bossSheet, kKeyGreen);
  keyedJob(keep, art, jobs, "KeyedExplosion", art.explosion, kKeyWhite);
  rotateJob(keep, art, jobs, "RotateSprite", art.f16, kKeyGreen, 37.0);
  rotateJob(keep, art, jobs, "RotateBoss", art.bossCell, kKeyGreen, 37.0);
  alphaJob(keep, art, jobs, "AlphaSprite", art.f16, kKeyGreen, 210);
  alphaJob(keep, art, jobs, "AlphaCloud", art.cloud, kKeyGreen, 210);
  filterJobs(keep, art, jobs);

  if (!checkJobs(jobs)) {
    std::fprintf(stderr, "a contender does not do the same work; not timing\n");
    return 1;
  }

  for (Job& job : jobs) {
    for (Entry& e : job.entries) {
      benchmark::RegisterBenchmark((job.name + "/" + e.who).c_str(), timeDraw, &e.draw)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
