#pragma once
#include <filesystem>

#include "assets/audio/synth.h"

namespace skyrend::assets::audio {

// Writes mono 16-bit PCM at kSampleRate, scaled so the loudest sample sits
// at `peakDb` dBFS (below zero, so no cue ever reaches full scale).
void writeWav(const std::filesystem::path& file, const Samples& samples, double peakDb);

}  // namespace skyrend::assets::audio
