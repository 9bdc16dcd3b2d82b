// Replays the seed corpus and every input a fuzzer ever found failing through
// the fuzzers' own property checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "address_properties.h"
#include "support/temp_dir.h"
#include "tape_properties.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = QOR_FUZZ_DIR;

std::vector<std::string> InputsOf(const std::string& target) {
  std::vector<std::string> inputs;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path dir = kFuzzDir / folder / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      // Notes and the files that keep an empty folder in git are no inputs.
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && !name.starts_with('.') && !name.ends_with(".md")) {
        inputs.push_back(fs::relative(entry.path(), kFuzzDir).string());
      }
    }
  }
  return inputs;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

testing_support::Bytes InputBytes(const std::string& relative) {
  return testing_support::ReadFileBytes((kFuzzDir / relative).string());
}

class TapeInput : public testing::TestWithParam<std::string> {};

TEST_P(TapeInput, KeepsEveryProperty) {
  const auto bytes = InputBytes(GetParam());
  const auto failure = fuzzing::CheckTapeInput(bytes);
  EXPECT_FALSE(failure.has_value()) << *failure;
}

INSTANTIATE_TEST_SUITE_P(Replay, TapeInput, testing::ValuesIn(InputsOf("tape")), TestName);

class AddressInput : public testing::TestWithParam<std::string> {};

TEST_P(AddressInput, KeepsEveryProperty) {
  const auto bytes = InputBytes(GetParam());
  const auto failure =
      fuzzing::CheckStartAddressText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  EXPECT_FALSE(failure.has_value()) << *failure;
}

INSTANTIATE_TEST_SUITE_P(Replay, AddressInput, testing::ValuesIn(InputsOf("address")), TestName);

}  // namespace
