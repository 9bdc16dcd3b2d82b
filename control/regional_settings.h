#pragma once
// The user's regional date and time formats, as the log's timestamps use
// them.
#include <string>

namespace control {

struct RegionalSettings {
  // Tokens d, dd, M, MM, yy, yyyy; every other character stands for itself.
  std::string short_date_format = "dd.MM.yyyy";
  std::string time_separator = ":";
  bool hour_leading_zero = true;
  bool twelve_hour_clock = false;
  std::string am_designator = "AM";
  std::string pm_designator = "PM";
  bool designator_first = false;
};

// Reads LC_TIME of the user's environment (LC_ALL, LC_TIME, LANG), whatever
// the process's own locale is.
RegionalSettings ReadRegionalSettings();

// The same from the C library's format strings: `date_format` as D_FMT,
// `time_format` as T_FMT (or T_FMT_AMPM where T_FMT is "%r").
RegionalSettings RegionalSettingsFromFormats(const std::string& date_format,
                                             const std::string& time_format,
                                             const std::string& am, const std::string& pm);

}  // namespace control
