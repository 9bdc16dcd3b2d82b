#pragma once
// What every subcommand shares: the options of the program itself and the
// status that the one subcommand that ran leaves for main.
#include "exit_status.h"

namespace cli {

struct CommandContext {
  bool verbose = false;
  int status = kSuccess;
};

}  // namespace cli
