// Writes the cassette fuzzer's seeds into the folder it is given: short
// recordings by our encoder (twelve SYN, which is enough for the decoder,
// keep them small) at each rate, standard speed where it fits and Hypertape,
// good and with a wrong digit, as 16-bit and as float samples.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cassette_input.h"
#include "tape/cassette_encoder.h"
#include "tape/cassette_record.h"

namespace {

class Bytes final : public tape::SampleSink {
 public:
  explicit Bytes(bool as_float) : as_float_(as_float) {}
  void Write(std::span<const std::int16_t> samples) override {
    for (const std::int16_t s : samples) {
      if (as_float_) {
        const float value = s / 32768.0f;
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
      } else {
        out.push_back(static_cast<char>(s & 0xFF));
        out.push_back(static_cast<char>((s >> 8) & 0xFF));
      }
    }
  }
  std::string out;

 private:
  bool as_float_;
};

std::vector<std::uint8_t> ShortRecord(bool spoiled) {
  auto characters = tape::CassetteCharacters({0x01, 0x0200, {0xA9, 0x00}});
  characters.erase(characters.begin(), characters.begin() + (tape::kCassetteSynCount - 12));
  if (spoiled) characters[12 + 8] = 'G';
  return characters;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int made = 0;
  for (std::size_t r = 0; r < std::size(fuzzing::kCassetteRates); ++r) {
    for (const bool fast : {true, false}) {
      for (const bool spoiled : {false, true}) {
        for (const bool as_float : {false, true}) {
          const int rate = fuzzing::kCassetteRates[r];
          if (!fast && rate > 11025) continue;  // too long for a seed
          Bytes bytes(as_float);
          bytes.out.push_back(static_cast<char>(r | (as_float ? fuzzing::kFloatSamples : 0)));
          tape::CassetteEncoder encoder(
              rate, fast ? tape::CassetteSpeed::kHypertape : tape::CassetteSpeed::kStandard, bytes);
          encoder.Silence(20'000);
          encoder.Characters(ShortRecord(spoiled));
          encoder.Silence(20'000);
          encoder.Flush();
          std::ofstream(std::string(argv[1]) + "/seed-" + std::to_string(made++), std::ios::binary)
              << bytes.out;
        }
      }
    }
  }
  return 0;
}
