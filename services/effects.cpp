// The effects library: raster-operation blits, alpha blending, mosaic, hue,
// saturation and light (fxRotate lives in effects_rotate.cpp). Every routine
// clips once, then runs whole rows through a row function.
#include "services/effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace skyrend {

using fxdetail::clipCopy;
using fxdetail::CopyRect;
using fxdetail::usable;

namespace {

constexpr Pixel kRgbMask = 0x00FFFFFFu;

// ---- Row functions, plain: the definitions, and the tails of the wide rows. ----

void copyPlain(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | kOpaque;
}

void mergePaintPlain(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = d[i] | ~s[i] | kOpaque;
}

void andPlain(Pixel* d, const Pixel* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = (d[i] & s[i]) | kOpaque;
}

void keyedCopyPlain(Pixel* d, const Pixel* s, int n, Pixel keyRgb) {
  for (int i = 0; i < n; ++i)
    if ((s[i] & kRgbMask) != keyRgb) d[i] = s[i] | kOpaque;
}

// (x + 127.5) / 255 rounded down, exact for 0..255·255: the nearest whole
// number to x / 255 (a tie cannot happen, 255 being odd).
inline int div255(int x) {
  const int t = x + 128;
  return (t + (t >> 8)) >> 8;
}

void blendPlain(Pixel* d, const Pixel* s, int n, int alpha, Pixel keyRgb) {
  const int inv = 255 - alpha;
  for (int i = 0; i < n; ++i) {
    const Pixel sp = s[i];
    if ((sp & kRgbMask) == keyRgb) continue;
    const Pixel dp = d[i];
    Pixel out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
      const int c = div255(int((sp >> shift) & 0xFF) * alpha + int((dp >> shift) & 0xFF) * inv);
      out |= Pixel(c) << shift;
    }
    d[i] = out;
  }
}

// Colour matrices work in 1/16384ths (14 bits): every coefficient of a
// rotation is within ±1, so each fits the 16-bit lanes of the wide path.
constexpr int kHueBits = 14;

struct HueMatrix {
  int m[3][3];  // rows: out R, G, B; columns: in R, G, B
};

// Rotation by angle about the unit grey axis (1,1,1)/√3 (Rodrigues), which
// leaves R+G+B alone; positive turns take red towards green.
HueMatrix hueMatrix(double turns) {
  const double a = turns * 2.0 * std::numbers::pi;
  const double c = std::cos(a), s = std::sin(a);
  const double same = c + (1.0 - c) / 3.0;
  const double next = (1.0 - c) / 3.0 + s * std::numbers::inv_sqrt3;
  const double prev = (1.0 - c) / 3.0 - s * std::numbers::inv_sqrt3;
  const double f[3][3] = {{same, prev, next}, {next, same, prev}, {prev, next, same}};
  HueMatrix h{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) h.m[r][k] = int(std::lround(f[r][k] * (1 << kHueBits)));
  return h;
}

inline int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline Pixel packRgb(int r, int g, int b) {
  return kOpaque | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}

void huePlain(Pixel* d, const Pixel* s, int n, const HueMatrix& h) {
  constexpr int half = 1 << (kHueBits - 1);
  for (int i = 0; i < n; ++i) {
    const int r = int(s[i] >> 16) & 0xFF, g = int(s[i] >> 8) & 0xFF, b = int(s[i]) & 0xFF;
    int out[3];
    for (int k = 0; k < 3; ++k)
      out[k] = clampByte((h.m[k][0] * r + h.m[k][1] * g + h.m[k][2] * b + half) >> kHueBits);
    d[i] = packRgb(out[0], out[1], out[2]);
  }
}

// Saturation gain in 1/2048ths (11 bits), so that gain and 1 − gain both fit
// 16-bit lanes up to the largest amount allowed.
constexpr int kSatBits = 11;
constexpr int kMaxSaturation = 1000;

inline int luma(int r, int g, int b) { return (77 * r + 150 * g + 29 * b + 128) >> 8; }

