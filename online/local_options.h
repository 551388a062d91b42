#pragma once
// The options screen online: opened from the shared pause by one side
// alone, on a game of its own over a copy of the paused picture, so that
// the shared game, which both sides must keep alike, never sees it. What
// the player changes there reaches this side's window, sound and keys
// through the comforts, as offline, and never the rules.
#include <optional>

#include "online/wire.h"
#include "services/headless/headless_platform.h"
#include "shell/game.h"

namespace skyrend::online {

class LocalOptions {
 public:
  // The keys and events are this side's own; the comforts the player's.
  LocalOptions(Keys& keys, Events& events, Comforts& comforts);

  // Once a frame, before this side's input is read: opens on the options
  // key while `shared` is paused, runs a step while open, and closes on its
  // own way back or once `shared` is no longer paused.
  void frame(const Game& shared);
  bool isOpen() const { return game_.has_value(); }

  // What this side sends while the options are open: nothing, or Esc once
  // the player quits from them (as from the pause).
  Input input() const;
  // What the window shows while open.
  const Surface& picture() const { return game_->BACK; }
  const WindowLayout& layout() const { return game_->form; }

 private:
  class NoPictures : public PictureFiles {
   public:
    Surface load(const std::string&) override { return {}; }
  };

  void open(const Game& shared);

  Keys& keys_;
  Events& events_;
  Comforts& comforts_;
  VirtualClock clock_;
  SoundLog sound_;
  RecordingDisplay display_;
  CallbackPacer pacer_;
  NoPictures pictures_;
  Platform platform_{keys_, clock_, sound_, display_, events_, pacer_, pictures_};
  std::optional<Game> game_;
  bool optionsKeyHeld_ = false;
  bool quit_ = false;
};

}  // namespace skyrend::online
