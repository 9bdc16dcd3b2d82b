#include "descriptor_modem_lines.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

namespace tapelink {

std::string DescriptorModemLines::Set(ModemLine line, bool up) {
  int bits = line == ModemLine::kDtr ? TIOCM_DTR : TIOCM_RTS;
  if (ioctl(fd_, up ? TIOCMBIS : TIOCMBIC, &bits) == 0) return "";
  return std::strerror(errno);
}

}  // namespace tapelink
