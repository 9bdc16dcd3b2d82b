#pragma once
// A pseudo-terminal with the simulated KIM-1 monitor on its master side and
// the real qorpaper (or the program under test) on its slave side, each in
// a process of its own.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "program_under_test.h"
#include "support/temp_dir.h"

namespace link_testing {

using testing_support::Bytes;

struct Outcome {
  int status = -1;  // the exit status, 128 + signal for a signalled end
  std::string error_output;
  double seconds = 0;
  double seconds_after_interrupt = 0;  // from the SIGINT, when one was sent
};

class LinkRig {
 public:
  LinkRig();
  LinkRig(const LinkRig&) = delete;
  LinkRig& operator=(const LinkRig&) = delete;
  ~LinkRig();

  // kim_monitor_sim (or another simulated monitor's `program`) with
  // `options`, its memory and log kept in the folder.
  void StartMonitor(const std::vector<std::string>& options,
                    const std::string& program = KIM_MONITOR_SIM);
  // SIGTERM; it writes its memory and log then. The line hangs up.
  void StopMonitor();
  // qorpaper with `arguments`, on this rig's port; with `interrupt_after`,
  // sent SIGINT that long after it has set the port up.
  Outcome Qorpaper(const std::vector<std::string>& arguments,
                   std::chrono::milliseconds interrupt_after = std::chrono::milliseconds::zero());

  // `arguments` (a command, then its own) with this rig's port, `baud` and
  // `machine`, and a timeout long enough for a simulated monitor's dump.
  std::vector<std::string> OnMachine(const std::string& machine, int baud,
                                     std::vector<std::string> arguments) const;

  Bytes Memory(std::uint16_t from, std::size_t size) const;
  std::string MonitorLog() const;
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  // The name qorpaper opens the port by (see PortAlias).
  const std::string& port() const { return alias_->name(); }
  // A child still running this long after its start is killed.
  void set_child_limit(std::chrono::seconds limit) { child_limit_ = limit; }
  int slave() const { return slave_; }

 private:
  testing_support::TempDir folder_;
  int master_ = -1;
  int slave_ = -1;
  std::unique_ptr<PortAlias> alias_;
  pid_t monitor_ = -1;
  // Longer than any test may take.
  std::chrono::seconds child_limit_{60};
};

}  // namespace link_testing
