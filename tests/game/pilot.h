#pragma once
// A test pilot: plays the real game through the headless runner the way a
// player would, by reading the game and holding keys. Each step it aims each
// plane at the nearest enemy's firing line, fires, and steers clear of what
// would hit it over the next second, predicting every threat's motion from
// its last two positions.
#include <array>
#include <string>

#include "app/headless_runner.h"

namespace skyrend::test {

class Pilot {
 public:
  // Careless pilots fly at their targets without dodging (to lose a game).
  explicit Pilot(HeadlessRunner& runner, bool careless = false);

  // Called before every step (the runner's beforeStep).
  void fly(Game& g, long step);

  // The longest run of steps in play without a change of Progress or Stage:
  // a phase that cannot end shows here.
  long longestStall() const { return longestStall_; }
  std::string stallWhere() const { return stallWhere_; }

 private:
  struct Keys {
    int left, right, up, down, fire;
  };
  struct Threat {
    float x, y, vx, vy;              // px and px per ms
    float left, right, top, bottom;  // hit when px+left < x < px+right, py+top < y < py+bottom
  };

  void steer(Game& g, int n, const Keys& keys);
  float targetLine(const Game& g, int n) const;
  void collectThreats(const Game& g);
  void addThreat(int id, float x, float y, float left, float right, float top, float bottom);
  float danger(float px, float py, float vy) const;
  void watchProgress(const Game& g, long step);

  HeadlessRunner& runner_;
  bool careless_;
  // Positions seen in the previous step, by threat id, to estimate speeds.
  static constexpr int kIds = 64;
  std::array<float, kIds> lastX_{}, lastY_{};
  std::array<bool, kIds> seen_{}, seenNow_{};
  std::array<Threat, kIds> threats_{};
  int threatCount_ = 0;
  std::uint32_t lastTick_ = 0;
  float stepMs_ = 16;

  long lastChange_ = 0;
  int lastProgress_ = -1, lastStage_ = -1;
  long longestStall_ = 0;
  std::string stallWhere_;
};

}  // namespace skyrend::test
