#include "comm_open_failure.h"

#include <windows.h>

#include "port_open_failure.h"
#include "windows_error_text.h"

namespace tapelink {

std::string CommOpenFailure(const std::string& port, unsigned long error) {
  if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
    return PortBusyMessage(port, "");
  std::string message = "cannot open serial port " + port + ": " + WindowsErrorText(error);
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
      error == ERROR_INVALID_NAME || error == ERROR_DEV_NOT_EXIST)
    message += "; is the adapter plugged in? qorpaper ports lists the ports present";
  return message;
}

}  // namespace tapelink
