/*
 * Composes the 800x600 window picture into pixel rows the caller gives: it fills the layout's back
 * colour, draws the three fixed labels, copies the game canvas and the visible buttons' faces over
 * them, and draws the overlay labels last. Labels are rendered with SDL_ttf from fonts that
 * fontconfig finds, a Latin face and a CJK one chosen per character. Each label's text is kept as
 * a one-byte coverage mask and blended over what lies beneath. A mask is rebuilt only when its
 * caption, size or box changes, and the two fonts are opened once and then resized in place.
 * composeInto sets target_ and its stride for the length of one call, and the drawing helpers
 * write through targetRow.
 */
#include "services/sdl/window_picture.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

namespace skyrend {
namespace {

// Screen resolution the labels' point sizes were designed for.
constexpr unsigned kDpi = 96;
// Used for CJK text only when fontconfig finds no Simplified Chinese font, and only if this file
// exists.
constexpr const char* kCjkFallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Fills `path` and `index` from the best match for a fontconfig pattern. Both are left unchanged
// when the pattern cannot be parsed or the match names no file. The index is 0 when the match
// carries none.
bool matchFont(FcConfig* config, const char* pattern, std::string& path, long& index) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!wanted) return false;
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, wanted, &result);
  FcPatternDestroy(wanted);
  if (!found) return false;
  FcChar8* file = nullptr;
  int faceIndex = 0;
  bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    // `file` points into `found`, so the path is copied here before `found` is destroyed below.
    path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &faceIndex);
    index = faceIndex;
  }
  FcPatternDestroy(found);
  return ok;
}

