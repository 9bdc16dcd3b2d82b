#include "conversion_run.h"

#include "exit_status.h"

namespace cli {

std::unique_ptr<tape::BufferedByteChannel> MakeChannel() {
  return std::make_unique<tape::BufferedByteChannel>(tape::BufferedByteChannel::Dash::kStandardStream);
}

TerminalChannels WatchedChannels(TerminalPort& port) {
  TerminalChannels channels{MakeChannel(), MakeChannel()};
  port.Watch(*channels.papertape);
  port.Watch(*channels.binary);
  return channels;
}

int RunConversion(TerminalPort& port, const std::function<void()>& conversion) {
  try {
    conversion();
  } catch (const tape::CommandFailure& failure) {
    port.ShowFailure(failure);
  }
  port.Settle();
  return port.AnythingShown() ? kMessageShown : kSuccess;
}

}  // namespace cli
