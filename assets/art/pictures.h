#pragma once
// Every picture of the game, one function each, grouped by family. Each
// returns the finished pixels; art.cpp decides file names and formats.
#include <cairo.h>

#include "assets/art/image.h"

namespace skyrend::assets {

// Player sheets (mask-and-sprite, white background).
Image drawPlayerSheet();       // MYPLANE 128×270
Image drawPlayerBoostSheet();  // MYPLANEF 150×114
Image drawPlayerPlanSheet();   // MYPLANEW 256×234
Image drawShotSheet();         // PICFR1 26×32
// Player 1's jet seen from above as vector paths, nose to the right, centred
// on (64, 39) and 123 wide: the plan view of the sheet, and the desktop icon.
void drawPlayerJetFromAbove(cairo_t* cr);

// Enemy craft, green-keyed plan views with the nose to the left unless noted.
enum class Craft { F16, A10, E2, F117, AV8B, Airship, Transport, F22 };
Image drawCraft(Craft kind);  // 116×116 or 128×128 cell
Image drawCarrier();          // HANGMU 256×256
Image drawSmallMissile();     // DAODAN3 26×26, green key
Image drawLargeMissile();     // DAODAN2 67×67, magenta key
Image drawRadarPlaneSheet();  // KJ1 165×198, mask-and-sprite, nose right

// Helicopter sheets: two rotor frames side by side above their masks.
enum class Heli { Gunship, Scout, Squad, Heavy };  // ZSJ2, ZSJ3, ZSJ1, ZSJ4
Image drawHeliSheet(Heli kind);

// Bosses: 256×512, intact above, wrecked below; green key.
Image drawBoss(int stage);

// Effects.
Image drawExplosionStrip();  // EXP256 2000×100, white key
Image drawCloud();           // YUNA 256×256, green key
Image drawBonusBadges();     // SHOOT 32×96, green key

// Stage maps, 2048×600, seamless left to right.
Image drawStageMap(int stage);

// Screens and interface.
Image drawTitle();                // START1 800×600
Image drawKeyHelp();              // GAMEKEY 380×380, white key, Chinese with English
Image drawEnglishKeyHelp();       // GAMEKEYE 380×380, white key, English alone
Image drawNewStageBanner();       // NEWSTAGE 324×94, white key
Image drawEndBanner();            // GAMEOVER 324×94, white key, Chinese with English
Image drawEnglishEndBanner();     // GAMEOVERE 324×94, white key, English alone
Image drawDefeatBackground();     // KKKOVER 800×600
Image drawLogo();                 // LOGO 324×94
Image drawButtonFace(int which);  // CM1..CM3 150×50

}  // namespace skyrend::assets
