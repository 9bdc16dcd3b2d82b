#pragma once
// Progress of a transfer on standard error: a bar redrawn in place when it
// is a terminal; nothing until the result line otherwise.
#include <chrono>
#include <cstddef>
#include <ostream>

namespace tapelink {

struct ProgressCounts {
  int records_sent = 0;
  int records_total = 0;
  std::size_t bytes_sent = 0;
  std::size_t bytes_total = 0;
  double seconds_left = 0;
};

class Progress {
 public:
  Progress(std::ostream& out, bool terminal);
  // Redraws at most ten times a second, and always the last state.
  void Show(const ProgressCounts& counts, bool last = false);
  // Ends the bar's line, if one was drawn.
  void End();
  double ElapsedSeconds() const;

 private:
  std::ostream& out_;
  bool terminal_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point drawn_at_;
};

// "1:05" for 65 seconds, "1:02:03" past the hour.
std::string DurationText(double seconds);

}  // namespace tapelink
