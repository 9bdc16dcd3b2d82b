#pragma once
// The same conversion by srec_cat, for comparison, and its read and write
// calls as strace counts them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "own_conversion.h"

namespace bench {

struct SrecCatFigures {
  ChildRun run;
  std::optional<std::int64_t> calls;  // read and write calls; nothing without strace
};

// srec_cat's command line for the conversion of `in` into `out`.
std::vector<std::string> SrecCatArguments(Direction direction, const std::string& in,
                                          const std::string& out);

// Nothing when srec_cat refuses the input (a 16-bit format cannot hold more
// than 64 KiB).
std::optional<SrecCatFigures> SrecCatConvert(Direction direction, const std::string& in,
                                             const std::string& out, const std::string& scratch);

}  // namespace bench
