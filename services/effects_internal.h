#pragma once
// Shared by the effects sources; callers have no use for them.
//
// The inner loops of the effects library work on one row of pixels at a
// time, after the routine has clipped. They are plain loops without per-pixel
// branches, built with -O3 so the compiler turns them into vector code, once
// for any x86-64 and once for AVX2 (effects_rows.cpp). The routines in
// effects.cpp only clip and walk the rows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "services/surface.h"

namespace skyrend {

// The drawn (not key) pixels of a picture as runs, by row: row y's runs are
// runs[rowFirst[y] .. rowFirst[y + 1]), in order, so that a keyed draw reads
// only the pixels it draws, straight from the picture (indexing made them
// opaque). No copy of the pixels: the pictures are most of the game's memory.
struct KeyedRuns {
  struct Run {
    int y;
    int begin, end;  // columns [begin, end)
    int at;          // where its first pixel lies in the pixel store
  };
  const Pixel* pixels = nullptr;  // the pixel store they describe
  int w = 0, h = 0;
  Pixel keyRgb = 0;
  std::vector<int> rowFirst;
  std::vector<Run> runs;
};

namespace fxdetail {

constexpr Pixel kRgbMask = 0x00FFFFFFu;

// The index of src for keyRgb if it describes src's pixel store, or null.
const KeyedRuns* keyedRunsFor(const Surface& src, Pixel keyRgb);

// The row loops come in sets, one per instruction set. The widest set the
// processor can run is in use from the start; tests switch sets to hold each
// to the reference routines.
enum class RowLoopSet { Baseline, Sse42, Avx2, Avx512 };
bool rowLoopSetAvailable(RowLoopSet set);
void useRowLoopSet(RowLoopSet set);  // the baseline where `set` is not available
void useWidestRowLoopSet();
const char* rowLoopSetName();  // of the set in use

// A copy between two surfaces cut down to what both can hold: dst pixels
// (dx..dx+w, dy..dy+h) take src pixels (sx..sx+w, sy..sy+h), all inside.
struct CopyRect {
  int dx = 0, dy = 0, sx = 0, sy = 0, w = 0, h = 0;
};

// A surface whose pixel store really holds w×h pixels; anything else is
// treated as empty, so a hand-built Surface cannot lead a routine astray.
bool usable(const Surface& s);

// Clips the w×h copy from (sx, sy) of src to (x, y) of dst; false when
// nothing is left. 64-bit so that coordinates near ±2^31 cannot wrap.
bool clipCopy(const Surface& dst, long long x, long long y, long long w, long long h,
              const Surface& src, long long sx, long long sy, CopyRect& out);

// The copy with src pixels whose RGB is keyRgb left out (run by run when src
// is indexed for that key).
void keyedCopy(Surface& dst, const Surface& src, const CopyRect& c, Pixel keyRgb);

void copyRow(Pixel* d, const Pixel* s, int n);
// copyRow with stores that bypass the caches, for copies bigger than
// streamCopyThreshold() bytes (source and destination together);
// streamCopyDone() orders those stores before anything that follows.
void streamCopyRow(Pixel* d, const Pixel* s, int n);
void streamCopyDone();
std::size_t streamCopyThreshold();
void mergePaintRow(Pixel* d, const Pixel* s, int n);  // d | ~s
void andRow(Pixel* d, const Pixel* s, int n);         // d & s

// Source pixels whose RGB is keyRgb leave the destination as it was.
void keyedCopyRow(Pixel* d, const Pixel* s, int n, Pixel keyRgb);
void blendRow(Pixel* d, const Pixel* s, int n, int alpha, Pixel keyRgb);  // alpha 1..254

// Colour matrices in 1/16384ths, rows out R, G, B, columns in R, G, B.
constexpr int kHueBits = 14;
struct HueMatrix {
  int m[3][3];
};
// Turn by `turns` about the grey axis (1,1,1)/√3, so R+G+B is kept.
HueMatrix hueMatrix(double turns);
void hueRow(Pixel* d, const Pixel* s, int n, const HueMatrix& h);

// Saturation gain in 1/2048ths: each channel moves from the pixel's luma
// by gain/2048 of its distance.
constexpr int kSatBits = 11;
constexpr int kMaxSaturation = 1000;  // keeps gain and 1 − gain within 16 bits
int saturationGain(int amount);
inline int luma(int r, int g, int b) { return (77 * r + 150 * g + 29 * b + 128) >> 8; }
void saturationRow(Pixel* d, const Pixel* s, int n, int gain);

// A light's reach and its colour at full strength.
struct LightShape {
  long long radius, r2, core2;
  float r, invSpan;
  int full[3];  // R, G, B added at the centre
};
// radius > 0 and strength > 0; strength is capped at 255 and core kept
// within 0..radius.
LightShape lightShape(int colourRef, int radius, int strength, int core);
// How much of the light reaches squared distance d2, in 1/256ths.
int lightLevel(long long d2, const LightShape& l);
// The packed R, G, B that the light adds at each of n pixels of a row, the
// first at offset (dx0, dy) from the centre. Needs radius < kWideLightRadius.
constexpr long long kWideLightRadius = 46340;  // squared distances fit 31 bits
void lightAddsRow(Pixel* adds, int dx0, int dy, int n, const LightShape& l);
// Copies runs [run, last) of an index, their pixels at pixels[r.at], to
// base[origin + r.y·rowStep + r.begin]: a keyed copy of whole rows.
void copyRuns(Pixel* base, std::ptrdiff_t origin, std::ptrdiff_t rowStep, const KeyedRuns::Run* run,
              const KeyedRuns::Run* last, const Pixel* pixels);

// A run of n pixels between stores that do not overlap, in blocks of 8 (of 4
// below 8), the last block overlapping the one before: a handful of vector
// moves and no loop tail for runs of any length (ours are 20 to 30 pixels).
template <int Block>
inline void copyBlock(Pixel* d, const Pixel* s) {
  std::memcpy(d, s, Block * sizeof(Pixel));
}
inline void copyRun(Pixel* d, const Pixel* s, int n) {
  if (n >= 8) {
    for (int i = 0; i + 8 < n; i += 8) copyBlock<8>(d + i, s + i);
    copyBlock<8>(d + n - 8, s + n - 8);
  } else if (n >= 4) {
    copyBlock<4>(d, s);
    copyBlock<4>(d + n - 4, s + n - 4);
  } else {
    for (int i = 0; i < n; ++i) d[i] = s[i];
  }
}

// Per channel, saturating at 255.
void addSaturatedRow(Pixel* d, const Pixel* adds, int n);
// d[i] = s[n − 1 − i]
void reverseRow(Pixel* d, const Pixel* s, int n);

}  // namespace fxdetail
}  // namespace skyrend
