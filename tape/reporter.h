#pragma once
// What a converter tells the user: a modal message for a failure, a line in
// the activity log for progress.
#include <string>

namespace tape {

class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void AddLogLine(const std::string& line) = 0;
};

}  // namespace tape
