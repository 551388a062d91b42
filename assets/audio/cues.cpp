#include "assets/audio/cues.h"

#include <cmath>

namespace skyrend::assets::audio {
namespace {

double expSweep(double from, double to, double t, double over) {
  return from * std::pow(to / from, std::min(t / over, 1.0));
}

// A sine whose pitch falls from `fromHz` to `toHz`: the body of every blast.
Samples thump(double fromHz, double toHz, double sweep, double decay) {
  Samples out(samplesFor(decay * 1.2));
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    phase += 2 * kPi * expSweep(fromHz, toHz, t, sweep) / kSampleRate;
    out[i] = static_cast<float>(std::sin(phase) * decayGain(t, decay) * attackGain(t, 0.002));
  }
  return out;
}

struct Blast {
  double fromHz;   // low-pass cut-off at the bang
  double toHz;     // ... and where it settles: lower means heavier
  double sweep;    // seconds the cut-off takes to fall
  double decay;    // seconds to -60 dB
  double crackle;  // chance per sample of a debris click
};

// Noise through a falling low-pass, with sparse clicks for debris.
Samples blast(Rng& rng, const Blast& b) {
  Samples out(samplesFor(b.decay * 1.1));
  Svf lp(Svf::Mode::LowPass);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    float x = rng.noise();
    const float clickDraw = rng.noise();
    if (clickDraw * 0.5f + 0.5f < b.crackle) x *= 6.0f;
    const float y = lp.process(x, expSweep(b.fromHz, b.toHz, t, b.sweep), 0.7);
    out[i] = static_cast<float>(y * decayGain(t, b.decay) * attackGain(t, 0.003));
  }
  return out;
}

// Low rolling noise under the big explosions.
Samples rumble(Rng& rng, double seconds, double cutoffHz) {
  Samples out(samplesFor(seconds));
  Svf lp(Svf::Mode::LowPass);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double env = attackGain(t, 0.08) * decayGain(t, seconds);
    out[i] = static_cast<float>(lp.process(rng.noise(), cutoffHz, 1.2) * env);
  }
  return out;
}

Samples formationKill() {
  Rng rng(0x51A7E1u);
  Samples s = blast(rng, {5000, 320, 0.35, 0.75, 0.002});
  mixInto(s, thump(120, 45, 0.2, 0.25), 0, 0.8f);
  // it sounds many times a stage: dense and short rather than loud
  saturate(s, 2.0f);
  return s;
}

// Metal on metal: inharmonic ringing partials over a crunched blast.
Samples ramming() {
  Rng rng(0xC0FFEEu);
  Samples s = blast(rng, {6500, 500, 0.3, 0.8, 0.004});
  mixInto(s, thump(160, 50, 0.25, 0.35), 0, 0.9f);
  Samples ring(samplesFor(0.5));
  const double partials[] = {311, 487, 733, 1109};
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double v = 0;
    for (double p : partials) v += std::sin(2 * kPi * p * t) * decayGain(t, 0.12 + 40.0 / p);
    ring[i] = static_cast<float>(v * 0.25);
  }
  mixInto(s, ring, 0, 0.5f);
  saturate(s, 2.5f);
  return s;
}

// A sharp crack, then a short bright sizzle.
Samples missileHit() {
  Rng rng(0x715511Eu);
  Samples s = blast(rng, {9000, 1200, 0.2, 0.4, 0.006});
  Svf hp(Svf::Mode::HighPass);
  Samples crack(samplesFor(0.02));
  for (std::size_t i = 0; i < crack.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    crack[i] = static_cast<float>(hp.process(rng.noise(), 2500, 0.7) * decayGain(t, 0.02));
  }
  mixInto(s, crack, 0, 1.5f);
  mixInto(s, thump(200, 70, 0.12, 0.2), 0, 0.6f);
  saturate(s, 2.0f);
  return s;
}

