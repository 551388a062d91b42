#pragma once
// The window's own picture: its background, the labels, the canvas at its
// place and the picture buttons, composed into one surface. Used by the real
// display and by the headless runner's screenshots, so it needs no video
// subsystem: only TTF_Init for the labels' text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/button_face.h"
#include "services/platform.h"
#include "services/sdl/sdl_handles.h"

namespace skyrend {

// Where the labels' two fonts live. The captions mix Latin text with Chinese:
// Latin runs use a font with Arial's metrics, everything it lacks goes to a
// CJK font. An empty or unopenable path just leaves that font out.
struct LabelFontFiles {
  std::string latinPath;
  long latinIndex = 0;
  std::string cjkPath;
  long cjkIndex = 0;
};

// Asks fontconfig for "Liberation Sans" (or the nearest sans) and for a font
// covering simplified Chinese.
LabelFontFiles findLabelFonts();

// Where a w×h piece of a picture lands when drawn at (x, y) of the window
// picture: the part of it inside, or nothing (w or h 0).
struct Placement {
  int srcX = 0, srcY = 0;  // first pixel taken from the picture
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

class WindowPicture {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  // A picture (the canvas, a button face) drawn w×h at (x, y): no more of it
  // than it has, cut to the window picture.
  static Placement place(const Surface& src, int x, int y, int w, int h);

  // Whether a picture composed with `shown` becomes one composed with `next`
  // by drawing only the canvas and the buttons again: the layout is the same
  // and nothing but the buttons lies over the canvas.
  static bool onlyCanvasChanges(const WindowLayout& shown, const WindowLayout& next) {
    return next == shown && next.overlay.empty();
  }

  explicit WindowPicture(LabelFontFiles fonts = findLabelFonts());
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  // Returns the composed picture; it is the same surface every time, valid
  // until the next call.
  const Surface& compose(const Surface& canvas, const WindowLayout& layout,
                         std::optional<Button> pointed = std::nullopt);
  // Composes straight into kWidth×kHeight pixels whose rows lie `stride`
  // pixels apart (a locked texture), so the window needs no picture of its
  // own beside the canvas and the texture. The button under the pointer, if
  // any, shows its lit face.
  void composeInto(Pixel* pixels, std::ptrdiff_t stride, const Surface& canvas,
                   const WindowLayout& layout, std::optional<Button> pointed = std::nullopt);
  const Surface& buttonFace(Button which, const ButtonControl& b, std::optional<Button> pointed) {
    return faces_.face(which, b, pointed);
  }

 private:
  // One face per font file, set to each caption's size as it is rendered: a
  // face of the CJK font costs more memory than all the captions together.
  struct Fonts {
    bool opened = false;
    int points = 0;
    TtfFontPtr latin;
    TtfFontPtr cjk;
  };
  // A label's caption rendered as coverage (0..255) over the part of its box
  // the text fills; rebuilt only when what it depends on changes.
  struct Caption {
    bool valid = false;
    std::string text;
    int points = 0, boxW = 0, boxH = 0;
    int w = 0, h = 0;
    std::vector<std::uint8_t> coverage;
  };

  Fonts* fontsFor(int points);
  void renderCaption(const LabelControl& label, Caption& cache);
  void drawLabel(const LabelControl& label, Caption& cache);
  void fillRect(int x, int y, int w, int h, Pixel colour);
  void blendCoverage(const Caption& cache, int left, int top, Pixel text);
  void copyRect(const Surface& src, int dx, int dy, int w, int h);
  Pixel* targetRow(int y) const { return target_ + std::ptrdiff_t(y) * targetStride_; }

  LabelFontFiles files_;
  Fonts fonts_;
  std::array<Caption, 3> captions_;
  std::vector<Caption> overlayCaptions_;
  Surface picture_;  // for compose, made on its first call
  ButtonFaces faces_;
  Pixel* target_ = nullptr;
  std::ptrdiff_t targetStride_ = 0;
};

}  // namespace skyrend
