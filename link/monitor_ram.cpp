#include "monitor_ram.h"

#include <string>

#include "kim_monitor.h"
#include "link_failure.h"

namespace tapelink {

void CheckMonitorRam(const Image& image) {
  for (const kim::MonitorRamRange& range : kim::kMonitorRam) {
    if (image.last() < range.first || image.start > range.last) continue;
    throw LinkFailure("the image (" + AddressText(image.start) + " to " +
                      AddressText(image.last()) + ") overlaps the monitor's own RAM at " +
                      AddressText(range.first) + "-" + AddressText(range.last) + " (" +
                      std::string(range.use) +
                      "): a load there breaks the load or the monitor; --force sends it anyway");
  }
}

}  // namespace tapelink
