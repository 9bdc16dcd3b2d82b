#pragma once
// Keeps what a converter reported, in order.
#include <string>
#include <vector>

#include "tape/reporter.h"

namespace testing_support {

class RecordingReporter : public tape::Reporter {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void AddLogLine(const std::string& line) override { log.push_back(line); }

  std::vector<std::string> messages;
  std::vector<std::string> log;
};

}  // namespace testing_support
