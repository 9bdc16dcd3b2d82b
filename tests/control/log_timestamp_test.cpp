#include <gtest/gtest.h>

#include <cstdlib>

#include "control/log_timestamp.h"
#include "control/regional_settings.h"

namespace {

std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  return moment;
}

control::RegionalSettings German() { return {}; }

control::RegionalSettings UnitedStates() {
  control::RegionalSettings us;
  us.short_date_format = "M/d/yyyy";
  us.hour_leading_zero = false;
  us.twelve_hour_clock = true;
  return us;
}

control::RegionalSettings DesignatorFirst() {
  control::RegionalSettings s = UnitedStates();
  s.short_date_format = "yyyy-MM-dd";
  s.designator_first = true;
  s.am_designator = "vorm.";
  s.pm_designator = "nachm.";
  return s;
}

control::RegionalSettings DotsAndShortYear() {
  control::RegionalSettings s;
  s.short_date_format = "d/M/yy";
  s.time_separator = ".";
  return s;
}

TEST(FormatTimestamp, RegionalFormats) {
  const struct {
    std::tm moment;
    control::RegionalSettings settings;
    const char* text;
  } cases[] = {
      {Moment(2021, 3, 7, 9, 5, 4), German(), "07.03.2021 09:05:04"},
      {Moment(2021, 3, 7, 9, 5, 4), UnitedStates(), "3/7/2021 9:05:04 AM"},
      {Moment(2021, 12, 31, 23, 59, 59), UnitedStates(), "12/31/2021 11:59:59 PM"},
      {Moment(2021, 3, 7, 0, 0, 0), UnitedStates(), "3/7/2021 12:00:00 AM"},
      {Moment(2021, 3, 7, 12, 30, 0), UnitedStates(), "3/7/2021 12:30:00 PM"},
      {Moment(2021, 3, 7, 0, 0, 0), German(), "07.03.2021 00:00:00"},
      {Moment(2021, 3, 7, 15, 1, 2), DesignatorFirst(), "2021-03-07 nachm. 3:01:02"},
      {Moment(2005, 11, 9, 8, 7, 6), DotsAndShortYear(), "9/11/05 08.07.06"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(control::FormatTimestamp(c.moment, c.settings), c.text);
  }
}

TEST(RegionalSettingsFromFormats, ReadsTheCLibrarysFormats) {
  const struct {
    const char* date;
    const char* time;
    const char* date_tokens;
    const char* separator;
    bool leading_zero, twelve_hour, designator_first;
  } cases[] = {
      {"%m/%d/%y", "%H:%M:%S", "MM/dd/yy", ":", true, false, false},   // C
      {"%d.%m.%Y", "%T", "dd.MM.yyyy", ":", true, false, false},       // de_DE
      {"%m/%d/%Y", "%I:%M:%S %p", "MM/dd/yyyy", ":", true, true, false},  // en_US
      {"%D", "%l.%M.%S %p", "MM/dd/yy", ".", false, true, false},
      {"%F", "%p %I:%M:%S", "yyyy-MM-dd", ":", true, true, true},
      {"%e/%m/%Y", "%k:%M:%S", "d/MM/yyyy", ":", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    const auto s = control::RegionalSettingsFromFormats(c.date, c.time, "AM", "PM");
    EXPECT_EQ(s.short_date_format, c.date_tokens);
    EXPECT_EQ(s.time_separator, c.separator);
    EXPECT_EQ(s.hour_leading_zero, c.leading_zero);
    EXPECT_EQ(s.twelve_hour_clock, c.twelve_hour);
    EXPECT_EQ(s.designator_first, c.designator_first);
  }
}

TEST(ReadRegionalSettings, TakesTheUsersLcTime) {
  ::setenv("LC_ALL", "C", 1);
  const auto s = control::ReadRegionalSettings();
  ::unsetenv("LC_ALL");
  EXPECT_EQ(s.short_date_format, "MM/dd/yy");
  EXPECT_FALSE(s.twelve_hour_clock);
  EXPECT_EQ(control::FormatTimestamp(Moment(2021, 3, 7, 9, 5, 4), s), "03/07/21 09:05:04");
}

}  // namespace
