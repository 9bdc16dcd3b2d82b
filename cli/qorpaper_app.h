#pragma once
#include <functional>

namespace cli {

// The whole program: parses the arguments, runs the subcommand, and gives
// the exit status (0 success, 1 a message was shown, 2 a usage error).
int RunQorpaper(int argc, char** argv);

// Gives what `program` returns; an exception that escapes it, one that no
// command expects (out of memory, say), is shown with its text, status 1.
int StatusOf(const std::function<int()>& program);

}  // namespace cli
