/*
 * Holds each stage's look and enemy set-up as one row per stage, 1 to 5, and hands out the row for
 * any stage number, so the rules read pictures, heights, hits and music from a row instead of
 * branching on Stage. Numbers outside 1..5 get a fallback row with no map, no boss, no F22 height
 * and no small missiles. The fallback below the first stage and the one past the last differ only
 * in the boss's hits, 10 and 20. Every row lives in static storage for the whole run.
 */
#include "shell/stages.h"

namespace skyrend {

namespace {

// clang-format off
const StageRow kStages[] = {
    // stage 1
    {.map = Pic::MapStage1, .cloud = CloudLook::Hidden, .bonusCellY = 0,
     .bonus = BonusEffect::FasterPlanes, .climber = Pic::F16, .climberSize = 116,
     .escort = Pic::Airship, .escortTurnY = 320, .escortSpeed = 0.2,
     .lowSquadron = &Pictures::ZSJ4, .helicopter = &Pictures::ZSJ2, .helicopterH = 62,
     .helicopterY = 100, .f22 = F22Kind::JetFromAbove, .f22Y = 60, .smallMissiles = 5,
     .boss = Pic::BossStage1, .bossHits = 10, .flyOffColumn = 0, .newStageBanner = true,
     .music = "SOUND\\MUSIC2.MID"},
    // stage 2: the desert
    {.map = Pic::MapStage2, .cloud = CloudLook::Hidden, .bonusCellY = 32,
     .bonus = BonusEffect::FasterShots, .climber = Pic::F117, .climberSize = 128,
     .escort = Pic::AV8B, .escortTurnY = 200, .escortSpeed = 0.3,
     .lowSquadron = &Pictures::ZSJ1, .helicopter = &Pictures::ZSJ3, .helicopterH = 42,
     .helicopterY = 200, .f22 = F22Kind::JetFromBelow, .f22Y = 400, .smallMissiles = 6,
     .boss = Pic::BossStage2, .bossHits = 10, .flyOffColumn = 128, .newStageBanner = true,
     .music = "SOUND\\MUSIC1.MID"},
    // stage 3: the sea, with the carrier in the F22 slot
    {.map = Pic::MapStage3, .cloud = CloudLook::Keyed, .bonusCellY = 64,
     .bonus = BonusEffect::ExtraLives, .climber = Pic::F16, .climberSize = 116,
     .escort = Pic::Transport, .escortTurnY = 100, .escortSpeed = 0.3,
     .lowSquadron = &Pictures::ZSJ4, .helicopter = &Pictures::ZSJ2, .helicopterH = 62,
     .helicopterY = 100, .f22 = F22Kind::Ship, .f22Y = 400, .smallMissiles = 7,
     .boss = Pic::BossStage3, .bossHits = 10, .flyOffColumn = 0, .newStageBanner = true,
     .music = "SOUND\\MUSIC4.MID"},
    // stage 4: under the translucent cloud
    {.map = Pic::MapStage4, .cloud = CloudLook::Translucent, .bonusCellY = 64,
     .bonus = BonusEffect::ExtraLives, .climber = Pic::F117, .climberSize = 128,
     .escort = Pic::AV8B, .escortTurnY = 200, .escortSpeed = 0.3,
     .lowSquadron = &Pictures::ZSJ1, .helicopter = &Pictures::ZSJ3, .helicopterH = 42,
     .helicopterY = 200, .f22 = F22Kind::JetFromBelow, .f22Y = 400, .smallMissiles = 8,
     .boss = Pic::BossStage4, .bossHits = 20, .flyOffColumn = 128, .newStageBanner = true,
     .music = "SOUND\\MUSIC5.MID"},
    // stage 5: the last, which flies off into the victory without a banner
    {.map = Pic::MapStage5, .cloud = CloudLook::Keyed, .bonusCellY = 64,
     .bonus = BonusEffect::ExtraLives, .climber = Pic::F16, .climberSize = 116,
     .escort = Pic::Airship, .escortTurnY = 320, .escortSpeed = 0.2,
     .lowSquadron = &Pictures::ZSJ4, .helicopter = &Pictures::ZSJ2, .helicopterH = 62,
     .helicopterY = 100, .f22 = F22Kind::JetFromAbove, .f22Y = 60, .smallMissiles = 9,
     .boss = Pic::BossStage5, .bossHits = 20, .flyOffColumn = 0, .newStageBanner = false,
     .music = "SOUND\\MUSIC3.MID"},
};

// Outside 1 to 5: before the first stage and past the last, which differ
// only in the boss's hits (a stage from 4 up gets 20).
const StageRow kBeforeFirst = {
    .map = std::nullopt, .cloud = CloudLook::Hidden, .bonusCellY = 64,
    .bonus = BonusEffect::ExtraLives, .climber = Pic::F16, .climberSize = 116,
    .escort = Pic::Airship, .escortTurnY = 320, .escortSpeed = 0.2,
    .lowSquadron = &Pictures::ZSJ4, .helicopter = &Pictures::ZSJ2, .helicopterH = 62,
    .helicopterY = 100, .f22 = F22Kind::JetFromAbove, .f22Y = std::nullopt, .smallMissiles = 0,
    .boss = std::nullopt, .bossHits = 10, .flyOffColumn = 0, .newStageBanner = true,
    .music = "SOUND\\MUSIC3.MID"};
// clang-format on

const StageRow kPastLast = [] {
  // kBeforeFirst is defined earlier in this file, so it is already initialised when this lambda
  // copies it.
  StageRow row = kBeforeFirst;
  // Only the boss's hits change, to the 20 of the later stages; every other field stays the
  // fallback's.
  row.bossHits = 20;
  return row;
}();

}  // namespace

// Returns a reference into static storage, never a copy, so a caller may keep it. Stage 3 maps to
// kStages[2], the sea row with 10 boss hits; Stage 0 or any negative value gives kBeforeFirst;
// Stage 6 or more gives kPastLast, with 20.
const StageRow& stageRow(Long stage) {
  if (stage < 1) return kBeforeFirst;
  if (stage > 5) return kPastLast;
  // The two checks above keep this index within 0..4.
  return kStages[stage - 1];
}

}  // namespace skyrend
