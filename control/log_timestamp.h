#pragma once
// The date and time that end the log's header and "Log file saved " lines.
#include <ctime>
#include <string>

#include "regional_settings.h"

namespace control {

// The short date, one blank, the long time: hour, minutes and seconds with the
// time separator; minutes and seconds always two digits; on a 12-hour clock
// the designator after the seconds (one blank) or before the hour.
std::string FormatTimestamp(const std::tm& moment, const RegionalSettings& settings);

// Now, in the user's current regional settings. The clock is read once, so a
// stamp taken at midnight cannot pair one day's date with the next day's time.
std::string LogTimestamp();

}  // namespace control
