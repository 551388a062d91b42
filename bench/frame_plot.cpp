// frame_plot: flies a whole one-player game headless with the test pilot
// (seed 11, started by SINGLE GAME, Esc held on the ending screen), times
// every step with the steady clock, and writes the times as CSV and as a PNG
// plot with the stage boundaries marked. Build Release.
//
//   frame_plot [--runs N] [--record REPLAY] OUT.png [OUT.csv]
//
// --record also saves the game as a replay, so the real program can play the
// very same game back (`skyrend --headless --replay REPLAY`).
// --runs N flies the game N times and keeps each step's shortest time. The
// game is the same step for step every time, so what stays is the game's
// own cost: a spike that a busy machine put in one run is gone, a slow
// frame of the game's own stays.
//
// A step's time runs from the end of the pilot's work before it to the start
// of the pilot's work before the next one: the pilot's own thinking is left
// out, the game's whole step is in.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/script.h"
#include "app/state_access.h"
#include "tests/game/pilot.h"

namespace {

using namespace skyrend;
using Steady = std::chrono::steady_clock;

struct Sample {
  long step;
  int stage;
  Screen screen;
  double us;
};

// Title, stage N in play, or the ending screen: what the plot marks.
std::string phaseOf(const Sample& s) {
  if (s.screen == Screen::Play) return "stage " + std::to_string(s.stage);
  switch (s.screen) {
    case Screen::Title:
      return "title";
    case Screen::Victory:
      return "victory";
    default:
      return "game over";
  }
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  const std::size_t k = std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5));
  std::nth_element(v.begin(), v.begin() + long(k), v.end());
  return v[k];
}

std::vector<Sample> flyWholeGame(const std::string& record, Screen& end) {
  Options o;
  o.headless = true;
  o.seed = 11;
  o.steps = 120000;  // as the pilot test: a stuck game ends here
  o.record = record;
  std::istringstream script("190 click CM1\n");
  HeadlessRunner runner(o, parseScript(script), SKYREND_DATA_DIR);
  test::Pilot pilot(runner);

  std::vector<Sample> samples;
  samples.reserve(40000);
  Steady::time_point start;
  auto closeLast = [&](Steady::time_point now) {
    if (!samples.empty()) {
      samples.back().us = std::chrono::duration<double, std::micro>(now - start).count();
    }
  };
  runner.beforeStep = [&](Game& g, long step) {
    closeLast(Steady::now());
    pilot.fly(g, step);
    if (g.screen() == Screen::Victory || g.screen() == Screen::GameOver) {
      runner.keys().hold(vk::Escape);
    }
    samples.push_back({step, int(g.Stage), g.screen(), 0});
    start = Steady::now();
  };
  runner.run();
  closeLast(Steady::now());
  end = runner.game().screen();
  return samples;
}

void writeCsv(const std::vector<Sample>& samples, const std::string& file) {
  std::ofstream out(file);
  out << "step,stage,screen,microseconds\n";
  char us[32];
  for (const Sample& s : samples) {
    std::snprintf(us, sizeof us, "%.1f", s.us);
    out << s.step << ',' << s.stage << ',' << screenName(s.screen) << ',' << us << '\n';
  }
  if (!out) std::fprintf(stderr, "frame_plot: cannot write %s\n", file.c_str());
}

// 1, 2 or 5 times a power of ten, so that about `count` steps fill `range`.
double niceStep(double range, int count) {
  const double raw = range / count;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * mag >= raw) return m * mag;
  }
  return 10 * mag;
}

std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

struct Stats {
  double median, p99, max;
  long maxStep;
};

Stats statsOf(const std::vector<Sample>& samples) {
  std::vector<double> us;
  for (const Sample& s : samples) us.push_back(s.us);
  const auto worst = std::max_element(samples.begin(), samples.end(),
                                      [](const Sample& a, const Sample& b) { return a.us < b.us; });
  return {quantile(us, 0.5), quantile(us, 0.99), worst->us, worst->step};
}

class Plot {
 public:
  static constexpr int kW = 1600, kH = 900;
  static constexpr double kLeft = 90, kRight = 30, kTop = 140, kBottom = 70;

