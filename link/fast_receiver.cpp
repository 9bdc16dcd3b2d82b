#include "fast_receiver.h"

#include <algorithm>

#include "fast_receiver_code.h"
#include "formats/address_text.h"
#include "image.h"
#include "kim_monitor.h"
#include "link_failure.h"

namespace tapelink {

namespace {

// The opcodes a command puts in the receiver's PRE, MEM and POST.
constexpr std::uint8_t kJsr = 0x20;
constexpr std::uint8_t kBit = 0x2C;
constexpr std::uint8_t kJmp = 0x4C;
constexpr std::uint8_t kStaY = 0x99;
constexpr std::uint8_t kLdaY = 0xB9;

void CheckPlace(std::uint16_t at, std::size_t size) {
  const std::uint32_t last = at + size - 1;
  const std::string where = "--stub-at " + formats::AddressText(at) + ": the receiver (" +
                            std::to_string(size) + " bytes, " + formats::RangeText(at, last) + ")";
  if (last > 0xFFFF || (at >> 8) != (last >> 8)) {
    throw LinkUsageError(where +
                         " must sit in one page: its loops are timed to the cycle, and a branch "
                         "across a page takes one more");
  }
  for (const MonitorRamRange& ram : kim::kMonitorRam) {
    if (at <= ram.last && last >= ram.first) {
      throw LinkUsageError(where + " would overwrite the monitor's RAM at " +
                           formats::RangeText(ram.first, ram.last) + " (" + std::string(ram.use) +
                           ")");
    }
  }
}

}  // namespace

FastReceiver::FastReceiver(std::uint16_t at) : at_(at), bytes_(receiver_code::kBytes) {
  CheckPlace(at, bytes_.size());
  const int move = at - receiver_code::kAssembledAt;
  for (const std::size_t word : receiver_code::kMovedWords) {
    const int address = (bytes_[word] | bytes_[word + 1] << 8) + move;
    bytes_[word] = static_cast<std::uint8_t>(address);
    bytes_[word + 1] = static_cast<std::uint8_t>(address >> 8);
  }
}

std::uint16_t FastReceiver::Label(std::string_view name) const {
  const auto label = std::find_if(receiver_code::kLabels.begin(), receiver_code::kLabels.end(),
                                  [&](const receiver_code::Label& l) { return l.name == name; });
  return static_cast<std::uint16_t>(at_ + label->offset);
}

std::uint16_t FastReceiver::entry() const { return Label("entry"); }

formats::MemoryImage FastReceiver::Image() const { return ImageAt(at_, bytes_); }

bool FastReceiver::Overlaps(const formats::ImageRange& range) const {
  return range.address <= last() && range.last() >= first();
}

Command FastReceiver::Loop(std::uint16_t address, std::size_t length, Access access) const {
  // Y runs from 256 - length to 255 over base + Y.
  const auto base = static_cast<std::uint16_t>(address + length - kLargestBlock);
  // Where nothing is to be done, a BIT of the receiver's own byte. Not a
  // JMP to the next instruction, one cycle faster: the first check may reach
  // a monitor that is not running the receiver, and a JMP is "L" to it.
  const std::uint16_t harmless = Label("s1");
  const std::uint16_t pre = access == Access::kWrite ? Label("rx") : harmless;
  const std::uint8_t mem = access == Access::kWrite ? kStaY : kLdaY;
  const std::uint8_t post = access == Access::kWrite ? kJmp : access == Access::kRead ? kJsr : kBit;
  const std::uint16_t post_to = access == Access::kWrite  ? Label("tail")
                                : access == Access::kRead ? Label("tx")
                                                          : harmless;
  const std::array<std::uint8_t, kCommandLength> in_place = {
      static_cast<std::uint8_t>(kLargestBlock - length),
      access == Access::kWrite ? kJsr : kBit,
      static_cast<std::uint8_t>(pre),
      static_cast<std::uint8_t>(pre >> 8),
      mem,
      static_cast<std::uint8_t>(base),
      static_cast<std::uint8_t>(base >> 8),
      post,
      static_cast<std::uint8_t>(post_to),
      static_cast<std::uint8_t>(post_to >> 8),
  };
  // The receiver stores them from the last to the first.
  Command command;
  std::reverse_copy(in_place.begin(), in_place.end(), command.begin());
  return command;
}

Command FastReceiver::Write(std::uint16_t address, std::size_t length) const {
  return Loop(address, length, Access::kWrite);
}

Command FastReceiver::Check(std::uint16_t address, std::size_t length) const {
  return Loop(address, length, Access::kCheck);
}

Command FastReceiver::Read(std::uint16_t address, std::size_t length) const {
  return Loop(address, length, Access::kRead);
}

Command FastReceiver::Jump(std::uint16_t address) const {
  Command command = Check(at_, 1);
  // PRE, the second to fourth of the bytes in place, the seventh to ninth sent.
  command[6] = static_cast<std::uint8_t>(address >> 8);
  command[7] = static_cast<std::uint8_t>(address);
  command[8] = kJmp;
  return command;
}

}  // namespace tapelink
