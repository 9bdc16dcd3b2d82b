#pragma once
// The properties of reading standard input, shared by its fuzz target and
// the replay test: how "-" is read and its format recognised, against the
// same bytes in a file named for the format. Gives a description of the
// first property that broke.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fuzzing {

// `input` on standard input (a pipe) read as convert reads "-": the reader
// gets every byte that came; recognition looks no further than the first
// byte that is not space and the leader it starts, and only at bytes the
// recognised format's reader takes as they stand (the same bytes without
// what recognition skipped read to the same); and the same bytes in a file
// with the format's first extension read to the same image, or to the same
// message with the file's name for "standard input".
std::optional<std::string> CheckStandardInput(std::span<const std::uint8_t> input);

}  // namespace fuzzing
