#include "terminal_port.h"

#include "control/activity_log.h"
#include "control/error_text.h"
#include "tape/conversion_messages.h"
#include "terminal.h"

namespace cli {

TerminalPort::TerminalPort(bool verbose, std::string output_path)
    : verbose_(verbose), output_path_(std::move(output_path)) {}

void TerminalPort::Watch(tape::BufferedByteChannel& output) { outputs_.push_back(&output); }

bool TerminalPort::OutputsWritten() {
  if (stopped_) return false;
  for (tape::BufferedByteChannel* output : outputs_) {
    if (output->Flush() != tape::ByteChannel::kOk) {
      Show(tape::WriteFailureMessage(output_path_));
      stopped_ = true;
      return false;
    }
  }
  return true;
}

void TerminalPort::Show(const std::string& text) {
  PrintError(text);
  ++shown_;
}

void TerminalPort::ShowMessage(const std::string& text) {
  if (OutputsWritten()) Show(prefix_ ? prefix_() + text : text);
}

void TerminalPort::AddLogLine(const std::string& line) { control::AddLogLine(*this, line); }

void TerminalPort::AppendLogText(const std::string& text) {
  if (!OutputsWritten() || !verbose_) return;
  // One line at a time, each ended by CR LF in the window's log.
  PrintLogLine(text.ends_with("\r\n") ? text.substr(0, text.size() - 2) : text);
}

void TerminalPort::ShowFailure(const tape::CommandFailure& failure) {
  OutputsWritten();
  Show(control::ErrorBoxText(failure.what()));
}

}  // namespace cli
