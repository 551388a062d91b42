#pragma once
// Owning handles for SDL objects: each is freed in exactly one place, by its
// deleter, whichever way the owner is left.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace skyrend {

struct SdlDeleter {
  void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using TtfFontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace skyrend
