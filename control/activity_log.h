#pragma once
// The activity log is the log view's own text; these only append to it.
#include <string>

#include "window_port.h"

namespace control {

// Adds one line at the very end. When the user has typed behind the last
// line break, the line goes after a fresh CR LF and the log keeps ending
// without one -- nothing before the end is ever changed.
void AddLogLine(WindowPort& window, const std::string& line);

inline constexpr const char* kLogHeaderPrefix = "Log QOR Paper ";
inline constexpr const char* kLogSavedPrefix = "Log file saved ";

}  // namespace control
