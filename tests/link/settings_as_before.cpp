/*
 * Compares two termios snapshots with EXPECT checks, so one call reports all the differences and
 * the test goes on. The speeds are compared in both cases; under Wine only the masked frame and
 * flow bits follow, otherwise the whole flag words and the control characters.
 */
#include "settings_as_before.h"

#include <gtest/gtest.h>

#include <cstring>

#include "program_under_test.h"

namespace link_testing {

namespace {

constexpr tcflag_t kFrame = CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS;
constexpr tcflag_t kSoftwareFlow = IXON | IXOFF;

}  // namespace

void ExpectSettingsAsBefore(const struct termios& after, const struct termios& before) {
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  EXPECT_EQ(cfgetispeed(&after), cfgetispeed(&before));
  if (UnderWine()) {
    EXPECT_EQ(after.c_cflag & kFrame, before.c_cflag & kFrame);
    EXPECT_EQ(after.c_iflag & kSoftwareFlow, before.c_iflag & kSoftwareFlow);
    return;
  }
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
}

}  // namespace link_testing
