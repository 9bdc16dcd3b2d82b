#pragma once
// A whole output written at once, after every check has passed: a file as a
// ReplacedOutput (the old one stays as it was when anything fails), or
// standard output for "-".
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// Raises CommandFailure: "Error opening file PATH: REASON", the folder's
// message, or "Error writing to file PATH: REASON".
void WriteOutputBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace cli
