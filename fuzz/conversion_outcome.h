#pragma once
// What one conversion left behind: the output file's bytes, the messages
// shown and the log lines added, in order. The reference models and the real
// converters are compared through it.
#include <cstdint>
#include <string>
#include <vector>

#include "tape/reporter.h"

namespace fuzzing {

using Bytes = std::vector<std::uint8_t>;

struct ConversionOutcome {
  Bytes output;
  std::vector<std::string> messages;
  std::vector<std::string> log;

  bool operator==(const ConversionOutcome&) const = default;
};

// Collects what a converter reports into an outcome.
class OutcomeReporter final : public tape::Reporter {
 public:
  explicit OutcomeReporter(ConversionOutcome& outcome) : outcome_(outcome) {}
  void ShowMessage(const std::string& text) override { outcome_.messages.push_back(text); }
  void AddLogLine(const std::string& line) override { outcome_.log.push_back(line); }

 private:
  ConversionOutcome& outcome_;
};

// Four upper-case hex digits of the low 16 bits.
std::string Hex4(std::uint32_t value);

// A readable account of an outcome, for the report of a broken property.
std::string Describe(const ConversionOutcome& outcome);

}  // namespace fuzzing
