#pragma once
// What one conversion left behind: the output file's bytes, the messages
// shown and the log lines added, in order. The reference models and the real
// converters are compared through it.
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing {

using Bytes = std::vector<std::uint8_t>;

struct ConversionOutcome {
  Bytes output;
  std::vector<std::string> messages;
  std::vector<std::string> log;

  bool operator==(const ConversionOutcome&) const = default;
};

// Four upper-case hex digits of the low 16 bits.
std::string Hex4(std::uint32_t value);

// A readable account of an outcome, for the report of a broken property.
std::string Describe(const ConversionOutcome& outcome);

}  // namespace fuzzing
