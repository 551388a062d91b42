// The row loops of the effects library. Each is written so that the compiler
// can vectorise it: whole pixels in 32-bit lanes, selects instead of
// branches, channel pairs packed into one lane where that saves work.
// This file is built with -O3 (services/CMakeLists.txt).
//
// On x86-64 every loop is built four times: for the baseline every such
// processor has (SSE2), for SSE4.2 (the 32-bit multiplies, minimums and
// maximums that SSE2 lacks; nearly every x86-64 in use has it), for AVX2 and
// for AVX-512 (whose masks, three-way logic and narrowing moves shorten the
// same loops even at 256 bits). The widest set the processor can run is
// picked when the program starts.
// They give the same pictures to the bit, since only integer and correctly
// rounded float operations are used (no fused multiply-add); the tests hold
// each set to the reference routines.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "services/effects_internal.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define SKYREND_HAS_WIDE_LOOPS 1
#define SKYREND_HAS_STREAMING_STORES 1
#include <immintrin.h>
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

// luma() of a whole pixel with two products: red and blue side by side in
// one lane times (77 + 29·2^16) leaves 77R + 29B in the high half (77B in the
// low half cannot carry into it), to which 150G and the rounding are added;
// the sum is at most 65408, so it fits the high half.
inline int lumaOfPixel(Pixel p) {
  return int(((p & 0x00FF00FFu) * 0x001D004Du + (p & 0x0000FF00u) * 0x9600u + 0x00800000u) >> 24);
}

