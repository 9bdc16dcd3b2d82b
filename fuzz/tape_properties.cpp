#include "tape_properties.h"

#include <algorithm>

#include "memory_conversions.h"
#include "reference_tape_reader.h"
#include "reference_tape_writer.h"

namespace fuzzing {

namespace {

using Failure = std::optional<std::string>;

const std::string kNonHex = std::string("Invalid non-hex character in file ") + kTapePath;

Failure Mismatch(const std::string& what, const ConversionOutcome& expected,
                 const ConversionOutcome& got) {
  if (expected == got) return std::nullopt;
  return what + "\nexpected: " + Describe(expected) + "\ngot: " + Describe(got);
}

Failure FileFacts(const RunFacts& facts) {
  if (!facts.input_kept) return "the input file was changed";
  if (!facts.channels_closed) return "a channel was left open";
  return std::nullopt;
}

// A reading either completes, with its two log lines and at most bad-pair
// messages, or stops at one failure, its message last and no log line.
Failure ShapeOfReading(const ConversionOutcome& outcome) {
  const auto& messages = outcome.messages;
  const bool completed = !outcome.log.empty();
  const std::size_t reports = completed ? messages.size() : messages.size() - 1;
  if (!completed && messages.empty()) return "stopped without a message";
  if (std::count(messages.begin(), messages.begin() + static_cast<long>(reports), kNonHex) !=
      static_cast<long>(reports)) {
    return "a message other than a bad pair before the end";
  }
  if (!completed && messages.back() == kNonHex) return "stopped on a bad pair";
  const std::string start_line = std::string("Start address in ") + kTapePath + " is ";
  if (completed && (outcome.log.size() != 2 || !outcome.log[0].starts_with(start_line) ||
                    outcome.log[1] != "Converting to binary finished")) {
    return "completed with unexpected log lines";
  }
  return std::nullopt;
}

// Every data byte takes two significant characters.
Failure OutputBound(std::span<const std::uint8_t> tape, const ConversionOutcome& outcome) {
  const auto significant = std::count_if(tape.begin(), tape.end(), ReferenceSignificant);
  if (outcome.output.size() * 2 > static_cast<std::size_t>(significant)) {
    return "more output bytes than pairs of significant characters";
  }
  return std::nullopt;
}

Failure ReadingAgrees(std::span<const std::uint8_t> tape, const TapeReading& reading) {
  const RunFacts facts = RunTapeToBinary(tape, reading);
  if (auto failure = FileFacts(facts)) return failure;
  return Mismatch("reader and reference disagree (binary file takes " +
                      std::to_string(reading.writable) + " bytes)",
                  ReferenceReadTape(tape, reading), facts.outcome);
}

}  // namespace

Failure CheckTapeReading(std::span<const std::uint8_t> tape) {
  TapeReading reading{kTapePath, kBinaryOutPath};
  const RunFacts facts = RunTapeToBinary(tape, reading);
  if (auto failure = FileFacts(facts)) return failure;
  if (auto failure = ShapeOfReading(facts.outcome)) return failure;
  if (auto failure = OutputBound(tape, facts.outcome)) return failure;
  if (auto failure = Mismatch("reader and reference disagree", ReferenceReadTape(tape, reading),
                              facts.outcome)) {
    return failure;
  }
  if (facts.outcome.output.empty()) return std::nullopt;
  // The same tape onto a disk that fills up half-way through the data.
  reading.writable = facts.outcome.output.size() / 2;
  return ReadingAgrees(tape, reading);
}

namespace {

const std::vector<std::string> kWriterStarted = {"Converting to papertape"};

Failure EmptyImage(std::int32_t start) {
  const RunFacts facts = RunBinaryToTape({}, {start});
  if (auto failure = FileFacts(facts)) return failure;
  if (facts.startaddr != start) return "an empty image moved the start address";
  return Mismatch("empty image", {{}, {"Empty  BIN file, nothing to convert"}, kWriterStarted},
                  facts.outcome);
}

Failure FullWriteAndReadBack(std::span<const std::uint8_t> image, std::int32_t start,
                             const Bytes& tape) {
  const RunFacts written = RunBinaryToTape(image, {start});
  if (auto failure = FileFacts(written)) return failure;
  const auto end = static_cast<std::int32_t>((start + image.size()) % 65536);
  if (written.startaddr != end) return "start address not advanced past the image";
  if (auto failure = Mismatch("writer and reference disagree",
                              {tape, {}, {kWriterStarted[0], "Converting to papertape finished"}},
                              written.outcome)) {
    return failure;
  }
  const RunFacts read = RunTapeToBinary(tape, {kTapePath, kBinaryOutPath});
  if (auto failure = FileFacts(read)) return failure;
  const std::vector<std::string> log = {
      std::string("Start address in ") + kTapePath + " is " + Hex4(start),
      "Converting to binary finished"};
  return Mismatch("tape not read back to its image", {Bytes(image.begin(), image.end()), {}, log},
                  read.outcome);
}

// The output keeps exactly the characters written before the failed one.
Failure WriteFailsAt(std::span<const std::uint8_t> image, std::int32_t start, const Bytes& tape,
                     std::size_t written) {
  const RunFacts facts =
      RunBinaryToTape(image, {start, 0, static_cast<std::int64_t>(written) + 1});
  if (auto failure = FileFacts(facts)) return failure;
  const Bytes kept(tape.begin(), tape.begin() + static_cast<long>(written));
  return Mismatch("write failing after " + std::to_string(written) + " characters",
                  {kept, {std::string("Error writing to file ") + kTapeOutPath}, kWriterStarted},
                  facts.outcome);
}


// A read failing at data byte `index` (an input shorter than its size said)
// leaves the records before it and its own record up to the byte before.
Failure ReadFailsAt(std::span<const std::uint8_t> image, std::int32_t start, const Bytes& tape,
                    std::size_t index) {
  const RunFacts facts = RunBinaryToTape(image, {start, static_cast<std::int64_t>(index) + 1, 0});
  if (auto failure = FileFacts(facts)) return failure;
  const std::size_t advanced = std::min(image.size(), (index / kBytesPerRecord + 1) * kBytesPerRecord);
  if (facts.startaddr != static_cast<std::int32_t>((start + advanced) % 65536)) {
    return "start address not advanced past the started record";
  }
  const Bytes kept(tape.begin(), tape.begin() + static_cast<long>(TapeOffsetOfByte(index)));
  return Mismatch("read failing at byte " + std::to_string(index),
                  {kept, {std::string("Error reading file ") + kBinaryInPath}, kWriterStarted},
                  facts.outcome);
}

}  // namespace

Failure CheckImageRoundTrip(std::span<const std::uint8_t> input) {
  const std::int32_t start = input.size() >= 2 ? input[0] * 256 + input[1] : 512;
  const auto rest = input.subspan(std::min<std::size_t>(2, input.size()));
  // The reader rightly refuses a tape whose addresses run past $FFFF.
  const auto image = rest.first(std::min<std::size_t>(rest.size(), 65536 - start));
  if (image.empty()) return EmptyImage(start);
  const Bytes tape = ReferenceWriteTape(image, static_cast<std::uint32_t>(start));
  if (auto failure = FullWriteAndReadBack(image, start, tape)) return failure;
  // Failure points spread over the input without taking bytes from it.
  if (auto failure = WriteFailsAt(image, start, tape, (image.size() * 7 + start) % tape.size())) {
    return failure;
  }
  return ReadFailsAt(image, start, tape, (image.size() * 13 + start) % image.size());
}

Failure CheckTapeInput(std::span<const std::uint8_t> input) {
  if (auto failure = CheckTapeReading(input)) return failure;
  return CheckImageRoundTrip(input);
}

}  // namespace fuzzing
