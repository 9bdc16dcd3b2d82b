#include "bench_files.h"

#include "reference_tape_writer.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"

namespace bench {

namespace {

std::vector<std::uint8_t> Image(std::int64_t size) {
  return testing_support::RandomBytes(static_cast<std::size_t>(size), 6502);
}

}  // namespace

void WriteImage(const std::string& path, std::int64_t size) {
  testing_support::WriteFileBytes(path, Image(size));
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
  testing_support::WriteFileBytes(path, testing_support::BytesOf(text));
}

}  // namespace bench
