// The keys on a descriptor: a terminal set raw, or a file or a pipe, looked
// at with poll so that no read waits.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "keyboard.h"
#include "raw_keyboard.h"

namespace tapelink {

namespace {

class DescriptorKeyboard final : public Keyboard {
 public:
  explicit DescriptorKeyboard(int fd) : fd_(fd), raw_(fd) {}

  std::optional<std::size_t> Take(std::span<unsigned char> keys) override {
    struct pollfd watch {
      fd_, POLLIN, 0
    };
    if (poll(&watch, 1, 0) <= 0) return 0;
    const ssize_t got = read(fd_, keys.data(), keys.size());
    if (got < 0 && errno == EINTR) return 0;
    if (got <= 0) return std::nullopt;
    return static_cast<std::size_t>(got);
  }

 private:
  int fd_;
  RawKeyboard raw_;
};

}  // namespace

std::unique_ptr<Keyboard> OpenKeyboard(int fd) { return std::make_unique<DescriptorKeyboard>(fd); }

}  // namespace tapelink
