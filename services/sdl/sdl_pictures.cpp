#include "services/sdl/sdl_pictures.h"

#include <SDL_image.h>

#include <cstring>

#include "services/data_path.h"
#include "services/sdl/sdl_handles.h"

namespace skyrend {
namespace {

// SDL error texts are meant for one log line; make sure they stay one.
std::string oneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
  throw PictureError("cannot load picture " + path.string() + ": " + oneLine(reason));
}

}  // namespace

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

Surface SdlPictures::load(const std::string& name) {
  const std::filesystem::path path = resolveDataPath(base_, name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) fail(path, "no such file");

  SdlSurfacePtr decoded(IMG_Load(path.c_str()));
  if (!decoded) fail(path, IMG_GetError());

  Surface out = surfaceFromSdl(decoded.get());
  if (out.empty()) fail(path, SDL_GetError());
  return out;
}

}  // namespace skyrend
