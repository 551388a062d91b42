// skyrend-assets OUTDIR: writes PIC/, SHEETS/ and SOUND/ under OUTDIR.
// skyrend-assets --icons OUTDIR NAME: writes the desktop icon as a hicolor
// theme tree (NxN/apps/NAME.png, scalable/apps/NAME.svg) under OUTDIR.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "assets/art/art.h"
#include "assets/audio/audio.h"

int main(int argc, char** argv) {
  const bool icons = argc == 4 && std::string(argv[1]) == "--icons";
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: skyrend-assets OUTDIR | skyrend-assets --icons OUTDIR NAME\n");
    return 2;
  }
  try {
    if (icons) {
      skyrend::assets::generateIcons(argv[2], argv[3]);
      return 0;
    }
    const std::filesystem::path out = argv[1];
    skyrend::assets::generateArt(out);
    skyrend::assets::generateAudio(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skyrend-assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