  Plot(const std::vector<Sample>& samples, const Stats& stats, int runs)
      : samples_(samples),
        stats_(stats),
        runs_(runs),
        surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH)),
        cr_(cairo_create(surface_)) {
    lastStep_ = double(samples.back().step + 1);
    // A few spikes must not squash the rest: the axis ends a little above
    // the 99.9th percentile, and whatever stands above it is drawn at the
    // top edge with its value written beside it.
    std::vector<double> us;
    for (const Sample& s : samples) us.push_back(s.us / 1000);
    const double p999 = quantile(us, 0.999);
    const double maxMs = stats.max / 1000;
    const double wanted = maxMs <= 1.6 * p999 ? maxMs * 1.05 : p999 * 1.5;
    yStep_ = niceStep(wanted, 8);
    yTop_ = std::ceil(wanted / yStep_) * yStep_;
  }
  ~Plot() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }

  bool write(const std::string& file) {
    background();
    phases();
    grid();
    points();
    trend();
    spikes();
    titles();
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
  }

 private:
  double px(double step) const { return kLeft + step / lastStep_ * (kW - kLeft - kRight); }
  double py(double ms) const { return kTop + (1 - ms / yTop_) * (kH - kTop - kBottom); }

  void text(double x, double y, const std::string& s, double size, bool bold = false,
            double alignX = 0) {
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    cairo_move_to(cr_, x - alignX * e.x_advance, y);
    cairo_show_text(cr_, s.c_str());
  }
  double textWidth(const std::string& s, double size) {
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    return e.x_advance;
  }

  void background() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }

  // Shaded bands for alternate phases, a line at each boundary and the
  // phase's name above the plot, pushed down a row where names would touch.
  void phases() {
    struct Span {
      std::string name;
      long from, to;
    };
    std::vector<Span> spans;
    for (const Sample& s : samples_) {
      const std::string name = phaseOf(s);
      if (spans.empty() || spans.back().name != name) spans.push_back({name, s.step, s.step});
      spans.back().to = s.step + 1;
    }
    std::vector<double> rowEnd(3, -1e9);
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const double x0 = px(double(spans[i].from)), x1 = px(double(spans[i].to));
      if (i % 2 == 1) {
        cairo_set_source_rgb(cr_, 0.95, 0.95, 0.97);
        cairo_rectangle(cr_, x0, kTop, x1 - x0, kH - kTop - kBottom);
        cairo_fill(cr_);
      }
      if (i > 0) {
        cairo_set_source_rgb(cr_, 0.75, 0.2, 0.2);
        cairo_set_line_width(cr_, 1);
        const double dash[] = {5, 4};
        cairo_set_dash(cr_, dash, 2, 0);
        cairo_move_to(cr_, std::round(x0) + 0.5, kTop - 4);
        cairo_line_to(cr_, std::round(x0) + 0.5, kH - kBottom);
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
      }
      const std::string label = spans[i].name + " @" + std::to_string(spans[i].from);
      const double w = textWidth(label, 13);
      // A phase starting near the right edge is named left of its line.
      const double x = std::min(x0 + 3, kW - kRight - w);
      std::size_t row = 0;
      while (row + 1 < rowEnd.size() && rowEnd[row] > x) ++row;
      cairo_set_source_rgb(cr_, 0.6, 0.1, 0.1);
      text(x, kTop - 8 - 16 * double(rowEnd.size() - 1 - row), label, 13, true);
      rowEnd[row] = x + w + 8;
    }
  }

  void grid() {
    cairo_set_line_width(cr_, 1);
    for (double ms = 0; ms <= yTop_ + 1e-9; ms += yStep_) {
      const double y = std::round(py(ms)) + 0.5;
      cairo_set_source_rgb(cr_, 0.85, 0.85, 0.85);
      cairo_move_to(cr_, kLeft, y);
      cairo_line_to(cr_, kW - kRight, y);
      cairo_stroke(cr_);
      cairo_set_source_rgb(cr_, 0.2, 0.2, 0.2);
      text(kLeft - 8, y + 4,
           fmt(yStep_ < 0.1 ? "%.2f"
               : yStep_ < 1 ? "%.1f"
                            : "%.0f",
               ms),
           13, false, 1);
    }
    const double xStep = niceStep(lastStep_, 12);
    for (double s = 0; s <= lastStep_; s += xStep) {
      const double x = std::round(px(s)) + 0.5;
      cairo_set_source_rgb(cr_, 0.2, 0.2, 0.2);
      cairo_move_to(cr_, x, kH - kBottom);
      cairo_line_to(cr_, x, kH - kBottom + 6);
      cairo_stroke(cr_);
      text(x, kH - kBottom + 22, fmt("%.0f", s), 13, false, 0.5);
    }
    cairo_set_source_rgb(cr_, 0.2, 0.2, 0.2);
    cairo_rectangle(cr_, kLeft + 0.5, kTop + 0.5, kW - kLeft - kRight, kH - kTop - kBottom);
    cairo_stroke(cr_);
    text((kLeft + kW - kRight) / 2, kH - 18, "step (one frame of play or one title tick)", 15,
         false, 0.5);
    cairo_save(cr_);
    cairo_translate(cr_, 26, (kTop + kH - kBottom) / 2);
    cairo_rotate(cr_, -M_PI / 2);
    text(0, 0, "step time (ms)", 15, false, 0.5);
    cairo_restore(cr_);
  }

  // Every step as a faint dot: dense bands show the usual cost, lone dots
  // the outliers.
  void points() {
    cairo_set_source_rgba(cr_, 0.1, 0.3, 0.8, 0.45);
    for (const Sample& s : samples_) {
      const double ms = s.us / 1000;
      if (ms > yTop_) continue;
      cairo_rectangle(cr_, px(double(s.step)) - 0.75, py(ms) - 0.75, 1.5, 1.5);
    }
    cairo_fill(cr_);
  }

  // The median of a sliding window of steps, to show the trend.
  void trend() {
    constexpr std::size_t kHalf = 60;
    cairo_set_source_rgb(cr_, 0.0, 0.55, 0.25);
    cairo_set_line_width(cr_, 1.6);
    std::vector<double> window;
    for (std::size_t i = 0; i < samples_.size(); i += 8) {
      const std::size_t a = i > kHalf ? i - kHalf : 0;
      const std::size_t b = std::min(samples_.size(), i + kHalf + 1);
      window.clear();
      for (std::size_t k = a; k < b; ++k) window.push_back(samples_[k].us / 1000);
      const double ms = std::min(quantile(window, 0.5), yTop_);
      if (i == 0)
        cairo_move_to(cr_, px(double(samples_[i].step)), py(ms));
      else
        cairo_line_to(cr_, px(double(samples_[i].step)), py(ms));
    }
    cairo_stroke(cr_);
  }

  // Steps above the axis: a mark at the top edge, the worst few labelled.
  void spikes() {
    std::vector<const Sample*> over;
    for (const Sample& s : samples_) {
      if (s.us / 1000 > yTop_) over.push_back(&s);
    }
    cairo_set_source_rgb(cr_, 0.85, 0.1, 0.1);
    for (const Sample* s : over) {
      const double x = px(double(s->step));
      cairo_move_to(cr_, x, kTop + 1);
      cairo_line_to(cr_, x - 4, kTop + 9);
      cairo_line_to(cr_, x + 4, kTop + 9);
      cairo_close_path(cr_);
    }
    cairo_fill(cr_);
    std::sort(over.begin(), over.end(),
              [](const Sample* a, const Sample* b) { return a->us > b->us; });
    over.resize(std::min<std::size_t>(over.size(), 4));
    std::sort(over.begin(), over.end(),
              [](const Sample* a, const Sample* b) { return a->step < b->step; });
    double lastEnd = -1e9;
    int row = 0;
    for (const Sample* s : over) {
      const std::string label = fmt("%.1f ms", s->us / 1000) + " @" + std::to_string(s->step);
      double x = px(double(s->step)) + 6;
      const double w = textWidth(label, 12);
      if (x + w > kW - kRight - 4) x = px(double(s->step)) - 6 - w;
      row = x < lastEnd ? row + 1 : 0;
      text(x, kTop + 22 + 15 * row, label, 12, true);
      lastEnd = x + w + 6;
    }
    if (!over.empty()) {
      cairo_set_source_rgb(cr_, 0.4, 0.4, 0.4);
      text(kW - kRight - 6, kH - kBottom - 8,
           "axis cut at " + fmt("%g", yTop_) + " ms: red marks at the top are steps above it", 12,
           false, 1);
    }
  }

  void titles() {
    cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
    text(kLeft, 34,
         "Skyrend: time of every step of a whole one-player game (test pilot, seed 11, headless)",
         20, true);
    cairo_set_source_rgb(cr_, 0.25, 0.25, 0.25);
    text(kLeft, 58,
         std::to_string(samples_.size()) + " steps   median " + fmt("%.3f", stats_.median / 1000) +
             " ms   99th percentile " + fmt("%.3f", stats_.p99 / 1000) + " ms   max " +
             fmt("%.2f", stats_.max / 1000) + " ms at step " + std::to_string(stats_.maxStep) +
             "   (dots: steps; green: median of 121 steps)",
         14);
    if (runs_ > 1) {
      text(kLeft, 78,
           "each step's shortest time over " + std::to_string(runs_) +
               " flights of the same game: what a busy machine adds to one flight is left out",
           14);
    }
  }

  const std::vector<Sample>& samples_;
  Stats stats_;
  int runs_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  double lastStep_ = 1, yTop_ = 1, yStep_ = 1;
};

