#pragma once
// The fast receiver (fast_receiver.s) placed at an address: its bytes moved
// there, and the ten-byte commands it runs, in the order they go out. The
// place is --stub-at's, known only when qorpaper runs, so the bytes are
// moved by a table of the words that hold the receiver's own addresses,
// found at build time by linking it twice (cmake/AssembleReceiver.cmake):
// neither the program nor its Windows build needs 6502 tools to place it.
//
// The rate: 57600 baud, 17.36 cycles a bit at the KIM-1's 1 MHz, with two
// stop bits. The receiver reads every bit 17 cycles after the one before
// and its first 25 cycles after it saw the start bit (which it sees 0 to 7
// cycles after the edge, its poll being 7 cycles). With the KIM-1's clock
// 2 % slow a bit is 17.0 of its cycles, 2 % fast 17.7: the first read
// falls -0.5 to 6.5 cycles from the middle of its bit at 2 % slow, -1.6 to
// 5.4 at 2 % fast, and by the eighth bit the reads have drifted 7 x 0.7 =
// 5 cycles early there: every read within 6.6 of the middle, of the 8.5
// to the bit's edge. The stop bits: after a byte's last bit the receiver
// polls again 39 cycles later (a write's store and loop), far more than the
// 1.5 bits (25.5 cycles at 2 % slow) that one stop bit leaves, and at worst
// 3 cycles into the next start bit after two (2.5 bits, 42.5 cycles, after
// a read 6.5 late): within the poll's own 7. Sending, the receiver's bits are
// 17 cycles long (its start bit and its last data bit 19) and the host's
// UART reads each in its middle: at most 3.4 cycles off at 2 % either way.
// 38400 baud with one stop bit (26 cycles a bit, 10 bits a byte, 260 us)
// is slower than this (11 bits, 191 us); 115200 (8.7 cycles a bit) leaves
// less than the poll's 7 cycles of doubt in half a bit. The skews at which
// it loads on the emulated KIM-1 are in docs/benchmarks.md
// (bench/kim1_load_bench).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/memory_image.h"

namespace tapelink {

inline constexpr int kFastBaud = 57600;
inline constexpr int kFastStopBits = 2;
// A start bit, 8 data bits and the stop bits.
inline constexpr double kFastBitsPerCharacter = 9 + kFastStopBits;
inline constexpr std::uint16_t kDefaultReceiverAt = 0x1780;
// The monitor's START: it shows the prompt again (at the rate it measured).
inline constexpr std::uint16_t kMonitorStart = 0x1C4F;
// A command is ten bytes; a block at most 256.
inline constexpr std::size_t kCommandLength = 10;
inline constexpr std::size_t kLargestBlock = 256;

using Command = std::array<std::uint8_t, kCommandLength>;

class FastReceiver {
 public:
  // Throws LinkUsageError when the receiver there would cross a page or
  // touch the monitor's own RAM.
  explicit FastReceiver(std::uint16_t at);

  std::uint16_t first() const { return at_; }
  std::uint16_t last() const { return static_cast<std::uint16_t>(at_ + bytes_.size() - 1); }
  std::uint16_t entry() const;
  std::uint8_t FirstByte() const { return bytes_.front(); }
  formats::MemoryImage Image() const;
  bool Overlaps(const formats::ImageRange& range) const;

  // Each answers the two sums; a write takes `length` bytes after it, a
  // read sends them before its answer. 1 <= length <= 256.
  Command Write(std::uint16_t address, std::size_t length) const;
  Command Check(std::uint16_t address, std::size_t length) const;
  Command Read(std::uint16_t address, std::size_t length) const;
  // Leaves the receiver for `address`, without an answer.
  Command Jump(std::uint16_t address) const;

 private:
  enum class Access { kWrite, kCheck, kRead };
  Command Loop(std::uint16_t address, std::size_t length, Access access) const;
  std::uint16_t Label(std::string_view name) const;

  std::uint16_t at_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace tapelink
