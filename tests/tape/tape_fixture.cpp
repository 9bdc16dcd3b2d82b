#include "tape_fixture.h"

#include <gtest/gtest.h>

#include "tape/binary_to_tape.h"
#include "tape/tape_to_binary.h"

namespace testing_support {

std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

Outcome WriteTapeThrough(tape::ByteChannel& binary, tape::ByteChannel& papertape,
                         tape::MemoryFiles& files, std::int32_t start) {
  Outcome outcome;
  outcome.startaddr = start;
  RecordingReporter reporter;
  tape::ConvertBinaryToTape({kBinPath, kPapPath, outcome.startaddr}, binary, papertape, reporter);
  EXPECT_FALSE(binary.IsOpen());
  EXPECT_FALSE(papertape.IsOpen());
  outcome.output = TextOf(files[kPapPath]);
  outcome.messages = reporter.messages;
  outcome.log = reporter.log;
  return outcome;
}

Outcome ReadTapeThrough(tape::ByteChannel& papertape, tape::ByteChannel& binary,
                        tape::MemoryFiles& files) {
  Outcome outcome;
  RecordingReporter reporter;
  tape::ConvertTapeToBinary({kPapPath, kBinPath}, papertape, binary, reporter);
  EXPECT_FALSE(binary.IsOpen());
  EXPECT_FALSE(papertape.IsOpen());
  outcome.output = TextOf(files[kBinPath]);
  outcome.messages = reporter.messages;
  outcome.log = reporter.log;
  return outcome;
}

Outcome WriteTape(const Bytes& image, std::int32_t start) {
  tape::MemoryFiles files{{kBinPath, image}};
  tape::MemoryByteChannel binary(files), papertape(files);
  return WriteTapeThrough(binary, papertape, files, start);
}

Outcome ReadTape(const std::string& tape) {
  tape::MemoryFiles files{{kPapPath, BytesOf(tape)}};
  tape::MemoryByteChannel papertape(files), binary(files);
  return ReadTapeThrough(papertape, binary, files);
}

}  // namespace testing_support
