#pragma once
// Waiting on a line in slices, so that Ctrl+C (or a request to terminate) is
// noticed within one slice, and so that no wait outlasts its limit: the
// system's own waits (tcdrain) have none while flow control holds a port.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "interrupt.h"
#include "line.h"
#include "line_options.h"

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

// Returns once `held` (the characters the system still holds for the line;
// it throws when the line is gone) says 0. Sleeps between looks for as long
// as those characters need at `character_time`, at most one slice. Ctrl+C is
// looked at before each look; a count that has not gone down for
// `stall_limit` throws LinkFailure with StallMessage.
void DrainInSlices(const std::function<int()>& held, Clock::duration character_time,
                   std::chrono::milliseconds stall_limit, const std::string& port);

// The time one character takes on the wire at `baud`.
Clock::duration CharacterDuration(int baud);

// Sleeps until `until`, in slices, looking at Ctrl+C.
void SleepInSlices(Clock::time_point until);

// The message for a line that went away under us.
std::string HangUpMessage(const std::string& port);
// The message for a port that has taken nothing for the stall limit.
std::string StallMessage(const std::string& port);
// A port that takes no characters though no flow control holds it.
std::string StuckAdapterMessage(const std::string& port);
// A write that the port has taken nothing of for the stall limit: under
// flow control the other side holds it, without any the adapter is stuck.
std::string WriteStallMessage(const std::string& port, Flow flow);

}  // namespace tapelink
