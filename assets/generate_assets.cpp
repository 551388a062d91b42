// skyrend-assets OUTDIR: writes PIC/, SHEETS/ and SOUND/ under OUTDIR.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "assets/art/art.h"
#include "assets/audio/audio.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skyrend-assets OUTDIR\n");
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    skyrend::assets::generateArt(out);
    skyrend::assets::generateAudio(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skyrend-assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
