// One format reader of the table on any bytes; built once for each format,
// named by QOR_FUZZ_FORMAT, so that each reader grows a corpus of its own.
#include <cstddef>
#include <cstdint>

#include "format_properties.h"
#include "property_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::AbortOnFailure(fuzzing::CheckFormatReading(QOR_FUZZ_FORMAT, {data, size}));
  return 0;
}
