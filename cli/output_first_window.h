#pragma once
// Stands in front of the window (or its stand-in on standard error) when the outputs are
// buffered: before anything reaches it -- a message, a log line, and, by
// Settle, a failure that ends the command -- the bytes that the one-byte
// channels would already have written are written out.
//
// A write failure found then is what the window would have shown first, and
// it would have stopped there: that failure is shown in place of what was
// about to be reported, and nothing of the conversion after it is.
#include <optional>
#include <string>
#include <vector>

#include "control/window_port.h"
#include "files/buffered_byte_channel.h"
#include "tape/reporter.h"

namespace cli {

class OutputFirstWindow final : public control::WindowPort, public tape::Reporter {
 public:
  explicit OutputFirstWindow(control::WindowPort& window) : window_(window) {}

  void Watch(files::BufferedByteChannel& channel);
  // Before each conversion: `output_path` is the output that a write
  // failure names.
  void BeginConversion(std::string output_path);
  // Writes out what is left; the last chance for a write failure to show.
  void Settle() { OutputsWritten(); }

  // WindowPort and Reporter alike.
  void ShowMessage(const std::string& text) override;
  void AddLogLine(const std::string& line) override;

  void ClearLogView() override { window_.ClearLogView(); }
  void AppendLogText(const std::string& text) override;
  std::string LogViewText() const override { return window_.LogViewText(); }
  std::optional<std::string> AskLogFileName(const std::string& preset_name) override {
    return window_.AskLogFileName(preset_name);
  }

 private:
  bool OutputsWritten();

  control::WindowPort& window_;
  std::string output_path_;
  std::vector<files::BufferedByteChannel*> channels_;
  bool stopped_ = false;
};

}  // namespace cli
