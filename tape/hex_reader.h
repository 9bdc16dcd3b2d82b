#pragma once
// Hex digits as the papertape reader accepts them: "0"-"9" and "A"-"F" only.
// Lower-case a-f never get here; the reader skips them as filler.
#include <cstdint>

namespace tape {

bool IsHexChar(std::uint8_t c);
// Only for characters that passed IsHexChar.
std::uint8_t HexCharValue(std::uint8_t c);

}  // namespace tape
