#include "generated_locales.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace testing_support {

namespace {

// The process, or 0 when localedef cannot be started.
pid_t StartLocaledef(const std::string& name, const std::string& target) {
  std::vector<std::string> args = {"localedef", "-i", name, "-f", "UTF-8", target};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

}  // namespace

GeneratedLocales::GeneratedLocales(const std::vector<std::string>& names)
    : locpath_(dir_.root().string()) {
  // localedef takes about a second per locale; a few are made side by side,
  // not all at once, so that the tests running beside stay on time. Each
  // batch is waited for whole, so that none still writes into the folder
  // when a failure removes it.
  constexpr std::size_t kSideBySide = 4;
  bool started_all = true;
  for (std::size_t first = 0; first < names.size() && started_all; first += kSideBySide) {
    std::vector<pid_t> running;
    for (std::size_t i = first; i < names.size() && i < first + kSideBySide; ++i) {
      const pid_t pid = StartLocaledef(names[i], dir_.Path(names[i] + ".UTF-8"));
      if (pid == 0) started_all = false;
      if (pid != 0) running.push_back(pid);
    }
    for (const pid_t pid : running) {
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }
  if (!started_all) throw std::runtime_error("cannot start localedef (package libc-bin)");
  // localedef exits with 1 after mere warnings, so the made file decides.
  for (const auto& name : names) {
    if (!std::filesystem::exists(dir_.Path(name + ".UTF-8/LC_TIME"))) {
      throw std::runtime_error("localedef could not make " + name +
                               ".UTF-8 (its source is in package locales)");
    }
  }
}

}  // namespace testing_support
