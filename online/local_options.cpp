#include "online/local_options.h"

#include "driver/driver.h"
#include "online/online_input.h"

namespace skyrend::online {

LocalOptions::LocalOptions(Keys& keys, Events& events, Comforts& comforts)
    : keys_(keys), events_(events), comforts_(comforts) {}

void LocalOptions::frame(const Game& shared) {
  const bool held = keys_.held(vk::O);
  const bool pressed = held && !optionsKeyHeld_;
  optionsKeyHeld_ = held;
  const bool paused = shared.screen() == Screen::Paused && !shared.ended;
  if (!isOpen()) {
    if (pressed && paused) open(shared);
    return;
  }
  if (!paused && !quit_) {
    game_.reset();
    return;
  }
  runStep(*game_);
  if (game_->ended)
    quit_ = true;
  else if (game_->screen() != Screen::Options)
    game_.reset();
}

Input LocalOptions::input() const { return quit_ ? bits::Escape : Input(0); }

// The pause as the shared game shows it, with the options pushed over it,
// as offline.
void LocalOptions::open(const Game& shared) {
  Game& g = game_.emplace(platform_, shared.seed);
  g.comforts = &comforts_;
  g.BACK = shared.BACK;
  g.form = shared.form;
  g.pause.frozen = shared.pause.frozen;
  // The key that opened the options is no press of it at the next step.
  g.pause.optionsKeyHeld = true;
  g.screens.reset(Screen::Paused);
  g.screens.push(Screen::Options);
  switchScreens(g);
}

}  // namespace skyrend::online
