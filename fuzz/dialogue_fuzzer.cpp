// The KIM-1 monitor dialogue against the simulated monitor on virtual time,
// its answers spoiled as the input says (dialogue_properties.h).
#include <cstddef>
#include <cstdint>

#include "dialogue_properties.h"
#include "property_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::AbortOnFailure(fuzzing::CheckDialogue({data, size}));
  return 0;
}
