#include "bench_files.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "reference_tape_writer.h"

namespace bench {

namespace {

std::vector<std::uint8_t> Image(std::int64_t size) {
  std::mt19937 random(6502);
  std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
  for (auto& byte : image) byte = static_cast<std::uint8_t>(random());
  return image;
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteImage(const std::string& path, std::int64_t size) {
  const auto image = Image(size);
  Write(path, std::string(image.begin(), image.end()));
}

void WritePaddedTape(const std::string& path, std::int64_t size) {
  const auto bytes = fuzzing::ReferenceWriteTape(Image(65536), 0);
  const std::string tape(bytes.begin(), bytes.end());
  const std::size_t records = tape.size() / fuzzing::kFullRecordLength;
  const std::size_t filler = size > static_cast<std::int64_t>(tape.size())
                                 ? (static_cast<std::size_t>(size) - tape.size()) / records
                                 : 0;
  // Spaces, then the line end, so that srec_cat sees blank lines too.
  const std::string pad = filler >= 2 ? std::string(filler - 2, ' ') + "\r\n" : "";
  std::string text;
  text.reserve(static_cast<std::size_t>(size));
  for (std::size_t at = 0; at < tape.size(); at += fuzzing::kFullRecordLength) {
    text += tape.substr(at, fuzzing::kFullRecordLength);
    if (at + fuzzing::kFullRecordLength < tape.size()) text += pad;
  }
  Write(path, text);
}

}  // namespace bench