Samples gameEnd() {
  Rng rng(0x0E1Du);
  Samples s = blast(rng, {3500, 150, 0.9, 2.4, 0.003});
  mixInto(s, thump(80, 28, 0.6, 0.9), 0, 1.0f);
  mixInto(s, blast(rng, {2500, 200, 0.4, 0.9, 0.004}), samplesFor(0.35), 0.6f);
  mixInto(s, blast(rng, {2000, 180, 0.4, 0.8, 0.004}), samplesFor(0.8), 0.45f);
  mixInto(s, rumble(rng, 2.8, 140), 0, 1.6f);
  saturate(s, 1.5f);
  return s;
}

// A chain of blasts growing to one last deep one, as the boss breaks apart.
Samples bossDeath() {
  Rng rng(0xB055u);
  Samples s;
  const double starts[] = {0.0, 0.2, 0.45, 0.7};
  for (int i = 0; i < 4; ++i) {
    mixInto(s, blast(rng, {4500.0 - 500 * i, 300, 0.3, 0.55, 0.004}), samplesFor(starts[i]),
            0.5f + 0.1f * i);
    mixInto(s, thump(140 - 15 * i, 50, 0.2, 0.3), samplesFor(starts[i]), 0.5f);
  }
  const int last = samplesFor(1.05);
  mixInto(s, blast(rng, {4000, 110, 1.2, 2.8, 0.003}), last, 1.0f);
  mixInto(s, thump(70, 24, 0.8, 1.2), last, 1.2f);
  mixInto(s, rumble(rng, 3.2, 120), last, 1.8f);
  saturate(s, 1.8f);
  return s;
}

// A flak gun: a low punch, a click of the breech and a puff of smoke.
Samples flakFire() {
  Rng rng(0xF1A4u);
  Samples s = thump(190, 55, 0.1, 0.2);
  Samples click(samplesFor(0.04));
  Svf bp(Svf::Mode::BandPass);
  for (std::size_t i = 0; i < click.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    click[i] = static_cast<float>(bp.process(rng.noise(), 1400, 2.0) * decayGain(t, 0.04));
  }
  mixInto(s, click, 0, 1.2f);
  mixInto(s, blast(rng, {2500, 400, 0.15, 0.28, 0.0}), 0, 0.5f);
  saturate(s, 1.5f);
  return s;
}

// Filtered noise rising through a resonant band, with a climbing engine tone.
Samples swoosh() {
  Rng rng(0x5E005Eu);
  const double length = 1.0;
  Samples s(samplesFor(length));
  Svf bp(Svf::Mode::BandPass);
  Svf toneLp(Svf::Mode::LowPass);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double u = t / length;
    // swells to a peak three quarters of the way, then falls away fast
    const double env = u < 0.75 ? std::pow(u / 0.75, 1.5) : std::pow((1 - u) / 0.25, 2.0);
    const double centre = expSweep(250, 6000, t, length * 0.85);
    const float air = bp.process(rng.noise(), centre, 2.5);
    phase += expSweep(110, 660, t, length) / kSampleRate;
    const float saw = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
    const float tone = toneLp.process(saw, centre * 0.5, 0.7);
    s[i] = static_cast<float>((air * 1.6 + tone * 0.25) * env);
  }
  return s;
}

// The hand-over: two short buzzes and a long one, a filter opening on each.
Samples handOver() {
  Samples s(samplesFor(0.6));
  Svf lp(Svf::Mode::LowPass);
  const double gates[][2] = {{0.0, 0.07}, {0.1, 0.17}, {0.2, 0.6}};
  double p1 = 0, p2 = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double env = 0, since = 0;
    for (const auto& g : gates) {
      if (t >= g[0] && t < g[1]) {
        since = t - g[0];
        env = attackGain(since, 0.004) * std::min(1.0, (g[1] - t) / 0.01);
      }
    }
    const double hz = t < 0.2 ? 220.0 : 293.66;
    p1 += hz / kSampleRate;
    p2 += hz * 1.5 * 1.003 / kSampleRate;
    const double sq =
        (p1 - std::floor(p1) < 0.5 ? 1 : -1) + 0.6 * (p2 - std::floor(p2) < 0.5 ? 1 : -1);
    const double cutoff = 500 + 3500 * decayGain(since, 0.25);
    s[i] = static_cast<float>(lp.process(static_cast<float>(sq), cutoff, 2.0) * env);
  }
  return s;
}

