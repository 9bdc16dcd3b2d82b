#pragma once
// How send and receive end when they cannot go on. Each is thrown where the
// fault is found, with the whole message, and shown once by the command.
#include <stdexcept>
#include <string>

namespace tapelink {

// The transfer failed (no answer, an error report, a lost line, a refused
// file): exit status 1.
class LinkFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The request cannot work as given (no port or several, a range the monitor
// cannot dump): exit status 2.
class LinkUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ctrl+C, or a request to terminate: the port is restored on the way out and
// the status is 128 plus the signal's number.
class LinkInterrupted : public std::runtime_error {
 public:
  explicit LinkInterrupted(int signal_number, const std::string& what = "interrupted")
      : std::runtime_error(what), signal_number_(signal_number) {}
  int signal_number() const { return signal_number_; }

 private:
  int signal_number_;
};

}  // namespace tapelink
