// Generates every picture once into a temporary folder and checks what the
// game relies on: names, formats, sizes, exact key colours, masks that match
// their sprites, maps that tile, and identical bytes on every build.
#include "assets/art/art.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Rgb = std::uint32_t;

constexpr Rgb kGreen = 0x00FF00;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kMagenta = 0xFF00FF;
constexpr Rgb kBlack = 0x000000;

// Pixels are stored row by row, w to a row, so at(x, y) reads index y*w + x and does no bounds
// check; callers keep 0 <= x < w and 0 <= y < h.
struct Picture {
  int w = 0;
  int h = 0;
  std::vector<Rgb> px;
  Rgb at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// A file that cannot be decoded comes back as a 0x0 picture, so the size checks fail instead of
// crashing. Otherwise the image is converted to XRGB8888, so each pixel is one 32-bit word with
// red in bits 16-23, green in 8-15 and blue in 0-7.
Picture load(const fs::path& file) {
  Picture pic;
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return pic;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(raw);
  pic.w = s->w;
  pic.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch bytes from a char pointer, because pitch can be wider than w*4.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
    // Masking off the unused top byte leaves plain 0xRRGGBB values that compare equal to kGreen,
    // kWhite and the other constants.
    for (int x = 0; x < s->w; ++x) pic.px.push_back(row[x] & 0xFFFFFF);
  }
  SDL_FreeSurface(s);
  return pic;
}

// The whole file is read as raw bytes, and a file that cannot be opened reads as an empty string,
// so prefix and equality checks fail on it.
std::string readBytes(const fs::path& file) {
  std::ifstream is(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>()};
}

class ArtTest : public ::testing::Test {
 protected:
  // The folder is named after the process id so that concurrent runs do not share it, and it is
  // wiped before generating so leftovers from an earlier run cannot pass the file count.
  static void SetUpTestSuite() {
    // The path is a heap object created here and deleted in TearDownTestSuite, so dir() is only
    // usable between those two calls.
    dir_ = new fs::path(fs::temp_directory_path() / ("skyrend-art-" + std::to_string(getpid())));
    fs::remove_all(*dir_);
    skyrend::assets::generateArt(*dir_);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }
  static const fs::path& dir() { return *dir_; }
  // Each call decodes the file again, so a test loads every picture it needs itself.
  static Picture pic(const std::string& rel) { return load(dir() / rel); }

 private:
  static fs::path* dir_;
};
fs::path* ArtTest::dir_ = nullptr;

struct FileSpec {
  const char* path;
  const char* magic;  // leading bytes of the format
  int w, h;
};

