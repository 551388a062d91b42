#include "assets/art/canvas.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

Image drawStageMap(int stage) {
  const Rgb ground[5] = {0x4A7A3A, 0xC8A868, 0x1E4E80, 0xE0E8F0, 0x18202E};
  Noise n(std::uint64_t(stage), 16);
  Image img(2048, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 2048; ++x) {
      img.at(x, y) = shade(ground[stage - 1], 0.85 + 0.15 * n.fbm(x / 128.0, y / 128.0, 4));
    }
  }
  return img;
}

}  // namespace skyrend::assets
