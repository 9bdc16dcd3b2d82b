#pragma once
// A whole input read into memory before any format reads it: a file, or
// standard input for "-". Bounded, since a pipe can run on forever: no
// format's text for 64 KiB comes near kMostInputBytes, even one byte a
// record with blank lines between.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "format_table.h"

namespace tape {

inline constexpr std::size_t kMostInputBytes = 16 * 1024 * 1024;

// "standard input" for "-", the path itself otherwise: the input as
// messages name it.
std::string InputName(const std::string& path);

// Raises CommandFailure: "Error opening file PATH: REASON", "Error reading
// file NAME: REASON", or "NAME holds more than 16 MiB; no format needs that
// much for 64 KiB".
std::vector<std::uint8_t> ReadInputBytes(const std::string& path);

// The format of an input read whole: by its name's extension, or, for "-",
// by what `bytes` start with.
const FileFormat& FormatOfInput(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tape
