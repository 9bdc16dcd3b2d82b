#pragma once
// Other names that stay with a port whichever order adapters are plugged
// in: on Linux the /dev/serial/by-id links udev makes, by the device's own
// path. Windows gives an adapter the same COM number each time it comes
// back, so the name is lasting already and there are none.
#include <map>
#include <string>
#include <vector>

namespace tapelink {

std::map<std::string, std::vector<std::string>> PortAliases();

}  // namespace tapelink
