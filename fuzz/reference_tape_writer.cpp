#include "reference_tape_writer.h"

#include <algorithm>
#include <string>

namespace fuzzing {

namespace {

std::string Hex2(unsigned value) { return Hex4(value).substr(2); }

}  // namespace

Bytes ReferenceWriteTape(std::span<const std::uint8_t> image, std::uint32_t start) {
  std::string text;
  std::uint32_t address = start;
  std::size_t records = 0;
  for (std::size_t at = 0; at < image.size(); at += kBytesPerRecord, ++records) {
    const auto data = image.subspan(at, std::min(kBytesPerRecord, image.size() - at));
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF);
    text += ';';
    text += Hex2(static_cast<unsigned>(data.size()));
    text += Hex4(address);
    for (const std::uint8_t byte : data) {
      text += Hex2(byte);
      sum += byte;
    }
    text += Hex4(sum) + "\r\n";
    address = (address + static_cast<std::uint32_t>(data.size())) % 65536;
  }
  const auto count = static_cast<std::uint32_t>(records);
  text += ";00" + Hex4(count) + Hex4(count % 256 + count / 256);
  return Bytes(text.begin(), text.end());
}

}  // namespace fuzzing
