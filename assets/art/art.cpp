#include "assets/art/art.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "assets/art/image.h"
#include "assets/art/pictures.h"

namespace skyrend::assets {

namespace {

void gif(const Image& img, const std::filesystem::path& file, Rgb key) {
  writeGif(img, file, &key);
}

void writePictures(const std::filesystem::path& pic) {
  writeJpeg(drawTitle(), pic / "START1.JPG");
  writeBmp(drawCloud(), pic / "YUNA.BMP");
  gif(drawKeyHelp(), pic / "GAMEKEY.GIF", kWhite);
  gif(drawBonusBadges(), pic / "SHOOT.GIF", kGreen);
  writeBmp(drawExplosionStrip(), pic / "EXP256.BMP");
  writeBmp(drawCraft(Craft::F16), pic / "F16.BMP");
  writeBmp(drawCraft(Craft::F22), pic / "F22SMALL.BMP");
  writeBmp(drawCraft(Craft::A10), pic / "A10.BMP");
  // Stage n's map file, in the game's own naming.
  writeJpeg(drawStageMap(1), pic / "NMAP4.jpg");
  writeJpeg(drawStageMap(2), pic / "NMAP5.JPG");
  writeJpeg(drawStageMap(3), pic / "NMAP3.JPG");
  writeJpeg(drawStageMap(4), pic / "NMAP2.JPG");
  writeJpeg(drawStageMap(5), pic / "NMAP1.JPG");
  gif(drawEndBanner(), pic / "GAMEOVER.GIF", kWhite);
  for (int stage = 1; stage <= 5; ++stage) {
    gif(drawBoss(stage), pic / ("BOSS" + std::to_string(stage) + ".GIF"), kGreen);
  }
  writeBmp(drawCraft(Craft::AV8B), pic / "AV8B.BMP");
  writeBmp(drawCraft(Craft::F117), pic / "F117.BMP");
  writeBmp(drawCraft(Craft::Airship), pic / "FEITING.BMP");
  writeBmp(drawCarrier(), pic / "HANGMU.BMP");
  writeBmp(drawCraft(Craft::Transport), pic / "YUNSHU.BMP");
  writeBmp(drawCraft(Craft::E2), pic / "E2USA.BMP");
  writeBmp(drawSmallMissile(), pic / "DAODAN3.BMP");
  writeBmp(drawLargeMissile(), pic / "DAODAN2.BMP");
  gif(drawNewStageBanner(), pic / "NEWSTAGE.GIF", kWhite);
  writeGif(drawDefeatBackground(), pic / "KKKOVER.GIF");
}

void writeSheets(const std::filesystem::path& sheets) {
  writeBmp(drawPlayerSheet(), sheets / "MYPLANE.bmp");
  writeBmp(drawPlayerBoostSheet(), sheets / "MYPLANEF.bmp");
  writeBmp(drawPlayerPlanSheet(), sheets / "MYPLANEW.bmp");
  writeBmp(drawShotSheet(), sheets / "PICFR1.bmp");
  writeBmp(drawRadarPlaneSheet(), sheets / "KJ1.bmp");
  writeBmp(drawHeliSheet(Heli::Squad), sheets / "ZSJ1.bmp");
  writeBmp(drawHeliSheet(Heli::Gunship), sheets / "ZSJ2.bmp");
  writeBmp(drawHeliSheet(Heli::Scout), sheets / "ZSJ3.bmp");
  writeBmp(drawHeliSheet(Heli::Heavy), sheets / "ZSJ4.bmp");
  writeBmp(drawLogo(), sheets / "LOGO.bmp");
  for (int i = 1; i <= 3; ++i)
    writeBmp(drawButtonFace(i), sheets / ("CM" + std::to_string(i) + ".bmp"));
}

}  // namespace

void generateArt(const std::filesystem::path& outDir) {
  // Font caches live for the whole process otherwise, which the leak checker
  // of sanitised builds reports when the generator exits.
  struct ReleaseFontCaches {
    ~ReleaseFontCaches() {
      cairo_debug_reset_static_data();
      FcFini();
    }
  } release;
  std::filesystem::create_directories(outDir / "PIC");
  std::filesystem::create_directories(outDir / "SHEETS");
  writePictures(outDir / "PIC");
  writeSheets(outDir / "SHEETS");
}

}  // namespace skyrend::assets
