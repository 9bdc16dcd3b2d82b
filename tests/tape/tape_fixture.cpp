#include "tape_fixture.h"

#include <gtest/gtest.h>

#include "tape/binary_to_tape.h"
#include "tape/tape_to_binary.h"

namespace testing_support {

std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

namespace {

// Every way out of a conversion leaves both channels closed.
void Collect(Outcome& outcome, const tape::ByteChannel& in, const tape::ByteChannel& out,
             tape::MemoryFiles& files, const std::string& output_path,
             const RecordingReporter& reporter) {
  EXPECT_FALSE(in.IsOpen());
  EXPECT_FALSE(out.IsOpen());
  outcome.output = TextOf(files[output_path]);
  outcome.messages = reporter.messages;
  outcome.log = reporter.log;
}

}  // namespace

Outcome WriteTapeThrough(tape::ByteChannel& binary, tape::ByteChannel& papertape,
                         tape::MemoryFiles& files, std::int32_t start) {
  Outcome outcome;
  outcome.startaddr = start;
  RecordingReporter reporter;
  tape::ConvertBinaryToTape({kBinPath, kPapPath, outcome.startaddr}, binary, papertape, reporter);
  Collect(outcome, binary, papertape, files, kPapPath, reporter);
  return outcome;
}

Outcome ReadTapeThrough(tape::ByteChannel& papertape, tape::ByteChannel& binary,
                        tape::MemoryFiles& files) {
  Outcome outcome;
  RecordingReporter reporter;
  tape::ConvertTapeToBinary({kPapPath, kBinPath}, papertape, binary, reporter);
  Collect(outcome, papertape, binary, files, kBinPath, reporter);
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