void saturationPlain(Pixel* d, const Pixel* s, int n, int gain) {
  constexpr int one = 1 << kSatBits, half = 1 << (kSatBits - 1);
  for (int i = 0; i < n; ++i) {
    const int r = int(s[i] >> 16) & 0xFF, g = int(s[i] >> 8) & 0xFF, b = int(s[i]) & 0xFF;
    const int grey = luma(r, g, b);
    auto move = [&](int c) {
      return clampByte((c * gain + grey * (one - gain) + half) >> kSatBits);
    };
    d[i] = packRgb(move(r), move(g), move(b));
  }
}

// ---- Row functions, wide: four pixels at a time with SSE2, which every
// x86-64 has, so the speed does not hang on the optimiser. Each returns how
// many pixels it did; the plain functions above finish the row. ----

#if defined(__SSE2__)

inline __m128i load4(const Pixel* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store4(Pixel* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i splat(Pixel v) { return _mm_set1_epi32(int(v)); }

// Two 16-bit factors side by side, for _mm_madd_epi16 against pixel pairs.
inline __m128i factorPair(int low, int high) {
  return splat((Pixel(std::uint16_t(high)) << 16) | Pixel(std::uint16_t(low)));
}

// Four pixels as (B, R) and (G, 1) pairs of 16-bit lanes: one madd against
// (fB, fR) and one against (fG, constant) give fR·R + fG·G + fB·B + constant.
struct Channels {
  __m128i br, g1;
};
inline Channels channels(__m128i p) {
  return {_mm_and_si128(p, splat(0x00FF00FF)),
          _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 8), splat(0xFF)), splat(0x10000))};
}
inline __m128i weigh(const Channels& c, __m128i fBR, __m128i fG1) {
  return _mm_add_epi32(_mm_madd_epi16(c.br, fBR), _mm_madd_epi16(c.g1, fG1));
}

// Four 32-bit results per channel, clamped to 0..255 and interleaved back
// into opaque pixels.
inline __m128i packPixels(__m128i r, __m128i g, __m128i b) {
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(b, g), _mm_packs_epi32(r, splat(255)));
  // bytes: B0-3 G0-3 R0-3 A0-3; two byte interleaves give B G R A per pixel.
  const __m128i pairs = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));
  return _mm_unpacklo_epi8(pairs, _mm_srli_si128(pairs, 8));
}

template <class Op>
int wideRows(Pixel* d, const Pixel* s, int n, Op op) {
  int i = 0;
  for (; i + 4 <= n; i += 4) store4(d + i, op(load4(d + i), load4(s + i)));
  return i;
}

int copyWide(Pixel* d, const Pixel* s, int n) {
  const __m128i opaque = splat(kOpaque);
  return wideRows(d, s, n, [&](__m128i, __m128i sp) { return _mm_or_si128(sp, opaque); });
}

int mergePaintWide(Pixel* d, const Pixel* s, int n) {
  const __m128i ones = splat(0xFFFFFFFFu), opaque = splat(kOpaque);
  return wideRows(d, s, n, [&](__m128i dp, __m128i sp) {
    return _mm_or_si128(_mm_or_si128(dp, _mm_xor_si128(sp, ones)), opaque);
  });
}

int andWide(Pixel* d, const Pixel* s, int n) {
  const __m128i opaque = splat(kOpaque);
  return wideRows(
      d, s, n, [&](__m128i dp, __m128i sp) { return _mm_or_si128(_mm_and_si128(dp, sp), opaque); });
}

// Keyed pixels are written back unchanged, which spares a branch per pixel.
inline __m128i keepKeyed(__m128i dp, __m128i sp, __m128i out, __m128i key) {
  const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(sp, splat(kRgbMask)), key);
  return _mm_or_si128(_mm_and_si128(keyed, dp), _mm_andnot_si128(keyed, out));
}

int keyedCopyWide(Pixel* d, const Pixel* s, int n, Pixel keyRgb) {
  const __m128i key = splat(keyRgb), opaque = splat(kOpaque);
  return wideRows(d, s, n, [&](__m128i dp, __m128i sp) {
    return keepKeyed(dp, sp, _mm_or_si128(sp, opaque), key);
  });
}

