#include "libserialport_line.h"

#include "interrupt.h"
#include "line_wait.h"
#include "link_failure.h"

namespace tapelink {

namespace {

sp_flowcontrol FlowOf(Flow flow) {
  switch (flow) {
    case Flow::kXonXoff: return SP_FLOWCONTROL_XONXOFF;
    case Flow::kRtsCts: return SP_FLOWCONTROL_RTSCTS;
    case Flow::kNone: break;
  }
  return SP_FLOWCONTROL_NONE;
}

// A port that takes nothing for this long is held by flow control.
constexpr std::chrono::seconds kWriteStall{10};

}  // namespace

LibSerialPortLine::LibSerialPortLine(std::unique_ptr<SavedLineSettings> settings,
                                     const std::string& path, const LineOptions& options)
    : settings_(std::move(settings)), name_(path), baud_(options.baud) {
  Check(sp_get_port_by_name(path.c_str(), &port_.handle), "cannot find serial port " + path);
  Check(sp_open(port_.handle, SP_MODE_READ_WRITE), "cannot open serial port " + path);
  port_.open = true;
  const std::string setting = "cannot set " + path + " to ";
  Check(sp_set_baudrate(port_.handle, options.baud), setting + std::to_string(options.baud) + " baud");
  Check(sp_set_bits(port_.handle, 8), setting + "8 data bits");
  Check(sp_set_parity(port_.handle, SP_PARITY_NONE), setting + "no parity");
  Check(sp_set_stopbits(port_.handle, 1), setting + "1 stop bit");
  Check(sp_set_flowcontrol(port_.handle, FlowOf(options.flow)), setting + "the flow control asked for");
}

void LibSerialPortLine::Check(sp_return result, const std::string& what) const {
  if (result >= SP_OK) return;
  std::string cause = result == SP_ERR_SUPP ? "the port does not support it"
                      : result == SP_ERR_MEM ? "out of memory"
                      : result == SP_ERR_ARG ? "no such port"
                                             : "failed";
  if (result == SP_ERR_FAIL) {
    // The system's own reason, as libserialport recorded it.
    char* text = sp_last_error_message();
    if (text != nullptr) cause = text;
    sp_free_error_message(text);
  }
  throw LinkFailure(what + ": " + cause);
}

void LibSerialPortLine::Write(std::uint8_t c) {
  const auto give_up = Clock::now() + kWriteStall;
  for (;;) {
    ThrowIfInterrupted();
    const int slice = NextSliceMs(give_up);
    if (slice == 0) {
      throw LinkFailure(name_ + " takes no characters: is flow control (--flow) holding it?");
    }
    const sp_return written = sp_blocking_write(port_.handle, &c, 1, static_cast<unsigned>(slice));
    if (written < 0) throw LinkFailure(HangUpMessage(name_));
    if (written == 1) return;
  }
}

void LibSerialPortLine::Drain() {
  if (sp_drain(port_.handle) < 0) throw LinkFailure(HangUpMessage(name_));
}

std::optional<std::uint8_t> LibSerialPortLine::Read(Clock::time_point deadline) {
  return ReadInSlices(deadline, [this](int slice_ms) -> std::optional<std::uint8_t> {
    std::uint8_t c = 0;
    // A timeout of 0 would wait for ever; the last look does not wait.
    const sp_return got = slice_ms == 0
                              ? sp_nonblocking_read(port_.handle, &c, 1)
                              : sp_blocking_read(port_.handle, &c, 1, static_cast<unsigned>(slice_ms));
    if (got < 0) throw LinkFailure(HangUpMessage(name_));
    if (got == 1) return c;
    return std::nullopt;
  });
}

}  // namespace tapelink
