#include "buffered_byte_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "command_failure.h"
#include "file_descriptor.h"

namespace tape {

namespace {

bool IsRegularFile(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

BufferedByteChannel::~BufferedByteChannel() {
  try {
    Close();
  } catch (...) {
  }
}

int BufferedByteChannel::Open(const std::string& path, int flags, int standard_fd) {
  Close();
  write_error_ = 0;
  position_ = end_ = 0;
  whole_input_held_ = false;
  writing_ = (flags & O_WRONLY) != 0;
  buffer_.resize(kBlockSize);
  if (dash_ == Dash::kStandardStream && path == "-") {
    fd_ = standard_fd;
    owns_fd_ = false;
    return kOk;
  }
  owns_fd_ = true;
  return OpenFile(path, flags, fd_);
}

int BufferedByteChannel::OpenRead(const std::string& path) {
  return Open(path, O_RDONLY, STDIN_FILENO);
}

int BufferedByteChannel::Create(const std::string& path) {
  return Open(path, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
}

int BufferedByteChannel::Fill() {
  if (whole_input_held_) return kEndOfFile;
  position_ = end_ = 0;
  return ReadSome(fd_, buffer_.data(), buffer_.size(), end_);
}

int BufferedByteChannel::ReadByte(std::uint8_t& byte) {
  if (fd_ < 0 || writing_) return EBADF;
  if (position_ == end_) {
    if (const int code = Fill(); code != kOk) return code;
  }
  byte = buffer_[position_++];
  return kOk;
}

int BufferedByteChannel::WriteByte(std::uint8_t byte) {
  if (fd_ < 0 || !writing_) return EBADF;
  if (end_ == buffer_.size()) {
    if (const int code = Flush(); code != kOk) return code;
  }
  if (write_error_ != 0) return write_error_;
  buffer_[end_++] = byte;
  return kOk;
}

int BufferedByteChannel::Flush() {
  if (write_error_ != 0 || fd_ < 0 || !writing_) return write_error_;
  std::size_t written = 0;
  write_error_ = WriteAll(fd_, buffer_.data() + position_, end_ - position_, written);
  // What the disk took is out, also when the rest did not fit.
  position_ = end_ = 0;
  return write_error_;
}

// A pipe or a terminal has no size until it has ended.
void BufferedByteChannel::ReadToEnd() {
  std::size_t held = end_;
  for (;;) {
    if (buffer_.size() - held < kBlockSize) buffer_.resize(buffer_.size() * 2);
    std::size_t got = 0;
    const int code = ReadSome(fd_, buffer_.data() + held, buffer_.size() - held, got);
    if (code == kEndOfFile) break;
    if (code != kOk) throw RunTimeIoError::FromErrno(code);
    held += got;
  }
  end_ = held;
  whole_input_held_ = true;
}

std::int64_t BufferedByteChannel::Size() {
  if (fd_ >= 0 && !owns_fd_ && !writing_) {
    if (!IsRegularFile(fd_)) {
      if (!whole_input_held_) ReadToEnd();
      return static_cast<std::int64_t>(end_);
    }
    // Standard input may have been read into before we started.
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    return FileSize(fd_) - (at > 0 ? at : 0) + static_cast<std::int64_t>(end_ - position_);
  }
  return FileSize(fd_);
}

void BufferedByteChannel::Close() {
  if (fd_ < 0) return;
  Flush();
  const int fd = fd_;
  fd_ = -1;
  if (owns_fd_) CloseFile(fd);
}

}  // namespace tape
