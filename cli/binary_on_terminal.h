#pragma once
#include <string>

namespace cli {

// True, after saying so, when OUTPUT is "-" and standard output is a
// terminal: a binary image there is noise at best, control codes at worst.
bool RefuseBinaryOnTerminal(const std::string& output);

}  // namespace cli
