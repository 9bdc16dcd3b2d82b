#include "cli/fast_option.h"

#include "link/fast_receiver.h"

namespace cli {

void AddFastFlags(CLI::App& command, FastFlags& flags, const std::string& what) {
  command.add_flag("--fast", flags.fast,
                   "KIM-1 only: load a small receiver with the monitor first, then " + what +
                       " at " + std::to_string(tapelink::kFastBaud) + " baud and " +
                       std::to_string(tapelink::kFastStopBits) +
                       " stop bits, every block checked (paced, with one line saying so, when "
                       "the machine does not answer it)");
  command
      .add_option("--stub-at", flags.stub_at,
                  "Where the --fast receiver goes: RAM the image does not use, within one page "
                  "(default $1780, the 6530s' RAM)")
      ->type_name("ADDR");
}

}  // namespace cli
