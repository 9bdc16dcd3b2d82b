#include "regional_settings.h"

#include <string_view>
#include <vector>

namespace control {

namespace {

// One conversion of a C library time format, in glibc's syntax:
// "%" [flag - _ 0 ^ #] [width] [modifier E or O] letter.
struct Conversion {
  std::size_t begin = 0;  // the "%"
  std::size_t end = 0;    // just after the letter
  char flag = 0;
  char letter = 0;
};

std::vector<Conversion> ConversionsOf(std::string_view format) {
  std::vector<Conversion> found;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    Conversion c;
    c.begin = i++;
    if (i < format.size() && std::string_view("-_0^#").find(format[i]) != std::string_view::npos) {
      c.flag = format[i++];
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
    if (i == format.size()) break;
    c.letter = format[i];
    c.end = i + 1;
    found.push_back(c);
  }
  return found;
}

std::string ExpandTimeShorthands(const std::string& format) {
  std::string out;
  std::size_t copied = 0;
  for (const Conversion& c : ConversionsOf(format)) {
    if (c.letter != 'T' && c.letter != 'R') continue;
    out += format.substr(copied, c.begin - copied);
    out += c.letter == 'T' ? "%H:%M:%S" : "%H:%M";
    copied = c.end;
  }
  return out + format.substr(copied);
}

const Conversion* FirstOf(const std::vector<Conversion>& conversions, std::string_view letters,
                          std::size_t from = 0) {
  for (const Conversion& c : conversions) {
    if (c.begin >= from && letters.find(c.letter) != std::string_view::npos) return &c;
  }
  return nullptr;
}

// The text between hour and minutes, where the same text also stands
// between minutes and seconds (or the format shows no seconds). A locale
// that writes units instead (14時05分04秒) has no separator: the colon
// stands in.
std::string SeparatorOf(const std::string& format, const Conversion& hour, const Conversion& minute,
                        const Conversion* second) {
  const std::string separator = format.substr(hour.end, minute.begin - hour.end);
  if (separator.empty()) return ":";
  if (second && format.substr(minute.end, second->begin - minute.end) != separator) return ":";
  return separator;
}

}  // namespace

RegionalSettings RegionalSettingsFromFormats(const std::string& time_format, const std::string& am,
                                             const std::string& pm) {
  RegionalSettings settings;
  settings.am_designator = am;
  settings.pm_designator = pm;
  const std::string format = ExpandTimeShorthands(time_format);
  const auto conversions = ConversionsOf(format);
  const Conversion* hour = FirstOf(conversions, "HIkl");
  if (hour == nullptr) return settings;
  // %H and %I pad with a zero and %k and %l with a blank, unless a flag
  // says otherwise.
  const bool pads_zero = hour->letter == 'H' || hour->letter == 'I';
  settings.hour_leading_zero =
      hour->flag == '0' || (pads_zero && hour->flag != '-' && hour->flag != '_');
  // A 12-hour time without designators could not tell morning from evening.
  settings.twelve_hour_clock =
      (hour->letter == 'I' || hour->letter == 'l') && !(am.empty() && pm.empty());
  const Conversion* designator = FirstOf(conversions, "pP");
  settings.designator_first = designator != nullptr && designator->begin < hour->begin;
  if (const Conversion* minute = FirstOf(conversions, "M", hour->end)) {
    settings.time_separator =
        SeparatorOf(format, *hour, *minute, FirstOf(conversions, "S", minute->end));
  }
  return settings;
}

}  // namespace control
