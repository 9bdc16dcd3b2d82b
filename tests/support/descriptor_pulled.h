#pragma once
// A real channel whose close fails: its descriptor is closed underneath it
// when the converter shows its first message, so the channel's own close
// gets EBADF ("I/O error 9").
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "recording_reporter.h"

namespace testing_support {

// The descriptors that the next two opens get: POSIX gives the lowest free
// ones, so in a single thread the converter's input gets the first and its
// output the second.
inline std::array<int, 2> NextTwoDescriptors() {
  const int first = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int second = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (first < 0 || second < 0) throw std::runtime_error("no descriptors left");
  ::close(first);
  ::close(second);
  return {first, second};
}

class DescriptorPullingReporter : public RecordingReporter {
 public:
  explicit DescriptorPullingReporter(int fd) : fd_(fd) {}

  void ShowMessage(const std::string& text) override {
    RecordingReporter::ShowMessage(text);
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

 private:
  int fd_;
};

}  // namespace testing_support
