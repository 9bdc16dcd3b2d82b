#include "cassette_input.h"

#include <cstring>

namespace fuzzing {

CassetteInput ReadCassetteInput(std::span<const std::uint8_t> data) {
  CassetteInput input;
  if (data.empty()) return input;
  const std::uint8_t kind = data[0];
  input.rate = kCassetteRates[(kind & 7) % std::size(kCassetteRates)];
  const auto samples = data.subspan(1);
  if ((kind & kFloatSamples) != 0) {
    for (std::size_t at = 0; at + 4 <= samples.size(); at += 4) {
      const std::uint32_t bits = samples[at] | samples[at + 1] << 8 | samples[at + 2] << 16 |
                                 static_cast<std::uint32_t>(samples[at + 3]) << 24;
      float value;
      std::memcpy(&value, &bits, sizeof value);
      input.samples.push_back(value);
    }
  } else {
    for (std::size_t at = 0; at + 2 <= samples.size(); at += 2) {
      const auto value = static_cast<std::int16_t>(samples[at] | samples[at + 1] << 8);
      input.samples.push_back(static_cast<float>(value) / 32768.0f);
    }
  }
  return input;
}

}  // namespace fuzzing
