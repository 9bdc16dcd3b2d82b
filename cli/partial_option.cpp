#include "partial_option.h"

namespace cli {

void AddPartialFlag(CLI::App& command, bool& partial) {
  command.add_flag("--partial", partial,
                   "On a failure, keep what was written as OUTPUT (without it, OUTPUT is left as "
                   "it was)");
}

}  // namespace cli
