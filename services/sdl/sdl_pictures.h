#pragma once
// Picture files for the SDL program: decoded by the shared decoder
// (picture_decoder.h), and SDL surfaces turned into game surfaces.
#include <filesystem>
#include <string>

#include "services/platform.h"

struct SDL_Surface;

namespace skyrend {

class SdlPictures : public PictureFiles {
 public:
  explicit SdlPictures(std::filesystem::path base) : base_(std::move(base)) {}
  Surface load(const std::string& name) override;

 private:
  std::filesystem::path base_;
};

// A copy of any SDL surface as 0xFFRRGGBB pixels. A colour key is ignored:
// keyed pixels keep their own colour, so the game's keyed blits still see it.
// Returns an empty surface if SDL cannot convert it.
Surface surfaceFromSdl(SDL_Surface* source);

}  // namespace skyrend
