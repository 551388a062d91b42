#pragma once
// Cairo drawing helpers shared by every picture family, and the step that
// turns an anti-aliased drawing into hard-edged keyed or masked pixels.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "assets/art/image.h"

namespace skyrend::assets {

// An ARGB cairo surface with its context, transparent when created.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Un-premultiplied colour and alpha of one pixel.
  std::pair<Rgb, int> pixel(int x, int y) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Keyed sprites are drawn with nearest-neighbour sampling and every pixel
// that equals the key is skipped: half-covered edge pixels become either
// solid colour or key, never a blend with the key.
Image keyedImage(const Canvas& c, Rgb key);
// The drawing laid over a solid background (for pictures without a key).
Image flatImage(const Canvas& c, Rgb background);
// Mask-and-sprite sheets: black exactly where the drawing is solid.
Image maskImage(const Canvas& c);
// The sprite for a given mask: the drawing's colour inside it, white outside.
Image spriteImage(const Canvas& c, const Image& mask);

// Never exactly the key: solid pixels that happen to equal it move by one.
Rgb avoidKey(Rgb c, Rgb key);

// Colour arithmetic on 0xRRGGBB.
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double factor);  // < 1 darker, > 1 lighter (towards white)
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

struct Stop {
  double offset;
  Rgb colour;
  double alpha = 1.0;
};
void linearFill(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<Stop> stops);
void radialFill(cairo_t* cr, double cx, double cy, double r0, double r1,
                std::initializer_list<Stop> stops, double fx = 0, double fy = 0);

// Fills the current path with `fill`, strokes it with `outline` of width w.
void fillStroke(cairo_t* cr, Rgb outline, double w);
// Path helpers.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A closed polygon from (x, y) pairs.
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts);
// The same polygon mirrored across y = 0 (for symmetric plan views).
void mirroredPolygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> halfPts);

// Text through fontconfig by family name.
constexpr const char* kCjkFont = "WenQuanYi Micro Hei";
constexpr const char* kLatinFont = "Liberation Sans";
enum class Align { Left, Centre, Right };
void setFont(cairo_t* cr, const char* family, double size, bool bold);
// Adds the text's outline to the path, its baseline at y; returns the width.
double textPath(cairo_t* cr, const char* utf8, double x, double y, Align align);
double textWidth(cairo_t* cr, const char* utf8);

// Deterministic random numbers (the same on every build and machine).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();                    // [0, 1)
  double range(double lo, double hi);  // [lo, hi)
  int below(int n);                    // 0..n-1

 private:
  std::uint64_t state_;
};

// Smooth value noise that repeats every `periodX` units in x, so maps drawn
// from it tile; fbm sums octaves whose periods still divide the width.
class Noise {
 public:
  Noise(std::uint64_t seed, int periodX);
  double at(double x, double y) const;  // about -1..1
  double fbm(double x, double y, int octaves, double gain = 0.5) const;

 private:
  double lattice(int ix, int iy) const;
  std::uint64_t seed_;
  int period_;
};

}  // namespace skyrend::assets
