#include "saved_line_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link_failure.h"

namespace tapelink {

SavedLineSettings::SavedLineSettings(const std::string& path) {
  fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    throw LinkFailure("cannot open serial port " + path + ": " + std::strerror(errno));
  }
  if (tcgetattr(fd_, &saved_) != 0) {
    const int error = errno;
    close(fd_);
    throw LinkFailure(path + " is not a serial port: " + std::strerror(error));
  }
}

SavedLineSettings::~SavedLineSettings() {
  // TCSANOW: whatever is still queued must not hold up the restore.
  tcsetattr(fd_, TCSANOW, &saved_);
  close(fd_);
}

bool SavedLineSettings::IsPseudoTerminal() const {
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  // Unix98 pseudo-terminal slaves: majors 136 to 143.
  const unsigned device_major = major(info.st_rdev);
  return device_major >= 136 && device_major <= 143;
}

}  // namespace tapelink
