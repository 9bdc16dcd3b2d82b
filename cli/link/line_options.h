#pragma once
// How to open the line: 8 data bits, no parity, 1 stop bit always.
#include <memory>
#include <string>
#include <vector>

#include "line.h"

namespace tapelink {

enum class Flow { kNone, kXonXoff, kRtsCts };

struct LineOptions {
  std::string port;  // empty: the one serial port present
  int baud = 1200;
  Flow flow = Flow::kNone;
};

inline constexpr int kMinimumBaud = 110;

struct PortInfo {
  std::string name;
  std::string description;
};

// The serial ports libserialport finds, with its descriptions.
std::vector<PortInfo> ListSerialPorts();

// `requested` when given; otherwise the only port present. None or several
// throw LinkUsageError listing what was found.
std::string ChoosePort(const std::string& requested, const std::vector<PortInfo>& present);

// Opens and configures the port; its settings are restored when the line is
// destroyed.
std::unique_ptr<Line> OpenLine(const LineOptions& options);

}  // namespace tapelink
