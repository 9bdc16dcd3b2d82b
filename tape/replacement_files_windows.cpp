#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>

#include "replacement_files.h"
#include "wide_text.h"
#include "windows_error.h"

namespace tape::replacement {

namespace {

// Opens what `path` names without reading it, a folder too, to ask what it is.
class Probe {
 public:
  explicit Probe(const std::string& path)
      : handle_(::CreateFileW(WideOf(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)),
        error_(handle_ == INVALID_HANDLE_VALUE ? ::GetLastError() : 0) {}
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  ~Probe() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  unsigned long error() const { return error_; }
  bool IsRegularFile() const {
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileType(handle_) == FILE_TYPE_DISK &&
           ::GetFileInformationByHandle(handle_, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

 private:
  HANDLE handle_;
  unsigned long error_;
};

// Six characters for XXXXXX that no other run uses at the same moment.
std::string UniqueSuffix(unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long long seed = (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^
                            ::GetTickCount64() ^ (counter++ * 7919ULL) ^ attempt;
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += kLetters[seed % 36];
    seed = seed / 36 + seed * 2654435761ULL;
  }
  return suffix;
}

}  // namespace

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A Windows symlink is rare and needs rights to make; it is replaced itself.
std::string FinalTarget(const std::string& path) { return path; }

int KindOf(const std::string& target, Kind& kind) {
  const Probe probe(target);
  kind = Kind::kMissing;
  if (probe.error() == ERROR_FILE_NOT_FOUND || probe.error() == ERROR_PATH_NOT_FOUND) return 0;
  if (probe.error() != 0) return ErrnoOfWindowsError(probe.error());
  kind = probe.IsRegularFile() ? Kind::kRegular : Kind::kOther;
  return 0;
}

// A read-only file refuses, as its attribute would refuse writing it.
int RefuseUnwritable(const std::string& target) {
  return ::_waccess(WideOf(target).c_str(), 2) == 0 ? 0 : errno;
}

int MakeUniqueFile(std::string& pattern) {
  const std::string stem = pattern.substr(0, pattern.size() - 6);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string name = stem + UniqueSuffix(attempt);
    const int fd = ::_wopen(WideOf(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                            _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      ::_close(fd);
      pattern = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// The new file takes the folder's permissions, as a file made there would.
int TakeOwnerAndMode(const std::string&, const std::string&) { return 0; }

// Ctrl+C ends the program while the new file is still open, and Windows
// removes no open file: it is left beside the output, its name starting
// with a dot.
void WatchForSignals(const std::string&) {}

int PutInPlace(const std::string& new_file, const std::string& target) {
  const std::wstring from = WideOf(new_file);
  if (::MoveFileExW(from.c_str(), WideOf(target).c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
  const int error = ErrnoOfWindowsError(::GetLastError());
  ::DeleteFileW(from.c_str());
  return error;
}

void Discard(const std::string& new_file) { ::DeleteFileW(WideOf(new_file).c_str()); }

}  // namespace tape::replacement
