#pragma once
#include <string>
#include <vector>

#include "assets/audio/synth.h"

namespace skyrend::assets::audio {

struct Cue {
  std::string file;  // name under SOUND/, exact case
  double peakDb;     // where the loudest sample sits
  Samples samples;
};

// Every sound cue of the game, synthesised from fixed seeds.
std::vector<Cue> synthesiseCues();

}  // namespace skyrend::assets::audio
