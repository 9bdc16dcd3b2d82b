#include "image.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "control/file_type.h"
#include "link_failure.h"
#include "tape/binary_to_tape.h"
#include "tape/hex_writer.h"
#include "tape/memory_byte_channel.h"
#include "tape/reporter.h"
#include "tape/tape_to_binary.h"

namespace tapelink {

namespace {

constexpr const char* kInput = "input";
constexpr const char* kOutput = "output";

// Remembers where the reader was (the offset of the last byte it took) when
// it showed its first message.
class ReaderWatch final : public tape::Reporter {
 public:
  explicit ReaderWatch(const std::size_t& position) : position_(position) {}
  void ShowMessage(const std::string& text) override {
    if (!message_) {
      message_ = text;
      at_ = position_;
    }
  }
  void AddLogLine(const std::string&) override {}
  const std::optional<std::string>& message() const { return message_; }
  std::size_t at() const { return at_; }

 private:
  const std::size_t& position_;
  std::optional<std::string> message_;
  std::size_t at_ = 0;
};

class CountingChannel final : public tape::MemoryByteChannel {
 public:
  using MemoryByteChannel::MemoryByteChannel;
  int ReadByte(std::uint8_t& byte) override {
    const int result = MemoryByteChannel::ReadByte(byte);
    if (result == kOk) ++read_;
    return result;
  }
  const std::size_t& read() const { return read_; }

 private:
  std::size_t read_ = 0;
};

// "line L, column C, record R" of the byte the reader took last, the
// `read`-th (all 1-based; the record counts the record marks up to it).
std::string PositionText(const std::vector<std::uint8_t>& text, std::size_t read) {
  const std::size_t at = read == 0 ? 0 : std::min(read, text.size()) - 1;
  int line = 1, column = 1, record = 0;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == ';') ++record;
    column = text[i] == '\n' ? 1 : column + 1;
    if (text[i] == '\n') ++line;
  }
  if (at < text.size() && text[at] == ';') ++record;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ", record " +
         std::to_string(record);
}

// The address field of the first record: the 3rd to 6th significant
// characters after the first record mark.
std::uint16_t FirstAddress(const std::vector<std::uint8_t>& text) {
  std::string digits;
  bool in_record = false;
  for (const std::uint8_t c : text) {
    if (!tape::IsSignificantChar(c)) continue;
    if (!in_record) {
      in_record = c == ';';
      continue;
    }
    digits += static_cast<char>(c);
    if (digits.size() == 6) return static_cast<std::uint16_t>(std::stoi(digits.substr(2), nullptr, 16));
  }
  return 0;
}

Image ReadTape(const std::vector<std::uint8_t>& text, const std::string& source) {
  tape::MemoryFiles files{{kInput, text}};
  CountingChannel papertape(files);
  tape::MemoryByteChannel binary(files);
  ReaderWatch watch(papertape.read());
  tape::ConvertTapeToBinary({kInput, kOutput}, papertape, binary, watch);
  if (watch.message()) {
    std::string message = *watch.message();
    // The reader names the file it was given; name the real one.
    if (message.ends_with(kInput)) message.replace(message.size() - 5, 5, source);
    throw LinkFailure(message + " (" + PositionText(text, watch.at()) + ")");
  }
  if (files[kOutput].empty()) throw LinkFailure(source + " holds no data record");
  return {FirstAddress(text), files[kOutput]};
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw LinkFailure("Error opening file " + path);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  if (file.bad()) throw LinkFailure("Error reading file " + path);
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
  const std::size_t unused = 0;
  ReaderWatch watch(unused);
  std::int32_t startaddr = image.start;
  tape::ConvertBinaryToTape({kInput, kOutput, startaddr}, binary, papertape, watch);
  if (watch.message()) throw LinkFailure(*watch.message());
  const auto& text = files[kOutput];
  return {text.begin(), text.end()};
}

Image ImageOfTape(const std::string& tape, const std::string& source) {
  return ReadTape({tape.begin(), tape.end()}, source);
}

std::string AddressText(std::uint16_t address) { return "$" + tape::WordToHex(address); }

}  // namespace tapelink
