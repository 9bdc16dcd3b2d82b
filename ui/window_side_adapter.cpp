#include "window_side_adapter.h"

#include "file_dialog.h"
#include "log_view.h"
#include "log_view_text.h"
#include "message_boxes.h"

namespace ui {

WindowSideAdapter::WindowSideAdapter(LogView& log, FileDialog& log_file_dialog)
    : log_(log), log_file_dialog_(log_file_dialog) {}

void WindowSideAdapter::ShowMessage(const std::string& text) {
  ShowMessageBox(QString::fromStdString(text));
}

void WindowSideAdapter::ClearLogView() { log_.ClearText(); }

void WindowSideAdapter::AppendLogText(const std::string& text) {
  log_.AppendProgramText(QString::fromStdString(text));
}

std::string WindowSideAdapter::LogViewText() const { return TextWithCrLf(log_); }

std::optional<std::string> WindowSideAdapter::AskLogFileName(const std::string& preset_name) {
  return log_file_dialog_.Ask(preset_name);
}

}  // namespace ui
