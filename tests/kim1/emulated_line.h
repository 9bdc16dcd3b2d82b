#pragma once
// A tapelink::Line to the emulated KIM-1 in this process, on the machine's
// own time: what the dialogues write goes onto the teletype wire at the
// moment the line's clock says, what the host's UART receives is read at
// the cycle it arrived, and a wait runs the machine. So a whole dialogue of
// qorpaper's, paced load and fast receiver alike, runs as it would on a
// port, as fast as the emulator goes and the same every time. With the
// adapter, a character written waits for the next USB frame (1 ms) to go,
// and one received for the next frame to be read, as a USB adapter holds
// them; without, a UART's, what it received reaches the program 0.2 ms
// later (its interrupt and the driver). A tamper may change what goes onto the wire, either way.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "kim1_machine.h"
#include "link/line.h"

namespace kim1 {

enum class Toward { kMachine, kHost };

class EmulatedLine final : public tapelink::Line {
 public:
  using Clock = tapelink::Clock;
  // What goes onto the wire in place of `byte` (nothing, itself, others).
  using Tamper = std::function<std::string(Toward toward, std::uint8_t byte)>;

  EmulatedLine(Kim1& kim, int baud, bool adapter = false);

  void Write(std::uint8_t c) override;
  void Drain() override;
  std::optional<std::uint8_t> Read(Clock::time_point deadline) override;
  const std::string& name() const override { return name_; }
  int baud() const override { return baud_; }
  void SetBaud(int baud, int stop_bits) override;
  Clock::time_point Now() const override;
  void SleepUntil(Clock::time_point until) override;

  void set_tamper(Tamper tamper) { tamper_ = std::move(tamper); }
  // The host's time since the machine started.
  double Seconds() const { return now_ / kim_.clock_hz(); }

 private:
  struct Arrived {
    std::uint8_t byte;
    double cycle;  // when the host may read it
  };
  double CycleOf(Clock::time_point t) const;
  double HeldUntilFrame(double cycle) const;
  void RunTo(double cycle);

  Kim1& kim_;
  int baud_;
  bool adapter_;
  std::string name_ = "the emulated KIM-1";
  std::deque<Arrived> arrived_;
  Tamper tamper_;
  double now_ = 0;  // in the machine's cycles
};

}  // namespace kim1
