// The row loops of the effects library. Each is written so that the compiler
// can vectorise it: whole pixels in 32-bit lanes, selects instead of
// branches, channel pairs packed into one lane where that saves work.
// This file is built with -O3 (services/CMakeLists.txt).
//
// On x86-64 every loop is built twice, for the baseline every such processor
// has (SSE2) and for AVX2, and the set the processor can run is picked when
// the program starts. The two give the same pictures to the bit, since only
// integer and correctly rounded float operations are used (no fused
// multiply-add); the tests hold each set to the reference routines.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "services/effects_internal.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define SKYREND_HAS_AVX2_LOOPS 1
#endif

namespace skyrend::fxdetail {

namespace {

inline int clampByte(int v) { return std::min(std::max(v, 0), 255); }

// Selects by value (std::clamp hands back references), which the vectoriser
// can turn into min and max.
inline float clampUnit(float v) {
  v = v > 0.0f ? v : 0.0f;
  return v < 1.0f ? v : 1.0f;
}

// In 1/256ths, rounded: the smoothstep of the light's falloff.
inline int smoothLevel(float t) { return int(t * t * (3.0f - 2.0f * t) * 256.0f + 0.5f); }

inline Pixel packRgb(int r, int g, int b) {
  return kOpaque | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

// Each 16-bit half of a lane holds one channel (R and B, or A and G) times
// at most 255: x/255 rounded to nearest in both halves at once, exact for
// 0..255·255 (the same as (x + 127.5) / 255 rounded down).
constexpr Pixel kLowChannels = 0x00FF00FFu;
inline Pixel div255Pairs(Pixel x) {
  const Pixel t = x + 0x00800080u;
  return ((t + ((t >> 8) & kLowChannels)) >> 8) & kLowChannels;
}

// Byte by byte, saturating at 255, in whole 32-bit lanes: the sum without
// carries between bytes, then every byte whose sum overflowed set to 255.
inline Pixel addSaturated(Pixel p, Pixel a) {
  const Pixel sum = ((p & 0x7F7F7F7Fu) + (a & 0x7F7F7F7Fu)) ^ ((p ^ a) & 0x80808080u);
  const Pixel carries = ((p & a) | ((p | a) & ~sum)) & 0x80808080u;
  return sum | ((carries >> 7) * 0xFFu);
}

}  // namespace

HueMatrix hueMatrix(double turns) {
  const double a = turns * 2.0 * std::numbers::pi;
  const double c = std::cos(a), s = std::sin(a);
  const double same = c + (1.0 - c) / 3.0;
  const double next = (1.0 - c) / 3.0 + s * std::numbers::inv_sqrt3;
  const double prev = (1.0 - c) / 3.0 - s * std::numbers::inv_sqrt3;
  const double f[3][3] = {{same, prev, next}, {next, same, prev}, {prev, next, same}};
  HueMatrix h{};
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) h.m[r][k] = int(std::lround(f[r][k] * (1 << kHueBits)));
    // Each row sums to one exactly, so greys stay grey whatever the rounding.
    h.m[r][r] = (1 << kHueBits) - h.m[r][(r + 1) % 3] - h.m[r][(r + 2) % 3];
  }
  return h;
}

int saturationGain(int amount) { return ((100 + amount) * (1 << kSatBits) + 50) / 100; }

LightShape lightShape(int colourRef, int radius, int strength, int core) {
  strength = std::min(strength, 255);
  core = std::clamp(core, 0, radius);
  LightShape l;
  l.radius = radius;
  l.r2 = (long long)radius * radius;
  l.core2 = (long long)core * core;
  l.r = float(radius);
  l.invSpan = core < radius ? 1.0f / float(radius - core) : 0.0f;
  const int rgb[3] = {colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF};
  for (int ch = 0; ch < 3; ++ch) l.full[ch] = (2 * rgb[ch] * strength + 255) / 510;  // nearest
  return l;
}

int lightLevel(long long d2, const LightShape& l) {
  if (d2 >= l.r2) return 0;
  if (d2 <= l.core2) return 256;
  return smoothLevel(clampUnit((l.r - std::sqrt(float(d2))) * l.invSpan));
}

