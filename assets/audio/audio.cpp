// Placeholder until the audio generator lands.
#include "assets/audio/audio.h"
namespace skyrend::assets {
void generateAudio(const std::filesystem::path&) {}
}  // namespace skyrend::assets
