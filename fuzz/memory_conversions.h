#pragma once
// Runs the real converters over files held in memory, optionally through a
// channel whose reads or writes fail from the Nth on.
#include <cstdint>
#include <span>

#include "conversion_outcome.h"
#include "reference_tape_reader.h"

namespace fuzzing {

inline constexpr const char* kTapePath = "in.pap";
inline constexpr const char* kBinaryOutPath = "out.bin";
inline constexpr const char* kBinaryInPath = "in.bin";
inline constexpr const char* kTapeOutPath = "out.pap";

struct RunFacts {
  ConversionOutcome outcome;
  bool input_kept = false;       // the input file's bytes are unchanged
  bool channels_closed = false;  // neither channel is left open
  std::int32_t startaddr = 0;    // after a binary-to-papertape run
};

// `reading.writable` limits the binary file.
RunFacts RunTapeToBinary(std::span<const std::uint8_t> tape, const TapeReading& reading);

struct ImageWriting {
  std::int32_t start = 0;
  std::int64_t fail_read_at = 0;   // 1-based; 0: never
  std::int64_t fail_write_at = 0;  // 1-based; 0: never
};

RunFacts RunBinaryToTape(std::span<const std::uint8_t> image, const ImageWriting& writing);

}  // namespace fuzzing
