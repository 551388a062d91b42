/*
 * Tests that DecodedPictures loads BMP, GIF and JPEG files with their exact size and colours, and
 * that savePng writes a PNG that reads back pixel for pixel. Each test first writes its picture
 * with SDL, SDL_image or giflib to a path made by file(), then loads it by the same backslash name
 * through DecodedPictures(base_).load and compares ARGB Pixel values. The fixture starts a
 * headless SDL session and creates base_/PIC before each test, and removes the whole folder
 * afterwards. A missing file and a file that is not a picture must both throw PictureError with a
 * one-line message that names the resolved path and gives a reason.
 */
#include "services/picture_decoder.h"

#include <SDL_image.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "services/data_path.h"
#include "services/sdl/sdl_handles.h"
#include "services/sdl/sdl_platform.h"

namespace skyrend {
namespace {

namespace fs = std::filesystem;

class PictureDecoderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    base_ = fs::temp_directory_path() / ("skyrend_pictures_" + std::to_string(::getpid()));
    fs::create_directories(base_ / "PIC");
  }
  void TearDown() override { fs::remove_all(base_); }

  // This goes through resolveDataPath, so a game-style name such as "PIC\\T.BMP" is written
  // exactly where load will look for it.
  fs::path file(const std::string& name) { return resolveDataPath(base_, name); }

  SdlSession session_{SdlSession::Mode::Headless};
  fs::path base_;
};

// Colours that a lossy or 5-bit path would change.
constexpr Pixel kColours[] = {0xFF00FF00, 0xFFFF00FF, 0xFF123456,
                              0xFFFFFFFF, 0xFF000001, 0xFFFEDCBA};

TEST_F(PictureDecoderTest, BmpKeepsExactColours) {
  // The picture is 3x2 at 24 bits, one pixel per entry of kColours in row order; for example, i 4
  // lands at (1, 1).
  SdlSurfacePtr bmp(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_BGR24));
  ASSERT_TRUE(bmp);
  for (int i = 0; i < 6; ++i) {
    SDL_Rect r{i % 3, i / 3, 1, 1};
    const Pixel c = kColours[i];
    // Only the RGB bytes of each ARGB Pixel are written; for example, 0xFF123456 becomes 0x12,
    // 0x34, 0x56, and the 24-bit BMP has no alpha.
    SDL_FillRect(bmp.get(), &r,
                 SDL_MapRGB(bmp->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
  }
  ASSERT_EQ(SDL_SaveBMP(bmp.get(), file("PIC\\T.BMP").c_str()), 0);

  const Surface s = DecodedPictures(base_).load("PIC\\T.BMP");
  ASSERT_EQ(s.w, 3);
  ASSERT_EQ(s.h, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.at(i % 3, i / 3), kColours[i]) << "pixel " << i;
}

// A transparent GIF: the keyed pixels must come back as the key colour itself,
// opaque, since the game's keyed blits look for exactly that colour.
TEST_F(PictureDecoderTest, GifKeyedPixelsKeepTheirPaletteColour) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file("PIC\\K.GIF").c_str(), false, &error);
  ASSERT_TRUE(gif);
  // The graphics control extension that marks the transparent index needs a GIF89 file.
  EGifSetGifVersion(gif, true);
  GifColorType colours[4] = {{0, 255, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifPutScreenDesc(gif, 4, 1, 8, 0, map);
  GraphicsControlBlock gcb{};
  // Palette index 0, which is green, is the transparent one.
  gcb.TransparentColor = 0;
  GifByteType ext[4];
  EGifGCBToExtension(&gcb, ext);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  // There is no local colour map, so the image uses the 4-colour global palette given to the
  // screen descriptor.
  EGifPutImageDesc(gif, 0, 0, 4, 1, false, nullptr);
  GifPixelType line[4] = {0, 1, 2, 3};
  EGifPutLine(gif, line, 4);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);

  const Surface s = DecodedPictures(base_).load("PIC\\K.GIF");
  ASSERT_EQ(s.w, 4);
  ASSERT_EQ(s.h, 1);
  // The keyed index 0 must load as opaque green, with alpha 0xFF and not 0.
  EXPECT_EQ(s.at(0, 0), 0xFF00FF00u);
  EXPECT_EQ(s.at(1, 0), 0xFFFF0000u);
  EXPECT_EQ(s.at(2, 0), 0xFF0000FFu);
  EXPECT_EQ(s.at(3, 0), 0xFFFFFFFFu);
}

TEST_F(PictureDecoderTest, JpegLoadsOpaqueAtItsSize) {
  SdlSurfacePtr jpg(SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 24, SDL_PIXELFORMAT_RGB24));
  SDL_FillRect(jpg.get(), nullptr, SDL_MapRGB(jpg->format, 200, 100, 50));
  // JPEG is lossy even at quality 95, so the checks below allow 4 steps per channel.
  ASSERT_EQ(IMG_SaveJPG(jpg.get(), file("PIC\\J.JPG").c_str(), 95), 0);

  const Surface s = DecodedPictures(base_).load("PIC\\J.JPG");
  ASSERT_EQ(s.w, 16);
  ASSERT_EQ(s.h, 8);
  const Pixel p = s.at(5, 5);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 4);
  EXPECT_NEAR(int((p >> 8) & 0xFF), 100, 4);
  EXPECT_NEAR(int(p & 0xFF), 50, 4);
}

TEST_F(PictureDecoderTest, PngShotKeepsEveryPixelAndAFailedWriteSaysSo) {
  Surface shot(3, 2);
  // The shot holds the full ARGB values in row order, so the round trip checks alpha as well.
  std::copy(std::begin(kColours), std::end(kColours), shot.px.begin());
  ASSERT_TRUE(savePng(shot, file("SHOT.PNG")));

  SdlSurfacePtr read(IMG_Load(file("SHOT.PNG").c_str()));
  ASSERT_TRUE(read) << IMG_GetError();
  // Rows are found by byte offset through pitch, because a row can be longer than w times 4 bytes.
  SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_EQ(argb->w, 3);
  ASSERT_EQ(argb->h, 2);
  for (int y = 0; y < 2; ++y) {
    const auto* row = reinterpret_cast<const Pixel*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(row[x], shot.at(x, y)) << x << "," << y;
  }
  // A folder that does not exist makes savePng return false rather than throw.
  EXPECT_FALSE(savePng(shot, base_ / "NO_SUCH_FOLDER" / "SHOT.PNG"));
}

TEST_F(PictureDecoderTest, MissingOrBrokenFileThrowsNamingTheFile) {
  // This file exists but cannot be decoded, unlike NONE.BMP, which is never created.
  std::ofstream(file("PIC\\BROKEN.GIF")) << "this is not a picture";
  for (const std::string name : {"PIC\\NONE.BMP", "PIC\\BROKEN.GIF"}) {
    SCOPED_TRACE(name);
    try {
      DecodedPictures(base_).load(name);
      ADD_FAILURE() << "no PictureError";
    } catch (const PictureError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file(name).string()), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      // A message longer than the path plus 4 characters must carry some reason besides the name.
      EXPECT_GT(message.size(), file(name).string().size() + 4) << "no reason given: " << message;
    }
  }
}

}  // namespace
}  // namespace skyrend
