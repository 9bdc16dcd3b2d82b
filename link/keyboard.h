#pragma once
// The keys for the terminal session, taken as they are typed: from a
// keyboard set raw while this is held (no line editing, no echo, Enter as
// CR, Ctrl+S and Ctrl+Q passed on; Ctrl+C still stops), or from a file or
// a pipe read as it comes. Never waits for a key.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace tapelink {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The keys waiting, into `keys`: how many (0 when none waits), or nothing
  // once the keys have ended or cannot be read any more.
  virtual std::optional<std::size_t> Take(std::span<unsigned char> keys) = 0;
};

// The keyboard on descriptor `fd`; the terminal's settings before are put
// back when it is destroyed.
std::unique_ptr<Keyboard> OpenKeyboard(int fd);

}  // namespace tapelink
