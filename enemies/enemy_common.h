#pragma once
// What every enemy kind shares: the players it tests.
#include "shell/game.h"

namespace skyrend {

// Every hit test looks at player 1 and, in a two-player game, then at
// player 2 on the positions as player 1's test left them.
inline int playersToTest(const Game& g) { return g.Players == 2 ? 2 : 1; }
inline Single playerX(const Game& g, int n) { return n == 2 ? g.P2X : g.P1X; }
inline Single playerY(const Game& g, int n) { return n == 2 ? g.P2Y : g.P1Y; }

// A missile or a KJ1 flak shell at (x, y) strikes player n when its point
// lies strictly inside the plane's 128×52 box.
inline bool shellStrikes(const Game& g, int n, Single x, Single y) {
  const Single px = playerX(g, n);
  const Single py = playerY(g, n);
  return px < x && x < px + 128 && py < y && y < py + 52;
}

}  // namespace skyrend
