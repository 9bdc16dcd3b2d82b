#pragma once
// A CLI11 check for an option that takes a whole number in a range, saying
// "abc is not a number" or "256 is not from 0 to 255" (CLI11's own range
// check says "Value abc not in range" for a word).
#include <CLI/CLI.hpp>

namespace cli {

CLI::Validator WholeNumberFrom(int low, int high);

}  // namespace cli
