#include <ostream>

#include "line_options.h"
#include "link_failure.h"
#include "port_list_text.h"
#include "serial_line.h"

namespace tapelink {

namespace {

std::string ListOf(const std::vector<PortInfo>& ports) {
  std::string text;
  // Windows under Wine tells no description.
  for (const PortInfo& port : ports) text += "\n  " + NameAndDescription(port);
  return text;
}

}  // namespace

std::string ChoosePort(const std::string& requested, const std::vector<PortInfo>& present) {
  if (!requested.empty()) return requested;
  // A motherboard's COM1, an Intel AMT port or a Bluetooth port is never
  // the adapter to a KIM-1, and opening a Bluetooth port may hang while it
  // tries to connect: only USB adapters are chosen without --port.
  std::vector<PortInfo> usb;
  for (const PortInfo& port : present)
    if (!port.usb_id.empty()) usb.push_back(port);
  if (usb.size() == 1) return usb.front().name;
  if (present.empty())
    throw LinkUsageError("no serial port found; connect the machine or name one with --port");
  if (usb.empty()) {
    throw LinkUsageError(
        "no USB serial port found; connect the adapter, or name one of these "
        "with --port:" +
        ListOf(present));
  }
  throw LinkUsageError("several USB serial ports found; name one with --port:" + ListOf(usb));
}

std::unique_ptr<Line> OpenLine(const LineOptions& options, std::ostream& notes) {
  return OpenLine(options, notes, ListSerialPorts);
}

std::unique_ptr<Line> OpenLine(const LineOptions& options, std::ostream& notes,
                               const std::function<std::vector<PortInfo>()>& list_ports) {
  if (options.rts && options.flow == Flow::kRtsCts) {
    throw LinkUsageError(
        "--rts goes with --flow none or xonxoff: with rtscts the port drives RTS itself");
  }
  const std::string path =
      ChoosePort(options.port, options.port.empty() ? list_ports() : std::vector<PortInfo>{});
  if (options.port.empty())
    notes << "using " << path << ", the only USB serial port\n" << std::flush;
  return OpenSerialPort(path, options);
}

}  // namespace tapelink
