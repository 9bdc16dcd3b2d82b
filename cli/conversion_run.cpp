#include "conversion_run.h"

#include "exit_status.h"

namespace cli {

std::unique_ptr<tape::BufferedByteChannel> TerminalConversion::MakeChannel() {
  return std::make_unique<tape::BufferedByteChannel>(
      tape::BufferedByteChannel::Dash::kStandardStream);
}

TerminalConversion::TerminalConversion(bool verbose, const std::string& output_path)
    : terminal_(verbose), port_(terminal_) {
  port_.BeginConversion(output_path);
  port_.Watch(*papertape_);
  port_.Watch(*binary_);
  terminal_.ExplainFailuresOf(*papertape_);
  terminal_.ExplainFailuresOf(*binary_);
}

int TerminalConversion::Run(const std::function<void()>& conversion) {
  try {
    conversion();
    port_.Settle();
  } catch (const tape::CommandFailure& failure) {
    port_.Settle();
    terminal_.ShowFailure(failure);
    ended_by_failure_ = true;
  }
  return terminal_.AnythingShown() ? kMessageShown : kSuccess;
}

}  // namespace cli
