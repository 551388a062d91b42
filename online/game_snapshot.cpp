/*
 * Copies the game's rollback state into and out of a snapshot, and reduces a snapshot to one
 * 64-bit hash. saveGame and loadGame move the same fields in opposite directions: the GameState
 * base as one slice, then the driver's and screens' own values one by one. hashSnapshot feeds
 * those same values, in a fixed order, into an FNV-1a accumulator whose overloads turn every value
 * into bytes in a fixed order. A field added to the snapshot needs a line in all three functions;
 * otherwise it is lost on load, or two machines can differ in it without the hash showing it.
 */
#include "online/game_snapshot.h"

#include <bit>
#include <string>

namespace skyrend::online {

void saveGame(const Game& g, GameSnapshot& out) {
  // The slice copies only the GameState part of Game; the members of Game beside it are the ones
  // copied below.
  out.state = static_cast<const GameState&>(g);
  out.rnd = g.rnd;
  out.screens = g.screens;
  out.ended = g.ended;
  out.tickerEnabled = g.tickerEnabled;
  out.fallIteration = g.fallIteration;
  out.planesFalling = g.planesFalling;
  out.againKeyHeld = g.againKeyHeld;
  out.againAsked = g.againAsked;
  out.player2AgainHeld = g.player2AgainHeld;
  out.P1LastShot = g.P1LastShot;
  out.P2LastShot = g.P2LastShot;
  out.pauseKeyHeld = g.pause.keyHeld;
  out.pausePressed = g.pause.pressed;
  out.optionsKeyHeld = g.pause.optionsKeyHeld;
  out.optionsPressed = g.pause.optionsPressed;
  out.pauseSince = g.pause.since;
  out.pauseBehindMs = g.pause.behindMs;
  out.pauseStops = g.pause.stops;
  out.pauseBy = g.pause.by;
  out.optionsRow = g.options.row;
  out.optionsBinding = g.options.binding;
  out.optionsHeld = g.options.held;
  out.optionsButtonsShown = g.options.covered.buttonsShown;
  out.optionsCoveredOverlay = g.options.covered.overlay;
  out.form = g.form;
}

void loadGame(Game& g, const GameSnapshot& in) {
  // Assigning through the base reference overwrites only the GameState part of g; its other
  // members keep their values until the lines below.
  static_cast<GameState&>(g) = in.state;
  g.rnd = in.rnd;
  // A change of screens is asked for and carried out within one step: none
  // is pending between steps.
  g.screens = in.screens;
  g.ended = in.ended;
  g.tickerEnabled = in.tickerEnabled;
  g.fallIteration = in.fallIteration;
  g.planesFalling = in.planesFalling;
  g.againKeyHeld = in.againKeyHeld;
  g.againAsked = in.againAsked;
  g.player2AgainHeld = in.player2AgainHeld;
  g.P1LastShot = in.P1LastShot;
  g.P2LastShot = in.P2LastShot;
  g.pause.keyHeld = in.pauseKeyHeld;
  g.pause.pressed = in.pausePressed;
  g.pause.optionsKeyHeld = in.optionsKeyHeld;
  g.pause.optionsPressed = in.optionsPressed;
  g.pause.since = in.pauseSince;
  g.pause.behindMs = in.pauseBehindMs;
  g.pause.stops = in.pauseStops;
  g.pause.by = in.pauseBy;
  g.options.row = in.optionsRow;
  g.options.binding = in.optionsBinding;
  g.options.held = in.optionsHeld;
  g.options.covered.buttonsShown = in.optionsButtonsShown;
  g.options.covered.overlay = in.optionsCoveredOverlay;
  g.form = in.form;
}

namespace {

class Fnv1a {
 public:
  // Raw bytes, used for text: each byte is XORed in and then multiplied by the 64-bit FNV prime.
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  // The eight bytes go in lowest first, whatever the host's byte order: for v = 0x0102 they are
  // 0x02, 0x01, then six zeros.
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (v >> (8 * i)) & 0xff;
      h_ *= 0x100000001b3ull;
    }
  }
  void add(std::int64_t v) { add(std::uint64_t(v)); }
  // Signed values are sign-extended through int64 first, so -1 hashes as eight 0xff bytes whether
  // it came in as int16, int32 or int64.
  void add(std::int32_t v) { add(std::int64_t(v)); }
  void add(std::uint32_t v) { add(std::uint64_t(v)); }
  void add(std::int16_t v) { add(std::int64_t(v)); }
  void add(bool v) { add(std::uint64_t(v)); }
  // A float counts by its bit pattern, so 0.0 and -0.0 hash differently although they compare
  // equal.
  void add(float v) { add(std::uint64_t(std::bit_cast<std::uint32_t>(v))); }
  void add(const std::string& s) {
    // The length goes first so that strings split differently, such as "ab" then "c" against "a"
    // then "bc", do not hash alike.
    add(std::uint64_t(s.size()));
    bytes(s.data(), s.size());
  }
  void add(Screen s) { add(std::uint64_t(s)); }
  void add(const Thing& t) {
    add(t.Alive);
    add(t.Life);
    add(t.Size);
    add(t.Kind);
    add(t.X);
    add(t.Y);
  }
  // A label's words and the width they take are in each player's own
  // language (the captions setting, which either may change during the
  // game): the two sides agree on everything else.
  void add(const LabelControl& l) {
    add(std::int32_t(l.x));
    add(std::int32_t(l.y));
    add(std::int32_t(l.h));
    add(l.visible);
    add(l.textColor);
    add(l.opaque);
    add(l.backColor);
    add(std::int32_t(l.points));
  }
  // The face is a picture of this machine: only whether there is one counts.
  void add(const ButtonControl& b) {
    add(std::int32_t(b.x));
    add(std::int32_t(b.y));
    add(std::int32_t(b.w));
    add(std::int32_t(b.h));
    add(b.visible);
    add(b.face != nullptr);
  }
  template <typename T, std::size_t N>
  void add(const std::array<T, N>& a) {
    for (const T& v : a) add(v);
  }
  std::uint64_t value() const { return h_; }

