#include "log_timestamp.h"

#include <string_view>

namespace control {

namespace {

std::string Digits(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::string FormatShortDate(const std::tm& moment, std::string_view format) {
  const int day = moment.tm_mday;
  const int month = moment.tm_mon + 1;
  const int year = moment.tm_year + 1900;
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    if (c == 'd') {
      out += Digits(day, run >= 2 ? 2 : 1);
    } else if (c == 'M') {
      out += Digits(month, run >= 2 ? 2 : 1);
    } else if (c == 'y') {
      out += run >= 3 ? Digits(year, 4) : Digits(year % 100, 2);
    } else {
      out.append(run, c);
    }
    i += run;
  }
  return out;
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
  return FormatShortDate(moment, settings.short_date_format) + " " +
         FormatLongTime(moment, settings);
}

std::string LogTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return FormatTimestamp(local, ReadRegionalSettings());
}

}  // namespace control
