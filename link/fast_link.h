#pragma once
// The host's side of the fast receiver's commands, at the fast rate, over
// any Line. Every byte the host sends comes back first (the KIM-1 echoes in
// hardware), then the receiver's answer: its two sums, after the bytes of a
// read. A command whose echo or answer is not what it must be has failed;
// the link then brings the receiver back to its next command before the
// next try (Recover).
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fast_receiver.h"
#include "kim_dialogue.h"
#include "line.h"
#include "receiver_check.h"

namespace tapelink {

class FastLink {
 public:
  FastLink(Line& line, const FastReceiver& receiver, Echo echo);

  // True when the receiver answers a check of its own first byte with the
  // sums it must give (it starts with both at 0).
  bool Answers();
  // `bytes` (at most 256) stored at `address`; false when their echo or the
  // answer came back wrong. What was stored is known only from a Check.
  bool Write(std::uint16_t address, std::span<const std::uint8_t> bytes);
  // The receiver's check over what it holds at `address`, against `bytes`.
  bool Check(std::uint16_t address, std::span<const std::uint8_t> bytes);
  // `length` bytes (at most 256) from `address`, when they came with their check.
  std::optional<std::vector<std::uint8_t>> Read(std::uint16_t address, std::size_t length);
  // After a failed command: feeds the receiver one byte at a time until it
  // answers, then checks that it does so again. False when it never does.
  bool Recover();
  // Leaves the receiver for `address`; nothing answers.
  void Jump(std::uint16_t address);

 private:
  // Sends `command` and `data`; what came after their echo, `answer_length`
  // bytes, or none when the echo was wrong or the answer short.
  std::optional<std::vector<std::uint8_t>> Exchange(const Command& command,
                                                    std::span<const std::uint8_t> data,
                                                    std::size_t answer_length);
  // The two sums at the end of an answer.
  static ReceiverCheck SumsOf(const std::vector<std::uint8_t>& answer);
  // Reads until the line has been quiet a moment (or far more came than
  // the receiver sends); how many bytes came.
  std::size_t Quiet();

  Line& line_;
  const FastReceiver& receiver_;
  Echo echo_;
  ReceiverCheck sums_;  // the receiver's, as its last answer gave them
};

}  // namespace tapelink
