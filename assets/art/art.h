#pragma once
#include <filesystem>
#include <string>

namespace skyrend::assets {

// Draws every picture file (PIC/) and sprite sheet (SHEETS/) under outDir.
void generateArt(const std::filesystem::path& outDir);

// The sizes of the desktop icon as PNG files, besides the scalable SVG.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Writes the desktop icon into a hicolor theme tree under outDir:
// NxN/apps/NAME.png for every size in kIconSizes and scalable/apps/NAME.svg.
void generateIcons(const std::filesystem::path& outDir, const std::string& name);

}  // namespace skyrend::assets
