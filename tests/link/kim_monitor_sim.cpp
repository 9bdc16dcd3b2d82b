// A KIM-1 monitor in teletype mode on the far side of a pseudo-terminal, for
// the send and receive tests. Written from the KIM-1 User Manual's paper-tape
// appendix and the monitor's listing (6530-002): the prompt after RUBOUT, the
// command loop (hex digits into the input buffer, SP open cell, CR next, LF
// previous, "." modify, G go, Q dump, L load), the loader with its checksum
// check and its two answers, the dump with six NULs after every line end,
// and the hardware echo of every character received.
//
// It also models the real machine's weakness: characters take their time on
// the line (the --baud rate), and the loader drops any whose start bit comes
// while it is busy after a data record's line end (--busy-ms). A record
// whose mark is lost is skipped whole, and after it the loader is not busy.
//
//   kim_monitor_sim [--fd N] [--baud N] [--busy-ms MS]
//                   [--misread N] [--bad-echo N] [--hang-up-after N] [--silent] [--in-loader]
//                   [--dump-by-hand FROM-TO] [--dump-breaks-after N]
//                   [--memory-in FILE --memory-at ADDR] [--memory-out FILE] [--log FILE]
//
// --misread N: the loader takes its N-th character as another digit (the
// echo, made by the hardware, stays right). --bad-echo N: the line garbles
// the echo of the loader's N-th character. --hang-up-after N: the line is
// closed after the loader's N-th character. --in-loader: L was typed on the
// machine already. --dump-by-hand: a dump of FROM to TO (hex, TO included)
// started on the machine a moment after the start. --dump-breaks-after N: a
// dump goes silent in the record after its N-th, after the record's count
// and the high byte of its address. It runs until SIGTERM, then
// writes its 64 KiB of memory to --memory-out.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tape/hex_writer.h"

namespace {

using tape::ByteToHex;
using tape::WordToHex;

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stop_requested = 0;
void RequestStop(int) { stop_requested = 1; }

struct Options {
  int fd = 3;
  double baud = 9600;
  double busy_ms = 0;
  long misread = 0;
  long bad_echo = 0;
  long hang_up_after = 0;
  bool silent = false;
  bool in_loader = false;
  long dump_from = -1, dump_to = -1;
  long dump_breaks_after = -1;
  std::string memory_in, memory_out, log;
  std::uint16_t memory_at = 0;
};

constexpr char kXoff = 0x13;
constexpr char kRubout = 0x7F;
constexpr std::uint16_t kEndAddress = 0x17F7;

class Monitor {
 public:
  explicit Monitor(const Options& options) : options_(options) {
    if (!options.memory_in.empty()) {
      std::ifstream in(options.memory_in, std::ios::binary);
      std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        memory_[static_cast<std::uint16_t>(options.memory_at + i)] = static_cast<std::uint8_t>(bytes[i]);
      }
    }
  }

  // One character off the line, fully received at `end` (virtual line time).
  // Returns false once the line must close.
  bool Receive(char c, double end_ms) {
    if (options_.silent) return true;
    const bool garbled = mode_ == Mode::kLoad && ++heard_in_load_ == options_.bad_echo;
    Write(std::string(1, garbled ? static_cast<char>(c ^ 0x01) : c));  // the hardware echo
    const double start_ms = end_ms - CharacterMs();
    if (mode_ == Mode::kLoad) return Load(c, start_ms, end_ms);
    if (mode_ == Mode::kReset) {
      if (c == kRubout) Start();
    } else if (mode_ == Mode::kCommand) {
      Command(c);
    }
    return true;
  }

  double CharacterMs() const { return 10000.0 / options_.baud; }

  void StartInLoader() { mode_ = Mode::kLoad; }
  // As if "17F7 LL.HH.", "FROM " and Q had been typed at the machine.
  void DumpByHand(unsigned from, unsigned to) {
    memory_[kEndAddress] = static_cast<std::uint8_t>((to + 1) & 0xFF);
    memory_[kEndAddress + 1] = static_cast<std::uint8_t>((to + 1) >> 8);
    point_ = static_cast<std::uint16_t>(from);
    Dump();
  }

