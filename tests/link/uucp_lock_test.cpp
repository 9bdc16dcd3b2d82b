// The lock files other programs leave for a port they hold.
#include "link/uucp_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace link_testing {
namespace {

TEST(UucpLockTest, NamesOnlyAProcessThatStillRuns) {
  testing_support::TempDir folder;
  const auto lock = [&](const std::string& content) {
    std::ofstream(folder.Path("LCK..ttyUSB0"), std::ios::binary) << content;
  };
  EXPECT_EQ(tapelink::UucpLockHolder(folder.root().string(), "/dev/ttyUSB0"), std::nullopt);
  lock("      " + std::to_string(getpid()) + "\n");
  EXPECT_EQ(tapelink::UucpLockHolder(folder.root().string(), "/dev/ttyUSB0"), getpid());
  EXPECT_EQ(tapelink::UucpLockHolder(folder.root().string(), "/dev/ttyUSB1"), std::nullopt);
  const int binary = getpid();
  lock(std::string(reinterpret_cast<const char*>(&binary), sizeof binary));
  EXPECT_EQ(tapelink::UucpLockHolder(folder.root().string(), "/dev/ttyUSB0"), getpid());
  // A child that has ended and been reaped: its lock is stale.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  lock("      " + std::to_string(gone) + "\n");
  EXPECT_EQ(tapelink::UucpLockHolder(folder.root().string(), "/dev/ttyUSB0"), std::nullopt);
  // What is no pid of a running process: no holder, and no failure.
  for (const std::string junk : {"  99999999999999999999999\n", "   -\n", "  locked\n", "   \n"}) {
    lock(junk);
    EXPECT_EQ(tapelink::UucpLockHolder(folder.root().string(), "/dev/ttyUSB0"), std::nullopt)
        << junk;
  }
}

}  // namespace
}  // namespace link_testing
