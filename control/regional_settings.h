#pragma once
// The user's regional date and time formats, as the log's timestamps use
// them.
#include <ctime>
#include <functional>
#include <string>

namespace control {

// Writes a date as the user's short date.
using DateFormatter = std::function<std::string(const std::tm&)>;

// strftime's `format` with the C locale's names.
DateFormatter CLocaleDate(std::string format);

struct RegionalSettings {
  DateFormatter short_date = CLocaleDate("%d.%m.%Y");
  std::string time_separator = ":";
  bool hour_leading_zero = true;
  bool twelve_hour_clock = false;
  std::string am_designator = "AM";
  std::string pm_designator = "PM";
  bool designator_first = false;
};

// LC_TIME of the user's environment (LC_ALL, LC_TIME, LANG), whatever the
// process's own locale is: the short date is that locale's own "%x".
RegionalSettings ReadRegionalSettings();

// The time rules from the C library's time format (T_FMT, or T_FMT_AMPM
// where T_FMT is "%r") and designators; the short date is left as it is.
RegionalSettings RegionalSettingsFromFormats(const std::string& time_format,
                                             const std::string& am, const std::string& pm);

}  // namespace control
