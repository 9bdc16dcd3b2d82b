/*
 * Two environment variables, read afresh at each call, decide which program the tests start, where
 * its ports are listed and by what name it opens one. With QORPAPER_COM_FOLDER unset or empty, a
 * port keeps its device path and the list comes from tapelink. Otherwise each PortAlias claims a
 * symlink in that folder and removes it when destroyed, and the list is parsed from the output of
 * reg.
 */
#include "program_under_test.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace link_testing {

namespace {

constexpr int kFirstCom = 10;
constexpr int kLastCom = 99;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A link left by a test that was killed points at a pseudo-terminal gone.
bool Stale(const std::string& link) {
  // exists() follows the link, so a dangling one gives false; the overload with an error_code does
  // not throw when the lookup fails.
  std::error_code error;
  return !std::filesystem::exists(std::filesystem::path(link), error);
}

// Each value of the key, as reg prints it: "    \Device\Serial0    REG_SZ    COM1".
std::vector<tapelink::PortInfo> ComPortsOfWine() {
  const std::unique_ptr<FILE, int (*)(FILE*)> reg(
      popen("\"$(command -v wine64 || command -v wine)\" reg query "
            "'HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM' 2>/dev/null",
            "r"),
      pclose);
  if (!reg) throw std::runtime_error("cannot run wine reg");
  std::vector<tapelink::PortInfo> ports;
  char line[512];
  while (std::fgets(line, sizeof line, reg.get()) != nullptr) {
    std::istringstream words(line);
    std::string device, type, name;
    // Lines with fewer than three words, such as blank ones, fail the extraction and are skipped.
    if (words >> device >> type >> name && type == "REG_SZ") ports.push_back({name, ""});
  }
  return ports;
}

}  // namespace

std::vector<tapelink::PortInfo> PortsPresent() {
  return UnderWine() ? ComPortsOfWine() : tapelink::ListSerialPorts();
}

std::string ProgramUnderTest() {
  const std::string program = Variable("QORPAPER_UNDER_TEST");
  return program.empty() ? QORPAPER : program;
}

bool UnderWine() { return !Variable("QORPAPER_COM_FOLDER").empty(); }

PortAlias::PortAlias(const std::string& device) : name_(device) {
  const std::string folder = Variable("QORPAPER_COM_FOLDER");
  if (folder.empty()) return;
  for (int number = kFirstCom; number <= kLastCom; ++number) {
    const std::string link = folder + "/com" + std::to_string(number);
    // symlink() never replaces an existing name, so two tests running at once cannot both claim
    // the same number.
    if (symlink(device.c_str(), link.c_str()) != 0) {
      // Once a stale com10 is removed, number drops to 9 and the loop's increment tries 10 again.
      if (errno == EEXIST && Stale(link) && unlink(link.c_str()) == 0) --number;
      continue;
    }
    link_ = link;
    name_ = "COM" + std::to_string(number);
    return;
  }
  throw std::runtime_error("no COM number free in " + folder);
}

PortAlias::~PortAlias() {
  if (!link_.empty()) unlink(link_.c_str());
}

}  // namespace link_testing