namespace {

// ---- The loops: each entry point of a set below gets its own copy. ----

#define ROW_LOOP [[gnu::always_inline]] inline

ROW_LOOP void copyRowLoop(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | kOpaque;
}

ROW_LOOP void mergePaintRowLoop(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = d[i] | ~s[i] | kOpaque;
}

ROW_LOOP void andRowLoop(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = (d[i] & s[i]) | kOpaque;
}

ROW_LOOP void keyedCopyRowLoop(Pixel* d, const Pixel* s, int n, Pixel keyRgb) {
  for (int i = 0; i < n; ++i) {
    const Pixel sp = s[i];
    d[i] = (sp & kRgbMask) == keyRgb ? d[i] : sp | kOpaque;
  }
}

ROW_LOOP void blendRowLoop(Pixel* d, const Pixel* s, int n, int alpha, Pixel keyRgb) {
  const Pixel a = Pixel(alpha), inv = Pixel(255 - alpha);
  for (int i = 0; i < n; ++i) {
    const Pixel sp = s[i], dp = d[i];
    const Pixel rb = div255Pairs((sp & kLowChannels) * a + (dp & kLowChannels) * inv);
    const Pixel ag = div255Pairs(((sp >> 8) & kLowChannels) * a + ((dp >> 8) & kLowChannels) * inv);
    const Pixel out = kOpaque | rb | (ag << 8);
    d[i] = (sp & kRgbMask) == keyRgb ? dp : out;
  }
}

ROW_LOOP void hueRowLoop(Pixel* d, const Pixel* s, int n, const HueMatrix& h) {
  // With rows summing to one, each channel is itself plus a weighted pull
  // towards the other two: six products a pixel instead of nine. Copied
  // out so the compiler knows the stores below cannot change them.
  const int rg = h.m[0][1], rb = h.m[0][2], gb = h.m[1][2], gr = h.m[1][0];
  const int br = h.m[2][0], bg = h.m[2][1];
  constexpr int half = 1 << (kHueBits - 1);
  for (int i = 0; i < n; ++i) {
    const int r = int(s[i] >> 16) & 0xFF, g = int(s[i] >> 8) & 0xFF, b = int(s[i]) & 0xFF;
    d[i] = packRgb(clampByte(r + ((rg * (g - r) + rb * (b - r) + half) >> kHueBits)),
                   clampByte(g + ((gr * (r - g) + gb * (b - g) + half) >> kHueBits)),
                   clampByte(b + ((br * (r - b) + bg * (g - b) + half) >> kHueBits)));
  }
}

ROW_LOOP void saturationRowLoop(Pixel* d, const Pixel* s, int n, int gain) {
  constexpr int half = 1 << (kSatBits - 1);
  for (int i = 0; i < n; ++i) {
    const int r = int(s[i] >> 16) & 0xFF, g = int(s[i] >> 8) & 0xFF, b = int(s[i]) & 0xFF;
    const int grey = luma(r, g, b);
    // grey + (c − grey)·gain is c·gain + grey·(1 − gain) with one product less.
    d[i] = packRgb(clampByte(grey + (((r - grey) * gain + half) >> kSatBits)),
                   clampByte(grey + (((g - grey) * gain + half) >> kSatBits)),
                   clampByte(grey + (((b - grey) * gain + half) >> kSatBits)));
  }
}

ROW_LOOP void lightAddsRowLoop(Pixel* adds, int dx0, int dy, int n, const LightShape& l) {
  const int r2 = int(l.r2), core2 = int(l.core2), dy2 = dy * dy;
  const float r = l.r, invSpan = l.invSpan;
  const int fullR = l.full[0], fullG = l.full[1], fullB = l.full[2];
  for (int i = 0; i < n; ++i) {
    const int dx = dx0 + i, d2 = dx * dx + dy2;
    // The same numbers as lightLevel, with selects for its early returns.
    int level = smoothLevel(clampUnit((r - std::sqrt(float(d2))) * invSpan));
    level = d2 <= core2 ? 256 : level;
    level = d2 < r2 ? level : 0;
    adds[i] = (Pixel((fullR * level + 128) >> 8) << 16) | (Pixel((fullG * level + 128) >> 8) << 8) |
              Pixel((fullB * level + 128) >> 8);
  }
}

ROW_LOOP void addSaturatedRowLoop(Pixel* d, const Pixel* adds, int n) {
  for (int i = 0; i < n; ++i) d[i] = addSaturated(d[i], adds[i]);
}

ROW_LOOP void addSaturatedRowMirroredLoop(Pixel* d, const Pixel* adds, int n) {
  for (int i = 0; i < n; ++i) d[i] = addSaturated(d[i], adds[n - 1 - i]);
}

#undef ROW_LOOP

// One entry point per loop and instruction set.
template <auto Loop>
struct Entry;
template <class... Args, void (*Loop)(Args...)>
struct Entry<Loop> {
  static void baseline(Args... args) { Loop(args...); }
#if SKYREND_HAS_AVX2_LOOPS
  [[gnu::target("avx2")]] static void avx2(Args... args) { Loop(args...); }
#endif
};

struct RowLoops {
  decltype(&copyRow) copy, mergePaint, bitAnd;
  decltype(&keyedCopyRow) keyedCopy;
  decltype(&blendRow) blend;
  decltype(&hueRow) hue;
  decltype(&saturationRow) saturation;
  decltype(&lightAddsRow) lightAdds;
  decltype(&addSaturatedRow) addSaturated, addSaturatedMirrored;
};

template <bool Avx2, auto Loop>
constexpr auto entry() {
  if constexpr (Avx2)
    return &Entry<Loop>::avx2;
  else
    return &Entry<Loop>::baseline;
}

template <bool Avx2>
constexpr RowLoops rowLoops() {
  return {entry<Avx2, copyRowLoop>(),         entry<Avx2, mergePaintRowLoop>(),
          entry<Avx2, andRowLoop>(),          entry<Avx2, keyedCopyRowLoop>(),
          entry<Avx2, blendRowLoop>(),        entry<Avx2, hueRowLoop>(),
          entry<Avx2, saturationRowLoop>(),   entry<Avx2, lightAddsRowLoop>(),
          entry<Avx2, addSaturatedRowLoop>(), entry<Avx2, addSaturatedRowMirroredLoop>()};
}

constexpr RowLoops kBaseline = rowLoops<false>();
#if SKYREND_HAS_AVX2_LOOPS
constexpr RowLoops kAvx2 = rowLoops<true>();
#endif

const RowLoops* loopsFor(RowLoopSet set) {
#if SKYREND_HAS_AVX2_LOOPS
  __builtin_cpu_init();  // may run before the runtime's own start-up did
  if (set == RowLoopSet::Avx2 && __builtin_cpu_supports("avx2")) return &kAvx2;
#endif
  (void)set;
  return &kBaseline;
}

// Chosen on first use, so a drawing made during static start-up finds it set.
const RowLoops*& active() {
  static const RowLoops* loops = loopsFor(RowLoopSet::Avx2);
  return loops;
}

}  // namespace

