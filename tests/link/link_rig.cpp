#include "link_rig.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace link_testing {

namespace {

// `blocked` is blocked in the child from its start, until it unblocks it.
pid_t Spawn(const std::vector<std::string>& command, posix_spawn_file_actions_t* actions,
            int blocked = 0) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t mask;
  sigemptyset(&mask);
  if (blocked != 0) sigaddset(&mask, blocked);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) throw std::runtime_error("cannot start " + command[0]);
  return child;
}

int Reap(pid_t child, std::chrono::steady_clock::time_point limit) {
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Until the port's settings differ from `before`, `child` has ended (it is
// not reaped), or `limit`.
void WaitForNewSettings(int slave, pid_t child, const struct termios& before,
                        std::chrono::steady_clock::time_point limit) {
  while (std::chrono::steady_clock::now() < limit) {
    struct termios now {};
    tcgetattr(slave, &now);
    if (std::memcmp(&now, &before, sizeof now) != 0) return;
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

LinkRig::LinkRig() {
  char name[128];
  // Raw from the start: a pseudo-terminal's default echo would feed what the
  // monitor writes before qorpaper opens the line, or after it restores it,
  // back to the monitor.
  struct termios raw {};
  cfmakeraw(&raw);
  raw.c_cflag |= CREAD | CLOCAL;
  cfsetspeed(&raw, B9600);
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  alias_ = std::make_unique<PortAlias>(name);
}

LinkRig::~LinkRig() {
  if (monitor_ > 0) {
    kill(monitor_, SIGKILL);
    waitpid(monitor_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  close(slave_);
}

void LinkRig::StartMonitor(const std::vector<std::string>& options, const std::string& program) {
  std::vector<std::string> command{
      program, "--fd", "3", "--memory-out", Path("memory"), "--log", Path("monitor.log")};
  command.insert(command.end(), options.begin(), options.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, master_, 3);
  // A stop that comes before the monitor is ready waits for it (see StopMonitor).
  monitor_ = Spawn(command, &actions, SIGTERM);
  posix_spawn_file_actions_destroy(&actions);
  // The monitor holds the only master: when it goes, the line hangs up.
  close(master_);
  master_ = -1;
}

void LinkRig::StopMonitor() {
  if (monitor_ <= 0) return;
  kill(monitor_, SIGTERM);
  Reap(monitor_, std::chrono::steady_clock::now() + child_limit_);
  monitor_ = -1;
}

std::vector<std::string> LinkRig::OnMachine(const std::string& machine, int baud,
                                            std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin() + 1, {"--port", port(), "--baud", std::to_string(baud),
                                           "--machine", machine, "--timeout", "10"});
  return arguments;
}

Outcome LinkRig::Qorpaper(const std::vector<std::string>& arguments,
                          std::chrono::milliseconds interrupt_after) {
  std::vector<std::string> command{ProgramUnderTest()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const std::string errors = Path("qorpaper.err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  struct termios before {};
  tcgetattr(slave_, &before);
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = Spawn(command, &actions);
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  auto interrupted = started;
  if (interrupt_after > std::chrono::milliseconds::zero()) {
    // Counted from when it has set the port up: a loaded machine may take
    // its time to start a program.
    WaitForNewSettings(slave_, child, before, started + child_limit_);
    std::this_thread::sleep_for(interrupt_after);
    interrupted = std::chrono::steady_clock::now();
    kill(child, SIGINT);
  }
  outcome.status = Reap(child, started + child_limit_);
  const auto ended = std::chrono::steady_clock::now();
  outcome.seconds = std::chrono::duration<double>(ended - started).count();
  outcome.seconds_after_interrupt = std::chrono::duration<double>(ended - interrupted).count();
  outcome.error_output = ReadText(errors);
  return outcome;
}

Bytes LinkRig::Memory(std::uint16_t from, std::size_t size) const {
  const std::string memory = ReadText(Path("memory"));
  if (memory.size() != 65536) throw std::runtime_error("the monitor left no memory");
  return Bytes(memory.begin() + from, memory.begin() + from + static_cast<std::ptrdiff_t>(size));
}

std::string LinkRig::MonitorLog() const { return ReadText(Path("monitor.log")); }

}  // namespace link_testing
