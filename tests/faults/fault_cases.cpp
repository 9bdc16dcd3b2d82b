#include "fault_cases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace faults {

namespace {

// What a command must not change about its input: kind, size, time of last
// change and, where it can be read, every byte.
struct FileState {
  bool exists = false;
  bool folder = false;
  std::int64_t size = 0;
  std::int64_t changed_ns = 0;
  std::optional<Bytes> bytes;

  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path) {
  FileState state;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return state;
  state.exists = true;
  state.folder = S_ISDIR(st.st_mode);
  state.size = st.st_size;
  state.changed_ns = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  if (!state.folder && ::access(path.c_str(), R_OK) == 0) {
    state.bytes = testing_support::ReadFileBytes(path);
  }
  return state;
}

}  // namespace

std::string WriteInput(ConversionRig& rig, Direction direction) {
  const std::string in = rig.Path(ConversionRig::InputName(direction));
  testing_support::WriteFileBytes(in, ConversionRig::Input(direction));
  return in;
}

std::string WriteOldOutput(ConversionRig& rig, Direction direction) {
  const std::string out = rig.Path(ConversionRig::OutputName(direction));
  testing_support::WriteFileBytes(out, testing_support::BytesOf(kOldContent));
  return out;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

void RunConversionFault(const ConversionFault& fault) {
  ConversionRig rig;
  const auto arranged = fault.arrange(rig);
  if (!arranged) GTEST_SKIP() << "this system cannot make the fault here";
  const FileState input_before = StateOf(arranged->in);

  rig.Convert(arranged->in, arranged->out);

  Lines messages;
  if (!fault.message.empty()) {
    messages.push_back(Fill(Fill(fault.message, "in", arranged->in), "out", arranged->out));
  }
  EXPECT_EQ(rig.messages(), messages);
  EXPECT_EQ(rig.error_box().value_or(""), fault.error_box);
  const bool finishes = fault.message.empty() && fault.error_box.empty();
  EXPECT_EQ(rig.AddedLogLines(), finishes ? FinishedLogLines(fault.direction, arranged->in)
                                          : ExpectedLogLines(fault.direction));
  ExpectLeft(arranged->out, fault.left, arranged->expected);
  EXPECT_TRUE(StateOf(arranged->in) == input_before) << "the input was changed";
  EXPECT_FALSE(rig.papertape().IsOpen() || rig.binary().IsOpen()) << "a file was left open";
  rig.ExpectConversionWorks(fault.direction);
}

void RunLogFault(const LogFault& fault) {
  ConversionRig rig;
  const auto path = fault.arrange(rig);
  if (!path) GTEST_SKIP() << "this system cannot make the fault here";

  rig.SaveLog(*path);

  EXPECT_EQ(rig.messages(), Lines{});
  EXPECT_EQ(rig.error_box().value_or(""), Fill(fault.error_box, "path", *path));
  EXPECT_EQ(rig.AddedLogLines(), Lines{}) << "the log changed";
  ExpectLeft(*path, fault.left, testing_support::BytesOf(rig.log_before()));
  rig.ExpectLogSaveWorks();
  rig.ExpectConversionWorks(Direction::kToBinary);
}

}  // namespace faults
