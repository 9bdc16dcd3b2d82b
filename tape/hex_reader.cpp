#include "hex_reader.h"

namespace tape {

bool IsHexChar(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

std::uint8_t HexCharValue(std::uint8_t c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

}  // namespace tape
