#include "progress.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tapelink {

namespace {

constexpr int kBarWidth = 24;
constexpr std::chrono::milliseconds kRedrawEvery{100};

}  // namespace

std::string DurationText(double seconds) {
  const long total = std::lround(std::max(seconds, 0.0));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

Progress::Progress(std::ostream& out, bool terminal)
    : out_(out), terminal_(terminal), started_(std::chrono::steady_clock::now()) {}

double Progress::ElapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void Progress::Show(const ProgressCounts& counts, bool last) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && !last && now - drawn_at_ < kRedrawEvery) return;
  drawn_ = true;
  drawn_at_ = now;
  const int filled =
      counts.records_total == 0 ? 0 : kBarWidth * counts.records_sent / counts.records_total;
  out_ << '\r' << '[' << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] "
       << counts.records_sent << '/' << counts.records_total << " records  " << counts.bytes_sent
       << '/' << counts.bytes_total << " bytes  " << DurationText(ElapsedSeconds()) << " elapsed  "
       << DurationText(counts.seconds_left) << " left " << std::flush;
}

void Progress::End() {
  if (drawn_) out_ << '\n' << std::flush;
  drawn_ = false;
}

}  // namespace tapelink
