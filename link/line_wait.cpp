#include "line_wait.h"

#include <algorithm>
#include <thread>

#include "link_failure.h"
#include "pacing.h"

namespace tapelink {

namespace {

// Short enough to follow a fast line, long enough not to spin.
constexpr std::chrono::microseconds kShortestLook{50};

}  // namespace

int NextSliceMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), kWaitSlice).count());
}

void DrainInSlices(const std::function<int()>& held, Clock::duration character_time,
                   std::chrono::milliseconds stall_limit, const std::string& port) {
  int last = -1;
  auto give_up = Clock::now() + stall_limit;
  for (;;) {
    ThrowIfInterrupted();
    const int now_held = held();
    if (now_held <= 0) return;
    const auto now = Clock::now();
    if (last < 0 || now_held < last) {
      give_up = now + stall_limit;
    } else if (now >= give_up) {
      throw LinkFailure(StallMessage(port));
    }
    last = now_held;
    const Clock::duration need = character_time * now_held;
    std::this_thread::sleep_for(std::clamp<Clock::duration>(need, kShortestLook, kWaitSlice));
  }
}

Clock::duration CharacterDuration(int baud) {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(CharacterTimeMs(baud)));
}

void SleepInSlices(Clock::time_point until) {
  for (auto now = Clock::now(); now < until; now = Clock::now()) {
    ThrowIfInterrupted();
    std::this_thread::sleep_for(std::min<Clock::duration>(until - now, kWaitSlice));
  }
  ThrowIfInterrupted();
}

std::string HangUpMessage(const std::string& port) {
  return "the line to the monitor was closed (" + port +
         " hung up): check the cable and that the machine is on";
}

std::string StallMessage(const std::string& port) {
  return port + " takes no characters: is flow control (--flow) holding it?";
}

std::string StuckAdapterMessage(const std::string& port) {
  return port +
         " takes no characters, and no flow control (--flow none) holds it: the adapter "
         "or its driver is stuck; unplug it and plug it in again";
}

std::string WriteStallMessage(const std::string& port, Flow flow) {
  return flow == Flow::kNone ? StuckAdapterMessage(port) : StallMessage(port);
}

}  // namespace tapelink
