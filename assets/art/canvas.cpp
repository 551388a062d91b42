/*
 * Wraps a cairo ARGB image surface and its context, offers path, colour, gradient and text helpers
 * for drawing on it, and turns a finished drawing into Image pixels. Drawing code builds a path,
 * sets a source with setColour, linearFill or radialFill, then fills or calls fillStroke. A
 * converter then flushes the surface and reads each pixel back un-premultiplied through
 * Canvas::pixel. keyedImage and maskImage share one alpha threshold of 128, so a mask and a keyed
 * sprite agree on which pixels are solid. Rng and Noise give seeded, repeatable numbers for
 * picture generators.
 */
#include "assets/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace skyrend::assets {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // cairo_create on a failed surface yields a context in an error state, so this one check also
  // covers the surface.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cairo: cannot create canvas");
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Reads the stored 32-bit word, with alpha in the top byte and colour premultiplied, and divides
// each channel back by alpha with rounding. Example: alpha 128 and stored red 64 give
// (64*255+64)/128 = 128. x and y must lie inside the surface; nothing checks them.
std::pair<Rgb, int> Canvas::pixel(int x, int y) const {
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const auto p =
      *reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride + std::size_t(x) * 4);
  const int a = int(p >> 24);
  // Fully transparent pixels carry no colour, so they report black with alpha 0 rather than
  // dividing by zero.
  if (a == 0) return {0, 0};
  auto un = [a](std::uint32_t v) {
    return std::uint32_t(std::min(255, int((v * 255 + a / 2) / a)));
  };
  const Rgb c = (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
  return {c, a};
}

// Flipping the lowest blue bit moves a colour equal to the key by one step, e.g. key 0x00FF00
// becomes 0x00FF01; every other colour passes through unchanged.
Rgb avoidKey(Rgb c, Rgb key) { return c == key ? c ^ 1u : c; }

Image keyedImage(const Canvas& c, Rgb key) {
  // Pending cairo drawing must reach pixel memory before it is read.
  cairo_surface_flush(c.surface());
  Image img(c.width(), c.height(), key);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const auto [rgb, a] = c.pixel(x, y);
      // Pixels at least half opaque become solid colour and the rest keep the key, so a 40%
      // covered edge pixel (alpha 102) stays key.
      if (a >= 128) img.at(x, y) = avoidKey(rgb, key);
    }
  }
  return img;
}

Image flatImage(const Canvas& c, Rgb background) {
  cairo_surface_flush(c.surface());
  Image img(c.width(), c.height(), background);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const auto [rgb, a] = c.pixel(x, y);
      // Blends by coverage using the un-premultiplied colour; a transparent pixel gives t = 0 and
      // so exactly the background.
      img.at(x, y) = mix(background, rgb, a / 255.0);
    }
  }
  return img;
}

Image maskImage(const Canvas& c) {
  cairo_surface_flush(c.surface());
  Image img(c.width(), c.height(), kWhite);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (c.pixel(x, y).second >= 128) img.at(x, y) = kBlack;
    }
  }
  return img;
}

Image spriteImage(const Canvas& c, const Image& mask) {
  cairo_surface_flush(c.surface());
  Image img(c.width(), c.height(), kWhite);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (mask.at(x, y) != kBlack) continue;
      const auto [rgb, a] = c.pixel(x, y);
      // With a mask from this same canvas every black pixel has alpha 128 or more; the grey covers
      // a transparent pixel under some other mask, and avoidKey keeps a drawn white from reading
      // as outside.
      img.at(x, y) = avoidKey(a > 0 ? rgb : 0x808080, kWhite);
    }
  }
  return img;
}

// Interpolates each byte channel on its own, from a at t = 0 to b at t = 1, with rounding; t
// outside 0..1 is clamped.
Rgb mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  Rgb out = 0;
  for (int s = 0; s <= 16; s += 8) {
    const double va = (a >> s) & 0xFF;
    const double vb = (b >> s) & 0xFF;
    out |= Rgb(std::lround(va + (vb - va) * t)) << s;
  }
  return out;
}

// Example: shade(0x804020, 0.5) = mix(black, c, 0.5) = 0x402010; shade(c, 1.25) moves a quarter of
// the way to white, and any factor of 2 or more gives white.
Rgb shade(Rgb c, double factor) {
  if (factor <= 1.0) return mix(0x000000, c, factor);
  return mix(c, 0xFFFFFF, factor - 1.0);
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                        (c & 0xFF) / 255.0, alpha);
}

