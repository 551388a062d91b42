// The desktop icon: player 1's jet climbing out of a blue sky, drawn from
// the same paths as its plan view in play, once as vector and once per size.
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

#include "assets/art/art.h"
#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

constexpr double kSide = 256;  // the icon is drawn on a 256 grid and scaled

void sky(cairo_t* cr) {
  roundedRect(cr, 8, 8, kSide - 16, kSide - 16, 44);
  linearFill(cr, 0, 8, 0, kSide - 8, {{0, 0x8AD4F6}, {0.55, 0x3C8CCC}, {1, 0x1A4E8C}});
  cairo_fill_preserve(cr);
  setColour(cr, 0x0E2E56);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void cloud(cairo_t* cr, double x, double y, double r) {
  for (auto [dx, dy, k] : {std::tuple{-1.0, 0.2, 0.7}, {0.0, -0.2, 1.0}, {1.1, 0.25, 0.65}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + dx * r, y + dy * r, r * k, 0, 2 * M_PI);
  }
  setColour(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
}

// Two flames behind the nozzles (the plan view's tail is at x = -62).
void flames(cairo_t* cr) {
  for (double s : {-1.0, 1.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, -60, 4.5 * s - 3.2);
    cairo_curve_to(cr, -74, 4.5 * s - 3.5, -88, 4.5 * s - 1, -96, 4.5 * s);
    cairo_curve_to(cr, -88, 4.5 * s + 1, -74, 4.5 * s + 3.5, -60, 4.5 * s + 3.2);
    cairo_close_path(cr);
    linearFill(cr, -60, 0, -96, 0,
               {{0, 0xFFFBE0}, {0.3, 0xFFD040}, {0.7, 0xFF7A1A}, {1, 0xD02A10, 0.0}});
    cairo_fill(cr);
  }
}

void trail(cairo_t* cr) {
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, -66, 4.5 * s);
    cairo_line_to(cr, -180, 4.5 * s);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, 4);
  linearFill(cr, -66, 0, -180, 0, {{0, 0xFFFFFF, 0.0}, {0.2, 0xFFFFFF, 0.75}, {1, 0xFFFFFF, 0.0}});
  cairo_stroke(cr);
}

// Below 48 px clouds and trails turn to smudges: the small sizes show the
// jet alone, larger, so that its shape still reads.
void drawIcon(cairo_t* cr, double size) {
  const bool small = size < 48;
  cairo_scale(cr, size / kSide, size / kSide);
  sky(cr);
  cairo_save(cr);
  roundedRect(cr, 11, 11, kSide - 22, kSide - 22, 41);
  cairo_clip(cr);
  if (!small) {
    cloud(cr, 62, 70, 20);
    cloud(cr, 196, 192, 16);
  }
  // Climbing to the upper right.
  cairo_translate(cr, small ? 128 : 134, small ? 128 : 124);
  cairo_rotate(cr, -M_PI / 4);
  cairo_scale(cr, small ? 1.8 : 1.55, small ? 1.8 : 1.55);
  if (!small) trail(cr);
  flames(cr);
  cairo_translate(cr, -64, -39);  // the plan view's cell centre
  drawPlayerJetFromAbove(cr);
  cairo_restore(cr);
}

void check(cairo_status_t status, const std::filesystem::path& file) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + file.string() + ": " +
                             cairo_status_to_string(status));
}

void writePng(int size, const std::filesystem::path& file) {
  Canvas canvas(size, size);
  drawIcon(canvas.cr(), size);
  cairo_surface_flush(canvas.surface());
  check(cairo_surface_write_to_png(canvas.surface(), file.c_str()), file);
}

void writeSvg(const std::filesystem::path& file) {
  cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), kSide, kSide);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  drawIcon(cr, kSide);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  check(status, file);
}

}  // namespace

void generateIcons(const std::filesystem::path& outDir, const std::string& name) {
  for (int size : kIconSizes) {
    const auto dir = outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(dir);
    writePng(size, dir / (name + ".png"));
  }
  const auto scalable = outDir / "scalable" / "apps";
  std::filesystem::create_directories(scalable);
  writeSvg(scalable / (name + ".svg"));
  cairo_debug_reset_static_data();
}

}  // namespace skyrend::assets
