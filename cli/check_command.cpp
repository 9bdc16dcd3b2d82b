#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "byte_counting_sink.h"
#include "cassette/cassette_options.h"
#include "cassette/record_text.h"
#include "cassette/recording_scan.h"
#include "commands.h"
#include "conversion_run.h"
#include "tape/hex_writer.h"
#include "tape/position_tracking_channel.h"
#include "tape/tape_to_binary.h"
#include "terminal.h"

namespace cli {

namespace {

struct CheckOptions {
  std::vector<std::string> tapes;
};

// "NAME:LINE:COLUMN: record N: ", as compilers say where, so that editors
// can jump there. Nothing before the tape is open.
std::string WhereTheReaderIs(const std::string& name, const tape::PositionTrackingChannel& input,
                             const tape::TapeReadProgress& progress) {
  if (!input.opened()) return {};
  const tape::TapePosition& at = input.position();
  return name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": record " +
         std::to_string(progress.data_records + 1) + ": ";
}

std::string Address(std::int64_t address) {
  const std::string low = tape::WordToHex(static_cast<std::int32_t>(address & 0xFFFF));
  // A first record near the top may reach past $FFFF (the reader does not
  // wrap): shown with its fifth digit.
  return "$" + (address > 0xFFFF ? std::to_string(address >> 16) : std::string()) + low;
}

std::string Plural(std::int64_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string Summary(const std::string& name, std::int64_t bytes,
                    const tape::TapeReadProgress& progress) {
  const std::string span = bytes == 0 ? "no data"
                                      : Address(progress.first_address) + "-" +
                                            Address(progress.first_address + bytes - 1);
  return name + ": " + span + ", " + Plural(bytes, "byte") + ", " +
         Plural(progress.data_records, "record");
}

int CheckTape(const std::string& name, const CommandContext& context) {
  // Nothing is written, so the output's name is never shown.
  const std::string nowhere = "-";
  TerminalConversion conversion(context.verbose, nowhere);
  tape::PositionTrackingChannel input(conversion.papertape());
  ByteCountingSink sink;
  tape::TapeReadProgress progress;
  conversion.terminal().SetMessagePrefix([&] { return WhereTheReaderIs(name, input, progress); });
  const int status = conversion.Run([&] {
    tape::ConvertTapeToBinary({name, nowhere, &progress}, input, sink, conversion.port());
  });
  if (!progress.more_records && !conversion.ended_by_failure())
    std::cout << Summary(name, sink.Size(), progress) << '\n';
  return status;
}

// A line on standard output for each record found, good or not; status 1
// when one is bad or there is none.
int CheckRecording(const std::string& name) {
  return cassette::RunCassetteCommand([&] {
    int status = kSuccess;
    int records = 0;
    const auto summary =
        cassette::ScanRecording(name, [&](const tape::FoundCassetteRecord& record) {
          std::cout << name << ": " << cassette::RecordText(record) << '\n';
          ++records;
          if (!record.good()) status = kMessageShown;
        });
    if (records == 0) {
      PrintError(cassette::NoRecordText(name, summary));
      status = kMessageShown;
    }
    return status;
  });
}

int RunCheck(const CheckOptions& options, const CommandContext& context) {
  int status = kSuccess;
  for (const std::string& name : options.tapes) {
    status = std::max(
        status, cassette::IsRecordingName(name) ? CheckRecording(name) : CheckTape(name, context));
  }
  return status;
}

}  // namespace

void AddCheckCommand(CLI::App& app, CommandContext& context) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* command = app.add_subcommand(
      "check",
      "Read each tape to its end record, or each cassette recording through; say what it holds, or "
      "where it went wrong");
  command
      ->add_option("TAPE", options->tapes,
                   "Papertape, - for standard input; or a recording (.wav, .flac, .kim...)")
      ->required();
  command->callback([options, &context] { context.status = RunCheck(*options, context); });
}

}  // namespace cli
