#include "record_reader.h"

#include "format_failure.h"
#include "hex_reader.h"
#include "hex_writer.h"

namespace tape {

namespace {

bool IsSpace(std::uint8_t c) {
  return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0';
}

bool IsLineEnd(std::uint8_t c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string RecordReader::Quoted(std::uint8_t c) {
  if (c >= 0x21 && c <= 0x7E) return std::string("\"") + static_cast<char>(c) + "\"";
  return "$" + ByteToHex(c);
}

MemoryImage RecordReader::Read(std::span<const std::uint8_t> file, const std::string& name) {
  file_ = file;
  name_ = name;
  next_ = 0;
  at_ = {1, 1, 0};
  record_start_ = at_;
  record_started_ = false;
  next_line_ = next_column_ = 1;
  sum_ = 0;
  image_ = MemoryImage();
  ReadRecords();
  return std::move(image_);
}

bool RecordReader::IsFiller(std::uint8_t) const { return false; }

std::uint8_t RecordReader::Consume() {
  const std::uint8_t c = file_[next_++];
  at_.line = next_line_;
  at_.column = next_column_;
  if (record_started_) {
    record_start_ = at_;
    record_started_ = false;
  }
  if (c == '\n') {
    ++next_line_;
    next_column_ = 1;
  } else {
    ++next_column_;
  }
  return c;
}

void RecordReader::PointAtNext() {
  at_.line = next_line_;
  at_.column = next_column_;
}

void RecordReader::SkipSpace() {
  while (!AtEnd() && (IsSpace(Peek()) || IsFiller(Peek()))) Consume();
}

void RecordReader::SkipFiller() {
  while (!AtEnd() && IsFiller(Peek())) Consume();
}

void RecordReader::ExpectLineEnd() {
  while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || IsFiller(Peek()))) Consume();
  if (AtEnd() || IsLineEnd(Peek())) return;
  Consume();
  Fail(Quoted(file_[next_ - 1]) + " after the checksum; the line should end there");
}

std::uint8_t RecordReader::NextChar() {
  SkipFiller();
  if (AtEnd()) {
    PointAtNext();
    Fail("the file ends early");
  }
  if (IsLineEnd(Peek())) {
    PointAtNext();
    Fail("the line ends early");
  }
  return Consume();
}

std::uint8_t RecordReader::HexDigit() {
  const std::uint8_t c = NextChar();
  if (IsHexChar(c)) return HexCharValue(c);
  // Upper case only on papertape, where lower case is filler; either elsewhere.
  if (c >= 'a' && c <= 'f') return HexCharValue(static_cast<std::uint8_t>(c - 'a' + 'A'));
  Fail(Quoted(c) + " is not a hex digit");
}

std::uint8_t RecordReader::ReadHexByte() {
  const std::uint8_t high = HexDigit();
  const std::uint8_t value = static_cast<std::uint8_t>(high * 16 + HexDigit());
  sum_ += value;
  return value;
}

std::uint32_t RecordReader::ReadHexBytes(int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value * 256 + ReadHexByte();
  return value;
}

void RecordReader::StartRecord() {
  ++at_.record;
  record_start_ = at_;
  record_started_ = true;
  sum_ = 0;
}

std::string RecordReader::Where() const {
  const std::string prefix = LocationPrefix(name_, record_start_);
  return prefix.substr(0, prefix.size() - 2);
}

void RecordReader::Fail(const std::string& what) const {
  throw FormatFailure(LocationPrefix(name_, at_) + what);
}

}  // namespace tape
