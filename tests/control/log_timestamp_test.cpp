#include "control/log_timestamp.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "control/regional_settings.h"
#include "support/generated_locales.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ScopedEnv;

// A whole moment, weekday included, as the clock gives it.
std::tm Moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  const std::time_t t = ::timegm(&moment);
  ::gmtime_r(&t, &moment);
  return moment;
}

control::RegionalSettings German() { return {}; }

control::RegionalSettings UnitedStates() {
  control::RegionalSettings us;
  us.short_date = control::CLocaleDate("%-m/%-d/%Y");
  us.hour_leading_zero = false;
  us.twelve_hour_clock = true;
  return us;
}

control::RegionalSettings DesignatorFirst() {
  control::RegionalSettings s = UnitedStates();
  s.short_date = control::CLocaleDate("%Y-%m-%d");
  s.designator_first = true;
  s.am_designator = "vorm.";
  s.pm_designator = "nachm.";
  return s;
}

control::RegionalSettings DotsAndShortYear() {
  control::RegionalSettings s;
  s.short_date = control::CLocaleDate("%-d/%-m/%y");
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

TEST(RegionalSettingsFromFormats, ReadsTheCLibrarysTimeFormats) {
  const struct {
    const char* time;
    const char* separator;
    bool leading_zero, twelve_hour, designator_first;
  } cases[] = {
      {"%H:%M:%S", ":", true, false, false},    // C
      {"%T", ":", true, false, false},          // de_DE
      {"%I:%M:%S %p", ":", true, true, false},  // en_US
      {"%l.%M.%S %p", ".", false, true, false},
      {"%p %I:%M:%S", ":", true, true, true},
      {"%k:%M:%S", ":", false, false, false},
      {"%OI:%OM:%OS %p", ":", true, true, false},  // my_MM: alternative digits
      {"%-I:%M:%S %p", ":", false, true, false},
      {"%0l:%M:%S %p", ":", true, true, false},
      {"kl. %H.%M %z", ".", true, false, false},   // nb_NO: no seconds
      {"%H時%M分%S秒", ":", true, false, false},   // units, no separator
      {"%Z %I:%M:%S %p", ":", true, true, false},  // ar_EG: the zone first
      {"%p%I.%M.%S %Z", ".", true, true, true},    // te_IN
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    const auto s = control::RegionalSettingsFromFormats(c.time, "AM", "PM");
    EXPECT_EQ(s.time_separator, c.separator);
    EXPECT_EQ(s.hour_leading_zero, c.leading_zero);
    EXPECT_EQ(s.twelve_hour_clock, c.twelve_hour);
    EXPECT_EQ(s.designator_first, c.designator_first);
  }
  // Without designators a 12-hour time could not tell 9 from 21.
  EXPECT_FALSE(control::RegionalSettingsFromFormats("%I:%M:%S", "", "").twelve_hour_clock);
}

// Real locales, made in the test's own folder. The date must be exactly what
// strftime's "%x" gives there, read in the user's LC_TIME while the process
// runs in another locale; the time follows the rules: the hour as the
// locale's clock has it, two-digit minutes and seconds, the separator, the
// designator in its place.
struct LocaleCase {
  const char* name;
  const char* morning;    // 09:05:04
  const char* afternoon;  // 15:05:04
};

const LocaleCase kLocales[] = {
    {"C", "09:05:04", "15:05:04"},           {"en_US", "09:05:04 AM", "03:05:04 PM"},
    {"de_DE", "09:05:04", "15:05:04"},       {"cs_CZ", "09:05:04", "15:05:04"},
    {"ca_ES", "09:05:04", "15:05:04"},       {"nb_NO", "09.05.04", "15.05.04"},
    {"en_PH", "09:05:04 AM", "03:05:04 PM"}, {"my_MM", "09:05:04 နံနက်", "03:05:04 ညနေ"},
    {"th_TH", "09:05:04", "15:05:04"},       {"ja_JP", "09:05:04", "15:05:04"},
    {"ko_KR", "09:05:04", "15:05:04"},       {"ar_EG", "09:05:04 ص", "03:05:04 م"},
    {"fa_IR", "09:05:04", "15:05:04"},       {"ta_IN", "காலை 09:05:04", "மாலை 03:05:04"},
    {"te_IN", "ఉ. 09.05.04", "సా. 03.05.04"}, {"so_SO", "9:05:04 subaxnimo", "3:05:04 galabnimo"},
};

class LocaleTimestamps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> names;
    for (const auto& c : kLocales) {
      if (std::string(c.name) != "C") names.push_back(c.name);
    }
    locales_ = new testing_support::GeneratedLocales(names);
  }
  static void TearDownTestSuite() {
    delete locales_;
    locales_ = nullptr;
  }

  static std::string LocaleName(const LocaleCase& c) {
    return std::string(c.name) == "C" ? "C" : std::string(c.name) + ".UTF-8";
  }

  // What the C library itself makes of "%x" in that locale.
  static std::string ShortDateIn(const std::string& locale, const std::tm& moment) {
    ScopedEnv env({{"LOCPATH", locales_->locpath()}});
    if (std::setlocale(LC_TIME, locale.c_str()) == nullptr) return "no locale " + locale;
    char text[256];
    const std::size_t length = std::strftime(text, sizeof text, "%x", &moment);
    std::setlocale(LC_TIME, "C");
    return std::string(text, length);
  }

  static testing_support::GeneratedLocales* locales_;
};