// Two pixels' channels in 16-bit lanes: s·alpha + d·(255 − alpha), then the
// same rounding division by 255 as div255.
inline __m128i blendHalf(__m128i s16, __m128i d16, __m128i alpha, __m128i inv) {
  const __m128i t = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(s16, alpha), _mm_mullo_epi16(d16, inv)), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

int blendWide(Pixel* d, const Pixel* s, int n, int alpha, Pixel keyRgb) {
  const __m128i a = _mm_set1_epi16(short(alpha)), inv = _mm_set1_epi16(short(255 - alpha));
  const __m128i zero = _mm_setzero_si128(), key = splat(keyRgb), opaque = splat(kOpaque);
  return wideRows(d, s, n, [&](__m128i dp, __m128i sp) {
    const __m128i lo = blendHalf(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), a, inv);
    const __m128i hi = blendHalf(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), a, inv);
    return keepKeyed(dp, sp, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque), key);
  });
}

int hueWide(Pixel* d, const Pixel* s, int n, const HueMatrix& h) {
  constexpr int half = 1 << (kHueBits - 1);
  __m128i fBR[3], fG1[3];
  for (int k = 0; k < 3; ++k) {
    fBR[k] = factorPair(h.m[k][2], h.m[k][0]);
    fG1[k] = factorPair(h.m[k][1], half);
  }
  return wideRows(d, s, n, [&](__m128i, __m128i sp) {
    const Channels c = channels(sp);
    return packPixels(_mm_srai_epi32(weigh(c, fBR[0], fG1[0]), kHueBits),
                      _mm_srai_epi32(weigh(c, fBR[1], fG1[1]), kHueBits),
                      _mm_srai_epi32(weigh(c, fBR[2], fG1[2]), kHueBits));
  });
}

int saturationWide(Pixel* d, const Pixel* s, int n, int gain) {
  constexpr int one = 1 << kSatBits, half = 1 << (kSatBits - 1);
  const __m128i lumaBR = factorPair(29, 77), lumaG1 = factorPair(150, 128);
  const __m128i mix = factorPair(gain, one - gain), round = splat(half), low = splat(0xFF);
  return wideRows(d, s, n, [&](__m128i, __m128i sp) {
    const __m128i greyHigh =
        _mm_slli_epi32(_mm_srli_epi32(weigh(channels(sp), lumaBR, lumaG1), 8), 16);
    auto move = [&](int shift) {  // (channel, grey) · (gain, 1 − gain)
      const __m128i c = _mm_and_si128(_mm_srli_epi32(sp, shift), low);
      return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_or_si128(c, greyHigh), mix), round),
                            kSatBits);
    };
    return packPixels(move(16), move(8), move(0));
  });
}

#else  // no SSE2: the plain functions do every pixel

int copyWide(Pixel*, const Pixel*, int) { return 0; }
int mergePaintWide(Pixel*, const Pixel*, int) { return 0; }
int andWide(Pixel*, const Pixel*, int) { return 0; }
int keyedCopyWide(Pixel*, const Pixel*, int, Pixel) { return 0; }
int blendWide(Pixel*, const Pixel*, int, int, Pixel) { return 0; }
int hueWide(Pixel*, const Pixel*, int, const HueMatrix&) { return 0; }
int saturationWide(Pixel*, const Pixel*, int, int) { return 0; }

#endif

// A row: the wide function as far as it goes, the plain one for the rest.
template <auto Wide, auto Plain, class... Args>
void row(Pixel* d, const Pixel* s, int n, const Args&... args) {
  const int done = Wide(d, s, n, args...);
  Plain(d + done, s + done, n - done, args...);
}

void copyRow(Pixel* d, const Pixel* s, int n) { row<copyWide, copyPlain>(d, s, n); }
void mergePaintRow(Pixel* d, const Pixel* s, int n) {
  row<mergePaintWide, mergePaintPlain>(d, s, n);
}
void andRow(Pixel* d, const Pixel* s, int n) { row<andWide, andPlain>(d, s, n); }
void blendRow(Pixel* d, const Pixel* s, int n, int alpha, Pixel keyRgb) {
  row<blendWide, blendPlain>(d, s, n, alpha, keyRgb);
}
void hueRow(Pixel* d, const Pixel* s, int n, const HueMatrix& h) {
  row<hueWide, huePlain>(d, s, n, h);
}
void saturationRow(Pixel* d, const Pixel* s, int n, int gain) {
  row<saturationWide, saturationPlain>(d, s, n, gain);
}

