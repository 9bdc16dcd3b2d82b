#pragma once
// The qorpaper the link tests run, and the name it opens a port by. By
// default: the Linux build, and the pseudo-terminal's own path. For the
// Windows build under Wine: QORPAPER_UNDER_TEST names the wrapper that
// starts qorpaper.exe (tests/windows/qorpaper-wine), and QORPAPER_COM_FOLDER
// the Wine prefix's dosdevices folder, where each port is linked as a COM
// port for as long as the test holds it. Its numbers start at 10, the
// first that Windows opens only in the device namespace (\\.\COM10).
#include <string>
#include <vector>

#include "link/line_options.h"

namespace link_testing {

std::string ProgramUnderTest();
// True when the program under test is the Windows build.
bool UnderWine();
// The serial ports the program under test finds, as the system keeps them:
// libserialport's list on Linux; under Wine, the COM ports of its registry
// (HARDWARE\DEVICEMAP\SERIALCOMM, where libserialport looks on Windows),
// read with Wine's own reg.
std::vector<tapelink::PortInfo> PortsPresent();

class PortAlias {
 public:
  explicit PortAlias(const std::string& device);
  PortAlias(const PortAlias&) = delete;
  PortAlias& operator=(const PortAlias&) = delete;
  ~PortAlias();

  // COM10, or `device` itself.
  const std::string& name() const { return name_; }

 private:
  std::string link_;
  std::string name_;
};

}  // namespace link_testing
