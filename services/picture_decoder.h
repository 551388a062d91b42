#pragma once
// Picture files (JPEG, GIF, BMP) decoded by stb_image into game surfaces,
// and screenshots written as PNG. The desktop and the browser build both
// decode through here, so the two see the same pixels: a JPEG decoded by
// another library differs by a few levels here and there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "services/platform.h"

namespace skyrend {

// Decodes a whole file held in memory; an empty surface with `why` set when
// it is not a picture stb_image reads.
Surface decodePicture(std::vector<std::uint8_t> bytes, std::string& why);

// Reads and decodes a file; throws PictureError naming it when it is missing
// or cannot be decoded.
Surface decodePictureFile(const std::filesystem::path& path);

// The game's pictures by their own names, found under `base`.
class DecodedPictures : public PictureFiles {
 public:
  explicit DecodedPictures(std::filesystem::path base) : base_(std::move(base)) {}
  Surface load(const std::string& name) override;

 private:
  std::filesystem::path base_;
};

// Writes the picture as an opaque RGBA PNG; false if it cannot be written.
bool savePng(const Surface& picture, const std::filesystem::path& file);

}  // namespace skyrend
