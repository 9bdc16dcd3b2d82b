#include <gtest/gtest.h>

#include "control/file_type.h"

namespace {

TEST(FileTypeOf, WhatFollowsTheLastDotOfTheName) {
  const struct { const char* path; const char* type; } cases[] = {
      {"/work/prog.bin", "BIN"},      {"/work/Prog.Pap", "PAP"},
      {"/work/archive.tar.pap", "PAP"}, {"/work/.pap", "PAP"},
      {"/work/prog.hex", "HEX"},      {"/work/prog", ""},
      {"/work/prog.", ""},            {"/work/my.dir/prog", ""},
      {"prog.bin", "BIN"},            {"", ""},
      {"/work/prog.b1n", "B1N"},      {"/work/d:x.pap", "PAP"},
      {"/work/a.pap:b", ""},          // a colon after the dot ends the name's type too
      {"/work/naïve.pâp", "PâP"},     // letters beyond ASCII stay as they are
      {"/work/x.pap\\y", "PAP\\Y"}};  // a backslash is an ordinary character here
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(control::FileTypeOf(c.path), c.type);
  }
}

}  // namespace
