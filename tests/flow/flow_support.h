#pragma once
// Small helpers shared by the damage and stage-flow tests.
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_game.h"

namespace skyrend::test {

// A game in play with nothing else going on: no formation, no bonus, no
// missile stream and no wave event at this Progress, so a frame runs only
// what a test sets up.
inline void quietPlay(TestGame& t, int players, int lives) {
  t.startPlaying(players, lives);
  t.g.FormationOn = 0;
  t.g.Progress = 3;
  t.g.BonusTaken = 1;
}

// The cues played so far, in order, without the music commands.
inline std::vector<std::string> cues(const TestGame& t) {
  std::vector<std::string> out;
  for (const std::string& op : t.sound.operations)
    if (op.rfind("cue ", 0) == 0) out.push_back(op.substr(4));
  return out;
}

// The names of the scalars whose values differ between two states.
inline std::set<std::string> changedScalars(const GameState& a, const GameState& b) {
  std::set<std::string> out;
#define SKYREND_COMPARE_FIELD(type, name) \
  if (!(a.name == b.name)) out.insert(#name);
  SKYREND_SCALARS(SKYREND_COMPARE_FIELD)
#undef SKYREND_COMPARE_FIELD
  return out;
}

// Gives every scalar a value that no rule writes, so a test can tell which
// ones a procedure touched.
template <class T>
void markField(T& v) {
  v = static_cast<T>(77);
}
inline void markField(std::string& v) { v = "kept"; }
inline void markAllScalars(GameState& s) {
#define SKYREND_MARK_FIELD(type, name) markField(s.name);
  SKYREND_SCALARS(SKYREND_MARK_FIELD)
#undef SKYREND_MARK_FIELD
}

// The bounding box of the pixels that differ between two equal-sized
// surfaces; empty (x0 > x1) when none differ.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x0 > x1; }
};
inline Box changedBox(const Surface& before, const Surface& after) {
  Box b;
  for (int y = 0; y < after.h; ++y)
    for (int x = 0; x < after.w; ++x)
      if (before.at(x, y) != after.at(x, y)) {
        if (x < b.x0) b.x0 = x;
        if (y < b.y0) b.y0 = y;
        if (x > b.x1) b.x1 = x;
        if (y > b.y1) b.y1 = y;
      }
  return b;
}

// Whether the canvas shows the plane of `column` and sprite `row` of the
// MYPLANEW sheet at (x, y): inside its silhouette (the black of the mask
// cell) the canvas holds the sprite's own pixels.
inline bool showsPlane(const Game& g, int x, int y, int column, int row) {
  const Surface& sheet = g.pics.MYPLANEW;
  int inside = 0;
  for (int dy = 0; dy < 78; ++dy)
    for (int dx = 0; dx < 128; ++dx) {
      if (x + dx < 0 || x + dx >= g.BACK.w || y + dy < 0 || y + dy >= g.BACK.h) continue;
      if ((sheet.at(column + dx, 156 + dy) & 0xFFFFFF) != 0) continue;
      ++inside;
      if (g.BACK.at(x + dx, y + dy) != sheet.at(column + dx, row + dy)) return false;
    }
  return inside > 0;
}

}  // namespace skyrend::test
