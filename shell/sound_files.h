#pragma once
// The game's sound files by what they are for.
namespace skyrend::sounds {

inline constexpr char kTitleMusic[] = "SOUND\\STARTGAME.MID";
inline constexpr char kVictoryMusic[] = "SOUND\\WINS.mid";
inline constexpr char kGameOverMusic[] = "SOUND\\OVER.mid";

inline constexpr char kStartCue[] = "SOUND\\SW.wav";         // a button starts a game
inline constexpr char kHandOverCue[] = "SOUND\\BUZZ5.wav";   // the title hands over to play
inline constexpr char kBonusCue[] = "SOUND\\BOUND.wav";      // the bonus is taken
inline constexpr char kExplosionCue[] = "SOUND\\EXP1.wav";   // an explosion at its height
inline constexpr char kRamCue[] = "SOUND\\EXP3.wav";         // a plane rams a formation enemy
inline constexpr char kShellHitCue[] = "SOUND\\EXP4.wav";    // a missile or flak shell hits
inline constexpr char kGameEndCue[] = "SOUND\\EXP5.WAV";     // the game is lost
inline constexpr char kBossDeathCue[] = "SOUND\\EXP6.wav";   // the boss's explosion
inline constexpr char kFlakFireCue[] = "SOUND\\FIRE.wav";    // the F22 slot fires
inline constexpr char kBossLaughCue[] = "SOUND\\laugh.wav";  // the boss appears

}  // namespace skyrend::sounds