void printPhases(const std::vector<Sample>& samples) {
  std::vector<std::string> order;
  std::vector<std::vector<double>> times;
  for (const Sample& s : samples) {
    const std::string name = phaseOf(s);
    auto it = std::find(order.begin(), order.end(), name);
    if (it == order.end()) {
      order.push_back(name);
      times.emplace_back();
      it = order.end() - 1;
    }
    times[std::size_t(it - order.begin())].push_back(s.us);
  }
  std::printf("%-10s %7s %11s %11s %11s\n", "phase", "steps", "median µs", "p99 µs", "max µs");
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::printf("%-10s %7zu %11.1f %11.1f %11.1f\n", order[i].c_str(), times[i].size(),
                quantile(times[i], 0.5), quantile(times[i], 0.99),
                *std::max_element(times[i].begin(), times[i].end()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::string record;
  int runs = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--record" && i + 1 < argc)
      record = argv[++i];
    else if (a == "--runs" && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else
      files.push_back(a);
  }
  if (files.empty() || files.size() > 2) {
    std::fprintf(stderr, "usage: frame_plot [--runs N] [--record REPLAY] OUT.png [OUT.csv]\n");
    return 2;
  }
  Screen end = Screen::Title;
  std::vector<Sample> samples = flyWholeGame(record, end);
  for (int r = 1; r < runs; ++r) {
    Screen again = Screen::Title;
    const std::vector<Sample> more = flyWholeGame("", again);
    if (more.size() != samples.size() || again != end) {
      std::fprintf(stderr, "frame_plot: run %d flew a different game\n", r + 1);
      return 1;
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i].us = std::min(samples[i].us, more[i].us);
    }
  }
  if (samples.empty()) return 1;
  if (end != Screen::Victory) {
    std::fprintf(stderr, "frame_plot: the pilot did not win (ended on %s)\n", screenName(end));
  }
  if (files.size() == 2) writeCsv(samples, files[1]);
  const Stats stats = statsOf(samples);
  std::printf("steps %zu, ended on %s, shortest of %d run(s) per step\n", samples.size(),
              screenName(end), runs);
  std::printf("median %.1f µs, 99th percentile %.1f µs, max %.1f µs at step %ld\n", stats.median,
              stats.p99, stats.max, stats.maxStep);
  printPhases(samples);
  if (!Plot(samples, stats, runs).write(files[0])) {
    std::fprintf(stderr, "frame_plot: cannot write %s\n", files[0].c_str());
    return 1;
  }
  return end == Screen::Victory ? 0 : 1;
}
