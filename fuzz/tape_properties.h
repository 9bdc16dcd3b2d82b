#pragma once
// The properties the papertape fuzzer asserts, shared with the test that
// replays the corpus and every input a fuzzer ever found failing. Each check
// gives a description of the first property that broke, nothing when all hold.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fuzzing {

// The input read as a papertape: the reader agrees with the reference
// reading, also when the binary file fills up half-way, and what it leaves
// has one of the two shapes a conversion can end in.
std::optional<std::string> CheckTapeReading(std::span<const std::uint8_t> tape);

// The input taken as a start address (first two bytes, high first) and an
// image (the rest, cut so that it ends at $FFFF at the latest): the writer's
// tape is the reference tape and reads back to the same bytes; a failed write
// or read leaves exactly what was written before it.
std::optional<std::string> CheckImageRoundTrip(std::span<const std::uint8_t> input);

// Both of the above.
std::optional<std::string> CheckTapeInput(std::span<const std::uint8_t> input);

}  // namespace fuzzing
