#pragma once
// One conversion of a subcommand against the terminal: the terminal as its
// window, the two buffered channels ("-" standing for standard input or
// output) in whichever roles the conversion gives them, both watched so that
// what is written is out before anything is reported.
#include <functional>
#include <memory>
#include <string>

#include "output_first_port.h"
#include "tape/buffered_byte_channel.h"
#include "terminal_window.h"

namespace cli {

class TerminalConversion {
 public:
  // `output_path` is the OUTPUT that a write failure names.
  TerminalConversion(bool verbose, const std::string& output_path);

  TerminalWindow& terminal() { return terminal_; }
  // The window and the reporter that the conversion is given.
  OutputFirstPort& port() { return port_; }
  tape::BufferedByteChannel& papertape() { return *papertape_; }
  tape::BufferedByteChannel& binary() { return *binary_; }
  // For a caller that owns its channels; they stay watched.
  std::unique_ptr<tape::ByteChannel> TakePapertape() { return std::move(owned_papertape_); }
  std::unique_ptr<tape::ByteChannel> TakeBinary() { return std::move(owned_binary_); }

  // Runs `conversion`; a failure that ends it is shown as the window's error
  // box shows it. Gives the exit status.
  int Run(const std::function<void()>& conversion);
  bool ended_by_failure() const { return ended_by_failure_; }

 private:
  static std::unique_ptr<tape::BufferedByteChannel> MakeChannel();

  TerminalWindow terminal_;
  OutputFirstPort port_;
  std::unique_ptr<tape::BufferedByteChannel> owned_papertape_ = MakeChannel();
  std::unique_ptr<tape::BufferedByteChannel> owned_binary_ = MakeChannel();
  tape::BufferedByteChannel* papertape_ = owned_papertape_.get();
  tape::BufferedByteChannel* binary_ = owned_binary_.get();
  bool ended_by_failure_ = false;
};

}  // namespace cli
