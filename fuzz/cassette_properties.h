#pragma once
// The properties of the cassette decoder on arbitrary samples (read as
// cassette_input.h says), shared by its fuzz target and the replay test.
// Gives a description of the first property that broke.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fuzzing {

// Whatever the decoder finds makes sense (times in order and within the
// recording, no more bytes than the address space, a record called good has
// the checksum of its start and bytes, by a sum of our own); it finds the
// same whether the samples come in one block or in many; it reads no sample
// past a block's end (each block is a heap block of its exact size, which
// the sanitizers guard); and the heap it holds while the recording goes on
// four times over grows by no more than the bytes of the records under way.
std::optional<std::string> CheckCassetteSamples(std::span<const std::uint8_t> input);

}  // namespace fuzzing
