#include "conversion_outcome.h"

#include <cstdio>

namespace fuzzing {

std::string Hex4(std::uint32_t value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value & 0xFFFF));
  return digits;
}

std::string Describe(const ConversionOutcome& outcome) {
  std::string text = std::to_string(outcome.output.size()) + " output bytes";
  for (const auto& message : outcome.messages) text += "\n  message: " + message;
  for (const auto& line : outcome.log) text += "\n  log: " + line;
  return text;
}

}  // namespace fuzzing