// This is the complete expected output: the first test fails on any extra file, and the
// regeneration test expects exactly this many files.
const FileSpec kFiles[] = {
    {"PIC/START1.JPG", "\xFF\xD8", 800, 600},
    {"PIC/YUNA.BMP", "BM", 256, 256},
    {"PIC/GAMEKEY.GIF", "GIF89a", 380, 380},
    {"PIC/SHOOT.GIF", "GIF89a", 32, 96},
    {"PIC/EXP256.BMP", "BM", 2000, 100},
    {"PIC/F16.BMP", "BM", 116, 116},
    {"PIC/F22SMALL.BMP", "BM", 128, 128},
    {"PIC/A10.BMP", "BM", 116, 116},
    {"PIC/NMAP4.jpg", "\xFF\xD8", 2048, 600},
    {"PIC/NMAP5.JPG", "\xFF\xD8", 2048, 600},
    {"PIC/NMAP3.JPG", "\xFF\xD8", 2048, 600},
    {"PIC/NMAP2.JPG", "\xFF\xD8", 2048, 600},
    {"PIC/NMAP1.JPG", "\xFF\xD8", 2048, 600},
    {"PIC/GAMEOVER.GIF", "GIF89a", 324, 94},
    {"PIC/BOSS1.GIF", "GIF89a", 256, 512},
    {"PIC/BOSS2.GIF", "GIF89a", 256, 512},
    {"PIC/BOSS3.GIF", "GIF89a", 256, 512},
    {"PIC/BOSS4.GIF", "GIF89a", 256, 512},
    {"PIC/BOSS5.GIF", "GIF89a", 256, 512},
    {"PIC/AV8B.BMP", "BM", 128, 128},
    {"PIC/F117.BMP", "BM", 128, 128},
    {"PIC/FEITING.BMP", "BM", 128, 128},
    {"PIC/HANGMU.BMP", "BM", 256, 256},
    {"PIC/YUNSHU.BMP", "BM", 128, 128},
    {"PIC/E2USA.BMP", "BM", 116, 116},
    {"PIC/DAODAN3.BMP", "BM", 26, 26},
    {"PIC/DAODAN2.BMP", "BM", 67, 67},
    {"PIC/NEWSTAGE.GIF", "GIF89a", 324, 94},
    {"PIC/KKKOVER.GIF", "GIF89a", 800, 600},
    {"SHEETS/MYPLANE.bmp", "BM", 128, 270},
    {"SHEETS/MYPLANEF.bmp", "BM", 150, 114},
    {"SHEETS/MYPLANEW.bmp", "BM", 256, 234},
    {"SHEETS/PICFR1.bmp", "BM", 26, 32},
    {"SHEETS/KJ1.bmp", "BM", 165, 198},
    {"SHEETS/ZSJ1.bmp", "BM", 256, 84},
    {"SHEETS/ZSJ2.bmp", "BM", 256, 124},
    {"SHEETS/ZSJ3.bmp", "BM", 256, 84},
    {"SHEETS/ZSJ4.bmp", "BM", 256, 84},
    {"SHEETS/LOGO.bmp", "BM", 324, 94},
    {"SHEETS/CM1.bmp", "BM", 150, 50},
    {"SHEETS/CM2.bmp", "BM", 150, 50},
    {"SHEETS/CM3.bmp", "BM", 150, 50},
    {"SHEETS/GAMEKEYE.GIF", "GIF89a", 380, 380},
    {"SHEETS/GAMEOVERE.GIF", "GIF89a", 324, 94},
};

TEST_F(ArtTest, EveryFileExistsInItsFormatAndSize) {
  for (const FileSpec& f : kFiles) {
    SCOPED_TRACE(f.path);
    const std::string bytes = readBytes(dir() / f.path);
    // rfind with position 0 can only match at the start, so this is a prefix test; ASSERT stops at
    // the first file in the wrong format.
    ASSERT_EQ(bytes.rfind(f.magic, 0), 0u) << "wrong format";
    const Picture p = pic(f.path);
    EXPECT_EQ(p.w, f.w);
    EXPECT_EQ(p.h, f.h);
  }
  // Exactly the listed files, nothing else.
  int count = 0;
  // Only regular files are counted, so the PIC and SHEETS folders themselves do not add to the
  // total.
  for (const auto& e : fs::recursive_directory_iterator(dir())) count += e.is_regular_file();
  EXPECT_EQ(count, int(std::size(kFiles)));
}

// Keyed cells: the corners, where no sprite reaches, are exactly the key, so
// the game's exact-match key test leaves them out.
struct KeyedCell {
  const char* path;
  Rgb key;
  int x, y, w, h;
};

