#pragma once
// All that the commands need of the window: a modal message, the log view's
// three operations, and the log-file save dialog. The window implements it;
// the tests fake it.
#include <optional>
#include <string>

namespace control {

class WindowPort {
 public:
  virtual ~WindowPort() = default;
  // Modal; returns when the user has dismissed it.
  virtual void ShowMessage(const std::string& text) = 0;

  // The log view. Its text is bytes (UTF-8), lines ended by CR LF.
  virtual void ClearLogView() = 0;
  virtual void AppendLogText(const std::string& text) = 0;
  virtual std::string LogViewText() const = 0;

  // Shows the log save dialog preset to `preset_name`; the chosen full path,
  // or nothing when the user cancelled.
  virtual std::optional<std::string> AskLogFileName(const std::string& preset_name) = 0;
};

}  // namespace control
