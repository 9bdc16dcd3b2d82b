#pragma once
// Puts characters on a line no faster than the line's rate and the pacing
// allow. The next character is due one character time, the adapter's hold
// (pacing.h) and the silence after the moment the last one was handed to the
// system, by the line's clock: the gap is kept by time alone, never by
// asking the system whether the character has left (a drain waits for the
// kernel's polling of the transmitter on some adapters, and returns early on
// others).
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
  Clock::duration spacing_;  // a character time and the adapter's hold
  Clock::time_point due_;
};

}  // namespace tapelink
