#include "log_timestamp.h"

namespace control {

namespace {

std::string Digits(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string FormatLongTime(const std::tm& moment, const RegionalSettings& settings) {
  int hour = moment.tm_hour;
  if (settings.twelve_hour_clock) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  std::string time = Digits(hour, settings.hour_leading_zero ? 2 : 1) + settings.time_separator +
                     Digits(moment.tm_min, 2) + settings.time_separator + Digits(moment.tm_sec, 2);
  if (!settings.twelve_hour_clock) return time;
  const std::string& designator =
      moment.tm_hour < 12 ? settings.am_designator : settings.pm_designator;
  if (designator.empty()) return time;
  return settings.designator_first ? designator + " " + time : time + " " + designator;
}

}  // namespace

std::string FormatTimestamp(const std::tm& moment, const RegionalSettings& settings) {
  return settings.short_date(moment) + " " + FormatLongTime(moment, settings);
}

std::string LogTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatTimestamp(local, ReadRegionalSettings());
}

}  // namespace control
