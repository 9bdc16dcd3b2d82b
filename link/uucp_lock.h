#pragma once
// The lock files of the UUCP convention that minicom and others leave in
// /var/lock: LCK..ttyUSB0 holds the process id of the program using the
// port, as text (or as a binary int, from older programs).
#include <sys/types.h>

#include <optional>
#include <string>

namespace tapelink {

inline constexpr const char* kUucpLockFolder = "/var/lock";

// The process that holds the lock for `device` (a /dev path, its last part
// names the lock) in `folder`, when the lock is there and that process
// still runs; a stale lock holds nothing.
std::optional<pid_t> UucpLockHolder(const std::string& folder, const std::string& device);

}  // namespace tapelink
