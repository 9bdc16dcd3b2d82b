#include "kim_file.h"

#include <algorithm>
#include <cctype>

#include "cassette_failure.h"

namespace cassette {

namespace {

constexpr char kMagic[] = {'K', 'I', 'M', '1'};
constexpr std::size_t kHeaderSize = 9;

std::uint16_t WordAt(const std::vector<std::uint8_t>& file, std::size_t at) {
  return static_cast<std::uint16_t>(file[at] | file[at + 1] << 8);
}

}  // namespace

std::vector<std::uint8_t> KimFileOf(const tape::CassetteRecord& record) {
  std::vector<std::uint8_t> file(std::begin(kMagic), std::end(kMagic));
  const auto size = static_cast<std::uint16_t>(record.bytes.size());
  for (const std::uint16_t word : {record.start, size}) {
    file.push_back(static_cast<std::uint8_t>(word & 0xFF));
    file.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  file.push_back(record.id);
  file.insert(file.end(), record.bytes.begin(), record.bytes.end());
  return file;
}

tape::CassetteRecord RecordOfKimFile(const std::vector<std::uint8_t>& file,
                                     const std::string& name) {
  if (file.size() < kHeaderSize || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin()))
    throw CassetteFailure(name + " is no KIM-1 cassette file: it does not start with KIM1");
  const std::uint16_t size = WordAt(file, 6);
  if (file.size() - kHeaderSize < size) {
    throw CassetteFailure(name + " is cut short: it says " + std::to_string(size) +
                          " bytes but holds " + std::to_string(file.size() - kHeaderSize));
  }
  const auto data = file.begin() + kHeaderSize;
  return {file[8], WordAt(file, 4), {data, data + size}};
}

bool IsKimName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return end == ".kim";
}

}  // namespace cassette
