#pragma once
// The ports present as `qorpaper ports` shows them: one line each, the
// device and what it is (for a USB adapter its product, maker and USB id),
// then its lasting /dev/serial/by-id names, indented.
#include <string>
#include <vector>

#include "line_options.h"

namespace tapelink {

std::string PortListText(const std::vector<PortInfo>& ports);

}  // namespace tapelink
