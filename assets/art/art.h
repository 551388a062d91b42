#pragma once
#include <filesystem>

namespace skyrend::assets {

// Draws every picture file (PIC/) and sprite sheet (SHEETS/) under outDir.
void generateArt(const std::filesystem::path& outDir);

}  // namespace skyrend::assets
