#pragma once
// What every text format's reader shares, as SRecord's input file does: a
// cursor over the whole file that keeps line and column, the number of the
// record being read, hex pairs with a running checksum, and the one way a
// fault is reported (Fail: "NAME:LINE:COLUMN: record N: what is wrong").
// A format's reader says which characters it skips as filler and reads its
// records in ReadRecords, into image().
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "format_reader.h"
#include "record_location.h"

namespace tape {

class RecordReader : public FormatReader {
 public:
  MemoryImage Read(std::span<const std::uint8_t> file, const std::string& name) final;

 protected:
  // Reads the records from the cursor on into image(); every fault is a Fail.
  virtual void ReadRecords() = 0;
  // Characters skipped wherever they stand (papertape skips all but ";",
  // digits and upper-case letters). None by default.
  virtual bool IsFiller(std::uint8_t c) const;

  bool AtEnd() const { return next_ >= file_.size(); }
  // The next character, filler not skipped; only when !AtEnd().
  std::uint8_t Peek() const { return file_[next_]; }
  // Moves past CR, LF, blank, tab and NUL: what may stand between records.
  void SkipSpace();
  // Moves past filler.
  void SkipFiller();
  // Moves past blanks and tabs to the line's end (or the file's); anything
  // else there fails, named.
  void ExpectLineEnd();
  // The next character that is not filler. A line end (unless filler) fails
  // with "the line ends early", the end of the file with "the file ends
  // early".
  std::uint8_t NextChar();
  // Two hex digits (either case), added to sum(). Names a bad digit.
  std::uint8_t ReadHexByte();
  // `count` hex pairs, high byte first.
  std::uint32_t ReadHexBytes(int count);

  // A new record starts at the next character: counts it, sets sum() to 0.
  void StartRecord();
  std::uint32_t sum() const { return sum_; }
  std::int64_t record_number() const { return at_.record; }

  // The place of the character read last (the next one, before any).
  const RecordLocation& location() const { return at_; }
  // Points location() at the next character without reading it: for a
  // fault that is what is missing there.
  void PointAtNext();
  // "NAME:LINE:COLUMN: record N" at the record's first character, as
  // MemoryImage::Add wants it.
  std::string Where() const;
  [[noreturn]] void Fail(const std::string& what) const;
  // A character as a message quotes it: "X", or $1A for one that would not show.
  static std::string Quoted(std::uint8_t c);

  const std::string& name() const { return name_; }
  MemoryImage& image() { return image_; }

 private:
  std::uint8_t Consume();
  std::uint8_t HexDigit();

  std::span<const std::uint8_t> file_;
  std::string name_;
  std::size_t next_ = 0;
  RecordLocation at_{1, 1, 0};
  RecordLocation record_start_;
  bool record_started_ = false;
  std::int64_t next_line_ = 1;
  std::int64_t next_column_ = 1;
  std::uint32_t sum_ = 0;
  MemoryImage image_;
};

}  // namespace tape
