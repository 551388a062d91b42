/*
 * Builds the game's SOUND directory. generateAudio creates it, writes each synthesised cue as a
 * WAV file at that cue's peak level, then reads every tune source listed in kTunes, compiles it to
 * MIDI bytes and writes them under the paired output name. Any read or write failure throws
 * std::runtime_error naming the file, and files already written stay in place.
 */
#include "assets/audio/audio.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assets/audio/cues.h"
#include "assets/audio/tune.h"
#include "assets/audio/wav_file.h"

namespace skyrend::assets {
namespace {

using audio::compileTune;
using audio::Cue;
using audio::synthesiseCues;
using audio::writeWav;

struct TuneFile {
  const char* source;  // under tunes/
  const char* output;  // under SOUND/, exact case
};

// Output names are used verbatim as file names, so their mixed case and extensions must stay
// exactly as listed.
constexpr TuneFile kTunes[] = {
    {"title.tune", "STARTGAME.MID"}, {"stage1.tune", "MUSIC2.MID"},  {"stage2.tune", "MUSIC1.MID"},
    {"stage3.tune", "MUSIC4.MID"},   {"stage4.tune", "MUSIC5.MID"},  {"stage5.tune", "MUSIC3.MID"},
    {"victory.tune", "WINS.mid"},    {"game_over.tune", "OVER.mid"},
};

std::string readText(const std::filesystem::path& file) {
  // Binary mode hands the text to compileTune byte for byte, with no newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void generateAudio(const std::filesystem::path& outDir) {
  const auto soundDir = outDir / "SOUND";
  std::filesystem::create_directories(soundDir);
  for (const Cue& cue : synthesiseCues()) writeWav(soundDir / cue.file, cue.samples, cue.peakDb);

  // The tunes are read from the source tree, so a musician's edit is heard
  // on the next build without touching any code.
  const std::filesystem::path tunesDir = SKYREND_TUNES_DIR;
  for (const TuneFile& t : kTunes) {
    writeBytes(soundDir / t.output, compileTune(readText(tunesDir / t.source), t.source));
  }
}

}  // namespace skyrend::assets
