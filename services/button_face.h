#pragma once
// The face a title button shows: its own, or, while the pointer is over it,
// a lit copy made once from it. The window and the browser page both draw
// it over the canvas as they draw the buttons, never into the canvas, so the
// game's picture and its state never see the pointer.
#include <array>
#include <optional>
#include <utility>

#include "services/platform.h"

namespace skyrend {

// The three buttons with their names, in the order they are drawn.
inline std::array<std::pair<const ButtonControl*, Button>, 3> buttonsOf(const WindowLayout& l) {
  return {{{&l.CM1, Button::CM1}, {&l.CM2, Button::CM2}, {&l.CM3, Button::CM3}}};
}

// The visible button under a point of the window picture, if any.
std::optional<Button> buttonUnder(const WindowLayout& layout, int x, int y);

// A face lit up, with a bright rim, so the button under the pointer stands
// out while its words keep their contrast.
Surface litFace(const Surface& face);

class ButtonFaces {
 public:
  // What to draw for button `which`: its face, or the lit one when the
  // pointer is over it. Valid until the next call for the same button;
  // b.face must be set.
  const Surface& face(Button which, const ButtonControl& b, std::optional<Button> pointed);

 private:
  struct Lit {
    const Surface* from = nullptr;
    Surface face;
  };
  std::array<Lit, 3> lit_;
};

}  // namespace skyrend
