#include "half_period_detector.h"

#include <cmath>

namespace tape {

namespace {

constexpr double kHysteresisOfPeak = 1.0 / 3;
// About -80 dBFS: digital silence and dither make no crossings.
constexpr double kLeastHysteresis = 1e-4;
constexpr double kPeakReleaseSeconds = 0.02;

}  // namespace

HalfPeriodDetector::HalfPeriodDetector(double rate)
    : peak_decay_(std::exp(-1 / (rate * kPeakReleaseSeconds))) {}

std::optional<HalfPeriod> HalfPeriodDetector::Process(float sample, std::int64_t index) {
  const double magnitude = std::fabs(sample);
  peak_ = magnitude > peak_ ? magnitude : peak_ * peak_decay_;
  if ((previous_ <= 0) != (sample <= 0)) {
    last_zero_ = static_cast<double>(index - 1) + previous_ / (previous_ - sample);
  }
  previous_ = sample;
  const double hysteresis = std::fmax(kLeastHysteresis, kHysteresisOfPeak * peak_);
  const int side = sample > hysteresis ? 1 : (sample < -hysteresis ? -1 : side_);
  if (side == side_) return std::nullopt;
  side_ = side;
  std::optional<HalfPeriod> completed;
  if (last_crossing_) completed = HalfPeriod{last_zero_, last_zero_ - *last_crossing_};
  last_crossing_ = last_zero_;
  return completed;
}

}  // namespace tape
