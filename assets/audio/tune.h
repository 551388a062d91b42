#pragma once
// Tunes are text (see tunes/README.md): a header, voices, accompaniment and
// drum patterns, sections with chords and melodies, and a form that strings
// the sections together. compileTune turns one into a Standard MIDI File.
#include <stdexcept>
#include <string>

namespace skyrend::assets::audio {

struct TuneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `source` names the text in error messages ("stage1.tune").
std::string compileTune(const std::string& text, const std::string& source);

}  // namespace skyrend::assets::audio
