#pragma once
// The message of the exception of type Failure that `act` raises; empty when
// it raises none. Any other exception goes on to the test.
#include <string>

namespace testing_support {

template <typename Failure, typename Act>
std::string FailureOf(Act act) {
  try {
    act();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return {};
}

}  // namespace testing_support
