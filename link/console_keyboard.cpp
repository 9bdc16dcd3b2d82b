// The keys on Windows. A console is read by its input events, taken only
// when some wait, after its mode is set raw: no line input, no echo (the
// machine echoes), Enter as CR; Ctrl+C still goes to the handler. A pipe
// is looked at with PeekNamedPipe, a file read as it is.
#include <io.h>
#include <windows.h>

#include "keyboard.h"

namespace tapelink {

namespace {

class ConsoleKeyboard final : public Keyboard {
 public:
  explicit ConsoleKeyboard(HANDLE console) : console_(console) {
    if (!GetConsoleMode(console_, &saved_mode_)) return;
    changed_ = SetConsoleMode(console_, (saved_mode_ | ENABLE_PROCESSED_INPUT) &
                                            ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                              ENABLE_VIRTUAL_TERMINAL_INPUT)) != 0;
  }
  ConsoleKeyboard(const ConsoleKeyboard&) = delete;
  ConsoleKeyboard& operator=(const ConsoleKeyboard&) = delete;
  ~ConsoleKeyboard() override {
    if (changed_) SetConsoleMode(console_, saved_mode_);
  }

  std::optional<std::size_t> Take(std::span<unsigned char> keys) override {
    std::size_t taken = 0;
    DWORD waiting = 0;
    while (taken < keys.size() && GetNumberOfConsoleInputEvents(console_, &waiting) &&
           waiting > 0) {
      INPUT_RECORD event{};
      DWORD got = 0;
      if (!ReadConsoleInputA(console_, &event, 1, &got) || got == 0) return std::nullopt;
      if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) continue;
      const auto c = static_cast<unsigned char>(event.Event.KeyEvent.uChar.AsciiChar);
      if (c == 0) continue;  // a key without a character: Shift, an arrow
      for (WORD n = 0; n < event.Event.KeyEvent.wRepeatCount && taken < keys.size(); ++n)
        keys[taken++] = c;
    }
    return taken;
  }

 private:
  HANDLE console_;
  DWORD saved_mode_ = 0;
  bool changed_ = false;
};

// A pipe, a file, or the NUL device.
class StreamKeyboard final : public Keyboard {
 public:
  explicit StreamKeyboard(HANDLE stream)
      : stream_(stream), pipe_(GetFileType(stream) == FILE_TYPE_PIPE) {}

  std::optional<std::size_t> Take(std::span<unsigned char> keys) override {
    DWORD wanted = static_cast<DWORD>(keys.size());
    if (pipe_) {
      DWORD waiting = 0;
      if (!PeekNamedPipe(stream_, nullptr, 0, nullptr, &waiting, nullptr)) return std::nullopt;
      if (waiting == 0) return 0;
      wanted = std::min(wanted, waiting);
    }
    DWORD got = 0;
    if (!ReadFile(stream_, keys.data(), wanted, &got, nullptr) || got == 0) return std::nullopt;
    return got;
  }

 private:
  HANDLE stream_;
  bool pipe_;
};

}  // namespace

std::unique_ptr<Keyboard> OpenKeyboard(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return std::make_unique<ConsoleKeyboard>(handle);
  return std::make_unique<StreamKeyboard>(handle);
}

}  // namespace tapelink
