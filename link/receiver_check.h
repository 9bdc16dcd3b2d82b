#pragma once
// The check the fast receiver computes (fast_receiver.s), as the host computes
// it to compare: S1 += byte, S2 += S1, every ADC taking in the carry that the
// one before left, from a carry of 1 (the marker bit of the command's last
// byte). In a read back the receiver sends each byte before it adds it, and
// sending leaves the carry clear: there S1's addition takes in no carry.
// Its two sums run on from command to command, so the host starts from the
// receiver's last answer.
#include <cstdint>
#include <span>

namespace tapelink {

struct ReceiverCheck {
  std::uint8_t s1 = 0;
  std::uint8_t s2 = 0;

  // The check after the receiver has gone over `bytes` in one command.
  ReceiverCheck After(std::span<const std::uint8_t> bytes) const;
  // The same after a read back of `bytes`.
  ReceiverCheck AfterRead(std::span<const std::uint8_t> bytes) const;
  bool operator==(const ReceiverCheck&) const = default;

 private:
  ReceiverCheck Over(std::span<const std::uint8_t> bytes, bool sent_between) const;
};

}  // namespace tapelink
