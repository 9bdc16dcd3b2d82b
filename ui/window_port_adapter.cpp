#include "window_port_adapter.h"

#include "file_dialog.h"
#include "log_view.h"
#include "log_view_text.h"
#include "message_boxes.h"

namespace ui {

WindowPortAdapter::WindowPortAdapter(LogView& log, FileDialog& log_file_dialog)
    : log_(log), log_file_dialog_(log_file_dialog) {}

void WindowPortAdapter::ShowMessage(const std::string& text) {
  ShowMessageBox(QString::fromStdString(text));
}

void WindowPortAdapter::ClearLogView() { log_.ClearText(); }

void WindowPortAdapter::AppendLogText(const std::string& text) {
  log_.AppendProgramText(QString::fromStdString(text));
}

std::string WindowPortAdapter::LogViewText() const { return TextWithCrLf(log_); }

std::optional<std::string> WindowPortAdapter::AskLogFileName(const std::string& preset_name) {
  return log_file_dialog_.Ask(preset_name);
}

}  // namespace ui