 private:
  // The FNV-1a 64-bit offset basis, which is also the value when nothing has been added.
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void addState(Fnv1a& h, const GameState& s) {
// SKYREND_SCALARS is given this macro for each scalar field of GameState, so each scalar is hashed
// in the order that list gives.
#define SKYREND_HASH_FIELD(type, name) h.add(s.name);
  SKYREND_SCALARS(SKYREND_HASH_FIELD)
#undef SKYREND_HASH_FIELD
  h.add(s.Bullets);
  h.add(s.Asteroids);
  h.add(s.FlakX);
  h.add(s.FlakY);
  h.add(s.MissileX);
  h.add(s.MissileY);
}

void addForm(Fnv1a& h, const WindowLayout& f) {
  h.add(f.backColor);
  h.add(std::int32_t(f.backX));
  h.add(std::int32_t(f.backY));
  h.add(f.LABEL1);
  h.add(f.Label3);
  h.add(f.Label4);
  h.add(f.CM1);
  h.add(f.CM2);
  h.add(f.CM3);
  // The count goes first so that labels shifting between the overlay and what follows it change
  // the hash.
  h.add(std::uint64_t(f.overlay.size()));
  for (const LabelControl& l : f.overlay) h.add(l);
}

}  // namespace

std::uint64_t hashSnapshot(const GameSnapshot& s) {
  Fnv1a h;
  addState(h, s.state);
  h.add(s.rnd.state());
  // The depth goes first, then each screen from the bottom, so stacks holding the same screens in
  // another order or number hash differently.
  h.add(std::uint64_t(s.screens.depth()));
  for (const Screen screen : s.screens.bottomToTop()) h.add(screen);
  h.add(s.ended);
  h.add(s.tickerEnabled);
  h.add(std::int32_t(s.fallIteration));
  h.add(s.planesFalling);
  h.add(s.againKeyHeld);
  h.add(s.againAsked);
  h.add(s.player2AgainHeld);
  h.add(s.P1LastShot);
  h.add(s.P2LastShot);
  h.add(s.pauseKeyHeld);
  h.add(s.pausePressed);
  h.add(s.optionsKeyHeld);
  h.add(s.optionsPressed);
  h.add(s.pauseSince);
  h.add(s.pauseBehindMs);
  h.add(std::int32_t(s.pauseStops));
  h.add(std::int32_t(s.pauseBy));
  h.add(std::int32_t(s.optionsRow));
  h.add(s.optionsBinding);
  h.add(s.optionsHeld);
  h.add(s.optionsButtonsShown);
  h.add(std::uint64_t(s.optionsCoveredOverlay.size()));
  for (const LabelControl& l : s.optionsCoveredOverlay) h.add(l);
  addForm(h, s.form);
  return h.value();
}

}  // namespace skyrend::online
