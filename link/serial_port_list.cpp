// The ports present, from libserialport: it knows the USB descriptions,
// on Linux and on Windows alike. Their lasting names come from PortAliases.
#include <libserialport.h>

#include <cstdio>

#include "line_options.h"
#include "port_aliases.h"

namespace tapelink {

namespace {

std::string Text(const char* text) { return text != nullptr ? text : ""; }

PortInfo InfoOf(sp_port* port) {
  PortInfo info{Text(sp_get_port_name(port)), Text(sp_get_port_description(port))};
  int vendor = 0;
  int product = 0;
  if (sp_get_port_transport(port) == SP_TRANSPORT_USB &&
      sp_get_port_usb_vid_pid(port, &vendor, &product) == SP_OK) {
    char id[16];
    std::snprintf(id, sizeof id, "%04x:%04x", vendor & 0xFFFF, product & 0xFFFF);
    info.usb_id = id;
    info.manufacturer = Text(sp_get_port_usb_manufacturer(port));
  }
  return info;
}

}  // namespace

std::vector<PortInfo> ListSerialPorts() {
  std::vector<PortInfo> found;
  sp_port** ports = nullptr;
  if (sp_list_ports(&ports) != SP_OK) return found;
  const auto by_id = PortAliases();
  for (sp_port** port = ports; *port != nullptr; ++port) {
    PortInfo info = InfoOf(*port);
    if (const auto names = by_id.find(info.name); names != by_id.end())
      info.aliases = names->second;
    found.push_back(std::move(info));
  }
  sp_free_port_list(ports);
  return found;
}

}  // namespace tapelink