template <class RowFn>
void forEachRow(Surface& dst, const Surface& src, const CopyRect& c, RowFn row) {
  for (int j = 0; j < c.h; ++j) row(dst.row(c.dy + j) + c.dx, src.row(c.sy + j) + c.sx, c.w);
}

// ---- Mosaic ----

// One destination row of squares: columns [c0, c1) of the rectangle, squares
// starting at multiples of block, each the colour of its first drawn pixel.
void mosaicRow(Pixel* d, const Pixel* s, long long c0, long long c1, long long block) {
  long long c = c0;
  while (c < c1) {
    const long long end = std::min(c1, (c / block + 1) * block);
    const Pixel p = s[c - c0] | kOpaque;
    std::fill(d + (c - c0), d + (end - c0), p);
    c = end;
  }
}

void mosaic(Surface& dst, const Surface& src, const CopyRect& c, long long left, long long top,
            long long block) {
  // left/top: where the clipped part starts inside the unclipped rectangle.
  long long r = top;
  const long long r1 = top + c.h;
  while (r < r1) {
    const long long end = std::min(r1, (r / block + 1) * block);
    Pixel* first = dst.row(int(c.dy + (r - top))) + c.dx;
    mosaicRow(first, src.row(int(c.sy + (r - top))) + c.sx, left, left + c.w, block);
    for (long long k = r + 1; k < end; ++k)
      std::memcpy(dst.row(int(c.dy + (k - top))) + c.dx, first, std::size_t(c.w) * sizeof(Pixel));
    r = end;
  }
}

// ---- Light ----

// The light's reach and its colour at full strength, per channel.
struct LightShape {
  long long radius, r2, core2;
  float r, invSpan;
  int full[3];  // R, G, B added at the centre
};

// How much of the light reaches a pixel at squared distance d2, in 1/256ths:
// all of it inside the core, none from the radius on, a smoothstep between.
inline int lightLevel(long long d2, const LightShape& l) {
  if (d2 >= l.r2) return 0;
  if (d2 <= l.core2) return 256;
  const float dist = std::sqrt(float(d2));
  const float t = std::clamp((l.r - dist) * l.invSpan, 0.0f, 1.0f);
  return int(t * t * (3.0f - 2.0f * t) * 256.0f + 0.5f);
}

inline Pixel lit(Pixel p, int level, const LightShape& l) {
  Pixel out = kOpaque;
  for (int ch = 0; ch < 3; ++ch) {
    const int shift = 16 - 8 * ch;
    const int v = int((p >> shift) & 0xFF) + ((l.full[ch] * level + 128) >> 8);
    out |= Pixel(std::min(v, 255)) << shift;
  }
  return out;
}

void lightPlain(Pixel* row, long long dx, long long dy, int n, const LightShape& l) {
  for (int i = 0; i < n; ++i, ++dx) row[i] = lit(row[i], lightLevel(dx * dx + dy * dy, l), l);
}

#if defined(__SSE2__)
// Squared distances stay exact in 32-bit lanes below this radius.
constexpr long long kWideLightRadius = 46340;

