#pragma once
// The serial line as the dialogues see it: characters out, characters in
// with a deadline, and the clock both are timed by. Every call throws
// LinkFailure when the line is gone and LinkInterrupted after Ctrl+C. A real
// line keeps the system's steady clock; a simulated one may keep virtual
// time, so that margins finer than the scheduler can keep are still tested.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "link_failure.h"

namespace tapelink {

using Clock = std::chrono::steady_clock;

class Line {
 public:
  virtual ~Line() = default;
  virtual void Write(std::uint8_t c) = 0;
  // Returns when what was written has left, as far as the system can tell
  // (a pseudo-terminal or a USB adapter may tell early).
  virtual void Drain() = 0;
  // The next character received, or nothing once `deadline` has passed.
  virtual std::optional<std::uint8_t> Read(Clock::time_point deadline) = 0;
  // The device, for messages.
  virtual const std::string& name() const = 0;
  virtual int baud() const = 0;
  // Goes on at `baud` with `stop_bits` (1 or 2) after each character sent
  // (the fast load's receiver talks faster than the monitor and needs two),
  // once what was written has left. Throws LinkFailure when the line cannot.
  virtual void SetBaud(int baud, [[maybe_unused]] int stop_bits) {
    throw LinkFailure(name() + " cannot change its rate to " + std::to_string(baud) + " baud");
  }
  virtual Clock::time_point Now() const { return Clock::now(); }
  virtual void SleepUntil(Clock::time_point until) { std::this_thread::sleep_until(until); }
};

}  // namespace tapelink
