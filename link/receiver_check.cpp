#include "receiver_check.h"

namespace tapelink {

ReceiverCheck ReceiverCheck::Over(std::span<const std::uint8_t> bytes, bool sent_between) const {
  ReceiverCheck check = *this;
  unsigned carry = 1;
  for (const std::uint8_t byte : bytes) {
    if (sent_between) carry = 0;
    const unsigned first = check.s1 + byte + carry;
    check.s1 = static_cast<std::uint8_t>(first);
    const unsigned second = check.s2 + check.s1 + (first >> 8);
    check.s2 = static_cast<std::uint8_t>(second);
    carry = second >> 8;
  }
  return check;
}

ReceiverCheck ReceiverCheck::After(std::span<const std::uint8_t> bytes) const {
  return Over(bytes, false);
}

ReceiverCheck ReceiverCheck::AfterRead(std::span<const std::uint8_t> bytes) const {
  return Over(bytes, true);
}

}  // namespace tapelink
