// Whole tapes through the papertape reader, and the same bytes as an image
// through the writer and back.
#include <cstddef>
#include <cstdint>

#include "property_failure.h"
#include "tape_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::AbortOnFailure(fuzzing::CheckTapeInput({data, size}));
  return 0;
}
