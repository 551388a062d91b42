#pragma once
// Small building blocks for synthesising cues: every cue is a float buffer
// in [-1, 1] at kSampleRate, built from these pieces and normalised on write.
#include <cstdint>
#include <vector>

namespace skyrend::assets::audio {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Our own generator so the noise is the same on every machine and library.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  std::uint32_t next();
  // Uniform in [-1, 1).
  float noise();

 private:
  std::uint32_t state_;
};

// Two-pole state-variable filter (Chamberlin, oversampled twice so that
// cut-offs up to a quarter of the rate stay stable).
class Svf {
 public:
  enum class Mode { LowPass, BandPass, HighPass };
  explicit Svf(Mode mode) : mode_(mode) {}
  // q: 0.5 is gentle, 5 and above rings.
  float process(float in, double cutoffHz, double q);

 private:
  Mode mode_;
  double low_ = 0, band_ = 0;
};

class OnePoleLowPass {
 public:
  float process(float in, double cutoffHz);

 private:
  double y_ = 0;
};

int samplesFor(double seconds);
// Exponential decay to -60 dB after `seconds`.
double decayGain(double t, double seconds);
// Linear rise over `attack` seconds, then 1.
double attackGain(double t, double attack);
// Adds `src` into `dst` starting at `offset` samples, scaled by `gain`.
void mixInto(Samples& dst, const Samples& src, int offset, float gain);
// Gentle tanh saturation; `drive` 1 is nearly clean.
void saturate(Samples& s, float drive);

}  // namespace skyrend::assets::audio
