#include "output_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>

#include "tape/command_failure.h"
#include "tape/conversion_messages.h"
#include "tape/file_descriptor.h"
#include "tape/replaced_output.h"

namespace cli {

namespace {

std::string Reason(int code) { return std::string(": ") + std::strerror(code); }

// The new file (or the device written in place), closed on every way out.
class OpenedOutput {
 public:
  OpenedOutput(const std::string& write_path, const std::string& path) {
    if (const int code = tape::OpenFile(write_path, O_WRONLY | O_CREAT | O_TRUNC, fd_); code != 0)
      throw tape::CommandFailure(tape::OpenFailureMessage(path) + Reason(code));
  }
  OpenedOutput(const OpenedOutput&) = delete;
  OpenedOutput& operator=(const OpenedOutput&) = delete;
  ~OpenedOutput() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  // A late write failure (a network disk) shows only here.
  int Close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

 private:
  int fd_ = -1;
};

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  tape::ReplacedOutput output(path, tape::ReplacedOutput::Keep::kOnlySuccess);
  if (const int code = output.Begin(); code != 0) {
    if (output.FolderFailure()) throw tape::CommandFailure(*output.FolderFailure());
    throw tape::CommandFailure(tape::OpenFailureMessage(path) + Reason(code));
  }
  OpenedOutput file(output.WritePath(), path);
  std::size_t written = 0;
  int code = tape::WriteAll(file.fd(), bytes.data(), bytes.size(), written);
  if (code == 0) code = file.Close();
  if (code != 0) throw tape::CommandFailure(tape::WriteFailureMessage(path) + Reason(code));
  if (const int failed = output.Finish(true); failed != 0) {
    throw tape::CommandFailure(tape::WriteFailureMessage(path) +
                               ": the new file could not take its place (" + std::strerror(failed) +
                               ")");
  }
}

}  // namespace

void WriteOutputBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (path != "-") return WriteFile(path, bytes);
  // Through the program's own buffer: a failure there is reported at the end.
  std::cout.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
}

}  // namespace cli