bool rowLoopSetAvailable(RowLoopSet set) {
  return set == RowLoopSet::Baseline || loopsFor(set) != &kBaseline;
}

void useRowLoopSet(RowLoopSet set) { active() = loopsFor(set); }

void copyRow(Pixel* d, const Pixel* s, int n) { active()->copy(d, s, n); }
void mergePaintRow(Pixel* d, const Pixel* s, int n) { active()->mergePaint(d, s, n); }
void andRow(Pixel* d, const Pixel* s, int n) { active()->bitAnd(d, s, n); }
void keyedCopyRow(Pixel* d, const Pixel* s, int n, Pixel keyRgb) {
  active()->keyedCopy(d, s, n, keyRgb);
}
void blendRow(Pixel* d, const Pixel* s, int n, int alpha, Pixel keyRgb) {
  active()->blend(d, s, n, alpha, keyRgb);
}
void hueRow(Pixel* d, const Pixel* s, int n, const HueMatrix& h) { active()->hue(d, s, n, h); }
void saturationRow(Pixel* d, const Pixel* s, int n, int gain) {
  active()->saturation(d, s, n, gain);
}
void lightAddsRow(Pixel* adds, int dx0, int dy, int n, const LightShape& l) {
  active()->lightAdds(adds, dx0, dy, n, l);
}
void addSaturatedRow(Pixel* d, const Pixel* adds, int n) { active()->addSaturated(d, adds, n); }
void addSaturatedRowMirrored(Pixel* d, const Pixel* adds, int n) {
  active()->addSaturatedMirrored(d, adds, n);
}

}  // namespace skyrend::fxdetail
