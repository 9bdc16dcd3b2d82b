#pragma once
// A terminal that hands over every key as it is typed, for the terminal
// session: no line editing, no echo (the machine echoes), Enter as CR, and
// Ctrl+S/Ctrl+Q passed on. Ctrl+C still stops. The settings before are put
// back when destroyed, on every way out. Not a terminal: nothing changes.
#include <termios.h>

namespace tapelink {

class RawKeyboard {
 public:
  explicit RawKeyboard(int fd);
  RawKeyboard(const RawKeyboard&) = delete;
  RawKeyboard& operator=(const RawKeyboard&) = delete;
  ~RawKeyboard();

 private:
  int fd_;
  bool changed_ = false;
  struct termios saved_ {};
};

}  // namespace tapelink
