#pragma once
// What differs from stage to stage, in one table with a row per stage. A
// new stage value goes here, not into the rules.
#include <optional>

#include "shell/game.h"

namespace skyrend {

enum class CloudLook { Hidden, Keyed, Translucent };
enum class BonusEffect { FasterPlanes, FasterShots, ExtraLives };
// The F22 slot: a jet diving from the top, a jet climbing from below, or a
// ship sailing through.
enum class F22Kind { JetFromAbove, JetFromBelow, Ship };

struct StageRow {
  std::optional<Pic> map;  // the scrolling map
  CloudLook cloud;
  int bonusCellY;  // the bonus badge's cell on its picture
  BonusEffect bonus;
  Pic climber;  // formation A's first wave from slot 4, which tilts as it climbs
  int climberSize;
  Pic escort;                      // the escort pair of the KJ1 phase
  Single escortTurnY;              // the height from which the escorts also fly left
  double escortSpeed;              // px/ms leftwards
  Surface Pictures::*lowSquadron;  // formation B in slots 1 and 2
  Surface Pictures::*helicopter;   // the ZSJ helicopter
  int helicopterH;
  Single helicopterY;
  F22Kind f22;
  std::optional<Single> f22Y;  // where the KJ1 phase's end puts the F22 slot
  int smallMissiles;           // in the small-missile stream
  std::optional<Pic> boss;
  Integer bossHits;
  int flyOffColumn;     // the design on MYPLANEW the planes fly off in
  bool newStageBanner;  // over the fly-off
  const char* music;    // the track that plays through the stage
};

// The row of `stage`. A stage outside 1 to 5 (the ending screens, or a
// poked value) has no map, boss or missile stream, and leaves the F22 slot
// where it is.
const StageRow& stageRow(Long stage);

}  // namespace skyrend
