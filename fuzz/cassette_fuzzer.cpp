// Arbitrary sample values through the cassette decoder (cassette_input.h
// says how the bytes become samples at one of several rates).
#include <cstddef>
#include <cstdint>

#include "cassette_properties.h"
#include "property_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::AbortOnFailure(fuzzing::CheckCassetteSamples({data, size}));
  return 0;
}
