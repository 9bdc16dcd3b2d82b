#include "posix_byte_channel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "command_failure.h"

namespace tape {

PosixByteChannel::~PosixByteChannel() {
  if (fd_ >= 0) ::close(fd_);
}

int PosixByteChannel::Open(const std::string& path, int flags) {
  Close();
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  // Linux lets a folder be opened for reading; it is not a file to convert.
  struct stat st;
  const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error != 0) {
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return kOk;
}

int PosixByteChannel::OpenRead(const std::string& path) { return Open(path, O_RDONLY); }

int PosixByteChannel::Create(const std::string& path) {
  return Open(path, O_WRONLY | O_CREAT | O_TRUNC);
}

int PosixByteChannel::ReadByte(std::uint8_t& byte) {
  if (fd_ < 0) return EBADF;
  for (;;) {
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) return kOk;
    if (n == 0) return kEndOfFile;
    if (errno != EINTR) return errno;
  }
}

int PosixByteChannel::WriteByte(std::uint8_t byte) {
  if (fd_ < 0) return EBADF;
  for (;;) {
    const ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) return kOk;
    if (n == 0) return ENOSPC;
    if (errno != EINTR) return errno;
  }
}

std::int64_t PosixByteChannel::Size() {
  struct stat st;
  if (fd_ < 0) throw RunTimeIoError::FromErrno(EBADF);
  if (::fstat(fd_, &st) != 0) throw RunTimeIoError::FromErrno(errno);
  return st.st_size;
}

void PosixByteChannel::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  // Linux releases the descriptor even when close reports an error, so it is
  // never retried; the error (a late write failure on a network disk) is
  // still the user's to see.
  if (::close(fd) != 0 && errno != EINTR) throw RunTimeIoError::FromErrno(errno);
}

}  // namespace tape
