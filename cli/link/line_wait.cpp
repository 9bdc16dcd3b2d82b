#include "line_wait.h"

#include <algorithm>

namespace tapelink {

int NextSliceMs(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), kWaitSlice).count());
}

std::string HangUpMessage(const std::string& port) {
  return "the line to the monitor was closed (" + port +
         " hung up): check the cable and that the machine is on";
}

}  // namespace tapelink