// One code point from UTF-8; a broken sequence counts as one replacement char.
char32_t decodeUtf8(const std::string& s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
  // A stray continuation byte, an invalid lead byte, or a sequence cut short by the string's end
  // consumes exactly one byte.
  if (extra < 0 || i + std::size_t(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For "é"
  // (C3 A9), 0xC3 & 0x1F = 0x03, then (0x03 << 6) | (0xA9 & 0x3F) = 0xE9.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto cont = static_cast<unsigned char>(s[i + std::size_t(k)]);
    if ((cont & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the bad byte is decoded again as the start of the next
      // character.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cont & 0x3F);
  }
  i += std::size_t(extra) + 1;
  return cp;
}

struct Run {
  TTF_Font* font;
  std::string text;
};

// Splits a caption where the font changes: the Latin font wherever it has the
// glyph, the CJK font for the rest.
std::vector<Run> splitRuns(const std::string& caption, TTF_Font* latin, TTF_Font* cjk) {
  std::vector<Run> runs;
  std::size_t i = 0;
  while (i < caption.size()) {
    const std::size_t start = i;
    const char32_t cp = decodeUtf8(caption, i);
    // With only one font, every character goes to it. With both, Latin is used wherever it has the
    // glyph.
    const bool useLatin = latin && (!cjk || TTF_GlyphIsProvided32(latin, cp));
    TTF_Font* font = useLatin ? latin : cjk;
    if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
    // The caption's own bytes are appended, not the decoded code point, so each run stays valid
    // input for TTF_RenderUTF8.
    runs.back().text.append(caption, start, i - start);
  }
  return runs;
}

// Lays one 8-bit channel of `over` on `under` with coverage a in 0..255, rounded to the nearest
// value. For c=255, d=0, a=128: (32640+127)/255 = 128.
std::uint8_t blendChannel(Pixel under, Pixel over, int shift, unsigned a) {
  const unsigned d = (under >> shift) & 0xFF, c = (over >> shift) & 0xFF;
  return std::uint8_t((c * a + d * (255 - a) + 127) / 255);
}

}  // namespace

LabelFontFiles findLabelFonts() {
  LabelFontFiles files;
  // A configuration of our own, dropped after the look-up, rather than
  // fontconfig's global one, which would stay allocated for the whole run.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config) matchFont(config, "Liberation Sans", files.latinPath, files.latinIndex);
  // Only the CJK result is checked, because a missing CJK match falls back to kCjkFallback below.
  const bool cjkFound = config && matchFont(config, ":lang=zh-cn", files.cjkPath, files.cjkIndex);
  if (config) FcConfigDestroy(config);
  if (!cjkFound) {
    std::error_code ec;
    if (std::filesystem::exists(kCjkFallback, ec)) files.cjkPath = kCjkFallback;
  }
  return files;
}

WindowPicture::WindowPicture(LabelFontFiles fonts) : files_(std::move(fonts)) {}

// One Fonts set serves every label. The first call opens both files at the size asked for, and
// later calls only resize the open fonts when the size differs. `opened` is set whatever the
// outcome, so a font that failed to open stays null.
WindowPicture::Fonts* WindowPicture::fontsFor(int points) {
  Fonts& f = fonts_;
  if (!f.opened) {
    // Without TTF_Init there are no fonts; remember that so we do not retry.
    auto open = [&](const std::string& path, long index) -> TTF_Font* {
      if (path.empty() || !TTF_WasInit()) return nullptr;
      return TTF_OpenFontIndexDPI(path.c_str(), points, index, kDpi, kDpi);
    };
    f.opened = true;
    f.latin.reset(open(files_.latinPath, files_.latinIndex));
    f.cjk.reset(open(files_.cjkPath, files_.cjkIndex));
  } else if (f.points != points) {
    for (TTF_Font* font : {f.latin.get(), f.cjk.get()}) {
      if (font) TTF_SetFontSizeDPI(font, points, kDpi, kDpi);
    }
  }
  f.points = points;
  return &f;
}

void WindowPicture::renderCaption(const LabelControl& label, Caption& cache) {
  cache.valid = true;
  cache.text = label.caption;
  cache.points = label.points;
  cache.boxW = label.w;
  cache.boxH = label.h;
  cache.w = cache.h = 0;
  cache.coverage.clear();

  Fonts* fonts = fontsFor(label.points);
  // With no font at all, the mask is left empty but valid, so drawLabel does not try again until
  // the caption, size or box changes.
  if (!fonts->latin && !fonts->cjk) return;

  struct Piece {
    SdlSurfacePtr pixels;
    int ascent;
  };
  std::vector<Piece> pieces;
  int lineAscent = 0;
  for (Run& run : splitRuns(label.caption, fonts->latin.get(), fonts->cjk.get())) {
    SdlSurfacePtr rendered(
        TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
    // The text is rendered white, so only its alpha matters: that alpha becomes the coverage. A
    // run that fails to render is left out of the line.
    if (!rendered) continue;
    // Coverage is read from bits 24..31 below, which is the alpha channel only in ARGB8888.
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
      rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      if (!rendered) continue;
    }
    const int ascent = TTF_FontAscent(run.font);
    lineAscent = std::max(lineAscent, ascent);
    pieces.push_back({std::move(rendered), ascent});
  }

  // All runs stand on one baseline; the line starts at the box's top-left.
  int lineW = 0, lineH = 0;
  // Each piece sits lower than the tallest ascent by the difference in ascents. With ascents 16
  // and 14 and heights 20 and 18, the second piece starts 2 rows down, so lineH = max(20, 2 + 18)
  // = 20.
  for (const Piece& p : pieces) {
    lineW += p.pixels->w;
    lineH = std::max(lineH, lineAscent - p.ascent + p.pixels->h);
  }
  // The mask is cut to the label's box, and a negative box size counts as 0. Glyph pixels past its
  // right or bottom edge are skipped by the loop bounds below.
  cache.w = std::clamp(lineW, 0, std::max(label.w, 0));
  cache.h = std::clamp(lineH, 0, std::max(label.h, 0));
  cache.coverage.assign(std::size_t(cache.w) * std::size_t(cache.h), 0);

  int penX = 0;
  for (const Piece& p : pieces) {
    const SDL_Surface* s = p.pixels.get();
    const int top = lineAscent - p.ascent;
    for (int y = 0; y < s->h && top + y < cache.h; ++y) {
      const auto* src = reinterpret_cast<const Pixel*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                       std::size_t(y) * std::size_t(s->pitch));
      std::uint8_t* dst = cache.coverage.data() + std::size_t(top + y) * std::size_t(cache.w);
      for (int x = 0; x < s->w && penX + x < cache.w; ++x) {
        // Neighbouring glyphs of two runs may overlap by a pixel: keep the stronger.
        const auto a = std::uint8_t(src[x] >> 24);
        dst[penX + x] = std::max(dst[penX + x], a);
      }
    }
    penX += s->w;
  }
}

void WindowPicture::drawLabel(const LabelControl& label, Caption& cache) {
  // The mask is rebuilt only when one of the values it was made from differs from the label's
  // current ones.
  if (!cache.valid || cache.text != label.caption || cache.points != label.points ||
      cache.boxW != label.w || cache.boxH != label.h) {
    renderCaption(label, cache);
  }
  // An opaque label first paints its whole box. Otherwise the text blends over whatever
  // composeInto drew before it.
  if (label.opaque) fillRect(label.x, label.y, label.w, label.h, kOpaque | label.backColor);
  blendCoverage(cache, label.x, label.y, kOpaque | label.textColor);
}

void WindowPicture::fillRect(int x, int y, int w, int h, Pixel colour) {
  // Clipped to the 800x600 picture; a box lying wholly outside it draws nothing.
  const int x0 = std::max(x, 0), x1 = std::min(x + w, kWidth);
  if (x1 <= x0) return;
  for (int row = std::max(y, 0); row < std::min(y + h, kHeight); ++row) {
    std::fill(targetRow(row) + x0, targetRow(row) + x1, colour);
  }
}

void WindowPicture::blendCoverage(const Caption& cache, int left, int top, Pixel text) {
  const int x0 = std::max(left, 0), x1 = std::min(left + cache.w, kWidth);
  const int y0 = std::max(top, 0), y1 = std::min(top + cache.h, kHeight);
  for (int y = y0; y < y1; ++y) {
    // The mask is indexed from the label's own corner, so a label hanging off the left or top edge
    // loses only its hidden part.
    const std::uint8_t* cov = cache.coverage.data() + std::size_t(y - top) * std::size_t(cache.w);
    Pixel* row = targetRow(y);
    for (int x = x0; x < x1; ++x) {
      const unsigned a = cov[x - left];
      // Zero coverage leaves the pixel unchanged; every pixel that is written is opaque.
      if (a == 0) continue;
      const Pixel d = row[x];
      row[x] = kOpaque | Pixel(blendChannel(d, text, 16, a)) << 16 |
               Pixel(blendChannel(d, text, 8, a)) << 8 | Pixel(blendChannel(d, text, 0, a));
    }
  }
}

// Clips a w-by-h block of src, placed at (x, y), to both the source and the picture. For example,
// x=-10 with w=50 starts 10 pixels into the source, at column 0, and copies 40. x=780 with w=50
// copies only the 20 columns up to 800.
Placement WindowPicture::place(const Surface& src, int x, int y, int w, int h) {
  w = std::min(w, src.w);
  h = std::min(h, src.h);
  Placement p;
  p.srcX = std::max(0, -x);
  p.srcY = std::max(0, -y);
  p.x = x + p.srcX;
  p.y = y + p.srcY;
  p.w = std::max(0, std::min(w - p.srcX, kWidth - p.x));
  p.h = std::max(0, std::min(h - p.srcY, kHeight - p.y));
  return p;
}

void WindowPicture::copyRect(const Surface& src, int dx, int dy, int w, int h) {
  const Placement p = place(src, dx, dy, w, h);
  if (p.empty()) return;
  for (int y = 0; y < p.h; ++y) {
    const Pixel* from = src.row(p.srcY + y) + p.srcX;
    std::copy(from, from + p.w, targetRow(p.y + y) + p.x);
  }
}

const Surface& WindowPicture::compose(const Surface& canvas, const WindowLayout& layout,
                                      std::optional<Button> pointed) {
  // Allocated on the first call and reused after that; its stride is its width.
  if (picture_.empty()) picture_ = Surface(kWidth, kHeight);
  composeInto(picture_.px.data(), picture_.w, canvas, layout, pointed);
  return picture_;
}

void WindowPicture::composeInto(Pixel* pixels, std::ptrdiff_t stride, const Surface& canvas,
                                const WindowLayout& layout, std::optional<Button> pointed) {
  target_ = pixels;
  targetStride_ = stride;
  fillRect(0, 0, kWidth, kHeight, kOpaque | layout.backColor);
  // Each fixed label keeps its own caption mask at the same index in captions_.
  const LabelControl* labels[] = {&layout.LABEL1, &layout.Label3, &layout.Label4};
  for (std::size_t i = 0; i < captions_.size(); ++i) {
    if (labels[i]->visible) drawLabel(*labels[i], captions_[i]);
  }
  // The canvas covers the fixed labels where they overlap. SdlDisplay::uploadPicture stacks its
  // partial updates in this same canvas-then-buttons order.
  copyRect(canvas, layout.backX, layout.backY, canvas.w, canvas.h);
  for (const auto& [b, which] : buttonsOf(layout)) {
    if (b->visible && b->face) copyRect(faces_.face(which, *b, pointed), b->x, b->y, b->w, b->h);
  }
  // The overlay caches only ever grow, so a shorter overlay list leaves the masks of the later
  // entries in place.
  if (overlayCaptions_.size() < layout.overlay.size())
    overlayCaptions_.resize(layout.overlay.size());
  for (std::size_t i = 0; i < layout.overlay.size(); ++i) {
    if (layout.overlay[i].visible) drawLabel(layout.overlay[i], overlayCaptions_[i]);
  }
  // target_ points at the caller's pixels only during this call.
  target_ = nullptr;
}

}  // namespace skyrend
