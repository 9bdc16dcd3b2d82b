#pragma once
// The window, played on standard error: each message on standard error as
// "qorpaper: MESSAGE", and with --verbose each log line there too. It keeps
// no log: nothing reads it back.
//
// A message keeps the window's text. When a failure of the system on one of
// the channels it explains caused it, ": " and the system's reason follow;
// a file name "-" at its end is said as the stream it stands for.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/window_port.h"
#include "files/buffered_byte_channel.h"
#include "files/command_failure.h"

namespace cli {

class StandardErrorWindow final : public control::WindowPort {
 public:
  explicit StandardErrorWindow(bool verbose) : verbose_(verbose) {}

  // Put before each message (not before a failure that ends the command).
  void SetMessagePrefix(std::function<std::string()> prefix) { prefix_ = std::move(prefix); }
  void ExplainFailuresOf(files::BufferedByteChannel& channel) { channels_.push_back(&channel); }

  void ShowMessage(const std::string& text) override;
  void ClearLogView() override {}
  void AppendLogText(const std::string& text) override;
  std::string LogViewText() const override { return {}; }
  std::optional<std::string> AskLogFileName(const std::string&) override { return std::nullopt; }

  // A failure that ended the command, as the window's error box shows it.
  void ShowFailure(const files::CommandFailure& failure);
  bool AnythingShown() const { return shown_ > 0; }

 private:
  void Show(const std::string& text);
  std::string Explained(std::string text);

  bool verbose_;
  std::function<std::string()> prefix_;
  std::vector<files::BufferedByteChannel*> channels_;
  int shown_ = 0;
};

}  // namespace cli
