#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/command_failure.h"
#include "files/whole_file.h"
#include "uucp_lock.h"

namespace tapelink {

namespace {

// Binary locks are exactly an int; text ones ten columns and a line end.
std::optional<pid_t> PidOf(const std::string& content) {
  if (content.size() == sizeof(int)) {
    int binary = 0;
    std::memcpy(&binary, content.data(), sizeof binary);
    return static_cast<pid_t>(binary);
  }
  const std::size_t digits = content.find_first_not_of(' ');
  if (digits == std::string::npos) return std::nullopt;
  // Another program's file: a number too long for a pid is no lock of a
  // running process, not a reason to fail.
  pid_t pid = 0;
  const char* end = content.data() + content.size();
  if (std::from_chars(content.data() + digits, end, pid).ec != std::errc()) return std::nullopt;
  return pid;
}

}  // namespace

std::optional<pid_t> UucpLockHolder(const std::string& folder, const std::string& device) {
  const std::string name = device.substr(device.find_last_of('/') + 1);
  std::vector<std::uint8_t> content;
  try {
    content = files::ReadWholeFile(folder + "/LCK.." + name);
  } catch (const files::CommandFailure&) {
    return std::nullopt;  // no lock, or none we can read
  }
  const std::optional<pid_t> pid = PidOf({content.begin(), content.end()});
  if (!pid || *pid <= 0) return std::nullopt;
  // EPERM: it runs, as another user.
  if (kill(*pid, 0) != 0 && errno != EPERM) return std::nullopt;
  return pid;
}

}  // namespace tapelink
