// The player planes: movement under the keys, pose, light, sprite and fire.
#include "play/players.h"

#include <cstdint>

#include "shell/drawing.h"

namespace skyrend {

namespace {

constexpr std::uint32_t kFireIntervalMs = 350;

// One player's keys, variables and cells, so both run the same sub-steps.
struct Pilot {
  int left, right, up, down, fire;
  Single& X;
  Single& Y;
  Long& Pose;
  Long& LastShot;
  ColorRef light;
  int levelRow, climbRow;  // the sprite cells' y on MYPLANE and MYPLANEF
};

Pilot pilot1(Game& g) {
  return {.left = vk::Left,
          .right = vk::Right,
          .up = vk::Up,
          .down = vk::Down,
          .fire = vk::Control,
          .X = g.P1X,
          .Y = g.P1Y,
          .Pose = g.P1Pose,
          .LastShot = g.P1LastShot,
          .light = fxRGB(255, 0, 0),
          .levelRow = 0,
          .climbRow = 114};
}

Pilot pilot2(Game& g) {
  return {.left = vk::A,
          .right = vk::D,
          .up = vk::W,
          .down = vk::S,
          .fire = vk::J,
          .X = g.P2X,
          .Y = g.P2Y,
          .Pose = g.P2Pose,
          .LastShot = g.P2LastShot,
          .light = fxRGB(0, 255, 0),
          .levelRow = 38,
          .climbRow = 166};
}

Single moved(Single pos, Long frameMs, Single speed, int sign) {
  return static_cast<Single>(pos + sign * (static_cast<double>(frameMs) * speed));
}

// Each test reads the position the previous one left, and a later move's
// pose wins: left with up gives 1, left with right gives 3. A key against
// its bound neither moves the plane nor changes its pose; the plane is not
// clamped, so a move may end up to one step past the bound.
void steer(Game& g, Pilot& p) {
  if (g.keyHeld(p.left) && p.X > 2) {
    p.X = moved(p.X, g.FrameMs, g.PlaneSpeed, -1);
    p.Pose = 2;
  }
  if (g.keyHeld(p.right) && p.X < 600) {
    p.X = moved(p.X, g.FrameMs, g.PlaneSpeed, +1);
    p.Pose = 3;
  }
  if (g.keyHeld(p.up) && p.Y > 20) {
    p.Y = moved(p.Y, g.FrameMs, g.PlaneSpeed, -1);
    p.Pose = 1;
  }
  if (g.keyHeld(p.down) && p.Y < 450) {
    p.Y = moved(p.Y, g.FrameMs, g.PlaneSpeed, +1);
    p.Pose = 1;
  }
}

void drawPlane(Game& g, const Pilot& p) {
  const int x = CLng(p.X);
  const int y = CLng(p.Y);
  // The light goes on first so that the plane covers its middle.
  fxLight(g.BACK, CLng(p.X + 64), CLng(p.Y + 20), p.light, 50, 200, 10, 1);
  if (p.Pose == 1) {
    drawMasked(g.BACK, x, y, 128, 52, g.pics.MYPLANE, 0, 218, 0, p.climbRow);
  } else if (p.Pose == 3) {
    drawMasked(g.BACK, x, y, 150, 38, g.pics.MYPLANEF, 0, 76, 0, p.levelRow);
  } else {
    drawMasked(g.BACK, x, y, 128, 38, g.pics.MYPLANE, 0, 76, 0, p.levelRow);
  }
}

// The fire rule reads the clock itself rather than FrameMs, so a plane can
// fire in the first frame. The gap is taken as unsigned elapsed time: the
// last-shot times start at 0, and on a tick counter past 2^31 a signed gap
// from 0 would be negative and the first press would never fire.
void fire(Game& g, Pilot& p) {
  const Long now = g.tickCount();
  const auto sinceLast = static_cast<std::uint32_t>(ticksBetween(now, p.LastShot));
  if (g.keyHeld(p.fire) && sinceLast > kFireIntervalMs) {
    CreateNewBullet(g, p.X, p.Y);
    p.LastShot = g.tickCount();
  }
}

void flyPlayer(Game& g, Pilot p) {
  steer(g, p);
  drawPlane(g, p);
  fire(g, p);
}

}  // namespace

void playersStep(Game& g) {
  flyPlayer(g, pilot1(g));
  if (g.Players == 2) flyPlayer(g, pilot2(g));
}

}  // namespace skyrend
