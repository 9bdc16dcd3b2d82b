#include "port_list_text.h"

namespace tapelink {

std::string PortListText(const std::vector<PortInfo>& ports) {
  std::string text;
  for (const PortInfo& port : ports) {
    text += port.name;
    if (!port.description.empty()) text += "  " + port.description;
    if (!port.usb_id.empty()) {
      text += " (" + (port.manufacturer.empty() ? "" : port.manufacturer + ", ") + "USB " +
              port.usb_id + ")";
    }
    text += '\n';
    for (const std::string& alias : port.aliases) text += "    " + alias + '\n';
  }
  return text;
}

}  // namespace tapelink
