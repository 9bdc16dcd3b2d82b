#include "image.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "control/file_type.h"
#include "link_failure.h"
#include "tape/binary_to_tape.h"
#include "tape/conversion_messages.h"
#include "tape/hex_writer.h"
#include "tape/memory_byte_channel.h"
#include "tape/position_tracking_channel.h"
#include "tape/reporter.h"
#include "tape/tape_to_binary.h"

namespace tapelink {

namespace {

constexpr const char* kInput = "input";
constexpr const char* kOutput = "output";

// Keeps the first message the converters show, and for the reader where it
// was then, as check says it: "NAME:LINE:COLUMN: record N: ".
class FirstMessage final : public tape::Reporter {
 public:
  explicit FirstMessage(std::function<std::string()> where = {}) : where_(std::move(where)) {}
  void ShowMessage(const std::string& text) override {
    if (!message_) message_ = (where_ ? where_() : std::string()) + text;
  }
  void AddLogLine(const std::string&) override {}
  void ThrowIfShown() const {
    if (message_) throw LinkFailure(*message_);
  }

 private:
  std::function<std::string()> where_;
  std::optional<std::string> message_;
};

Image ReadTape(const std::vector<std::uint8_t>& text, const std::string& source) {
  tape::MemoryFiles files{{source, text}};
  tape::MemoryByteChannel papertape(files);
  tape::PositionTrackingChannel input(papertape);
  tape::MemoryByteChannel binary(files);
  tape::TapeReadProgress progress;
  FirstMessage first([&] {
    return source + ":" + std::to_string(input.position().line) + ":" +
           std::to_string(input.position().column) + ": record " +
           std::to_string(progress.data_records + 1) + ": ";
  });
  tape::ConvertTapeToBinary({source, kOutput, &progress}, input, binary, first);
  first.ThrowIfShown();
  if (files[kOutput].empty()) throw LinkFailure(source + " holds no data record");
  return {progress.first_address, files[kOutput]};
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw LinkFailure(tape::OpenFailureMessage(path));
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  if (file.bad()) throw LinkFailure(tape::ReadFailureMessage(path));
  return bytes;
}

}  // namespace

Image ReadImageFile(const std::string& path, std::uint16_t start) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  if (control::FileTypeOf(path) == control::kPapertapeType) return ReadTape(bytes, path);
  if (bytes.empty()) throw LinkFailure("Empty  BIN file, nothing to convert");
  if (start + bytes.size() > 0x10000) {
    throw LinkFailure(path + " (" + std::to_string(bytes.size()) + " bytes) does not fit from " +
                      AddressText(start) + " to $FFFF");
  }
  return {start, std::move(bytes)};
}

std::string TapeOf(const Image& image) {
  tape::MemoryFiles files{{kInput, image.bytes}};
  tape::MemoryByteChannel binary(files);
  tape::MemoryByteChannel papertape(files);
  FirstMessage first;
  std::int32_t startaddr = image.start;
  tape::ConvertBinaryToTape({kInput, kOutput, startaddr}, binary, papertape, first);
  first.ThrowIfShown();
  const auto& text = files[kOutput];
  return {text.begin(), text.end()};
}

Image ImageOfTape(const std::string& tape, const std::string& source) {
  return ReadTape({tape.begin(), tape.end()}, source);
}

Image CutDump(const Image& dumped, std::uint16_t from, std::uint16_t to,
              const std::string& context) {
  const std::size_t size = to - from + 1;
  if (dumped.start != from || dumped.bytes.size() < size) {
    throw LinkFailure(context + "the monitor dumped " + AddressText(dumped.start) + " to " +
                      AddressText(dumped.last()) + ", not " + AddressText(from) + " to " +
                      AddressText(to));
  }
  return {from, {dumped.bytes.begin(), dumped.bytes.begin() + static_cast<std::ptrdiff_t>(size)}};
}

std::string AddressText(std::uint16_t address) { return "$" + tape::WordToHex(address); }

}  // namespace tapelink
