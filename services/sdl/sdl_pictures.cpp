#include "services/sdl/sdl_pictures.h"

#include <SDL_image.h>

#include <cstring>

#include "services/data_path.h"
#include "services/picture_decoder.h"
#include "services/sdl/sdl_handles.h"

namespace skyrend {

Surface surfaceFromSdl(SDL_Surface* source) {
  // Without this the conversion would turn keyed pixels transparent, and our
  // surfaces carry no alpha: the key colour itself must survive.
  SDL_SetColorKey(source, SDL_FALSE, 0);
  SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return {};

  Surface out(argb->w, argb->h);
  SDL_LockSurface(argb.get());
  for (int y = 0; y < argb->h; ++y) {
    const auto* src = reinterpret_cast<const Pixel*>(
        static_cast<const std::uint8_t*>(argb->pixels) + std::size_t(y) * std::size_t(argb->pitch));
    Pixel* dst = out.row(y);
    for (int x = 0; x < argb->w; ++x) dst[x] = src[x] | kOpaque;
  }
  SDL_UnlockSurface(argb.get());
  return out;
}

// Through the decoder the browser build uses too, so both see the same pixels.
Surface SdlPictures::load(const std::string& name) {
  return decodePictureFile(resolveDataPath(base_, name));
}

}  // namespace skyrend
