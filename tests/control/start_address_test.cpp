#include <gtest/gtest.h>

#include "control/start_address.h"
#include "support/recording_reporter.h"

namespace {

const std::string kNotANumber = "Not a valid number, hex or decimal expected";
const std::string kOutOfRange = "Number out of range, maximum 65535";

TEST(ParseStartAddress, AcceptedTexts) {
  const struct { const char* text; std::int32_t value; } cases[] = {
      {"$0200", 512},     {"", 0},          {"  $200", 512},   {"0x200", 512},
      {"x200", 512},      {"X200", 512},    {"0X200", 512},    {"+$200", 512},
      {"$abc", 2748},     {"$AbC", 2748},   {"0200", 200},     {"65535", 65535},
      {"$FFFF", 65535},   {"$0000FFFF", 65535}, {"0", 0},      {"-0", 0},
      {"$0", 0},          {"-$FFFFFFFF", 1}, {"00000000000000512", 512},
      {"$00000000000200", 512}, {"+0", 0},  {"   7", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing_support::RecordingReporter reporter;
    const auto parsed = control::ParseStartAddress(c.text, 65535, reporter);
    EXPECT_FALSE(parsed.failed);
    EXPECT_EQ(parsed.value, c.value);
    EXPECT_TRUE(reporter.messages.empty());
  }
}

TEST(ParseStartAddress, RejectedTextsGiveOneMessage) {
  const struct { const char* text; const std::string& message; } cases[] = {
      {"$10000", kOutOfRange},      {"65536", kOutOfRange},  {"2147483647", kOutOfRange},
      {"-1", kOutOfRange},          {"-$200", kOutOfRange},  {"$FFFFFFFF", kOutOfRange},
      {"-2147483648", kOutOfRange}, {"$80000000", kOutOfRange}, {"-$80000000", kOutOfRange},
      {"abc", kNotANumber},         {"$", kNotANumber},      {"0x", kNotANumber},
      {"+", kNotANumber},           {"-", kNotANumber},      {"   ", kNotANumber},
      {"200 ", kNotANumber},        {"$ 200", kNotANumber},  {" $ 200", kNotANumber},
      {"- 5", kNotANumber},         {"--5", kNotANumber},    {"1e3", kNotANumber},
      {"0$10", kNotANumber},        {"2147483648", kNotANumber}, {"-2147483649", kNotANumber},
      {"$100000000", kNotANumber},  {"\t200", kNotANumber},  {"$12G", kNotANumber},
      {"+-5", kNotANumber},         {"0x0x5", kNotANumber},  {"$-5", kNotANumber}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing_support::RecordingReporter reporter;
    EXPECT_TRUE(control::ParseStartAddress(c.text, 65535, reporter).failed);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{c.message});
  }
}

TEST(ParseStartAddress, TheMaximumIsTheCallers) {
  testing_support::RecordingReporter reporter;
  EXPECT_TRUE(control::ParseStartAddress("256", 255, reporter).failed);
  EXPECT_FALSE(control::ParseStartAddress("255", 255, reporter).failed);
  EXPECT_EQ(reporter.messages, std::vector<std::string>{"Number out of range, maximum 255"});
}

}  // namespace
