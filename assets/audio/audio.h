#pragma once
#include <filesystem>

namespace skyrend::assets {

// Synthesises every sound cue and writes every music track under outDir/SOUND.
void generateAudio(const std::filesystem::path& outDir);

}  // namespace skyrend::assets
