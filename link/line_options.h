#pragma once
// How to open the line: 8 data bits, no parity, 1 stop bit always. Every
// port, a USB adapter's or a pseudo-terminal's, goes through termios on
// Linux and through the communications API on Windows; only the list of
// ports present comes from libserialport.
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "line.h"

namespace tapelink {

enum class Flow { kNone, kXonXoff, kRtsCts };

// A port that takes nothing for this long is held by flow control.
inline constexpr std::chrono::milliseconds kDefaultStallLimit{10000};

struct LineOptions {
  std::string port;  // empty: the one serial port present; COM3 on Windows
  int baud = 1200;
  Flow flow = Flow::kNone;
  // A modem line left unset stays as opening the port made it (up, on Linux).
  std::optional<bool> dtr;
  std::optional<bool> rts;
  // Waited after the open, for a machine that resets when DTR rises; what it
  // says meanwhile is thrown away with the rest of the stale input.
  std::chrono::milliseconds reset_wait{0};
  std::chrono::milliseconds stall_limit = kDefaultStallLimit;
};

inline constexpr int kMinimumBaud = 110;

struct PortInfo {
  std::string name;
  std::string description;
  // For a USB adapter: "0403:6001", its maker, and /dev/serial/by-id names.
  std::string usb_id = {};
  std::string manufacturer = {};
  std::vector<std::string> aliases = {};
};

// The serial ports libserialport finds, with its descriptions.
std::vector<PortInfo> ListSerialPorts();

// `requested` when given; otherwise the only USB port present (a USB
// adapter is what reaches a KIM-1; the others are built-in, AMT or
// Bluetooth ports). None or several throw LinkUsageError listing what was
// found.
std::string ChoosePort(const std::string& requested, const std::vector<PortInfo>& present);

// Opens and configures the port; its settings are restored when the line is
// destroyed. A port chosen without --port is named on `notes`.
std::unique_ptr<Line> OpenLine(const LineOptions& options, std::ostream& notes);
// The same, choosing among the ports `list_ports` gives (tests give their own).
std::unique_ptr<Line> OpenLine(const LineOptions& options, std::ostream& notes,
                               const std::function<std::vector<PortInfo>()>& list_ports);

}  // namespace tapelink
