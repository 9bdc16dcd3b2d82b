#include "emulated_line.h"

#include <algorithm>
#include <cmath>

namespace kim1 {

namespace {

constexpr double kUsbFrameSeconds = 0.001;
// From a UART's interrupt through the driver to the program: never less.
constexpr double kUartToProgramSeconds = 0.0002;
// The machine runs this many cycles between looks at what has arrived.
constexpr double kSliceCycles = 20;

}  // namespace

EmulatedLine::EmulatedLine(Kim1& kim, int baud, bool adapter)
    : kim_(kim), baud_(baud), adapter_(adapter) {
  kim_.SetLine(baud, 1);
  kim_.set_to_host([this](std::uint8_t byte, double cycle) {
    const std::string bytes =
        tamper_ ? tamper_(Toward::kHost, byte) : std::string(1, static_cast<char>(byte));
    for (const char c : bytes) {
      arrived_.push_back(
          {static_cast<std::uint8_t>(c),
           adapter_ ? HeldUntilFrame(cycle) : cycle + kUartToProgramSeconds * kim_.clock_hz()});
    }
  });
}

double EmulatedLine::HeldUntilFrame(double cycle) const {
  if (!adapter_) return cycle;
  const double frame = kUsbFrameSeconds * kim_.clock_hz();
  return std::ceil(cycle / frame) * frame;
}

double EmulatedLine::CycleOf(Clock::time_point t) const {
  return std::chrono::duration<double>(t.time_since_epoch()).count() * kim_.clock_hz();
}

EmulatedLine::Clock::time_point EmulatedLine::Now() const {
  return Clock::time_point(
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Seconds())));
}

void EmulatedLine::RunTo(double cycle) {
  kim_.RunUntil(static_cast<std::uint64_t>(std::ceil(cycle)));
  // A machine that has jammed stops its clock; the host's goes on.
  now_ = std::max({now_, cycle, static_cast<double>(kim_.cycles())});
}

void EmulatedLine::SleepUntil(Clock::time_point until) { RunTo(CycleOf(until)); }

void EmulatedLine::Write(std::uint8_t c) {
  const std::string bytes =
      tamper_ ? tamper_(Toward::kMachine, c) : std::string(1, static_cast<char>(c));
  const double now = now_;
  for (const char byte : bytes)
    kim_.SendFromHost(static_cast<std::uint8_t>(byte), HeldUntilFrame(now));
}

void EmulatedLine::Drain() { RunTo(kim_.WireFreeAt()); }

std::optional<std::uint8_t> EmulatedLine::Read(Clock::time_point deadline) {
  const double until = CycleOf(deadline);
  for (;;) {
    if (!arrived_.empty() && arrived_.front().cycle <= now_) {
      const std::uint8_t byte = arrived_.front().byte;
      arrived_.pop_front();
      return byte;
    }
    if (now_ >= until) return std::nullopt;
    RunTo(std::min(until, now_ + kSliceCycles));
  }
}

void EmulatedLine::SetBaud(int baud, int stop_bits) {
  Drain();
  kim_.SetLine(baud, stop_bits);
  baud_ = baud;
}

}  // namespace kim1
