#pragma once
// Waiting on a line in slices, so that Ctrl+C is noticed within one slice.
#include <chrono>

#include "line.h"

namespace tapelink {

inline constexpr std::chrono::milliseconds kWaitSlice{50};

// Milliseconds to wait next: at most one slice, 0 once `deadline` is past.
int NextSliceMs(Clock::time_point deadline);

// The message for a line that went away under us.
std::string HangUpMessage(const std::string& port);

}  // namespace tapelink