// Four pixels at a time, the same numbers as lightLevel and lit: squared
// distances stepped exactly in 32-bit lanes, the smoothstep in floats, and a
// saturating byte add.
int lightWide(Pixel* row, long long dx, long long dy, int n, const LightShape& l) {
  if (l.radius >= kWideLightRadius) return 0;
  const __m128i step = _mm_set1_epi32(4), sixteen = _mm_set1_epi32(16);
  const __m128i r2 = _mm_set1_epi32(int(l.r2)), core2 = _mm_set1_epi32(int(l.core2));
  const __m128i full = _mm_set_epi16(0, short(l.full[0]), short(l.full[1]), short(l.full[2]), 0,
                                     short(l.full[0]), short(l.full[1]), short(l.full[2]));
  const __m128 r = _mm_set1_ps(l.r), invSpan = _mm_set1_ps(l.invSpan);
  __m128i dxs = _mm_setr_epi32(int(dx), int(dx + 1), int(dx + 2), int(dx + 3));
  __m128i d2 = _mm_add_epi32(_mm_setr_epi32(int(dx * dx), int((dx + 1) * (dx + 1)),
                                            int((dx + 2) * (dx + 2)), int((dx + 3) * (dx + 3))),
                             _mm_set1_epi32(int(dy * dy)));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128 dist = _mm_sqrt_ps(_mm_cvtepi32_ps(d2));
    __m128 t = _mm_mul_ps(_mm_sub_ps(r, dist), invSpan);
    t = _mm_min_ps(_mm_max_ps(t, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    const __m128 f = _mm_mul_ps(_mm_mul_ps(t, t),
                                _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_set1_ps(2.0f), t)));
    __m128i level =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(f, _mm_set1_ps(256.0f)), _mm_set1_ps(0.5f)));
    const __m128i inCore = _mm_or_si128(_mm_cmplt_epi32(d2, core2), _mm_cmpeq_epi32(d2, core2));
    level =
        _mm_or_si128(_mm_andnot_si128(inCore, level), _mm_and_si128(inCore, _mm_set1_epi32(256)));
    level = _mm_and_si128(level, _mm_cmplt_epi32(d2, r2));
    // Each pixel's level into its four 16-bit channel lanes.
    const __m128i l16 = _mm_packs_epi32(level, level);
    const __m128i pairs = _mm_unpacklo_epi16(l16, l16);
    auto add = [&](__m128i lv) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(full, lv), _mm_set1_epi16(128)), 8);
    };
    const __m128i adds = _mm_packus_epi16(add(_mm_unpacklo_epi32(pairs, pairs)),
                                          add(_mm_unpackhi_epi32(pairs, pairs)));
    store4(row + i, _mm_adds_epu8(load4(row + i), adds));
    // (dx + 4)² = dx² + 8·dx + 16
    d2 = _mm_add_epi32(d2, _mm_add_epi32(_mm_slli_epi32(dxs, 3), sixteen));
    dxs = _mm_add_epi32(dxs, step);
  }
  return i;
}
#else
int lightWide(Pixel*, long long, long long, int, const LightShape&) { return 0; }
#endif

void lightRows(Surface& dst, long long x, long long y, const LightShape& l) {
  const long long y0 = std::max<long long>(0, y - l.radius + 1);
  const long long y1 = std::min<long long>(dst.h, y + l.radius);
  for (long long py = y0; py < y1; ++py) {
    const long long dy = py - y;
    const long long reach = (long long)std::sqrt(double(l.r2 - dy * dy));
    const long long x0 = std::max<long long>(0, x - reach);
    const long long x1 = std::min<long long>(dst.w, x + reach + 1);
    if (x1 <= x0) continue;
    Pixel* row = dst.row(int(py)) + x0;
    const int n = int(x1 - x0);
    const int done = lightWide(row, x0 - x, dy, n, l);
    lightPlain(row + done, x0 - x + done, dy, n - done, l);
  }
}

// The filters take the overlap of the destination and source rectangles.
bool clipFilter(const Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                int sw, int sh, CopyRect& c) {
  return clipCopy(dst, x, y, std::min(w, sw), std::min(h, sh), src, sx, sy, c);
}

}  // namespace

namespace fxdetail {

bool usable(const Surface& s) {
  return s.w > 0 && s.h > 0 && s.px.size() >= std::size_t(s.w) * std::size_t(s.h);
}

bool clipCopy(const Surface& dst, long long x, long long y, long long w, long long h,
              const Surface& src, long long sx, long long sy, CopyRect& out) {
  if (w <= 0 || h <= 0 || !usable(dst) || !usable(src)) return false;
  const long long left = std::max({0LL, -x, -sx});
  const long long right = std::min({w, dst.w - x, src.w - sx});
  const long long top = std::max({0LL, -y, -sy});
  const long long bottom = std::min({h, dst.h - y, src.h - sy});
  if (right <= left || bottom <= top) return false;
  out = {int(x + left), int(y + top),      int(sx + left),
         int(sy + top), int(right - left), int(bottom - top)};
  return true;
}

void keyedCopyRow(Pixel* d, const Pixel* s, int n, Pixel keyRgb) {
  row<keyedCopyWide, keyedCopyPlain>(d, s, n, keyRgb);
}

}  // namespace fxdetail

