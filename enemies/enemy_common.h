#pragma once
// What every enemy kind shares: the players it tests and how.
#include "shell/game.h"

namespace skyrend {

// Every hit test looks at player 1 and, in a two-player game, then at
// player 2 on the positions as player 1's test left them.
inline int playersToTest(const Game& g) { return g.Players == 2 ? 2 : 1; }
inline Single playerX(const Game& g, int n) { return n == 2 ? g.P2X : g.P1X; }
inline Single playerY(const Game& g, int n) { return n == 2 ? g.P2Y : g.P1Y; }

// A box around a player's point: a point (x, y) is in it when
// px + left < x < px + right and py + top < y < py + bottom, all strict.
struct PlayerBox {
  Single left, right, top, bottom;
};

inline bool inPlayerBox(const Game& g, int n, Single x, Single y, const PlayerBox& b) {
  const Single px = playerX(g, n);
  const Single py = playerY(g, n);
  return px + b.left < x && x < px + b.right && py + b.top < y && y < py + b.bottom;
}

// A missile or a KJ1 flak shell at (x, y) strikes player n when its point
// lies strictly inside the plane's 128×52 box.
inline bool shellStrikes(const Game& g, int n, Single x, Single y) {
  return inPlayerBox(g, n, x, y, {0, 128, 0, 52});
}

}  // namespace skyrend
