#pragma once
// How the cassette fuzzer reads its input, shared with the program that
// writes its seeds: the first byte picks the rate (its low three bits, of
// five) and the sample type (bit 3: 32-bit float, else 16-bit integer); the
// rest are the samples, low byte first.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzzing {

inline constexpr int kCassetteRates[] = {11025, 22050, 44100, 48000, 96000};
inline constexpr std::uint8_t kFloatSamples = 0x08;

struct CassetteInput {
  int rate = 44100;
  std::vector<float> samples;
};

CassetteInput ReadCassetteInput(std::span<const std::uint8_t> data);

}  // namespace fuzzing
