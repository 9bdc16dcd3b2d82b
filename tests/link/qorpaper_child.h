#pragma once
// The real qorpaper in a process of its own, for what only a process shows:
// its exit status after a signal, its keyboard and screen. Standard input
// comes from a descriptor (or /dev/null), standard output and standard
// error go to files, or standard error to a descriptor of the test's own.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace link_testing {

class QorpaperChild {
 public:
  // `prefix` goes before the program (setpriv, to run it as another user);
  // `errors`, where not -1, is its standard error (Errors() is empty then).
  QorpaperChild(const std::vector<std::string>& arguments, const std::string& folder,
                int keyboard = -1, const std::vector<std::string>& prefix = {}, int errors = -1);
  QorpaperChild(const QorpaperChild&) = delete;
  QorpaperChild& operator=(const QorpaperChild&) = delete;
  ~QorpaperChild();

  void Signal(int signal_number) const;
  // Whether it has ended by now; Wait() gives its status then.
  bool Ended();
  // The exit status, 128 + signal for a signalled end; -1 when it had to be
  // killed after the test's limit.
  int Wait();
  double seconds() const { return seconds_; }
  std::string Output() const;
  std::string Errors() const;

 private:
  std::string output_;
  std::string errors_;
  pid_t child_ = -1;
  int status_ = 0;  // waitpid's, once it has ended
  std::chrono::steady_clock::time_point started_;
  double seconds_ = 0;
};

}  // namespace link_testing
