// Texts typed into the start-address box.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "address_properties.h"
#include "property_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::AbortOnFailure(
      fuzzing::CheckStartAddressText({reinterpret_cast<const char*>(data), size}));
  return 0;
}
