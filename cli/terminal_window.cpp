#include "terminal_window.h"

#include "control/error_text.h"
#include "terminal.h"

namespace cli {

void TerminalWindow::Show(const std::string& text) {
  PrintError(text);
  ++shown_;
}

void TerminalWindow::ShowMessage(const std::string& text) {
  Show(prefix_ ? prefix_() + text : text);
}

// One line at a time, each ended by CR LF as in the window's log.
void TerminalWindow::AppendLogText(const std::string& text) {
  if (verbose_) PrintLogLine(text.ends_with("\r\n") ? text.substr(0, text.size() - 2) : text);
}

void TerminalWindow::ShowFailure(const tape::CommandFailure& failure) {
  Show(control::ErrorBoxText(failure.what()));
}

}  // namespace cli
