#pragma once
// Times the half-periods of a filtered recording from its zero crossings.
// A crossing counts only once the wave has gone past the hysteresis on the
// other side: a third of its recent peak, so noise near zero and any level
// from -40 dBFS to clipped give the same crossings. The crossing's instant
// is interpolated between the two samples around zero, so a half-period is
// known to a fraction of a sample.
#include <cstdint>
#include <optional>

namespace tape {

struct HalfPeriod {
  double end = 0;     // in samples from the recording's start
  double length = 0;  // in samples
};

class HalfPeriodDetector {
 public:
  explicit HalfPeriodDetector(double rate);
  // The half-period that `sample` (the one at `index`) completes, if any.
  std::optional<HalfPeriod> Process(float sample, std::int64_t index);

 private:
  double peak_decay_;
  double peak_ = 0;
  float previous_ = 0;
  double last_zero_ = 0;
  int side_ = 0;  // +1 above, -1 below the hysteresis, 0 before either
  std::optional<double> last_crossing_;
};

}  // namespace tape
