#pragma once

namespace cli {

// The whole program: parses the arguments, runs the subcommand, and gives
// the exit status (0 success, 1 a message was shown, 2 a usage error).
int RunQorpaper(int argc, char** argv);

}  // namespace cli
