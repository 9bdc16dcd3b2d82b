#include "fast_link.h"

#include <algorithm>

namespace tapelink {

namespace {

// How long an answer may take: the receiver's longest is a check of 256
// bytes, 9 ms; a USB adapter may hold what it received for 16 ms more.
constexpr std::chrono::milliseconds kAnswerWait{60};
// While feeding the receiver after a failure: its answer to the byte that
// ends a command comes within a millisecond, and the adapter's hold.
constexpr std::chrono::milliseconds kFedAnswerWait{20};
// A command the receiver runs harmlessly when it is made of this byte (NOP),
// and one that stays within the block when it is the first index.
constexpr std::uint8_t kFeed = 0xEA;
// Enough to end any command: a block and a command after it.
constexpr std::size_t kMostFed = kLargestBlock + 2 * kCommandLength;
constexpr std::size_t kSumsLength = 2;
// More than the receiver ever sends at once (a read and its answer): a line
// that goes on is not waited out for ever.
constexpr std::size_t kMostHeard = 4 * kLargestBlock;

}  // namespace

FastLink::FastLink(Line& line, const FastReceiver& receiver, Echo echo)
    : line_(line), receiver_(receiver), echo_(echo) {}

std::optional<std::vector<std::uint8_t>> FastLink::Exchange(const Command& command,
                                                            std::span<const std::uint8_t> data,
                                                            std::size_t answer_length) {
  std::vector<std::uint8_t> sent(command.begin(), command.end());
  sent.insert(sent.end(), data.begin(), data.end());
  for (const std::uint8_t byte : sent) line_.Write(byte);
  std::vector<std::uint8_t> heard;
  const std::size_t echoed = echo_ == Echo::kChecked ? sent.size() : 0;
  const std::size_t expected = echoed + answer_length;
  // The last byte of the echo is due when the last one sent has left.
  auto deadline = line_.Now() + kAnswerWait +
                  std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                      sent.size() * kFastBitsPerCharacter / line_.baud()));
  while (heard.size() < expected) {
    const auto byte = line_.Read(deadline);
    if (!byte) return std::nullopt;
    heard.push_back(*byte);
    if (heard.size() <= echoed && heard.back() != sent[heard.size() - 1]) return std::nullopt;
    deadline = line_.Now() + kAnswerWait;
  }
  return std::vector<std::uint8_t>(heard.begin() + static_cast<std::ptrdiff_t>(echoed),
                                   heard.end());
}

ReceiverCheck FastLink::SumsOf(const std::vector<std::uint8_t>& answer) {
  // S2 goes first.
  return {answer[answer.size() - 1], answer[answer.size() - 2]};
}

bool FastLink::Answers() {
  const std::uint8_t own[] = {receiver_.FirstByte()};
  return Check(receiver_.first(), own);
}

bool FastLink::Write(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  const auto answer = Exchange(receiver_.Write(address, bytes.size()), bytes, kSumsLength);
  // A write leaves the sums as they were: its answer says that it has ended.
  if (!answer) return false;
  const ReceiverCheck sums = SumsOf(*answer);
  const bool ended_well = sums == sums_;
  sums_ = sums;
  return ended_well;
}

bool FastLink::Check(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  const auto answer = Exchange(receiver_.Check(address, bytes.size()), {}, kSumsLength);
  if (!answer) return false;
  const ReceiverCheck expected = sums_.After(bytes);
  sums_ = SumsOf(*answer);
  return sums_ == expected;
}

std::optional<std::vector<std::uint8_t>> FastLink::Read(std::uint16_t address, std::size_t length) {
  auto answer = Exchange(receiver_.Read(address, length), {}, length + kSumsLength);
  if (!answer) return std::nullopt;
  const ReceiverCheck sums = SumsOf(*answer);
  answer->resize(length);
  const ReceiverCheck expected = sums_.AfterRead(*answer);
  sums_ = sums;
  if (sums != expected) return std::nullopt;
  return answer;
}

std::size_t FastLink::Quiet() {
  std::size_t heard = 0;
  while (heard < kMostHeard && line_.Read(line_.Now() + kFedAnswerWait)) ++heard;
  return heard;
}

bool FastLink::Recover() {
  Quiet();
  for (std::size_t fed = 0; fed < kMostFed; ++fed) {
    line_.Write(kFeed);
    const std::size_t heard = Quiet();
    const std::size_t echo = echo_ == Echo::kChecked ? 1 : 0;
    if (heard < echo + kSumsLength) continue;
    // It has answered, with sums that may have met our bytes on the line:
    // a check gives them, and a second one must agree.
    Quiet();
    const auto answer = Exchange(receiver_.Check(receiver_.first(), 1), {}, kSumsLength);
    if (answer) {
      sums_ = SumsOf(*answer);
      if (Answers()) return true;
    }
    Quiet();
  }
  return false;
}

void FastLink::Jump(std::uint16_t address) {
  for (const std::uint8_t byte : receiver_.Jump(address)) line_.Write(byte);
  line_.Drain();
}

}  // namespace tapelink