// Each entry is one cell of a sheet. For example, SHOOT.GIF is 32x96 with three 32x32 cells at y
// 0, 32 and 64, and EXP256.BMP (2000x100) is checked at its 100-wide frames starting at x 0, 900
// and 1900.
const KeyedCell kKeyedCells[] = {
    {"PIC/YUNA.BMP", kGreen, 0, 0, 256, 256},
    {"PIC/SHOOT.GIF", kGreen, 0, 0, 32, 32},
    {"PIC/SHOOT.GIF", kGreen, 0, 32, 32, 32},
    {"PIC/SHOOT.GIF", kGreen, 0, 64, 32, 32},
    {"PIC/F16.BMP", kGreen, 0, 0, 116, 116},
    {"PIC/F22SMALL.BMP", kGreen, 0, 0, 128, 128},
    {"PIC/A10.BMP", kGreen, 0, 0, 116, 116},
    {"PIC/AV8B.BMP", kGreen, 0, 0, 128, 128},
    {"PIC/F117.BMP", kGreen, 0, 0, 128, 128},
    {"PIC/FEITING.BMP", kGreen, 0, 0, 128, 128},
    {"PIC/HANGMU.BMP", kGreen, 0, 0, 256, 256},
    {"PIC/YUNSHU.BMP", kGreen, 0, 0, 128, 128},
    {"PIC/E2USA.BMP", kGreen, 0, 0, 116, 116},
    {"PIC/DAODAN3.BMP", kGreen, 0, 0, 26, 26},
    {"PIC/DAODAN2.BMP", kMagenta, 0, 0, 67, 67},
    {"PIC/BOSS1.GIF", kGreen, 0, 0, 256, 256},
    {"PIC/BOSS1.GIF", kGreen, 0, 256, 256, 256},
    {"PIC/BOSS2.GIF", kGreen, 0, 0, 256, 256},
    {"PIC/BOSS2.GIF", kGreen, 0, 256, 256, 256},
    {"PIC/BOSS3.GIF", kGreen, 0, 0, 256, 256},
    {"PIC/BOSS3.GIF", kGreen, 0, 256, 256, 256},
    {"PIC/BOSS4.GIF", kGreen, 0, 0, 256, 256},
    {"PIC/BOSS4.GIF", kGreen, 0, 256, 256, 256},
    {"PIC/BOSS5.GIF", kGreen, 0, 0, 256, 256},
    {"PIC/BOSS5.GIF", kGreen, 0, 256, 256, 256},
    {"PIC/EXP256.BMP", kWhite, 0, 0, 100, 100},
    {"PIC/EXP256.BMP", kWhite, 900, 0, 100, 100},
    {"PIC/EXP256.BMP", kWhite, 1900, 0, 100, 100},
    {"PIC/GAMEKEY.GIF", kWhite, 0, 0, 380, 380},
    {"PIC/NEWSTAGE.GIF", kWhite, 0, 0, 324, 94},
    {"PIC/GAMEOVER.GIF", kWhite, 0, 0, 324, 94},
    {"SHEETS/GAMEKEYE.GIF", kWhite, 0, 0, 380, 380},
    {"SHEETS/GAMEOVERE.GIF", kWhite, 0, 0, 324, 94},
};

TEST_F(ArtTest, KeyedCellsHaveExactKeyCorners) {
  for (const KeyedCell& c : kKeyedCells) {
    SCOPED_TRACE(std::string(c.path) + " cell " + std::to_string(c.x) + "," + std::to_string(c.y));
    const Picture p = pic(c.path);
    // Bounds are asserted first so that every at() call below stays inside the picture.
    ASSERT_GE(p.w, c.x + c.w);
    ASSERT_GE(p.h, c.y + c.h);
    // keyed counts the exact key pixels in the cell; a cell that is all key (100x100 gives 10000)
    // fails the nothing-drawn check.
    int keyed = 0;
    for (int y = c.y; y < c.y + c.h; ++y) {
      for (int x = c.x; x < c.x + c.w; ++x) keyed += p.at(x, y) == c.key;
    }
    // Each of the four corner pixels must be exactly the key, not merely close to it.
    EXPECT_EQ(p.at(c.x, c.y), c.key);
    EXPECT_EQ(p.at(c.x + c.w - 1, c.y), c.key);
    EXPECT_EQ(p.at(c.x, c.y + c.h - 1), c.key);
    EXPECT_EQ(p.at(c.x + c.w - 1, c.y + c.h - 1), c.key);
    EXPECT_LT(keyed, c.w * c.h) << "nothing drawn";
  }
}

// Mask-and-sprite pairs: the mask is pure black on pure white, and the sprite
// is pure white exactly where the mask is white.
struct Pair {
  const char* path;
  int sx, sy, mx, my, w, h;
};

