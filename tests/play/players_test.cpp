// The player planes: moves and bounds, poses, light and sprite, fire.
#include "play/players.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "shell/drawing.h"
#include "tests/support/test_game.h"

namespace skyrend {
namespace {

using test::TestGame;

TEST(PlayerMoves, BoundsAreTestedBeforeTheMoveSoAPlaneMayOvershootByOneStep) {
  struct Case {
    std::initializer_list<int> keys;
    Single x, y;
    Long pose;
    Single wantX, wantY;
    Long wantPose;
  };
  // FrameMs 10 at 0.1 px/ms: a step is 1 px.
  const Case cases[] = {
      {{vk::Left}, 2.5f, 200, 1, 1.5f, 200, 2},
      {{vk::Left}, 2, 200, 1, 2, 200, 1},  // against its bound: no move, no pose
      {{vk::Right}, 599.5f, 200, 2, 600.5f, 200, 3},
      {{vk::Right}, 600, 200, 2, 600, 200, 2},
      {{vk::Up}, 300, 20.5f, 2, 300, 19.5f, 1},
      {{vk::Up}, 300, 20, 2, 300, 20, 2},
      {{vk::Down}, 300, 449.5f, 2, 300, 450.5f, 1},
      {{vk::Down}, 300, 450, 3, 300, 450, 3},
      {{vk::Left, vk::Right}, 300, 200, 2, 300, 200, 3},  // they cancel; right's pose
      {{vk::Left, vk::Up}, 300, 200, 2, 299, 199, 1},
      {{vk::Right, vk::Down}, 300, 200, 2, 301, 201, 1},
      {{vk::Left, vk::Right}, 2, 200, 2, 3, 200, 3},            // left blocked, right moves
      {{vk::Left, vk::Right}, 600.5f, 200, 1, 600.5f, 200, 3},  // right sees left's move
  };
  for (const Case& c : cases) {
    for (int player : {1, 2}) {
      TestGame t;
      t.startPlaying(2, 200);
      Game& g = t.g;
      g.FrameMs = 10;
      Single& x = player == 1 ? g.P1X : g.P2X;
      Single& y = player == 1 ? g.P1Y : g.P2Y;
      Long& pose = player == 1 ? g.P1Pose : g.P2Pose;
      x = c.x;
      y = c.y;
      pose = c.pose;
      for (int k : c.keys) {
        if (player == 2)
          k = k == vk::Left ? vk::A : k == vk::Right ? vk::D : k == vk::Up ? vk::W : vk::S;
        t.keys.hold(k);
      }
      playersStep(g);
      EXPECT_FLOAT_EQ(x, c.wantX) << "player " << player << " from " << c.x << "," << c.y;
      EXPECT_FLOAT_EQ(y, c.wantY) << "player " << player << " from " << c.x << "," << c.y;
      EXPECT_EQ(pose, c.wantPose) << "player " << player << " from " << c.x << "," << c.y;
    }
  }
}

TEST(PlayerMoves, AOnePlayerGameLeavesPlayerTwoAlone) {
  TestGame t;
  t.loadPictures();
  t.startPlaying(1, 100);
  Game& g = t.g;
  g.FrameMs = 10;
  g.BACK.fill(rgbPixel(0, 0, 0));
  for (int k : {vk::A, vk::D, vk::W, vk::S, vk::J}) t.keys.hold(k);
  playersStep(g);
  EXPECT_EQ(g.P2X, 20);
  EXPECT_EQ(g.P2Y, 350);
  EXPECT_EQ(g.P2Pose, 2);
  EXPECT_EQ(g.Bullets[1].Alive, 0);
  EXPECT_EQ(g.BACK.at(CLng(g.P2X) + 64, CLng(g.P2Y) + 20), rgbPixel(0, 0, 0));  // not drawn
}

// Each player's light lies under its plane: the plane's own pixels are as
// they would be without the light, and around it the player's colour shows.
TEST(PlayerLooks, EachPoseDrawsItsCellsOverTheLight) {
  struct Case {
    int player;
    Long pose;
    const Surface Pictures::*sheet;
    int w, h, maskY, spriteY;
  };
  const Case cases[] = {
      {1, 1, &Pictures::MYPLANE, 128, 52, 218, 114}, {2, 1, &Pictures::MYPLANE, 128, 52, 218, 166},
      {1, 2, &Pictures::MYPLANE, 128, 38, 76, 0},    {2, 2, &Pictures::MYPLANE, 128, 38, 76, 38},
      {1, 3, &Pictures::MYPLANEF, 150, 38, 76, 0},   {2, 3, &Pictures::MYPLANEF, 150, 38, 76, 38},
  };
  for (const Case& c : cases) {
    TestGame t;
    t.loadPictures();
    t.startPlaying(2, 200);
    Game& g = t.g;
    g.P1X = 100;
    g.P1Y = 100;
    g.P2X = 400;
    g.P2Y = 300;
    g.P1Pose = g.P2Pose = c.pose;
    g.BACK.fill(rgbPixel(0, 0, 0));
    playersStep(g);

    const int x = c.player == 1 ? 100 : 400;
    const int y = c.player == 1 ? 100 : 300;
    Surface alone(kCanvasW, kCanvasH, rgbPixel(0, 0, 0));
    drawMasked(alone, x, y, c.w, c.h, g.pics.*(c.sheet), 0, c.maskY, 0, c.spriteY);
    int planePixels = 0;
    for (int py = y; py < y + c.h; ++py) {
      for (int px = x; px < x + c.w; ++px) {
        // Inside the silhouette (black on the mask) the plane covers all.
        if ((g.pics.*(c.sheet)).at(px - x, py - y + c.maskY) != rgbPixel(0, 0, 0)) continue;
        ++planePixels;
        ASSERT_EQ(g.BACK.at(px, py), alone.at(px, py))
            << "player " << c.player << " pose " << c.pose << " at " << px << "," << py;
      }
    }
    EXPECT_GT(planePixels, 500);
    // 10 px above the cell, straight above the light's centre (x + 64, y + 20).
    const Pixel lit = g.BACK.at(x + 64, y - 10);
    const int red = (lit >> 16) & 0xFF, green = (lit >> 8) & 0xFF;
    if (c.player == 1) {
      EXPECT_TRUE(red > 50 && green == 0) << std::hex << lit;
    } else {
      EXPECT_TRUE(green > 50 && red == 0) << std::hex << lit;
    }
  }
}

TEST(PlayerFire, FirstPressFiresAtOnceThenEvery350msPerPlayer) {
  // The second base puts the tick counter past 2^31, where the first press
  // must still fire.
  for (std::uint32_t base : {1000000u, 0x80000100u}) {
    TestGame t(1, base);
    t.startPlaying(2, 200);
    Game& g = t.g;
    t.keys.hold(vk::Control);
    playersStep(g);
    ASSERT_EQ(g.Bullets[1].Alive, kTrue) << base;
    EXPECT_EQ(g.Bullets[1].X, g.P1X);
    EXPECT_EQ(g.Bullets[1].Y, g.P1Y);
    EXPECT_EQ(g.P1LastShot, static_cast<Long>(base));
    t.clock.advance(350);  // not more than 350: no shot
    t.keys.hold(vk::J);    // player 2's first press fires now
    playersStep(g);
    EXPECT_EQ(g.Bullets[2].Alive, kTrue);
    EXPECT_EQ(g.Bullets[2].Y, g.P2Y);
    EXPECT_EQ(g.Bullets[3].Alive, 0);
    t.clock.advance(1);
    playersStep(g);  // 351 ms since player 1's shot, 1 ms since player 2's
    EXPECT_EQ(g.Bullets[3].Alive, kTrue);
    EXPECT_EQ(g.Bullets[3].Y, g.P1Y);
    EXPECT_EQ(g.Bullets[4].Alive, 0);
  }
}

}  // namespace
}  // namespace skyrend