// Each 16-bit half of a lane holds one channel (R and B, or A and G) times
// at most 255: x/255 rounded to nearest in both halves at once, exact for
// 0..255·255 (the same as (x + 127.5) / 255 rounded down).
constexpr Pixel kLowChannels = 0x00FF00FFu;
inline Pixel div255Pairs(Pixel x) {
  const Pixel t = x + 0x00800080u;
  return ((t + ((t >> 8) & kLowChannels)) >> 8) & kLowChannels;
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

// The first pixels up to a 64-byte line of d on their own: the rest then fills
// whole cache lines, which the processor can write without reading them
// first (a quarter faster on a canvas-sized copy).
ROW_LOOP void copyRowLoop(Pixel* d, const Pixel* s, int n) {
  constexpr std::uintptr_t kLinePixels = 64 / sizeof(Pixel);
  const int head = std::min(
      n, int((kLinePixels - reinterpret_cast<std::uintptr_t>(d) / sizeof(Pixel) % kLinePixels) %
             kLinePixels));
  for (int i = 0; i < head; ++i) d[i] = s[i] | kOpaque;
  for (int i = head; i < n; ++i) d[i] = s[i] | kOpaque;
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
  // Copied out so the compiler knows the stores below cannot change them.
  const int m00 = h.m[0][0], m01 = h.m[0][1], m02 = h.m[0][2];
  const int m10 = h.m[1][0], m11 = h.m[1][1], m12 = h.m[1][2];
  const int m20 = h.m[2][0], m21 = h.m[2][1], m22 = h.m[2][2];
  constexpr int half = 1 << (kHueBits - 1);
  for (int i = 0; i < n; ++i) {
    const int r = int(s[i] >> 16) & 0xFF, g = int(s[i] >> 8) & 0xFF, b = int(s[i]) & 0xFF;
    d[i] = packRgb(clampByte((m00 * r + m01 * g + m02 * b + half) >> kHueBits),
                   clampByte((m10 * r + m11 * g + m12 * b + half) >> kHueBits),
                   clampByte((m20 * r + m21 * g + m22 * b + half) >> kHueBits));
  }
}

ROW_LOOP void saturationRowLoop(Pixel* d, const Pixel* s, int n, int gain) {
  constexpr int one = 1 << kSatBits, half = one / 2;
  for (int i = 0; i < n; ++i) {
    const Pixel p = s[i];
    // c·gain + grey·(1 − gain), rounded: the grey part is shared by the three.
    const int greyPart = lumaOfPixel(p) * (one - gain) + half;
    const int r = int(p >> 16) & 0xFF, g = int(p >> 8) & 0xFF, b = int(p) & 0xFF;
    d[i] = packRgb(clampByte((r * gain + greyPart) >> kSatBits),
                   clampByte((g * gain + greyPart) >> kSatBits),
                   clampByte((b * gain + greyPart) >> kSatBits));
  }
}

ROW_LOOP void lightAddsRowLoop(Pixel* adds, int dx0, int dy, int n, const LightShape& l) {
  const int r2 = int(l.r2), core2 = int(l.core2), dy2 = dy * dy;
  const float r = l.r, invSpan = l.invSpan;
  // Red and blue side by side in one lane: each times a level of at most
  // 256 stays within its 16 bits.
  const Pixel fullRB = Pixel(l.full[0]) << 16 | Pixel(l.full[2]), fullG = Pixel(l.full[1]);
  for (int i = 0; i < n; ++i) {
    const int dx = dx0 + i, d2 = dx * dx + dy2;
    // The same numbers as lightLevel, with selects for its early returns.
    int level = smoothLevel(clampUnit((r - std::sqrt(float(d2))) * invSpan));
    level = d2 <= core2 ? 256 : level;
    level = d2 < r2 ? level : 0;
    const Pixel rb = ((fullRB * Pixel(level) + 0x00800080u) >> 8) & 0x00FF00FFu;
    const Pixel g = ((fullG * Pixel(level) + 0x80u) >> 8) << 8;
    adds[i] = rb | g;
  }
}

ROW_LOOP void addSaturatedRowLoop(Pixel* d, const Pixel* adds, int n) {
  // Byte by byte, as d + min(add, room left below 255): the compiler turns
  // that into a handful of byte-wide vector operations.
  auto* db = reinterpret_cast<std::uint8_t*>(d);
  const auto* ab = reinterpret_cast<const std::uint8_t*>(adds);
  for (int i = 0; i < 4 * n; ++i) {
    const std::uint8_t room = std::uint8_t(255 - db[i]);
    db[i] = std::uint8_t(db[i] + (ab[i] < room ? ab[i] : room));
  }
}

ROW_LOOP void copyRunsLoop(Pixel* base, std::ptrdiff_t origin, std::ptrdiff_t rowStep,
                           const KeyedRuns::Run* run, const KeyedRuns::Run* last,
                           const Pixel* pixels) {
  for (; run != last; ++run)
    copyRun(base + (origin + run->y * rowStep + run->begin), pixels + run->at,
            run->end - run->begin);
}

ROW_LOOP void reverseRowLoop(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[n - 1 - i];
}

#undef ROW_LOOP

// Streaming copies: stores that go around the caches, for copies too big to
// stay in them. They need the instructions by name, so each set has its own:
// single pixels up to the vector's alignment, whole vectors, single pixels.
#if SKYREND_HAS_STREAMING_STORES
#define STREAM_COPY_ROW(Vec, set1, load, orVec, stream)                       \
  constexpr int kLanes = int(sizeof(Vec) / sizeof(Pixel));                    \
  const Vec opaque = set1(int(kOpaque));                                      \
  int i = 0;                                                                  \
  for (; i < n && reinterpret_cast<std::uintptr_t>(d + i) % sizeof(Vec); ++i) \
    d[i] = s[i] | kOpaque;                                                    \
  for (; i + kLanes <= n; i += kLanes)                                        \
    stream(reinterpret_cast<Vec*>(d + i),                                     \
           orVec(load(reinterpret_cast<const Vec*>(s + i)), opaque));         \
  for (; i < n; ++i) d[i] = s[i] | kOpaque;

void streamCopyRowSse2(Pixel* d, const Pixel* s, int n) {
  STREAM_COPY_ROW(__m128i, _mm_set1_epi32, _mm_loadu_si128, _mm_or_si128, _mm_stream_si128)
}
[[gnu::target("avx2")]] void streamCopyRowAvx2(Pixel* d, const Pixel* s, int n) {
  STREAM_COPY_ROW(__m256i, _mm256_set1_epi32, _mm256_loadu_si256, _mm256_or_si256,
                  _mm256_stream_si256)
}
[[gnu::target("avx512f")]] void streamCopyRowAvx512(Pixel* d, const Pixel* s, int n) {
  STREAM_COPY_ROW(__m512i, _mm512_set1_epi32, _mm512_loadu_si512, _mm512_or_si512,
                  _mm512_stream_si512)
}
#undef STREAM_COPY_ROW
#endif

// Hue with 16-bit multiplies that add in pairs: the products and sums of
// hueRowLoop exactly, with two multiply instructions a channel instead of
// three, each cheaper than a 32-bit multiply. A lane holds
// (blue, red) or (green, 1) as two 16-bit halves; each output channel is
// two pair products, (m2, m0)·(b, r) + (m1, half)·(g, 1). The entries of a
// turn about the grey axis lie within −1/3 and 1, so they fit 16 bits.
#if SKYREND_HAS_WIDE_LOOPS
inline int pairOf(int low, int high) {
  return int(unsigned(high) << 16 | (unsigned(low) & 0xFFFFu));
}

#define HUE_ROW(Vec, set1, loadu, storeu, and_, or_, srli, srai, add, madd, min, max, slli)      \
  constexpr int kLanes = int(sizeof(Vec) / sizeof(Pixel));                                       \
  constexpr int half = 1 << (kHueBits - 1);                                                      \
  const Vec low = set1(0x00FF00FF), byte = set1(0xFF), one = set1(0x10000);                      \
  const Vec zero = set1(0), top = set1(255), opaque = set1(int(kOpaque));                        \
  const Vec br[3] = {set1(pairOf(h.m[0][2], h.m[0][0])), set1(pairOf(h.m[1][2], h.m[1][0])),     \
                     set1(pairOf(h.m[2][2], h.m[2][0]))};                                        \
  const Vec g1[3] = {set1(pairOf(h.m[0][1], half)), set1(pairOf(h.m[1][1], half)),               \
                     set1(pairOf(h.m[2][1], half))};                                             \
  int i = 0;                                                                                     \
  for (; i + kLanes <= n; i += kLanes) {                                                         \
    const Vec p = loadu(reinterpret_cast<const Vec*>(s + i));                                    \
    const Vec blueRed = and_(p, low), greenOne = or_(and_(srli(p, 8), byte), one);               \
    Vec c[3];                                                                                    \
    for (int k = 0; k < 3; ++k)                                                                  \
      c[k] =                                                                                     \
          max(min(srai(add(madd(blueRed, br[k]), madd(greenOne, g1[k])), kHueBits), top), zero); \
    storeu(reinterpret_cast<Vec*>(d + i),                                                        \
           or_(or_(opaque, slli(c[0], 16)), or_(slli(c[1], 8), c[2])));                          \
  }                                                                                              \
  hueRowLoop(d + i, s + i, n - i, h);

[[gnu::target("avx2")]] void hueRowAvx2(Pixel* d, const Pixel* s, int n, const HueMatrix& h) {
  HUE_ROW(__m256i, _mm256_set1_epi32, _mm256_loadu_si256, _mm256_storeu_si256, _mm256_and_si256,
          _mm256_or_si256, _mm256_srli_epi32, _mm256_srai_epi32, _mm256_add_epi32,
          _mm256_madd_epi16, _mm256_min_epi32, _mm256_max_epi32, _mm256_slli_epi32)
}
// GCC 12 takes the undefined pass-through vectors inside its own AVX-512
// intrinsics for uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
[[gnu::target("avx2,avx512f,avx512bw")]] void hueRowAvx512(Pixel* d, const Pixel* s, int n,
                                                           const HueMatrix& h) {
  HUE_ROW(__m512i, _mm512_set1_epi32, _mm512_loadu_si512, _mm512_storeu_si512, _mm512_and_si512,
          _mm512_or_si512, _mm512_srli_epi32, _mm512_srai_epi32, _mm512_add_epi32,
          _mm512_madd_epi16, _mm512_min_epi32, _mm512_max_epi32, _mm512_slli_epi32)
}
#pragma GCC diagnostic pop
#undef HUE_ROW
#endif

template <RowLoopSet Set>
constexpr auto hueFor();

// One entry point per loop and instruction set.
template <auto Loop>
struct Entry;
template <class... Args, void (*Loop)(Args...)>
struct Entry<Loop> {
  static void baseline(Args... args) { Loop(args...); }
#if SKYREND_HAS_WIDE_LOOPS
  [[gnu::target("sse4.2,popcnt")]] static void sse42(Args... args) { Loop(args...); }
  [[gnu::target("avx2")]] static void avx2(Args... args) { Loop(args...); }
  [[gnu::target("avx2,avx512f,avx512bw,avx512vl,avx512dq")]] static void avx512(Args... args) {
    Loop(args...);
  }
#endif
};

struct RowLoops {
  decltype(&copyRow) copy, mergePaint, bitAnd;
  decltype(&keyedCopyRow) keyedCopy;
  decltype(&blendRow) blend;
  decltype(&hueRow) hue;
  decltype(&saturationRow) saturation;
  decltype(&lightAddsRow) lightAdds;
  decltype(&addSaturatedRow) addSaturated;
  decltype(&reverseRow) reverse;
  decltype(&copyRuns) runs;
  decltype(&streamCopyRow) streamCopy;
};

template <RowLoopSet Set, auto Loop>
constexpr auto entry() {
  if constexpr (Set == RowLoopSet::Avx512)
    return &Entry<Loop>::avx512;
  else if constexpr (Set == RowLoopSet::Avx2)
    return &Entry<Loop>::avx2;
  else if constexpr (Set == RowLoopSet::Sse42)
    return &Entry<Loop>::sse42;
  else
    return &Entry<Loop>::baseline;
}

template <RowLoopSet Set>
constexpr auto streamCopyFor() {
#if SKYREND_HAS_STREAMING_STORES
  if constexpr (Set == RowLoopSet::Avx512)
    return &streamCopyRowAvx512;
  else if constexpr (Set == RowLoopSet::Avx2)
    return &streamCopyRowAvx2;
  else
    return &streamCopyRowSse2;
#else
  return &Entry<copyRowLoop>::baseline;
#endif
}

template <RowLoopSet Set>
constexpr auto hueFor() {
#if SKYREND_HAS_WIDE_LOOPS
  if constexpr (Set == RowLoopSet::Avx512)
    return &hueRowAvx512;
  else if constexpr (Set == RowLoopSet::Avx2)
    return &hueRowAvx2;
  else
    return entry<Set, hueRowLoop>();
#else
  return entry<Set, hueRowLoop>();
#endif
}

template <RowLoopSet Set>
constexpr RowLoops rowLoops() {
  return {entry<Set, copyRowLoop>(),         entry<Set, mergePaintRowLoop>(),
          entry<Set, andRowLoop>(),          entry<Set, keyedCopyRowLoop>(),
          entry<Set, blendRowLoop>(),        hueFor<Set>(),
          entry<Set, saturationRowLoop>(),   entry<Set, lightAddsRowLoop>(),
          entry<Set, addSaturatedRowLoop>(), entry<Set, reverseRowLoop>(),
          entry<Set, copyRunsLoop>(),        streamCopyFor<Set>()};
}

constexpr RowLoops kBaseline = rowLoops<RowLoopSet::Baseline>();
#if SKYREND_HAS_WIDE_LOOPS
constexpr RowLoops kSse42 = rowLoops<RowLoopSet::Sse42>();
constexpr RowLoops kAvx2 = rowLoops<RowLoopSet::Avx2>();
constexpr RowLoops kAvx512 = rowLoops<RowLoopSet::Avx512>();
#endif

// The set asked for, or null where the processor cannot run it.
const RowLoops* loopsFor(RowLoopSet set) {
  if (set == RowLoopSet::Baseline) return &kBaseline;
#if SKYREND_HAS_WIDE_LOOPS
  __builtin_cpu_init();  // may run before the runtime's own start-up did
  if (set == RowLoopSet::Sse42 && __builtin_cpu_supports("sse4.2") &&
      __builtin_cpu_supports("popcnt"))
    return &kSse42;
  if (set == RowLoopSet::Avx2 && __builtin_cpu_supports("avx2")) return &kAvx2;
  if (set == RowLoopSet::Avx512 && __builtin_cpu_supports("avx2") &&
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq"))
    return &kAvx512;
#endif
  return nullptr;
}

const RowLoops* widestLoops() {
  for (auto set : {RowLoopSet::Avx512, RowLoopSet::Avx2, RowLoopSet::Sse42})
    if (const RowLoops* loops = loopsFor(set)) return loops;
  return &kBaseline;
}

// Chosen on first use, so a drawing made during static start-up finds it set.
const RowLoops*& active() {
  static const RowLoops* loops = widestLoops();
  return loops;
}

}  // namespace

bool rowLoopSetAvailable(RowLoopSet set) { return loopsFor(set) != nullptr; }

void useRowLoopSet(RowLoopSet set) {
  const RowLoops* loops = loopsFor(set);
  active() = loops ? loops : &kBaseline;
}

void useWidestRowLoopSet() { active() = widestLoops(); }

const char* rowLoopSetName() {
#if SKYREND_HAS_WIDE_LOOPS
  if (active() == &kAvx512) return "AVX-512";
  if (active() == &kAvx2) return "AVX2";
  if (active() == &kSse42) return "SSE4.2";
#endif
  return "baseline (SSE2)";
}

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
void reverseRow(Pixel* d, const Pixel* s, int n) { active()->reverse(d, s, n); }
void streamCopyRow(Pixel* d, const Pixel* s, int n) { active()->streamCopy(d, s, n); }
void streamCopyDone() {
#if SKYREND_HAS_STREAMING_STORES
  _mm_sfence();
#endif
}

std::size_t streamCopyThreshold() {
  // Source and destination together beyond the core's own cache: a copy
  // written through it would only push out what is there, and be pushed out
  // in turn before anything reads it.
  static const std::size_t bytes = [] {
#ifdef _SC_LEVEL2_CACHE_SIZE
    const long l2 = sysconf(_SC_LEVEL2_CACHE_SIZE);
#else
    const long l2 = 0;  // no way to ask (the browser): assume 1 MiB
#endif
    return l2 > 0 ? std::size_t(l2) : std::size_t(1) << 20;
  }();
  return bytes;
}

void copyRuns(Pixel* base, std::ptrdiff_t origin, std::ptrdiff_t rowStep, const KeyedRuns::Run* run,
              const KeyedRuns::Run* last, const Pixel* pixels) {
  active()->runs(base, origin, rowStep, run, last, pixels);
}

}  // namespace skyrend::fxdetail
