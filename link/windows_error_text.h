#pragma once
// The system's own words for a Windows error code, as strerror gives them
// on Linux: one line, without the closing full stop, so that advice may
// follow it.
#include <string>

namespace tapelink {

std::string WindowsErrorText(unsigned long error);

}  // namespace tapelink
