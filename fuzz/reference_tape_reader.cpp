#include "reference_tape_reader.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzzing {

bool ReferenceSignificant(std::uint8_t c) {
  return c == ';' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

namespace {

int DigitValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class ReferenceReader {
 public:
  ReferenceReader(std::span<const std::uint8_t> tape, const TapeReading& reading)
      : reading_(reading) {
    for (const std::uint8_t c : tape) {
      if (ReferenceSignificant(c)) chars_.push_back(static_cast<char>(c));
    }
  }

  ConversionOutcome Run() {
    while (ReadRecord()) {
    }
    return outcome_;
  }

 private:
  void Say(const std::string& text) { outcome_.messages.push_back(text); }

  // Running out of characters inside a pair is one failed read either way.
  std::optional<int> Pair() {
    if (chars_.size() - at_ < 2) {
      at_ = chars_.size();
      Say("Error reading or invalid character in file " + reading_.infilename);
      return std::nullopt;
    }
    const int high = DigitValue(chars_[at_]);
    const int low = DigitValue(chars_[at_ + 1]);
    at_ += 2;
    if (high < 0 || low < 0) {
      Say("Invalid non-hex character in file " + reading_.infilename);
      return 0;
    }
    return high * 16 + low;
  }

  std::optional<int> SummedPair() {
    const auto value = Pair();
    if (value) sum_ += *value;
    return value;
  }

  std::optional<long> Word(bool summed) {
    const auto high = summed ? SummedPair() : Pair();
    if (!high) return std::nullopt;
    const auto low = summed ? SummedPair() : Pair();
    if (!low) return std::nullopt;
    return *high * 256L + *low;
  }

  // True when another record follows.
  bool ReadRecord() {
    sum_ = 0;
    if (at_ == chars_.size()) {
      Say("Error reading or invalid character in file " + reading_.infilename);
      return false;
    }
    if (chars_[at_++] != ';') {
      Say("Record start expected in papertape");
      return false;
    }
    const auto count = SummedPair();
    if (!count) return false;
    if (*count == 0) {
      EndRecord();
      return false;
    }
    return DataRecord(*count);
  }

  void EndRecord() {
    const auto records = Word(true);
    if (!records) return;
    if (*records != accepted_) return Say("Error in number of records in papertape");
    const auto checksum = Word(false);
    if (!checksum) return;
    if (*checksum != sum_ % 65536) return Say("Checksum error in papertape");
    outcome_.log.push_back("Start address in " + reading_.infilename + " is " + Hex4(first_));
    outcome_.log.push_back("Converting to binary finished");
  }

  bool DataRecord(int count) {
    const auto address = Word(true);
    if (!address) return false;
    if (accepted_ == 0) {
      first_ = *address;
      expected_address_ = *address;
    } else if (*address != expected_address_) {
      Say("No continous start address in line " + std::to_string(accepted_));
      return false;
    }
    for (int i = 0; i < count; ++i) {
      const auto byte = SummedPair();
      if (!byte) return false;
      if (outcome_.output.size() == reading_.writable) {
        Say("Error writing to file " + reading_.outfilename);
        return false;
      }
      outcome_.output.push_back(static_cast<std::uint8_t>(*byte));
    }
    const auto checksum = Word(false);
    if (!checksum) return false;
    if (*checksum != sum_ % 65536) {
      Say("Checksum error in " + reading_.infilename);
      return false;
    }
    ++accepted_;
    expected_address_ += count;
    return true;
  }

  const TapeReading& reading_;
  std::string chars_;
  std::size_t at_ = 0;
  long sum_ = 0;
  long accepted_ = 0;
  long first_ = 0;
  long expected_address_ = 0;
  ConversionOutcome outcome_;
};

}  // namespace

ConversionOutcome ReferenceReadTape(std::span<const std::uint8_t> tape, const TapeReading& reading) {
  return ReferenceReader(tape, reading).Run();
}

}  // namespace fuzzing
