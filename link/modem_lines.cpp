#include "modem_lines.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>

#include "link_failure.h"

namespace tapelink {

bool DescriptorModemLines::Set(int line, bool up) {
  return ioctl(fd_, up ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

void ApplyModemLines(const LineOptions& options, ModemLines& lines, const std::string& port) {
  const struct {
    const std::optional<bool>& wanted;
    int line;
    const char* name;
    const char* option;
  } kLines[] = {{options.dtr, TIOCM_DTR, "DTR", "--dtr"}, {options.rts, TIOCM_RTS, "RTS", "--rts"}};
  for (const auto& [wanted, line, name, option] : kLines) {
    if (!wanted || lines.Set(line, *wanted)) continue;
    throw LinkFailure(std::string("cannot ") + (*wanted ? "raise " : "lower ") + name + " on " +
                      port + ": " + std::strerror(errno) +
                      "; a port without modem lines needs no " + option);
  }
}

}  // namespace tapelink
