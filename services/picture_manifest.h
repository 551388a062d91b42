#pragma once
// Every picture file of the game: its name, the least size the game reads
// from it and the key colour it is drawn with. The asset generator writes
// exactly these files and start-up loads exactly these, so the two cannot
// drift apart.
#include <array>
#include <cstdint>

namespace skyrend {

// The picture slots PIC(1) to PIC(29) by what they hold.
enum class Pic : int {
  Title = 1,
  Cloud,
  KeyHelp,
  BonusBadges,
  Explosion,
  F16,
  F22,
  A10,
  MapStage1,  // 9 to 13: the maps of stages 1 to 5
  MapStage2,
  MapStage3,
  MapStage4,
  MapStage5,
  EndBanner,
  BossStage1,  // 15 to 19: the bosses of stages 1 to 5
  BossStage2,
  BossStage3,
  BossStage4,
  BossStage5,
  AV8B,
  F117,
  Airship,
  Carrier,
  Transport,
  E2,
  SmallMissile,
  LargeMissile,
  NewStageBanner,
  DefeatBackground,
};
constexpr int kPictureSlots = 29;

// The sprite sheets, the logo and the button faces the window holds.
enum class Sheet : int {
  MyPlane,
  MyPlaneBoost,
  MyPlaneFlyOff,
  Shots,
  RadarPlane,
  Squadron,
  Gunship,
  Scout,
  HeavyHeli,
  Logo,
  Button1,
  Button2,
  Button3,
  // The key help and the closing banner in English alone, for the captions
  // setting.
  KeyHelpEnglish,
  EndBannerEnglish,
};
constexpr int kSheets = 15;

constexpr std::uint32_t kNoKey = 0xFFFFFFFF;

struct PictureFile {
  const char* file;   // the game's own name, "PIC\\START1.JPG"
  int minW, minH;     // the least size the drawing code reads
  std::uint32_t key;  // 0xRRGGBB drawn transparent, or kNoKey
};

// By slot: kPictureFiles[int(p) - 1].
inline constexpr std::array<PictureFile, kPictureSlots> kPictureFiles = {{
    {"PIC\\START1.JPG", 800, 600, kNoKey},     {"PIC\\YUNA.BMP", 256, 256, 0x00FF00},
    {"PIC\\GAMEKEY.GIF", 380, 380, 0xFFFFFF},  {"PIC\\SHOOT.GIF", 32, 96, 0x00FF00},
    {"PIC\\EXP256.BMP", 2000, 100, 0xFFFFFF},  {"PIC\\F16.BMP", 116, 116, 0x00FF00},
    {"PIC\\F22SMALL.BMP", 128, 128, 0x00FF00}, {"PIC\\A10.BMP", 116, 116, 0x00FF00},
    {"PIC\\NMAP4.jpg", 2048, 600, kNoKey},     {"PIC\\NMAP5.JPG", 2048, 600, kNoKey},
    {"PIC\\NMAP3.JPG", 2048, 600, kNoKey},     {"PIC\\NMAP2.JPG", 2048, 600, kNoKey},
    {"PIC\\NMAP1.JPG", 2048, 600, kNoKey},     {"PIC\\GAMEOVER.GIF", 324, 94, 0xFFFFFF},
    {"PIC\\BOSS1.GIF", 256, 512, 0x00FF00},    {"PIC\\BOSS2.GIF", 256, 512, 0x00FF00},
    {"PIC\\BOSS3.GIF", 256, 512, 0x00FF00},    {"PIC\\BOSS4.GIF", 256, 512, 0x00FF00},
    {"PIC\\BOSS5.GIF", 256, 512, 0x00FF00},    {"PIC\\AV8B.BMP", 128, 128, 0x00FF00},
    {"PIC\\F117.BMP", 128, 128, 0x00FF00},     {"PIC\\FEITING.BMP", 128, 128, 0x00FF00},
    {"PIC\\HANGMU.BMP", 256, 256, 0x00FF00},   {"PIC\\YUNSHU.BMP", 128, 128, 0x00FF00},
    {"PIC\\E2USA.BMP", 116, 116, 0x00FF00},    {"PIC\\DAODAN3.BMP", 26, 26, 0x00FF00},
    {"PIC\\DAODAN2.BMP", 67, 67, 0xFF00FF},    {"PIC\\NEWSTAGE.GIF", 324, 94, 0xFFFFFF},
    {"PIC\\KKKOVER.GIF", 800, 600, kNoKey},
}};

// By sheet: kSheetFiles[int(s)]. Sheets are drawn as mask-and-sprite pairs,
// never keyed, except the English pictures, drawn as their slots are.
inline constexpr std::array<PictureFile, kSheets> kSheetFiles = {{
    {"SHEETS\\MYPLANE.bmp", 128, 270, kNoKey},
    {"SHEETS\\MYPLANEF.bmp", 150, 114, kNoKey},
    {"SHEETS\\MYPLANEW.bmp", 256, 234, kNoKey},
    {"SHEETS\\PICFR1.bmp", 26, 32, kNoKey},
    {"SHEETS\\KJ1.bmp", 165, 198, kNoKey},
    {"SHEETS\\ZSJ1.bmp", 256, 84, kNoKey},
    {"SHEETS\\ZSJ2.bmp", 256, 124, kNoKey},
    {"SHEETS\\ZSJ3.bmp", 256, 84, kNoKey},
    {"SHEETS\\ZSJ4.bmp", 256, 84, kNoKey},
    {"SHEETS\\LOGO.bmp", 324, 94, kNoKey},
    {"SHEETS\\CM1.bmp", 150, 50, kNoKey},
    {"SHEETS\\CM2.bmp", 150, 50, kNoKey},
    {"SHEETS\\CM3.bmp", 150, 50, kNoKey},
    {"SHEETS\\GAMEKEYE.GIF", 380, 380, 0xFFFFFF},
    {"SHEETS\\GAMEOVERE.GIF", 324, 94, 0xFFFFFF},
}};

constexpr const PictureFile& pictureFile(Pic p) { return kPictureFiles[std::size_t(int(p) - 1)]; }
constexpr const PictureFile& sheetFile(Sheet s) { return kSheetFiles[std::size_t(int(s))]; }

}  // namespace skyrend
