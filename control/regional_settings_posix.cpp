#include <langinfo.h>
#include <locale.h>

#include <memory>
#include <type_traits>

#include "regional_settings.h"

namespace control {

namespace {

using TimeLocale = std::shared_ptr<std::remove_pointer_t<locale_t>>;

// Nothing when the locale is not installed.
TimeLocale NewTimeLocale(const char* name) {
  const locale_t locale = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return nullptr;
  return TimeLocale(locale, freelocale);
}

// strftime gives 0 both for an empty result and for a buffer too small, so
// the buffer grows a few times before the result is taken as empty.
std::string FormatIn(const TimeLocale& locale, const std::string& format, const std::tm& moment) {
  std::string out(64, '\0');
  for (;;) {
    // Without a locale of its own (out of memory) the process's locale writes it.
    const std::size_t length =
        locale ? strftime_l(out.data(), out.size(), format.c_str(), &moment, locale.get())
               : std::strftime(out.data(), out.size(), format.c_str(), &moment);
    if (length > 0 || out.size() >= 4096) {
      out.resize(length);
      return out;
    }
    out.resize(out.size() * 4);
  }
}

DateFormatter DateIn(TimeLocale locale, std::string format) {
  return [locale = std::move(locale), format = std::move(format)](const std::tm& moment) {
    return FormatIn(locale, format, moment);
  };
}

}  // namespace

DateFormatter CLocaleDate(std::string format) {
  return DateIn(NewTimeLocale("C"), std::move(format));
}

RegionalSettings ReadRegionalSettings() {
  TimeLocale user = NewTimeLocale("");
  if (!user) user = NewTimeLocale("C");
  if (!user) return {};
  std::string time_format = nl_langinfo_l(T_FMT, user.get());
  if (time_format == "%r") time_format = nl_langinfo_l(T_FMT_AMPM, user.get());
  RegionalSettings settings = RegionalSettingsFromFormats(
      time_format, nl_langinfo_l(AM_STR, user.get()), nl_langinfo_l(PM_STR, user.get()));
  settings.short_date = DateIn(std::move(user), "%x");
  return settings;
}

}  // namespace control
