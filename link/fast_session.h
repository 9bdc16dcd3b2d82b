#pragma once
// send --fast and receive --fast: the fast receiver loaded with the
// monitor's own L loader at the line's rate and started with G, then the
// image at 57600 baud in blocks, each answered, then every block checked by
// the receiver over what it stored and sent again when wrong, and at last
// the monitor again, or the program started.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "fast_link.h"
#include "fast_receiver.h"
#include "formats/memory_image.h"
#include "kim_dialogue.h"
#include "line.h"

namespace tapelink {

// Tries of one block before the load fails.
inline constexpr int kBlockTries = 4;

class FastSession {
 public:
  FastSession(Line& line, KimDialogue& monitor, const FastReceiver& receiver, Echo echo);

  // Loads the receiver, starts it and moves the line to the fast rate;
  // `sent` is told as Load tells it. False, with the line at its own rate
  // again, when the receiver does not answer there.
  bool Start(const std::function<void(std::size_t sent)>& sent);
  // Every range of `image` in blocks, then every block checked.
  void Write(const formats::MemoryImage& image);
  // `from` to `to` (both included).
  std::vector<std::uint8_t> Read(std::uint16_t from, std::uint16_t to);
  // Back at the line's own rate: at the monitor's prompt, or running `go`.
  void Leave(std::optional<std::uint16_t> go);
  // Commands that failed and were tried again.
  int retries() const { return retries_; }
  // How long Write's check of every block took.
  Clock::duration last_check() const { return last_check_; }

 private:
  void WriteBlock(std::uint16_t address, std::span<const std::uint8_t> bytes);
  // Checks every block of `image`, sending again each that came back wrong;
  // true when none did. On the last pass a wrong block fails the load.
  bool CheckAll(const formats::MemoryImage& image, bool last_pass);
  // After a block failed `kBlockTries` times, or the receiver fell silent.
  [[noreturn]] void Fail(std::uint16_t address, std::size_t length, bool silent);
  void Retry(std::uint16_t address, std::size_t length);

  Line& line_;
  KimDialogue& monitor_;
  const FastReceiver& receiver_;
  FastLink link_;
  int own_baud_;
  int retries_ = 0;
  Clock::duration last_check_{};
};

}  // namespace tapelink
