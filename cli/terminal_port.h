#pragma once
// The window, as the terminal plays it: messages go to standard error as
// "qorpaper: MESSAGE", log lines there too with --verbose.
//
// The outputs are buffered, so before anything is reported the bytes that
// the window would already have written are written out. A write failure
// found then is what the window would have shown first, and it stopped
// there: the failure is shown in place of what was about to be reported, and
// nothing after it is.
#include <functional>
#include <string>
#include <vector>

#include "control/window_port.h"
#include "tape/buffered_byte_channel.h"
#include "tape/command_failure.h"
#include "tape/reporter.h"

namespace cli {

class TerminalPort final : public control::WindowPort, public tape::Reporter {
 public:
  // `output_path` is the OUTPUT that a write failure names.
  TerminalPort(bool verbose, std::string output_path);

  void Watch(tape::BufferedByteChannel& output);
  // Put before each message (not before a failure that ends the command).
  void SetMessagePrefix(std::function<std::string()> prefix) { prefix_ = std::move(prefix); }

  // WindowPort and Reporter alike.
  void ShowMessage(const std::string& text) override;
  void AddLogLine(const std::string& line) override;

  void ClearLogView() override {}
  void AppendLogText(const std::string& text) override;
  std::string LogViewText() const override { return {}; }
  std::optional<std::string> AskLogFileName(const std::string&) override { return std::nullopt; }

  // A failure that ended the command, as the window's error box shows it.
  void ShowFailure(const tape::CommandFailure& failure);
  // Writes out what is left; the last chance for a write failure to show.
  void Settle() { OutputsWritten(); }
  bool AnythingShown() const { return shown_ > 0; }

 private:
  bool OutputsWritten();
  void Show(const std::string& text);

  bool verbose_;
  std::string output_path_;
  std::vector<tape::BufferedByteChannel*> outputs_;
  std::function<std::string()> prefix_;
  bool stopped_ = false;
  int shown_ = 0;
};

}  // namespace cli