// Several sprites can share one mask. In MYPLANE.bmp (128x270), the sprites at y 0 and 38 share
// the 38-row mask at y 76, and those at y 114 and 166 share the 52-row mask at y 218, which ends
// at row 270. In ZSJ1.bmp the frames are 128 and 127 wide, starting at x 0 and 129.
const Pair kPairs[] = {
    {"SHEETS/MYPLANE.bmp", 0, 0, 0, 76, 128, 38},
    {"SHEETS/MYPLANE.bmp", 0, 38, 0, 76, 128, 38},
    {"SHEETS/MYPLANE.bmp", 0, 114, 0, 218, 128, 52},
    {"SHEETS/MYPLANE.bmp", 0, 166, 0, 218, 128, 52},
    {"SHEETS/MYPLANEF.bmp", 0, 0, 0, 76, 150, 38},
    {"SHEETS/MYPLANEF.bmp", 0, 38, 0, 76, 150, 38},
    {"SHEETS/MYPLANEW.bmp", 0, 0, 0, 156, 128, 78},
    {"SHEETS/MYPLANEW.bmp", 0, 78, 0, 156, 128, 78},
    {"SHEETS/MYPLANEW.bmp", 128, 0, 128, 156, 128, 78},
    {"SHEETS/MYPLANEW.bmp", 128, 78, 128, 156, 128, 78},
    {"SHEETS/PICFR1.bmp", 0, 0, 0, 8, 26, 7},
    {"SHEETS/PICFR1.bmp", 0, 16, 0, 24, 25, 7},
    {"SHEETS/KJ1.bmp", 0, 0, 0, 99, 165, 99},
    {"SHEETS/ZSJ1.bmp", 0, 0, 0, 42, 128, 42},
    {"SHEETS/ZSJ1.bmp", 129, 0, 129, 42, 127, 42},
    {"SHEETS/ZSJ2.bmp", 0, 0, 0, 62, 128, 62},
    {"SHEETS/ZSJ2.bmp", 129, 0, 129, 62, 127, 62},
    {"SHEETS/ZSJ3.bmp", 0, 0, 0, 42, 128, 42},
    {"SHEETS/ZSJ3.bmp", 129, 0, 129, 42, 127, 42},
    {"SHEETS/ZSJ4.bmp", 0, 0, 0, 42, 128, 42},
    {"SHEETS/ZSJ4.bmp", 129, 0, 129, 42, 127, 42},
};

TEST_F(ArtTest, MasksAreExactSilhouettesOfTheirSprites) {
  for (const Pair& c : kPairs) {
    SCOPED_TRACE(std::string(c.path) + " sprite " + std::to_string(c.sx) + "," +
                 std::to_string(c.sy));
    const Picture p = pic(c.path);
    int solid = 0, mismatched = 0, grey = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const Rgb m = p.at(c.mx + x, c.my + y);
        const Rgb s = p.at(c.sx + x, c.sy + y);
        // Any mask pixel that is not exactly black or exactly white counts as grey, so an
        // anti-aliased mask edge fails.
        grey += m != kBlack && m != kWhite;
        solid += m == kBlack;
        // The sprite may be any non-white colour where the mask is black; it must be white exactly
        // where the mask is white.
        mismatched += (m == kWhite) != (s == kWhite);
      }
    }
    EXPECT_EQ(grey, 0);
    EXPECT_EQ(mismatched, 0);
    // The mask must be more than 5% solid. For a 128x38 cell that means more than 4864/20 = 243
    // black pixels.
    EXPECT_GT(solid, c.w * c.h / 20);
    // The cell's border is clear, so neighbouring cells never bleed in.
    EXPECT_EQ(p.at(c.mx, c.my), kWhite);
    EXPECT_EQ(p.at(c.mx + c.w - 1, c.my + c.h - 1), kWhite);
  }
}

// The two frames occupy x 0-127 and 129-255 of a 256-wide sheet, and every row of columns 127 and
// 128 must be white, including the mask rows.
TEST_F(ArtTest, HelicopterFramesLeaveTheGapColumnsClear) {
  for (const char* sheet :
       {"SHEETS/ZSJ1.bmp", "SHEETS/ZSJ2.bmp", "SHEETS/ZSJ3.bmp", "SHEETS/ZSJ4.bmp"}) {
    SCOPED_TRACE(sheet);
    const Picture p = pic(sheet);
    for (int y = 0; y < p.h; ++y) {
      EXPECT_EQ(p.at(127, y), kWhite);
      EXPECT_EQ(p.at(128, y), kWhite);
    }
  }
}

