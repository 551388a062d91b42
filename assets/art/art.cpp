// Placeholder until the art generator lands.
#include "assets/art/art.h"
namespace skyrend::assets {
void generateArt(const std::filesystem::path&) {}
}  // namespace skyrend::assets
