// Any bytes on standard input, read and recognised as convert does, and the
// same bytes as a file named for the format recognised.
#include <cstddef>
#include <cstdint>

#include "input_properties.h"
#include "property_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::AbortOnFailure(fuzzing::CheckStandardInput({data, size}));
  return 0;
}
