#pragma once

namespace cli {

// The program's exit status.
enum ExitStatus : int {
  kSuccess = 0,
  // A message that the window would show was shown, or a failure ended the
  // command.
  kMessageShown = 1,
  kUsageError = 2,
};

}  // namespace cli