namespace {
void addStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops) {
    cairo_pattern_add_color_stop_rgba(p, s.offset, ((s.colour >> 16) & 0xFF) / 255.0,
                                      ((s.colour >> 8) & 0xFF) / 255.0, (s.colour & 0xFF) / 255.0,
                                      s.alpha);
  }
}
}  // namespace

void linearFill(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<Stop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(p, stops);
  // The context keeps its own reference to the pattern, so dropping ours here leaves the source in
  // place.
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void radialFill(cairo_t* cr, double cx, double cy, double r0, double r1,
                std::initializer_list<Stop> stops, double fx, double fy) {
  // The inner circle's centre is offset by (fx, fy) from the outer one, which puts the gradient's
  // bright core off-centre.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx + fx, cy + fy, r0, cx, cy, r1);
  addStops(p, stops);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// Expects the caller to have built a path and set the fill source; fill_preserve keeps the path
// for the stroke, and the stroke then clears it.
void fillStroke(cairo_t* cr, Rgb outline, double w) {
  cairo_fill_preserve(cr);
  setColour(cr, outline);
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts a new sub-path so the first arc does not join the current point; the corner arcs then
  // run top-right, bottom-right, bottom-left, top-left.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // The unit circle is scaled into an ellipse; the path keeps that shape after cairo_restore,
  // while later line widths are no longer scaled.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
  bool first = true;
  for (const auto& [x, y] : pts) {
    if (first)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
}

// Traces the points forward, then backward with y negated. Example: {(14,5), (-16,38)} gives
// (14,5), (-16,38), (-16,-38), (14,-5).
void mirroredPolygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> halfPts) {
  bool first = true;
  for (const auto& [x, y] : halfPts) {
    if (first)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
    first = false;
  }
  for (auto it = std::rbegin(halfPts); it != std::rend(halfPts); ++it)
    cairo_line_to(cr, it->first, -it->second);
  cairo_close_path(cr);
}

void setFont(cairo_t* cr, const char* family, double size, bool bold) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const char* utf8) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8, &ext);
  // The advance, not the ink extent, so trailing spaces count toward alignment.
  return ext.x_advance;
}

double textPath(cairo_t* cr, const char* utf8, double x, double y, Align align) {
  const double w = textWidth(cr, utf8);
  // Centre shifts left by half the width and Right by all of it; y stays the baseline in every
  // case.
  if (align == Align::Centre) x -= w / 2;
  if (align == Align::Right) x -= w;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, utf8);
  return w;
}

// Each call steps the state by a fixed constant and scrambles the result, so the sequence depends
// only on the seed and the number of calls.
std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits and scales them into [0, 1).
double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
int Rng::below(int n) { return int(uniform() * n); }

Noise::Noise(std::uint64_t seed, int periodX) : seed_(seed), period_(periodX) {}

double Noise::lattice(int ix, int iy) const {
  // Wraps x into 0..period-1, negatives included: with period 8, ix = -1 maps to 7. iy is not
  // wrapped, so only x repeats.
  ix = ((ix % period_) + period_) % period_;
  std::uint64_t h = seed_ ^ (std::uint64_t(std::uint32_t(ix)) * 0x9E3779B97F4A7C15ull) ^
                    (std::uint64_t(std::uint32_t(iy)) * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return double(h >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double Noise::at(double x, double y) const {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const double tx = x - fx, ty = y - fy;
  // Smoothstep weights 3t^2 - 2t^3 flatten the slope at lattice points, and tx = 0.5 gives sx =
  // 0.5; the result is a blend of the four corner values.
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double a = lattice(ix, iy), b = lattice(ix + 1, iy);
  const double c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// x, y are in units of the base lattice; each octave doubles the frequency,
// and the lattice period doubles with it so the wrap stays exact.
double Noise::fbm(double x, double y, int octaves, double gain) const {
  double sum = 0, amp = 1, norm = 0, freq = 1;
  for (int o = 0; o < octaves; ++o) {
    // Octave o gets its own seed and a period scaled by freq; since it samples at x * freq, its
    // wrap still falls every period_ base units.
    Noise layer(seed_ + std::uint64_t(o) * 7919, period_ * int(freq));
    sum += amp * layer.at(x * freq, y * freq);
    norm += amp;
    amp *= gain;
    freq *= 2;
  }
  // Dividing by the summed amplitudes keeps the result in the single-octave range: three octaves
  // at gain 0.5 weigh 1, 0.5 and 0.25 over 1.75.
  return sum / norm;
}

}  // namespace skyrend::assets
