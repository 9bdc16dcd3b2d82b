#pragma once
// What a user reads when Windows will not open a COM port, in the words
// Linux uses for the same fault. Windows opens a port for one program at a
// time: one held by another program is refused (access denied, or a
// sharing violation), and that is said as on Linux, as busy.
#include <string>

namespace tapelink {

std::string CommOpenFailure(const std::string& port, unsigned long error);

}  // namespace tapelink
