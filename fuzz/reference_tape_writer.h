#pragma once
// The papertape the writer must produce for an image, built by formatting
// whole records at once instead of one character at a time.
#include <cstddef>
#include <cstdint>
#include <span>

#include "conversion_outcome.h"

namespace fuzzing {

// Every record but the last is full, so data byte i sits at a fixed offset.
inline constexpr std::size_t kFullRecordLength = 61;
inline constexpr std::size_t kBytesPerRecord = 24;

Bytes ReferenceWriteTape(std::span<const std::uint8_t> image, std::uint32_t start);

// Offset in the tape of the first digit of data byte `index`.
constexpr std::size_t TapeOffsetOfByte(std::size_t index) {
  return index / kBytesPerRecord * kFullRecordLength + 7 + index % kBytesPerRecord * 2;
}

}  // namespace fuzzing
