#include "format_fixture.h"

#include <gtest/gtest.h>

#include "support/failure_of.h"
#include "support/random_bytes.h"
#include "tape/format_failure.h"

namespace testing_support {

namespace {

const tape::FileFormat& Format(const std::string& name) {
  const tape::FileFormat* format = tape::FormatByName(name);
  if (format == nullptr) throw std::invalid_argument("no format " + name);
  return *format;
}

}  // namespace

Ranges RangesOf(const tape::MemoryImage& image) {
  Ranges ranges;
  for (const tape::ImageRange& range : image.ranges())
    ranges.push_back({range.address, range.bytes});
  return ranges;
}

tape::MemoryImage ImageOf(const Ranges& ranges) {
  tape::MemoryImage image;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    image.Add(ranges[i].address, ranges[i].bytes, "r" + std::to_string(i + 1));
  }
  return image;
}

const std::vector<SampleImage>& SampleImages() {
  const auto random = [](std::size_t size, unsigned seed) { return RandomBytes(size, seed); };
  static const std::vector<SampleImage> images = {
      {"AtZero", {{0x0000, random(100, 1)}}},
      {"EndingAtFFFF", {{0xFF00, random(256, 2)}}},
      {"Sparse", {{0x0200, random(300, 3)}, {0x0400, random(1, 4)}, {0xE000, random(25, 5)}}},
      {"OneByte", {{0x0200, random(1, 6)}}},
      {"OneFullRecord", {{0x0200, random(24, 7)}}},
      {"OneMoreThanARecord", {{0x0200, random(25, 8)}}},
      {"AllOfMemory", {{0x0000, random(65536, 9)}}},
  };
  return images;
}

tape::MemoryImage ReadAs(const std::string& format, const Bytes& text,
                         const tape::ReadOptions& options) {
  return Format(format).make_reader(options)->Read(text, "prog");
}

std::string ReadFailure(const std::string& format, const Bytes& text,
                        const tape::ReadOptions& options) {
  return FailureOf<tape::FormatFailure>([&] { ReadAs(format, text, options); });
}

Bytes WriteAs(const std::string& format, const tape::MemoryImage& image,
              const tape::WriteOptions& options) {
  return Format(format).make_writer(options)->Write(image);
}

std::string WriteFailure(const std::string& format, const tape::MemoryImage& image,
                         const tape::WriteOptions& options) {
  return FailureOf<tape::FormatFailure>([&] { WriteAs(format, image, options); });
}

}  // namespace testing_support