  void Finish() {
    if (!options_.memory_out.empty()) {
      std::ofstream(options_.memory_out, std::ios::binary)
          .write(reinterpret_cast<const char*>(memory_.data()), static_cast<std::streamsize>(memory_.size()));
    }
    if (!options_.log.empty()) std::ofstream(options_.log) << log_;
  }

 private:
  enum class Mode { kReset, kCommand, kLoad, kRunning };

  void Write(const std::string& text) {
    if (write(options_.fd, text.data(), text.size()) < 0) return;
  }
  static std::string CrLf() { return std::string("\r\n") + std::string(6, '\0'); }
  void Show1() {
    Write(WordToHex(point_) + " " + ByteToHex(memory_[point_]) + " ");
    inl_ = inh_ = 0;
    mode_ = Mode::kCommand;
  }
  void Show() {
    Write(CrLf());
    Show1();
  }
  void Start() {
    Write(CrLf() + "KIM" + CrLf());
    Show1();
  }
  // PACK: "0"-"9" and the six codes up to "F" shift into the input buffer.
  bool Pack(char c) {
    if (c < 0x30 || c >= 0x47) return false;
    const unsigned nibble = (c < 0x40 ? c : c + 9) & 0x0F;
    const unsigned buffer = ((inh_ << 8 | inl_) << 4 | nibble) & 0xFFFF;
    inh_ = buffer >> 8;
    inl_ = buffer & 0xFF;
    return true;
  }

  void Command(char c) {
    if (Pack(c)) return;
    switch (c) {
      case ' ': point_ = static_cast<std::uint16_t>(inh_ << 8 | inl_); Show(); break;
      case '\r': ++point_; Show(); break;
      case '\n': --point_; Show(); break;
      case '.': memory_[point_] = static_cast<std::uint8_t>(inl_); ++point_; Show(); break;
      case kRubout: Start(); break;
      case 'G': log_ += "go " + WordToHex(point_) + "\n"; mode_ = Mode::kRunning; break;
      case 'Q': Dump(); break;
      case 'L': mode_ = Mode::kLoad; load_ = {}; break;
      default: break;  // the monitor ignores every other character
    }
  }

  void Dump() {
    const unsigned end = memory_[kEndAddress] | memory_[kEndAddress + 1] << 8;
    unsigned records = 0;
    for (;;) {
      unsigned sum = 0;
      auto put = [&](unsigned byte) { Write(ByteToHex(static_cast<std::uint8_t>(byte))); sum += byte; };
      Write(CrLf() + ";");
      if (point_ >= end) {
        point_ = static_cast<std::uint16_t>(records);
        Write("00");
        put(point_ >> 8);
        put(point_ & 0xFF);
        Write(WordToHex(sum & 0xFFFF));
        inl_ = inh_ = 0;
        return;
      }
      put(24);
      put(point_ >> 8);
      if (static_cast<long>(records) == options_.dump_breaks_after) return;
      put(point_ & 0xFF);
      for (int i = 0; i < 24; ++i) put(memory_[point_++]);
      Write(WordToHex(sum & 0xFFFF));
      ++records;
    }
  }

  // The loader, one character at a time: up to ";" everything is skipped;
  // then count, address, data and checksum as pairs of digits (GETBYT).
  struct LoadState {
    bool in_record = false;
    int digits = 0;  // digits of the current pair so far
    int field = 0;   // 0 count, 1 address high, 2 address low, 3 data, 4 sum high, 5 sum low
    unsigned count = 0, left = 0, sum = 0;
    bool sum_high_bad = false;
    bool record_done = false;
    long taken = 0;
    double busy_until_ms = -1;
  };

  bool Load(char c, double start_ms, double end_ms) {
    LoadState& s = load_;
    if (start_ms < s.busy_until_ms) return true;  // lost: the loader was busy
    ++s.taken;
    if (options_.hang_up_after != 0 && s.taken >= options_.hang_up_after) return false;
    if (s.taken == options_.misread) c = c == '0' ? '1' : '0';
    if (!s.in_record) {
      if (c == '\n' && s.record_done) {
        s.record_done = false;
        s.busy_until_ms = end_ms + options_.busy_ms;
      }
      if (c == ';') s = {.in_record = true, .taken = s.taken, .busy_until_ms = s.busy_until_ms};
      return true;
    }
    Pack(c);
    if (++s.digits < 2) return true;
    s.digits = 0;
    const unsigned byte = inl_;
    switch (s.field) {
      case 0: s.count = s.left = byte; s.sum = byte; s.field = 1; break;
      case 1: load_point_ = static_cast<std::uint16_t>(byte << 8); s.sum += byte; s.field = 2; break;
      case 2:
        load_point_ |= byte;
        s.sum += byte;
        s.field = s.count == 0 ? 4 : 3;
        break;
      case 3:
        memory_[load_point_++] = static_cast<std::uint8_t>(byte);
        s.sum += byte;
        if (--s.left == 0) s.field = 4;
        break;
      case 4: s.sum_high_bad = byte != ((s.sum >> 8) & 0xFF); s.field = 5; break;
      case 5: RecordEnd(s.sum_high_bad || byte != (s.sum & 0xFF)); break;
    }
    return true;
  }

