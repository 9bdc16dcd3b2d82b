#include "paced_writer.h"

#include <algorithm>
#include <chrono>

#include "kim_monitor.h"

namespace tapelink {

namespace {

Clock::duration FromMs(double ms) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

PacedWriter::PacedWriter(Line& line, Pacing pacing)
    : line_(line),
      pacing_(pacing),
      spacing_(FromMs(CharacterTimeMs(line.baud()) + kAdapterHoldMs)),
      due_(line.Now()) {}

void PacedWriter::AwaitDue(const Receiver& receive) {
  // Waits on the line in whole milliseconds, the last of them by the clock,
  // so that gaps of a fraction of a millisecond stay that short.
  constexpr auto kFine = std::chrono::milliseconds(2);
  for (auto now = line_.Now(); now < due_; now = line_.Now()) {
    if (due_ - now <= kFine) {
      line_.SleepUntil(due_);
      break;
    }
    if (const auto got = line_.Read(due_ - kFine)) receive(*got);
  }
  while (const auto got = line_.Read(line_.Now())) receive(*got);
}

void PacedWriter::Put(std::uint8_t c) {
  line_.Write(c);
  // Counted from after the write: by then the system has the character.
  const double silence_ms = c == kim::kLineFeed
                                ? std::max(pacing_.line_delay_ms, pacing_.char_delay_ms)
                                : pacing_.char_delay_ms;
  due_ = line_.Now() + spacing_ + FromMs(silence_ms);
}

double PacedWriter::SecondsFor(std::size_t characters, std::size_t line_ends) const {
  const double per_character =
      CharacterTimeMs(line_.baud()) + kAdapterHoldMs + pacing_.char_delay_ms;
  const double extra_per_line = std::max(pacing_.line_delay_ms - pacing_.char_delay_ms, 0.0);
  return (characters * per_character + line_ends * extra_per_line) / 1000.0;
}

}  // namespace tapelink
