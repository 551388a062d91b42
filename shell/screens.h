#pragma once
// The stack of screens the driver runs. At the bottom lies one of the game's
// own screens (the title, play, an ending screen); over it the comforts (the
// pause, the options) are pushed and popped. Only the top runs. A step asks
// for a change and returns at once; the driver alone carries it out, so no
// screen needs to remember where it came from: the stack does.
#include <cstddef>
#include <optional>
#include <vector>

namespace skyrend {

// The title, play, one of the two ending screens, or the pause and options
// screens over them, or the online screen over the title. The runner's
// dump reports the top.
enum class Screen { Title, Play, Victory, GameOver, Paused, Options, Online };

// A change of the stack asked for by a step.
struct ScreenChange {
  enum class Kind { Push, Pop, Switch };
  Kind kind = Kind::Switch;
  Screen screen = Screen::Title;  // Push and Switch: the screen that comes
};

class ScreenStack {
 public:
  ScreenStack() { stack_.reserve(4); }

  Screen top() const { return stack_.back(); }
  // The screen right under the top, if any: what an overlay is drawn over.
  std::optional<Screen> below() const {
    if (stack_.size() < 2) return std::nullopt;
    return stack_[stack_.size() - 2];
  }
  std::size_t depth() const { return stack_.size(); }
  const std::vector<Screen>& bottomToTop() const { return stack_; }

  // Requests, carried out by the driver when the step hands over.
  void push(Screen s) { asked_ = ScreenChange{ScreenChange::Kind::Push, s}; }
  void pop() { asked_ = ScreenChange{ScreenChange::Kind::Pop, top()}; }
  // Replaces the top: the title by play, play by an ending screen.
  void switchTo(Screen s) { asked_ = ScreenChange{ScreenChange::Kind::Switch, s}; }
  bool changeAsked() const { return asked_.has_value(); }
  const std::optional<ScreenChange>& asked() const { return asked_; }
  // The change asked for, taken once.
  std::optional<ScreenChange> takeChange() {
    std::optional<ScreenChange> c = asked_;
    asked_.reset();
    return c;
  }

  // The driver's own moves; a lone screen is never popped.
  void placeOnTop(Screen s) { stack_.push_back(s); }
  void removeTop() {
    if (stack_.size() > 1) stack_.pop_back();
  }
  void replaceTop(Screen s) { stack_.back() = s; }
  // Starts over with one screen, as start-up does (tests start in play).
  void reset(Screen s) {
    stack_.assign(1, s);
    asked_.reset();
  }

 private:
  std::vector<Screen> stack_{Screen::Title};
  std::optional<ScreenChange> asked_;
};

}  // namespace skyrend
