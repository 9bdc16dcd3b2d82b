#pragma once
// A window for the commands: the log view is a string, messages are kept,
// the log-file dialog answers with a prepared path or a cancel.
#include <optional>
#include <string>
#include <vector>

#include "control/window_port.h"

namespace testing_support {

class FakeWindow : public control::WindowPort {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ClearLogView() override { log.clear(); }
  void AppendLogText(const std::string& text) override { log += text; }
  std::string LogViewText() const override { return log; }
  std::optional<std::string> AskLogFileName(const std::string& preset_name) override {
    presets.push_back(preset_name);
    return log_file_answer;
  }

  std::vector<std::string> messages;
  std::string log;
  std::vector<std::string> presets;
  std::optional<std::string> log_file_answer;  // nothing: the user cancels
};

}  // namespace testing_support
