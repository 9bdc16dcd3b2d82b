#include "replaced_output.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace tape {

namespace {

// The folder a path names its file in: "." for a bare name.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Short enough that ".NAME.XXXXXX" still fits into a name's 255 bytes.
std::string BaseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 200);
}

// Where a chain of symlinks ends, whether that file exists or not (the
// kernel would create a dangling link's target). A loop is left as it is:
// stat then gives ELOOP, as opening would.
std::string FinalTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length <= 0) return path;
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
  return path;
}

// The mode open(2) with 0666 gives a file it creates.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The one new file that a signal must remove. The handler may only read
// these: the path is written before `pending_set` is, and cleared after.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
char pending_path[PATH_MAX];
volatile std::sig_atomic_t pending_set = 0;
bool handler_installed[std::size(kSignals)] = {};

void RemoveAndEnd(int signal_number) {
  if (pending_set != 0) ::unlink(pending_path);
  // SA_RESETHAND has put the default action back; SA_NODEFER lets it act now.
  ::raise(signal_number);
}

// Only where the signal still has its default action: a caller that
// handles it (the serial commands) unwinds, and the destructor removes the
// file then.
void WatchSignals(const std::string& path) {
  if (pending_set != 0 || path.size() >= sizeof pending_path) return;
  std::memcpy(pending_path, path.c_str(), path.size() + 1);
  pending_set = 1;
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction before {};
    handler_installed[i] = ::sigaction(kSignals[i], nullptr, &before) == 0 &&
                           before.sa_handler == SIG_DFL &&
                           ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

// The signals wait while the file is renamed or removed, so that no handler
// sees the file half-gone.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : kSignals) sigaddset(&held, signal_number);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Called with the signals held, so the default actions come back before any
// of them is delivered.
void ForgetSignals(const std::string& path) {
  if (pending_set == 0 || path != pending_path) return;
  pending_set = 0;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (handler_installed[i]) ::sigaction(kSignals[i], &action, nullptr);
    handler_installed[i] = false;
  }
}

}  // namespace

ReplacedOutput::ReplacedOutput(std::string output, Keep keep)
    : output_(std::move(output)), keep_(keep), write_path_(output_) {}

ReplacedOutput::~ReplacedOutput() { Remove(); }

int ReplacedOutput::Begin() {
  if (begun_) return begin_result_;
  begun_ = true;
  if (output_ == "-") return begin_result_ = 0;
  const std::string target = FinalTarget(output_);
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) {
    return begin_result_ = errno == ENOENT ? MakeNewFile(target) : errno;
  }
  if (!S_ISREG(st.st_mode)) return begin_result_ = 0;
  // The file itself would have refused to be opened for writing.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return begin_result_ = errno;
  begin_result_ = MakeNewFile(target);
  if (begin_result_ != 0) return begin_result_;
  // Best effort: only root may give a file away, and only to a group of
  // one's own; chown clears set-user-ID bits, so the mode comes after it.
  if (::chown(new_file_.c_str(), st.st_uid, st.st_gid) != 0) {
    [[maybe_unused]] const int ignored = ::chown(new_file_.c_str(), -1, st.st_gid);
  }
  if (::chmod(new_file_.c_str(), st.st_mode & 07777) != 0) {
    begin_result_ = errno;
    Remove();
  }
  return begin_result_;
}

int ReplacedOutput::MakeNewFile(const std::string& target) {
  const std::string folder = FolderOf(target);
  std::string name = folder + "/." + BaseNameOf(target) + ".XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS) {
      folder_failure_ = "cannot make a new file in the folder " + folder + " for " + output_ +
                        ": " + std::strerror(error) +
                        " (the output is replaced whole, never written in place)";
    }
    return error;
  }
  const int mode_result = ::fchmod(fd, NewFileMode()) == 0 ? 0 : errno;
  ::close(fd);
  target_ = target;
  new_file_ = write_path_ = name;
  WatchSignals(new_file_);
  if (mode_result != 0) Remove();
  return mode_result;
}

int ReplacedOutput::Finish(bool succeeded) {
  if (new_file_.empty()) return 0;
  if (!succeeded && keep_ == Keep::kOnlySuccess) {
    Remove();
    return 0;
  }
  SignalsHeld held;
  const int result = ::rename(new_file_.c_str(), target_.c_str()) == 0 ? 0 : errno;
  if (result != 0) ::unlink(new_file_.c_str());
  ForgetSignals(new_file_);
  new_file_.clear();
  return result;
}

void ReplacedOutput::Remove() {
  if (new_file_.empty()) return;
  SignalsHeld held;
  ::unlink(new_file_.c_str());
  ForgetSignals(new_file_);
  new_file_.clear();
}

}  // namespace tape
