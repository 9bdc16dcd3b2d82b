#pragma once
// Puts characters on a line no faster than the line's rate and the pacing
// allow. The silence after a character is counted from when it has left:
// after the drain, or one character time after the write when the line
// cannot tell (a pseudo-terminal), so a late start never squeezes a gap.
#include <cstdint>
#include <functional>

#include "line.h"
#include "pacing.h"

namespace tapelink {

class PacedWriter {
 public:
  using Receiver = std::function<void(std::uint8_t)>;

  PacedWriter(Line& line, Pacing pacing);

  // Waits until the next character is due, handing what arrives meanwhile
  // to `receive`.
  void AwaitDue(const Receiver& receive);
  // Writes `c` now; the next one is due after the line's rate and pacing.
  void Put(std::uint8_t c);
  // Seconds the line needs for `characters` more, `line_ends` among them.
  double SecondsFor(std::size_t characters, std::size_t line_ends) const;

 private:
  Line& line_;
  Pacing pacing_;
  Clock::duration character_time_;
  Clock::time_point due_;
};

}  // namespace tapelink
