#pragma once
// A serial port through libserialport: real devices (ttyS, ttyUSB, ttyACM).
#include <libserialport.h>

#include <memory>

#include "line_options.h"
#include "saved_line_settings.h"

namespace tapelink {

class LibSerialPortLine final : public Line {
 public:
  // Keeps `settings` (the device as it was) until after sp_close.
  LibSerialPortLine(std::unique_ptr<SavedLineSettings> settings, const std::string& path,
                    const LineOptions& options);

  void Write(std::uint8_t c) override;
  void Drain() override;
  std::optional<std::uint8_t> Read(Clock::time_point deadline) override;
  const std::string& name() const override { return name_; }
  int baud() const override { return baud_; }

 private:
  void Check(sp_return result, const std::string& what) const;

  // Closed, once opened, and freed on every way out, a throwing
  // constructor's among them.
  struct Port {
    Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    ~Port() {
      if (open) sp_close(handle);
      sp_free_port(handle);
    }
    sp_port* handle = nullptr;
    bool open = false;
  };

  // First, so that it is destroyed last: the restore follows sp_close.
  std::unique_ptr<SavedLineSettings> settings_;
  std::string name_;
  int baud_;
  Port port_;
};

}  // namespace tapelink
