#include <gtest/gtest.h>

#include "control/error_text.h"

namespace {

TEST(ErrorBoxText, AppendsADotAfterACharacterAboveIt) {
  const struct { const char* failure; const char* shown; } cases[] = {
      {"Stream write error", "Stream write error."},
      {"Disk full", "Disk full."},
      {"I/O error 5", "I/O error 5."},             // '5' is above '.'
      {"Cannot create file \"/x\". Is a directory", "Cannot create file \"/x\". Is a directory."},
      {"ends with a dot.", "ends with a dot."},
      {"ends with a comma,", "ends with a comma,"},  // ',' is below '.'
      {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    EXPECT_EQ(control::ErrorBoxText(c.failure), c.shown);
  }
}

}  // namespace