testing_support::GeneratedLocales* LocaleTimestamps::locales_ = nullptr;

TEST_F(LocaleTimestamps, DateIsTheLocalesOwnShortDateAndTimeKeepsTheRules) {
  const std::tm morning = Moment(2021, 3, 7, 9, 5, 4);
  const std::tm afternoon = Moment(2026, 12, 23, 15, 5, 4);
  for (const auto& c : kLocales) {
    SCOPED_TRACE(c.name);
    const std::string locale = LocaleName(c);
    const std::string morning_date = ShortDateIn(locale, morning);
    const std::string afternoon_date = ShortDateIn(locale, afternoon);
    ScopedEnv env({{"LOCPATH", locales_->locpath()},
                   {"LC_ALL", std::nullopt},
                   {"LC_TIME", locale},
                   {"LANG", "C"}});
    // The process itself runs in another locale meanwhile.
    const char* other = std::string(c.name) == "ja_JP" ? "de_DE.UTF-8" : "ja_JP.UTF-8";
    ASSERT_NE(std::setlocale(LC_TIME, other), nullptr);
    const auto settings = control::ReadRegionalSettings();
    EXPECT_EQ(control::FormatTimestamp(morning, settings), morning_date + " " + c.morning);
    EXPECT_EQ(control::FormatTimestamp(afternoon, settings), afternoon_date + " " + c.afternoon);
    std::setlocale(LC_TIME, "C");
  }
}

// A locale that cannot be loaded, as on a machine with only the C locales,
// also where LOCPATH names a folder without it: the C library's own rules,
// and under the sanitizers nothing of the failed load is left allocated.
TEST(ReadRegionalSettings, ALocaleThatIsNotInstalledGivesC) {
  const testing_support::TempDir no_locales;
  const struct {
    ScopedEnv::Value locpath;
    const char* locale;
  } cases[] = {{std::nullopt, "xx_NOWHERE.UTF-8"}, {no_locales.root().string(), "cs_CZ.UTF-8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    ScopedEnv env({{"LOCPATH", c.locpath}, {"LC_ALL", c.locale}});
    EXPECT_EQ(
        control::FormatTimestamp(Moment(2021, 3, 7, 9, 5, 4), control::ReadRegionalSettings()),
        "03/07/21 09:05:04");
  }
}

// Far from Greenwich, so a clock read in UTC gives another hour and, most of
// the day, another date.
TEST(LogTimestamp, ReadsTheClockInLocalTime) {
  const auto stamp_of = [](std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, "%m/%d/%y %H:%M:%S", &local));
  };
  {
    ScopedEnv env({{"LC_ALL", "C"}, {"TZ", "QOR-14"}});
    ::tzset();
    const std::time_t before = std::time(nullptr);
    const std::string stamp = control::LogTimestamp();
    const std::time_t after = std::time(nullptr);
    EXPECT_TRUE(stamp == stamp_of(before) || stamp == stamp_of(after))
        << stamp << " is not " << stamp_of(before);
  }
  ::tzset();
}

}  // namespace
