#include "services/picture_decoder.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "services/data_path.h"

// Only the formats the game ships; no stdio inside stb (we hand it bytes).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace skyrend {
namespace {

struct StbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// stb_image leaves a GIF's transparent pixels black, but the game wants them
// as their palette colour (the key its keyed draws skip): clears the
// transparency flag of every graphic control block up to the first image.
void keepGifKeyColours(std::vector<std::uint8_t>& gif) {
  const std::size_t n = gif.size();
  if (n < 13 || gif[0] != 'G' || gif[1] != 'I' || gif[2] != 'F') return;
  std::size_t at = 13;
  if (gif[10] & 0x80) at += 3u << ((gif[10] & 7) + 1);  // global colour table
  while (at + 1 < n && gif[at] == 0x21) {
    const bool control = gif[at + 1] == 0xF9;
    at += 2;
    if (control && at + 1 < n && gif[at] >= 1) gif[at + 1] &= std::uint8_t(~1u);
    while (at < n && gif[at] != 0) at += gif[at] + 1u;  // the extension's sub-blocks
    ++at;
  }
}

}  // namespace

Surface decodePicture(std::vector<std::uint8_t> bytes, std::string& why) {
  keepGifKeyColours(bytes);
  const std::size_t size = bytes.size();
  if (size > std::size_t(std::numeric_limits<int>::max())) {
    why = "file too large";
    return {};
  }
  int w = 0, h = 0, channels = 0;
  // Three channels: a GIF's transparent index keeps its own colour, which is
  // the key colour the game's keyed draws look for.
  std::unique_ptr<stbi_uc, StbFree> rgb(
      stbi_load_from_memory(bytes.data(), int(size), &w, &h, &channels, 3));
  if (!rgb) {
    why = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
    return {};
  }
  Surface out(w, h);
  const stbi_uc* src = rgb.get();
  for (Pixel& p : out.px) {
    p = rgbPixel(src[0], src[1], src[2]);
    src += 3;
  }
  return out;
}

Surface decodePictureFile(const std::filesystem::path& path) {
  const auto fail = [&](const std::string& reason) {
    throw PictureError("cannot load picture " + path.string() + ": " + reason);
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) fail("no such file");
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open it");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::string why;
  Surface out = decodePicture(std::move(bytes), why);
  if (out.empty()) fail(why);
  return out;
}

Surface DecodedPictures::load(const std::string& name) {
  return decodePictureFile(resolveDataPath(base_, name));
}

bool savePng(const Surface& picture, const std::filesystem::path& file) {
  if (picture.empty()) return false;
  std::vector<std::uint8_t> rgba;
  rgba.reserve(4 * picture.px.size());
  for (const Pixel p : picture.px) {
    rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 0xFF});
  }
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const auto write = [](void* to, void* data, int size) {
    static_cast<std::ofstream*>(to)->write(static_cast<const char*>(data), size);
  };
  return stbi_write_png_to_func(write, &out, picture.w, picture.h, 4, rgba.data(), picture.w * 4) !=
             0 &&
         out.flush().good();
}

}  // namespace skyrend
