#include "regional_settings.h"

#include <langinfo.h>
#include <locale.h>

namespace control {

namespace {

// strftime conversions of a date format as short-date tokens.
std::string DateTokens(const std::string& format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    char conversion = format[++i];
    // Glibc's alternative-digit and era modifiers change nothing here.
    if ((conversion == 'E' || conversion == 'O') && i + 1 < format.size()) conversion = format[++i];
    switch (conversion) {
      case 'd': out += "dd"; break;
      case 'e': out += "d"; break;
      case 'm': out += "MM"; break;
      case 'y': out += "yy"; break;
      case 'Y': out += "yyyy"; break;
      case 'D': out += "MM/dd/yy"; break;
      case 'F': out += "yyyy-MM-dd"; break;
      case '%': out += '%'; break;
      default: break;  // weekday and month names have no short-date token
    }
  }
  return out;
}

std::string ExpandTimeShorthands(std::string format) {
  for (const auto& [from, to] : {std::pair{"%T", "%H:%M:%S"}, {"%R", "%H:%M"}}) {
    for (auto at = format.find(from); at != std::string::npos; at = format.find(from)) {
      format.replace(at, 2, to);
    }
  }
  return format;
}

}  // namespace

RegionalSettings RegionalSettingsFromFormats(const std::string& date_format,
                                             const std::string& time_format,
                                             const std::string& am, const std::string& pm) {
  RegionalSettings settings;
  settings.short_date_format = DateTokens(date_format);
  const std::string time = ExpandTimeShorthands(time_format);
  const auto hour = time.find_first_of("HIkl", time.find('%'));
  if (hour != std::string::npos && hour > 0 && time[hour - 1] == '%') {
    const char h = time[hour];
    settings.twelve_hour_clock = h == 'I' || h == 'l';
    settings.hour_leading_zero = h == 'H' || h == 'I';
    const auto minute = time.find("%M", hour);
    if (minute != std::string::npos && minute > hour + 1) {
      settings.time_separator = time.substr(hour + 1, minute - hour - 1);
    }
  }
  const auto designator = time.find_first_of("pP", 1);
  if (designator != std::string::npos && time[designator - 1] == '%') {
    settings.designator_first = hour != std::string::npos && designator < hour;
  }
  settings.am_designator = am;
  settings.pm_designator = pm;
  return settings;
}

RegionalSettings ReadRegionalSettings() {
  const locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  const locale_t chosen = user ? user : newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  std::string time_format = nl_langinfo_l(T_FMT, chosen);
  if (time_format == "%r") time_format = nl_langinfo_l(T_FMT_AMPM, chosen);
  RegionalSettings settings = RegionalSettingsFromFormats(
      nl_langinfo_l(D_FMT, chosen), time_format, nl_langinfo_l(AM_STR, chosen),
      nl_langinfo_l(PM_STR, chosen));
  freelocale(chosen);
  return settings;
}

}  // namespace control
