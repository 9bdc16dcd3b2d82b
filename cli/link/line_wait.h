#pragma once
// Waiting on a line in slices, so that Ctrl+C is noticed within one slice.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "interrupt.h"
#include "line.h"

namespace tapelink {

inline constexpr std::chrono::milliseconds kWaitSlice{50};

// Milliseconds to wait next: at most one slice, 0 once `deadline` is past.
int NextSliceMs(Clock::time_point deadline);

// Calls `attempt` with the milliseconds it may wait for a character, at
// most one slice, until it returns one; once `deadline` is past, after one
// last attempt with 0 (it must not wait then). Ctrl+C is looked at before
// each attempt.
template <typename Attempt>
std::optional<std::uint8_t> ReadInSlices(Clock::time_point deadline, Attempt attempt) {
  for (;;) {
    ThrowIfInterrupted();
    const int slice = NextSliceMs(deadline);
    if (const std::optional<std::uint8_t> c = attempt(slice)) return c;
    if (slice == 0) return std::nullopt;
  }
}

// The message for a line that went away under us.
std::string HangUpMessage(const std::string& port);

}  // namespace tapelink