ColorRef fxRGB(int r, int g, int b) {
  return ColorRef((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

Pixel pixelFromColorRef(ColorRef c) {
  return rgbPixel(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

ColorRef colorRefFromPixel(Pixel p) { return fxRGB(int(p >> 16), int(p >> 8), int(p)); }

void fxBitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
              std::int32_t rop) {
  CopyRect c;
  if (!clipCopy(dst, x, y, w, h, src, sx, sy, c)) return;
  switch (rop) {
    case SRCCOPY:
      forEachRow(dst, src, c, copyRow);
      break;
    case MERGEPAINT:
      forEachRow(dst, src, c, mergePaintRow);
      break;
    case SRCAND:
      forEachRow(dst, src, c, andRow);
      break;
    default:
      break;
  }
}

void fxAlphaBlend(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                  int sw, int sh, int alpha, ColorRef key, int /*flags*/) {
  CopyRect c;
  if (alpha <= 0 || !clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  const Pixel keyRgb = pixelFromColorRef(key) & kRgbMask;
  if (alpha >= 255) {
    forEachRow(dst, src, c,
               [&](Pixel* d, const Pixel* s, int n) { fxdetail::keyedCopyRow(d, s, n, keyRgb); });
    return;
  }
  forEachRow(dst, src, c,
             [&](Pixel* d, const Pixel* s, int n) { blendRow(d, s, n, alpha, keyRgb); });
}

void fxMosaic(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
              int sh, int block, int /*flags*/) {
  CopyRect c;
  if (!clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  if (block <= 1) {
    forEachRow(dst, src, c, copyRow);
    return;
  }
  mosaic(dst, src, c, (long long)c.dx - x, (long long)c.dy - y, block);
}

void fxHue(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw,
           int sh, double shift, int /*flags*/) {
  CopyRect c;
  if (!clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  const double turns = std::isfinite(shift) ? std::fmod(shift, 1.0) : 0.0;
  if (turns == 0.0) {
    forEachRow(dst, src, c, copyRow);
    return;
  }
  const HueMatrix m = hueMatrix(turns);
  forEachRow(dst, src, c, [&](Pixel* d, const Pixel* s, int n) { hueRow(d, s, n, m); });
}

void fxSaturation(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
                  int sw, int sh, int amount, int /*flags*/) {
  CopyRect c;
  if (!clipFilter(dst, x, y, w, h, src, sx, sy, sw, sh, c)) return;
  amount = std::clamp(amount, -100, kMaxSaturation);
  if (amount == 0) {
    forEachRow(dst, src, c, copyRow);
    return;
  }
  const int gain = ((100 + amount) * (1 << kSatBits) + 50) / 100;
  forEachRow(dst, src, c, [&](Pixel* d, const Pixel* s, int n) { saturationRow(d, s, n, gain); });
}

void fxLight(Surface& dst, int x, int y, ColorRef colour, int radius, int strength, int core,
             int /*mode*/) {
  if (radius <= 0 || strength <= 0 || !usable(dst)) return;
  strength = std::min(strength, 255);
  core = std::clamp(core, 0, radius);
  LightShape l;
  l.radius = radius;
  l.r2 = (long long)radius * radius;
  l.core2 = (long long)core * core;
  l.r = float(radius);
  l.invSpan = core < radius ? 1.0f / float(radius - core) : 0.0f;
  const int rgb[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
  for (int ch = 0; ch < 3; ++ch) l.full[ch] = div255(rgb[ch] * strength);
  lightRows(dst, x, y, l);
}

}  // namespace skyrend
