#include "raw_keyboard.h"

#include <unistd.h>

namespace tapelink {

RawKeyboard::RawKeyboard(int fd) : fd_(fd) {
  if (isatty(fd_) != 1 || tcgetattr(fd_, &saved_) != 0) return;
  struct termios raw = saved_;
  raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  changed_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
}

RawKeyboard::~RawKeyboard() {
  if (changed_) tcsetattr(fd_, TCSANOW, &saved_);
}

}  // namespace tapelink
