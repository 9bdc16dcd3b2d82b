#pragma once
// The one step of OpenLine that each system does its own way: the port
// named is opened, its settings saved, and set up as `options` ask --
// through termios on Linux (termios_line.cpp), through the communications
// API on Windows (windows_line.cpp).
#include <memory>
#include <string>

#include "line_options.h"

namespace tapelink {

std::unique_ptr<Line> OpenSerialPort(const std::string& port, const LineOptions& options);

}  // namespace tapelink