// A struck metal bar: the partials of a glockenspiel, higher ones dying first.
Samples bell(double hz, double seconds) {
  Samples out(samplesFor(seconds));
  const double ratios[] = {1.0, 2.756, 5.404, 8.933};
  const double gains[] = {1.0, 0.5, 0.25, 0.12};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double v = 0;
    for (int k = 0; k < 4; ++k) {
      if (hz * ratios[k] > kSampleRate / 2.2) continue;
      v +=
          gains[k] * std::sin(2 * kPi * hz * ratios[k] * t) * decayGain(t, seconds / (1 + 1.5 * k));
    }
    out[i] = static_cast<float>(v * attackGain(t, 0.001));
  }
  return out;
}

Samples bonusChime() {
  Samples s;
  mixInto(s, bell(1046.5, 0.9), 0, 0.6f);
  mixInto(s, bell(1568.0, 0.9), samplesFor(0.07), 0.6f);
  mixInto(s, bell(2093.0, 1.0), samplesFor(0.14), 0.7f);
  return s;
}

// "Ha-ha-ha": a buzzing voice through the formants of an open "a", each
// syllable breathed in with an "h" and lower than the one before.
Samples villainLaugh() {
  Rng rng(0x1A6Bu);
  const int syllables = 6;
  const double step = 0.2, voiced = 0.14;
  Samples s(samplesFor(step * syllables + 0.3));
  Svf f1(Svf::Mode::BandPass), f2(Svf::Mode::BandPass), f3(Svf::Mode::BandPass);
  OnePoleLowPass glottis;
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const int n = std::min(static_cast<int>(t / step), syllables - 1);
    const double inSyl = t - n * step;
    const double f0 =
        190.0 * std::pow(0.88, n) * (1.0 - 0.35 * inSyl) * (1 + 0.02 * std::sin(2 * kPi * 6 * t));
    phase += f0 / kSampleRate;
    const double saw = 1.0 - 2.0 * (phase - std::floor(phase));
    const double breath = inSyl < 0.035 ? 1.0 - inSyl / 0.035 : 0.0;
    const double voice = inSyl < 0.02 ? 0.0
                                      : attackGain(inSyl - 0.02, 0.012) *
                                            std::max(0.0, std::min(1.0, (voiced - inSyl) / 0.04));
    const float src = static_cast<float>(glottis.process(static_cast<float>(saw), 900) * voice +
                                         rng.noise() * 0.35 * breath);
    const double open = 1.0 + 0.08 * std::sin(kPi * inSyl / voiced);
    const float y = f1.process(src, 760 * open, 5) + 0.7f * f2.process(src, 1180 * open, 7) +
                    0.3f * f3.process(src, 2550, 9);
    s[i] = y * static_cast<float>(n == 0 ? 1.0 : 1.0 - 0.06 * n);
  }
  // a hall behind the voice: a few fading echoes
  Samples wet = s;
  const double taps[][2] = {{0.083, 0.35}, {0.149, 0.25}, {0.227, 0.18}, {0.331, 0.1}};
  for (const auto& tap : taps) mixInto(wet, s, samplesFor(tap[0]), static_cast<float>(tap[1]));
  return wet;
}

}  // namespace

std::vector<Cue> synthesiseCues() {
  return {
      {"SW.wav", -4.0, swoosh()},        {"BUZZ5.wav", -6.0, handOver()},
      {"BOUND.wav", -4.0, bonusChime()}, {"EXP1.wav", -5.0, formationKill()},
      {"EXP3.wav", -4.0, ramming()},     {"EXP4.wav", -4.0, missileHit()},
      {"EXP5.WAV", -3.0, gameEnd()},     {"EXP6.wav", -3.0, bossDeath()},
      {"FIRE.wav", -6.0, flakFire()},    {"laugh.wav", -3.0, villainLaugh()},
  };
}

}  // namespace skyrend::assets::audio
