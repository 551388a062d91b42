/*
 * Implements the pieces the cues are built from: a seeded xorshift generator and its noise, two
 * filters that keep state and advance one sample per process call, and gain, mixing and saturation
 * helpers on Samples buffers.
 */
#include "assets/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace skyrend::assets::audio {

std::uint32_t Rng::next() {
  // xorshift32: tiny, fast and fully specified.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// The top 24 bits, scaled by 2^-23, give 0..2; subtracting 1 lands in [-1, 1).
float Rng::noise() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 23) - 1.0f; }

float Svf::process(float in, double cutoffHz, double q) {
  // The cut-off is capped at a quarter of the rate and halved in the coefficient, because the loop
  // below runs two passes per input sample.
  const double f =
      2.0 * std::sin(kPi * std::min(cutoffHz, kSampleRate / 4.0) / (2.0 * kSampleRate));
  const double damp = 1.0 / std::max(q, 0.5);
  double high = 0;
  for (int pass = 0; pass < 2; ++pass) {
    low_ += f * band_;
    high = in - low_ - damp * band_;
    band_ += f * high;
  }
  switch (mode_) {
    case Mode::LowPass:
      return static_cast<float>(low_);
    case Mode::BandPass:
      return static_cast<float>(band_);
    case Mode::HighPass:
      return static_cast<float>(high);
  }
  return 0.0f;
}

float OnePoleLowPass::process(float in, double cutoffHz) {
  const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
  y_ += a * (in - y_);
  return static_cast<float>(y_);
}

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// The constant is ln(1000), so the gain reaches 0.001, or -60 dB, when t equals seconds.
double decayGain(double t, double seconds) { return std::exp(-6.9077552789821 * t / seconds); }

double attackGain(double t, double attack) { return attack <= 0 ? 1.0 : std::min(1.0, t / attack); }

void mixInto(Samples& dst, const Samples& src, int offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

void saturate(Samples& s, float drive) {
  // Dividing by tanh(drive) maps a full-scale 1 back to 1, so only the curve changes, not the
  // peak.
  const float norm = std::tanh(drive);
  for (float& x : s) x = std::tanh(drive * x) / norm;
}

}  // namespace skyrend::assets::audio