  void RecordEnd(bool bad) {
    LoadState& s = load_;
    s.in_record = false;
    point_ = load_point_;
    if (bad) {
      log_ += "load error\n";
      Write(std::string(1, kXoff) + " ERR" + kXoff + " KIM" + CrLf());
      Start();
    } else if (s.count == 0) {
      log_ += "load ok\n";
      Write(std::string(1, kXoff) + " KIM" + CrLf());
      Start();
    } else {
      s.record_done = true;
    }
  }

  const Options& options_;
  std::array<std::uint8_t, 65536> memory_{};
  Mode mode_ = Mode::kReset;
  std::uint16_t point_ = 0, load_point_ = 0;
  unsigned inl_ = 0, inh_ = 0;
  LoadState load_;
  long heard_in_load_ = 0;
  std::string log_;
};

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) std::exit(2);
      return argv[++i];
    };
    if (name == "--fd") options.fd = std::stoi(value());
    else if (name == "--baud") options.baud = std::stod(value());
    else if (name == "--busy-ms") options.busy_ms = std::stod(value());
    else if (name == "--misread") options.misread = std::stol(value());
    else if (name == "--bad-echo") options.bad_echo = std::stol(value());
    else if (name == "--hang-up-after") options.hang_up_after = std::stol(value());
    else if (name == "--silent") options.silent = true;
    else if (name == "--in-loader") options.in_loader = true;
    else if (name == "--dump-by-hand") {
      const std::string range = value();
      options.dump_from = std::stol(range.substr(0, range.find('-')), nullptr, 16);
      options.dump_to = std::stol(range.substr(range.find('-') + 1), nullptr, 16);
    }
    else if (name == "--dump-breaks-after") options.dump_breaks_after = std::stol(value());
    else if (name == "--memory-in") options.memory_in = value();
    else if (name == "--memory-at") options.memory_at = static_cast<std::uint16_t>(std::stoul(value(), nullptr, 16));
    else if (name == "--memory-out") options.memory_out = value();
    else if (name == "--log") options.log = value();
    else std::exit(2);
  }
  return options;
}

double NowMs(Clock::time_point origin) {
  return std::chrono::duration<double, std::milli>(Clock::now() - origin).count();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  std::signal(SIGTERM, RequestStop);
  // The rig starts us with SIGTERM blocked, so that a stop sent before this
  // point waits for the handler and the memory is still written out.
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &term, nullptr);
  Monitor monitor(options);
  if (options.in_loader) monitor.StartInLoader();
  bool dump_pending = options.dump_from >= 0;
  const auto origin = Clock::now();
  double line_free_ms = 0;  // when the last character had fully arrived
  bool open = true;
  while (open && stop_requested == 0) {
    if (dump_pending && NowMs(origin) > 300) {
      dump_pending = false;
      monitor.DumpByHand(static_cast<unsigned>(options.dump_from), static_cast<unsigned>(options.dump_to));
    }
    struct pollfd watch {options.fd, POLLIN, 0};
    if (poll(&watch, 1, 20) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(options.fd, buffer, sizeof buffer);
    if (got <= 0) break;  // the other side hung up
    const double read_ms = NowMs(origin);
    for (ssize_t i = 0; i < got && open; ++i) {
      // Characters cannot arrive faster than the line carries them.
      line_free_ms = std::max(read_ms, line_free_ms + monitor.CharacterMs());
      open = monitor.Receive(buffer[i], line_free_ms);
    }
  }
  monitor.Finish();
  close(options.fd);
  return 0;
}
