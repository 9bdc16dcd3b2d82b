#pragma once
// A second, deliberately different reading of papertape, to check the real
// reader against. The real one pulls characters from the channel one at a
// time; this one first drops every filler byte and then walks the remaining
// characters two by two. Both must agree on every input.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "conversion_outcome.h"

namespace fuzzing {

struct TapeReading {
  std::string infilename;
  std::string outfilename;
  // Bytes the binary file takes before a write fails.
  std::size_t writable = std::numeric_limits<std::size_t>::max();
};

// The characters the reading takes; every other byte is filler.
bool ReferenceSignificant(std::uint8_t c);

ConversionOutcome ReferenceReadTape(std::span<const std::uint8_t> tape, const TapeReading& reading);

}  // namespace fuzzing
