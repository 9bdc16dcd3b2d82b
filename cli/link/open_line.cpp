#include <libserialport.h>

#include "libserialport_line.h"
#include "line_options.h"
#include "link_failure.h"
#include "termios_line.h"

namespace tapelink {

std::vector<PortInfo> ListSerialPorts() {
  std::vector<PortInfo> found;
  sp_port** ports = nullptr;
  if (sp_list_ports(&ports) != SP_OK) return found;
  for (sp_port** port = ports; *port != nullptr; ++port) {
    const char* description = sp_get_port_description(*port);
    found.push_back({sp_get_port_name(*port), description != nullptr ? description : ""});
  }
  sp_free_port_list(ports);
  return found;
}

std::string ChoosePort(const std::string& requested, const std::vector<PortInfo>& present) {
  if (!requested.empty()) return requested;
  if (present.size() == 1) return present.front().name;
  std::string text = present.empty() ? "no serial port found; connect the machine or name one with --port"
                                     : "several serial ports found; name one with --port:";
  for (const PortInfo& port : present) text += "\n  " + port.name + "  " + port.description;
  throw LinkUsageError(text);
}

std::unique_ptr<Line> OpenLine(const LineOptions& options) {
  const std::string path = ChoosePort(options.port, options.port.empty() ? ListSerialPorts()
                                                                         : std::vector<PortInfo>{});
  auto settings = std::make_unique<SavedLineSettings>(path);
  if (settings->IsPseudoTerminal()) {
    return std::make_unique<TermiosLine>(std::move(settings), path, options);
  }
  return std::make_unique<LibSerialPortLine>(std::move(settings), path, options);
}

}  // namespace tapelink
