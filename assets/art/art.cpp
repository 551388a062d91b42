/*
 * Draws every picture file and sprite sheet the game loads and writes them under one folder.
 * generateArt makes the PIC and SHEETS folders, then takes each picture slot and each sheet in
 * turn, draws it through drawPicture or drawSheet and writes it to the file that pictureFile or
 * sheetFile names, in the format that file's extension picks. A number with no drawing, or a file
 * whose extension is not JPG, BMP or GIF, throws std::logic_error and stops the run.
 */
#include "assets/art/art.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <stdexcept>
#include <string>

#include "assets/art/image.h"
#include "assets/art/pictures.h"
#include "services/data_path.h"
#include "services/picture_manifest.h"

namespace skyrend::assets {

namespace {

// Every case returns, so the throw after the switch is reached only for a Pic value no case names,
// such as an out-of-range number cast to Pic.
Image drawPicture(Pic p) {
  switch (p) {
    case Pic::Title:
      return drawTitle();
    case Pic::Cloud:
      return drawCloud();
    case Pic::KeyHelp:
      return drawKeyHelp();
    case Pic::BonusBadges:
      return drawBonusBadges();
    case Pic::Explosion:
      return drawExplosionStrip();
    case Pic::F16:
      return drawCraft(Craft::F16);
    case Pic::F22:
      return drawCraft(Craft::F22);
    case Pic::A10:
      return drawCraft(Craft::A10);
    case Pic::MapStage1:
      return drawStageMap(1);
    case Pic::MapStage2:
      return drawStageMap(2);
    case Pic::MapStage3:
      return drawStageMap(3);
    case Pic::MapStage4:
      return drawStageMap(4);
    case Pic::MapStage5:
      return drawStageMap(5);
    case Pic::EndBanner:
      return drawEndBanner();
    case Pic::BossStage1:
      return drawBoss(1);
    case Pic::BossStage2:
      return drawBoss(2);
    case Pic::BossStage3:
      return drawBoss(3);
    case Pic::BossStage4:
      return drawBoss(4);
    case Pic::BossStage5:
      return drawBoss(5);
    case Pic::AV8B:
      return drawCraft(Craft::AV8B);
    case Pic::F117:
      return drawCraft(Craft::F117);
    case Pic::Airship:
      return drawCraft(Craft::Airship);
    case Pic::Carrier:
      return drawCarrier();
    case Pic::Transport:
      return drawCraft(Craft::Transport);
    case Pic::E2:
      return drawCraft(Craft::E2);
    case Pic::SmallMissile:
      return drawSmallMissile();
    case Pic::LargeMissile:
      return drawLargeMissile();
    case Pic::NewStageBanner:
      return drawNewStageBanner();
    case Pic::DefeatBackground:
      return drawDefeatBackground();
  }
  throw std::logic_error("no drawing for picture slot " + std::to_string(int(p)));
}

// Sheets are numbered from 0 and picture slots from 1; generateArt walks each range to its end, so
// every number it reaches needs a case here or in drawPicture, or the run stops with the throw.
Image drawSheet(Sheet s) {
  switch (s) {
    case Sheet::MyPlane:
      return drawPlayerSheet();
    case Sheet::MyPlaneBoost:
      return drawPlayerBoostSheet();
    case Sheet::MyPlaneFlyOff:
      return drawPlayerPlanSheet();
    case Sheet::Shots:
      return drawShotSheet();
    case Sheet::RadarPlane:
      return drawRadarPlaneSheet();
    case Sheet::Squadron:
      return drawHeliSheet(Heli::Squad);
    case Sheet::Gunship:
      return drawHeliSheet(Heli::Gunship);
    case Sheet::Scout:
      return drawHeliSheet(Heli::Scout);
    case Sheet::HeavyHeli:
      return drawHeliSheet(Heli::Heavy);
    case Sheet::Logo:
      return drawLogo();
    case Sheet::Button1:
      return drawButtonFace(1);
    case Sheet::Button2:
      return drawButtonFace(2);
    case Sheet::Button3:
      return drawButtonFace(3);
    case Sheet::KeyHelpEnglish:
      return drawEnglishKeyHelp();
    case Sheet::EndBannerEnglish:
      return drawEnglishEndBanner();
  }
  throw std::logic_error("no drawing for sheet " + std::to_string(int(s)));
}

// The file's own extension picks the format; a GIF carries the key colour
// the game draws it with as its transparent colour.
void writePictureFile(const Image& img, const PictureFile& f, const std::filesystem::path& outDir) {
  const std::filesystem::path file = resolveDataPath(outDir, f.file);
  std::string ext = file.extension().string();
  // Upper-cased so that .jpg and .JPG choose the same writer.
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext == ".JPG") {
    writeJpeg(img, file);
  } else if (ext == ".BMP") {
    writeBmp(img, file);
  } else if (ext == ".GIF") {
    // A local copy of the key gives writeGif an address to pass; a file whose key is kNoKey is
    // written with no transparent colour.
    const Rgb key = f.key;
    writeGif(img, file, f.key == kNoKey ? nullptr : &key);
  } else {
    throw std::logic_error(std::string("no format for ") + f.file);
  }
}

}  // namespace

void generateArt(const std::filesystem::path& outDir) {
  // Font caches live for the whole process otherwise, which the leak checker
  // of sanitised builds reports when the generator exits.
  struct ReleaseFontCaches {
    // The destructor runs however generateArt leaves, by returning or by a throw from a drawing or
    // a writer, and only after every drawing has finished with cairo and fontconfig.
    ~ReleaseFontCaches() {
      cairo_debug_reset_static_data();
      FcFini();
    }
  } release;
  // Existing folders are kept, so a rerun over an earlier output tree does not fail here.
  std::filesystem::create_directories(outDir / "PIC");
  std::filesystem::create_directories(outDir / "SHEETS");
  // Slots run from 1 to kPictureSlots inclusive and sheets from 0 to kSheets - 1; each drawing is
  // written as soon as it is made, so a throw leaves the files before it in place.
  for (int slot = 1; slot <= kPictureSlots; ++slot) {
    writePictureFile(drawPicture(Pic(slot)), pictureFile(Pic(slot)), outDir);
  }
  for (int sheet = 0; sheet < kSheets; ++sheet) {
    writePictureFile(drawSheet(Sheet(sheet)), sheetFile(Sheet(sheet)), outDir);
  }
}

}  // namespace skyrend::assets
