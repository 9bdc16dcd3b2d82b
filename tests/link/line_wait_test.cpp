// A drain in slices, behind a fake of the queue it watches: what a port held
// by flow control shows, which a pseudo-terminal cannot.
#include "link/line_wait.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <functional>
#include <thread>

#include "link/interrupt.h"
#include "link/link_failure.h"
#include "seconds_since.h"

namespace link_testing {
namespace {

using std::chrono::milliseconds;
using tapelink::Clock;
using tapelink::LinkFailure;

// The queue a drain watches, as a fake: what a port held by CTS shows.
class QueueSequence {
 public:
  explicit QueueSequence(std::deque<int> counts) : counts_(std::move(counts)) {}
  int operator()() {
    ++looks;
    if (counts_.size() > 1) {
      const int now = counts_.front();
      counts_.pop_front();
      return now;
    }
    return counts_.front();  // the last count stays
  }
  int looks = 0;

 private:
  std::deque<int> counts_;
};

constexpr auto kFast = std::chrono::microseconds(100);

TEST(DrainTest, ReturnsOnceTheQueueIsEmpty) {
  QueueSequence queue({3, 3, 2, 1, 0});
  tapelink::DrainInSlices(std::ref(queue), kFast, milliseconds(1000), "/dev/ttyUSB0");
  EXPECT_EQ(queue.looks, 5);
}

TEST(DrainTest, AQueueHeldByFlowControlEndsAtTheStallLimit) {
  QueueSequence queue({5, 4, 4});
  const auto start = Clock::now();
  try {
    tapelink::DrainInSlices(std::ref(queue), kFast, milliseconds(300), "/dev/ttyUSB0");
    ADD_FAILURE() << "a held queue drained";
  } catch (const LinkFailure& failure) {
    EXPECT_EQ(failure.what(), tapelink::StallMessage("/dev/ttyUSB0"));
  }
  EXPECT_GE(SecondsSince(start), 0.29);
  EXPECT_LT(SecondsSince(start), 3.0);
}

// Without flow control nothing on the other side can hold the port: the
// adapter (or its driver) is what is stuck, and --flow is not to blame.
TEST(WriteStallTest, BlamesFlowControlOnlyWhereThereIsSome) {
  EXPECT_EQ(tapelink::WriteStallMessage("COM3", tapelink::Flow::kXonXoff),
            tapelink::StallMessage("COM3"));
  EXPECT_EQ(tapelink::WriteStallMessage("COM3", tapelink::Flow::kRtsCts),
            tapelink::StallMessage("COM3"));
  EXPECT_EQ(tapelink::WriteStallMessage("COM3", tapelink::Flow::kNone),
            "COM3 takes no characters, and no flow control (--flow none) holds it: the adapter or "
            "its driver is stuck; unplug it and plug it in again");
}

TEST(DrainTest, AQueueThatMovesSlowlyIsNotAStall) {
  // Down by one every few looks: slow, never stopped for the limit.
  std::deque<int> counts;
  for (int left = 8; left >= 0; --left) counts.insert(counts.end(), 10, left);
  QueueSequence queue(counts);
  // About 360 ms in all, none of its steps near the limit.
  EXPECT_NO_THROW(
      tapelink::DrainInSlices(std::ref(queue), milliseconds(1), milliseconds(150), "/dev/ttyUSB0"));
}

TEST(DrainTest, CtrlCEndsADrainHeldByFlowControl) {
  tapelink::InterruptGuard interrupts;
  QueueSequence queue({7});
  std::thread press([] {
    std::this_thread::sleep_for(milliseconds(100));
    kill(getpid(), SIGINT);
  });
  const auto start = Clock::now();
  EXPECT_THROW(
      tapelink::DrainInSlices(std::ref(queue), kFast, std::chrono::seconds(20), "/dev/ttyUSB0"),
      tapelink::LinkInterrupted);
  press.join();
  EXPECT_LT(SecondsSince(start), 2.0);
}

}  // namespace
}  // namespace link_testing