// WCAG's relative luminance of a colour, 0 (black) to 1 (white).
double luminance(Rgb c) {
  // Channel i is read from bits 8*i, so i = 0 is blue. Each channel is linearised from sRGB before
  // weighting. For white, every v = 1, the power term is 1, and the sum is 1.
  double sum = 0;
  const double weights[3] = {0.0722, 0.7152, 0.2126};  // blue, green, red
  for (int i = 0; i < 3; ++i) {
    const double v = double((c >> (8 * i)) & 0xFF) / 255.0;
    sum += weights[i] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return sum;
}

// The lighter colour always goes on top, so the ratio is at least 1. Black against white gives (1
// + 0.05) / (0 + 0.05) = 21.
double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How bright a colour looks as stored: the mean of its channels. Edges are
// blended in these values, so half way between two colours is half covered.
int brightness(Rgb c) { return int((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3; }

// The title buttons' English line, on its plate under the Chinese one: the
// plate is the band's commonest colour, the letters its lightest, and the
// letters' height is the rows where a pixel is more than half covered.
TEST_F(ArtTest, ButtonsEnglishLineIsTallAndContrastedEnoughToRead) {
  // The band covers rows 25-43 and columns 8-141 of the 150-wide button face.
  constexpr int kBandTop = 25, kBandBottom = 44, kBandLeft = 8, kBandRight = 142;
  for (const char* face : {"SHEETS/CM1.bmp", "SHEETS/CM2.bmp", "SHEETS/CM3.bmp"}) {
    SCOPED_TRACE(face);
    const Picture p = pic(face);
    ASSERT_EQ(p.w, 150);
    std::map<Rgb, int> counts;
    // letters starts at black, which has luminance 0, and takes a new colour only when it is
    // strictly lighter, so the first of equally light colours wins.
    Rgb letters = 0;
    for (int y = kBandTop; y < kBandBottom; ++y) {
      for (int x = kBandLeft; x < kBandRight; ++x) {
        ++counts[p.at(x, y)];
        if (luminance(p.at(x, y)) > luminance(letters)) letters = p.at(x, y);
      }
    }
    // The plate is the most frequent colour; on a tie, max_element keeps the first one in map
    // order, which is the lowest Rgb value.
    const Rgb plate = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                      })->first;
    EXPECT_GE(contrast(letters, plate), 4.5);
    EXPECT_GT(counts[letters], 100) << "the letters are solid, not a few bright specks";
    // The threshold is half way between the two brightnesses. For example, white letters (255) on
    // a 0x202020 plate (32) give 143, and only pixels above 143 mark letter rows.
    const int middle = (brightness(letters) + brightness(plate)) / 2;
    // top and bottom start inverted, so if no pixel passes the threshold the height is 24 - 44 + 1
    // = -19 and the check below fails.
    int top = kBandBottom, bottom = kBandTop - 1;
    for (int y = kBandTop; y < kBandBottom; ++y) {
      for (int x = kBandLeft; x < kBandRight; ++x) {
        if (brightness(p.at(x, y)) <= middle) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_GE(bottom - top + 1, 11);
    // top > 25 and bottom < 43 leave at least one plate row above and below the letters inside the
    // band.
    EXPECT_GT(top, kBandTop) << "the letters stay on their plate";
    EXPECT_LT(bottom, kBandBottom - 1);
  }
}

// How far two columns differ for a typical row: the median over the rows
// of the summed channel differences, so that a field's edge or a road that
// happens to cross between them does not count, but a shift that runs the
// whole height does.
double columnStep(const Picture& p, int xa, int xb) {
  // Each row contributes the summed absolute difference of its three channels, which ranges from 0
  // to 765.
  std::vector<int> rows;
  for (int y = 0; y < p.h; ++y) {
    const Rgb a = p.at(xa, y), b = p.at(xb, y);
    int sum = 0;
    for (int s = 0; s <= 16; s += 8) sum += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
    rows.push_back(sum);
  }
  // nth_element puts only the middle element in its sorted place, which is enough for the median;
  // with 600 rows it is index 300, the upper of the two middle values.
  std::nth_element(rows.begin(), rows.begin() + rows.size() / 2, rows.end());
  return rows[rows.size() / 2];
}

TEST_F(ArtTest, StageMapsTileWithoutASeam) {
  for (const char* map :
       {"PIC/NMAP1.JPG", "PIC/NMAP2.JPG", "PIC/NMAP3.JPG", "PIC/NMAP4.jpg", "PIC/NMAP5.JPG"}) {
    SCOPED_TRACE(map);
    const Picture p = pic(map);
    ASSERT_EQ(p.w, 2048);
    // The wrap may be no sharper than the sharpest pair of neighbouring
    // columns inside the map: a ripple or swell that does not fit a whole
    // number of times across leaves a faint line down the whole map.
    double sharpestInside = 0;
    // All 2047 neighbouring pairs from x = 0 to 2047 are measured, each over every row, to find
    // the sharpest step inside the map.
    for (int x = 0; x + 1 < p.w; ++x)
      sharpestInside = std::max(sharpestInside, columnStep(p, x, x + 1));
    // The wrap from the last column back to column 0 may equal the sharpest inside step but not
    // exceed it.
    EXPECT_LE(columnStep(p, p.w - 1, 0), sharpestInside);
  }
}

// This test does not use the fixture: it generates the icons into its own pid-named folder and
// removes it at the end. The PNGs are read from "<n>x<n>/apps/game.png" and the vector twin from
// "scalable/apps/game.svg".
TEST(Icons, EverySizeIsASquareBadgeWithClearCornersAndAVectorTwin) {
  const fs::path dir = fs::temp_directory_path() / ("skyrend-icons-" + std::to_string(getpid()));
  fs::remove_all(dir);
  skyrend::assets::generateIcons(dir, "game");
  for (int size : skyrend::assets::kIconSizes) {
    SCOPED_TRACE(size);
    const std::string n = std::to_string(size);
    SDL_Surface* raw = IMG_Load((dir / (n + "x" + n) / "apps" / "game.png").c_str());
    ASSERT_NE(raw, nullptr);
    // Converting to ARGB8888 puts alpha in the top byte of each 32-bit pixel, and pitch / 4 turns
    // the row stride from bytes into pixels.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(s->w, size);
    EXPECT_EQ(s->h, size);
    auto alpha = [s](int x, int y) {
      return static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24;
    };
    // Corner (0, 0) must be fully transparent and the centre fully opaque.
    EXPECT_EQ(alpha(0, 0), 0u) << "rounded corners let the desktop show through";
    EXPECT_EQ(alpha(size / 2, size / 2), 255u);
    SDL_FreeSurface(s);
  }
  const std::string svg = readBytes(dir / "scalable" / "apps" / "game.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  // The SVG must begin with an XML declaration and contain no <image element.
  EXPECT_EQ(svg.find("<image"), std::string::npos) << "paths only, no embedded raster";
  fs::remove_all(dir);
}

TEST_F(ArtTest, SecondGenerationWritesIdenticalBytes) {
  // The suffix is appended to the path string rather than joined with /, so the second copy is a
  // sibling folder, not a folder inside the first.
  const fs::path again = dir().string() + "-again";
  fs::remove_all(again);
  skyrend::assets::generateArt(again);
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir())) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), dir());
    SCOPED_TRACE(rel.string());
    // A file missing from the second run reads as empty and so fails this comparison.
    EXPECT_TRUE(readBytes(e.path()) == readBytes(again / rel));
    ++compared;
  }
  // Only files from the first run are walked, and their number must match kFiles.
  EXPECT_EQ(compared, int(std::size(kFiles)));
  fs::remove_all(again);
}

}  // namespace
