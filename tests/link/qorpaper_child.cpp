#include "qorpaper_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "program_under_test.h"

extern char** environ;

namespace link_testing {

namespace {

constexpr std::chrono::seconds kChildLimit{50};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

QorpaperChild::QorpaperChild(const std::vector<std::string>& arguments, const std::string& folder,
                             int keyboard, const std::vector<std::string>& prefix, int errors)
    : output_(folder + "/qorpaper.out"), errors_(folder + "/qorpaper.err") {
  std::vector<std::string> command = prefix;
  command.push_back(ProgramUnderTest());
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (keyboard >= 0) {
    posix_spawn_file_actions_adddup2(&actions, keyboard, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (errors >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // The test's own signal mask and handlers must not reach it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  started_ = std::chrono::steady_clock::now();
  const int failed = posix_spawnp(&child_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + command[0]);
}

QorpaperChild::~QorpaperChild() {
  if (child_ <= 0) return;
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
}

void QorpaperChild::Signal(int signal_number) const { kill(child_, signal_number); }

bool QorpaperChild::Ended() {
  if (child_ <= 0) return true;
  if (waitpid(child_, &status_, WNOHANG) == 0) return false;
  child_ = -1;
  seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  return true;
}

int QorpaperChild::Wait() {
  while (!Ended()) {
    if (std::chrono::steady_clock::now() - started_ > kChildLimit) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
      child_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
}

std::string QorpaperChild::Output() const { return ReadText(output_); }
std::string QorpaperChild::Errors() const { return ReadText(errors_); }

}  // namespace link_testing
