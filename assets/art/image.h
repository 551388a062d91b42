#pragma once
// A plain RGB picture and the three file formats the game loads.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace skyrend::assets {

using Rgb = std::uint32_t;  // 0x00RRGGBB

constexpr Rgb kGreen = 0x00FF00;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kMagenta = 0xFF00FF;
constexpr Rgb kBlack = 0x000000;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Image() = default;
  Image(int w, int h, Rgb fill = kWhite) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  Rgb& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  // Copies src with its top-left corner at (x, y); src must fit.
  void paste(const Image& src, int x, int y);
};

// Uncompressed 24-bit bottom-up BMP.
void writeBmp(const Image& img, const std::filesystem::path& file);
// GIF89a. Up to 256 distinct colours are kept exactly; richer pictures are
// reduced to 255 colours while `key` (when given) keeps an exact palette entry
// of its own, so keyed pixels survive bit for bit.
void writeGif(const Image& img, const std::filesystem::path& file, const Rgb* key = nullptr);
// Baseline JPEG without chroma subsampling.
void writeJpeg(const Image& img, const std::filesystem::path& file, int quality = 92);

}  // namespace skyrend::assets
