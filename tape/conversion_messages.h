#pragma once
// Messages that more than one piece of code shows in the same words.
#include <string>

namespace tape {

// A byte that could not be written to the output, in either direction.
inline std::string WriteFailureMessage(const std::string& outfilename) {
  return "Error writing to file " + outfilename;
}

}  // namespace tape
