#include "fast_session.h"

#include <algorithm>

#include "formats/address_text.h"
#include "image.h"
#include "link_failure.h"

namespace tapelink {

namespace {

// A USB adapter takes its new rate over the bus, beside the data: a moment
// for it before the first byte at that rate.
constexpr std::chrono::milliseconds kRateSettles{5};
// Tries of the receiver's first answer: its start is not timed.
constexpr int kHelloTries = 3;
// The monitor's frame, as the line was opened (line_options.h).
constexpr int kMonitorStopBits = 1;

std::string BlockText(std::uint16_t address, std::size_t length) {
  return formats::RangeText(address, static_cast<std::uint32_t>(address + length - 1));
}

template <typename Each>
void ForEachBlock(std::uint32_t address, std::size_t length, const Each& each) {
  for (std::size_t done = 0; done < length; done += kLargestBlock) {
    each(static_cast<std::uint16_t>(address + done), done, std::min(kLargestBlock, length - done));
  }
}

}  // namespace

FastSession::FastSession(Line& line, KimDialogue& monitor, const FastReceiver& receiver, Echo echo)
    : line_(line),
      monitor_(monitor),
      receiver_(receiver),
      link_(line, receiver, echo),
      own_baud_(line.baud()) {}

bool FastSession::Start(const std::function<void(std::size_t sent)>& sent) {
  monitor_.Load(TapeOf(receiver_.Image()), sent);
  monitor_.Go(receiver_.entry());
  line_.SetBaud(kFastBaud, kFastStopBits);
  line_.SleepUntil(line_.Now() + kRateSettles);
  for (int tries = 0; tries < kHelloTries; ++tries) {
    if (link_.Answers()) return true;
  }
  line_.SetBaud(own_baud_, kMonitorStopBits);
  return false;
}

void FastSession::Fail(std::uint16_t address, std::size_t length, bool silent) {
  const std::string block = BlockText(address, length);
  if (silent) {
    line_.SetBaud(own_baud_, kMonitorStopBits);
    throw LinkFailure("--fast: the receiver stopped answering at " + block +
                      ": press RS on the machine");
  }
  std::string left = "the machine is at its monitor";
  try {
    Leave(std::nullopt);
  } catch (const LinkFailure&) {
    left = "the monitor did not show its prompt after it: press RS on the machine";
  }
  throw LinkFailure("--fast: the block " + block + " came back wrong " +
                    std::to_string(kBlockTries) + " times at " + std::to_string(kFastBaud) +
                    " baud: the line damages characters at that rate (check the cable and the "
                    "ground, or do without --fast); " +
                    left);
}

void FastSession::Retry(std::uint16_t address, std::size_t length) {
  ++retries_;
  if (!link_.Recover()) Fail(address, length, true);
}

void FastSession::WriteBlock(std::uint16_t address, std::span<const std::uint8_t> bytes) {
  for (int tries = 0; tries < kBlockTries; ++tries) {
    if (link_.Write(address, bytes)) return;
    Retry(address, bytes.size());
  }
  Fail(address, bytes.size(), false);
}

bool FastSession::CheckAll(const formats::MemoryImage& image, bool last_pass) {
  bool all_right = true;
  for (const formats::ImageRange& range : image.ranges()) {
    ForEachBlock(range.address, range.bytes.size(),
                 [&](std::uint16_t address, std::size_t done, std::size_t length) {
                   const auto bytes = std::span(range.bytes).subspan(done, length);
                   if (link_.Check(address, bytes)) return;
                   if (last_pass) Fail(address, length, false);
                   all_right = false;
                   Retry(address, length);
                   WriteBlock(address, bytes);
                 });
  }
  return all_right;
}

void FastSession::Write(const formats::MemoryImage& image) {
  // Each block's answer says that the receiver took it all; what it stored
  // is known from the check of every block after them, once over memory.
  for (const formats::ImageRange& range : image.ranges()) {
    ForEachBlock(range.address, range.bytes.size(),
                 [&](std::uint16_t address, std::size_t done, std::size_t length) {
                   WriteBlock(address, std::span(range.bytes).subspan(done, length));
                 });
  }
  // A block sent again may have been damaged on its way to a place another
  // block had been checked in: after a pass that sent any, another pass.
  const auto checking = line_.Now();
  for (int pass = 1; !CheckAll(image, pass == kBlockTries); ++pass) {
  }
  last_check_ = line_.Now() - checking;
}

std::vector<std::uint8_t> FastSession::Read(std::uint16_t from, std::uint16_t to) {
  std::vector<std::uint8_t> bytes;
  ForEachBlock(from, to - from + 1u, [&](std::uint16_t address, std::size_t, std::size_t length) {
    for (int tries = 0; tries < kBlockTries; ++tries) {
      if (const auto block = link_.Read(address, length)) {
        bytes.insert(bytes.end(), block->begin(), block->end());
        return;
      }
      Retry(address, length);
    }
    Fail(address, length, false);
  });
  return bytes;
}

void FastSession::Leave(std::optional<std::uint16_t> go) {
  link_.Jump(go.value_or(kMonitorStart));
  // An adapter that says its bytes have gone may still hold some.
  line_.SleepUntil(line_.Now() + kRateSettles);
  line_.SetBaud(own_baud_, kMonitorStopBits);
  if (!go) monitor_.AwaitPrompt();
}

}  // namespace tapelink
