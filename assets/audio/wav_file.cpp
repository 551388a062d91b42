/*
 * Encodes float samples as a mono 16-bit PCM WAV image in memory and writes it to disk in one go.
 * The put16 and put32 helpers append little-endian bytes, and writeWav scales samples to the
 * requested peak, emits the 44-byte header, then the samples, and throws if the stream fails.
 */
#include "assets/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace skyrend::assets::audio {
namespace {

void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

void writeWav(const std::filesystem::path& file, const Samples& samples, double peakDb) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // With peakDb -3 and a peak of 0.5, gain is about 0.708/0.5 = 1.416. All-silent input gets gain
  // 0 and is written as zeros.
  const double gain = peak > 0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;

  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size counts every byte after this field: the 36 remaining header bytes plus the data.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  // Byte rate is the sample rate times 2 bytes per mono frame.
  put32(out, kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (float s : samples) {
    // The clamp keeps the rounded value within -32767..32767, so it fits in int16.
    const long v = std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767.0);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }

  std::ofstream f(file, std::ios::binary);
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace skyrend::assets::audio
