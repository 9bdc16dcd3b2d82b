#pragma once
#include <string>

namespace control {

// What follows the last dot of the file name, a-z upper-cased; empty when the
// name has none. A dot in a folder name does not count: a "/" (or ":") after
// it ends the search. UTF-8 needs no care here: no byte of a multi-byte
// character is ever ASCII.
std::string FileTypeOf(const std::string& path);

inline constexpr const char* kPapertapeType = "PAP";

}  // namespace control
