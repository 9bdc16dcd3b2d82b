#include "modem_lines.h"

#include "link_failure.h"

namespace tapelink {

void ApplyModemLines(const LineOptions& options, ModemLines& lines, const std::string& port) {
  const struct {
    const std::optional<bool>& wanted;
    ModemLine line;
    const char* name;
    const char* option;
  } kLines[] = {{options.dtr, ModemLine::kDtr, "DTR", "--dtr"},
                {options.rts, ModemLine::kRts, "RTS", "--rts"}};
  for (const auto& [wanted, line, name, option] : kLines) {
    if (!wanted) continue;
    const std::string reason = lines.Set(line, *wanted);
    if (reason.empty()) continue;
    throw LinkFailure(std::string("cannot ") + (*wanted ? "raise " : "lower ") + name + " on " +
                      port + ": " + reason + "; a port without modem lines needs no " + option);
  }
}

}  // namespace tapelink
