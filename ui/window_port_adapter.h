#pragma once
#include "control/window_port.h"

namespace ui {

class FileDialog;
class LogView;

// What the commands see of the window: its message box, its log view and
// its log-file dialog.
class WindowPortAdapter final : public control::WindowPort {
 public:
  WindowPortAdapter(LogView& log, FileDialog& log_file_dialog);

  void ShowMessage(const std::string& text) override;
  void ClearLogView() override;
  void AppendLogText(const std::string& text) override;
  std::string LogViewText() const override;
  std::optional<std::string> AskLogFileName(const std::string& preset_name) override;

 private:
  LogView& log_;
  FileDialog& log_file_dialog_;
};

}  // namespace ui
