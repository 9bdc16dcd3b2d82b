// from-audio: the records of a KIM-1 cassette recording as an image.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "binary_on_terminal.h"
#include "cassette/cassette_failure.h"
#include "cassette/cassette_options.h"
#include "cassette/image_files.h"
#include "cassette/recording_scan.h"
#include "commands.h"
#include "control/file_type.h"
#include "output_bytes.h"
#include "tape/cassette_record.h"
#include "tape/cassette_record_text.h"
#include "tape/format_table.h"
#include "terminal.h"

namespace cli {

namespace {

struct FromAudioOptions {
  std::string id = "00";
  std::string fill;
  std::string input;
  std::string output;
};

// Sparse where the records do not join; the format of OUTPUT refuses what
// it cannot hold (a hole in a binary image), and the image refuses overlaps.
// `id` goes into a .kim OUTPUT, `fill` into the holes of a one-block format.
void WriteImage(const std::string& output, const tape::MemoryImage& image, std::uint8_t id,
                std::optional<std::uint8_t> fill) {
  WriteOutputBytes(output, cassette::ImageFileBytes(output, image, id, fill));
}

int RunFromAudio(const FromAudioOptions& options) {
  const auto id = cassette::ParseRecordId(options.id);
  if (!id) return kUsageError;
  std::optional<std::uint8_t> fill;
  if (!options.fill.empty() && !(fill = cassette::ParseHexByte("--fill", options.fill)))
    return kUsageError;
  if (control::FileTypeOf(options.output) != control::kPapertapeType &&
      RefuseBinaryOnTerminal(options.output))
    return kUsageError;
  return cassette::RunCassetteCommand([&] {
    tape::MemoryImage taken;
    std::uint8_t first_id = 0x01;
    bool failed = false;
    const std::string name = options.input == "-" ? "standard input" : options.input;
    const auto summary =
        cassette::ScanRecording(options.input, [&](const tape::FoundCassetteRecord& record) {
          if (*id != tape::kCassetteAnyId && record.id != *id) {
            PrintError(name + ": " + tape::RecordText(record) + " (skipped: not ID " + options.id +
                       ")");
            return;
          }
          PrintError(name + ": " + tape::RecordText(record));
          failed = failed || !record.good();
          if (record.good() && taken.empty()) first_id = record.id;
          if (record.good())
            taken.Add(record.start, record.bytes,
                      name + " at " + tape::TimeText(record.start_seconds));
        });
    if (failed) {
      throw cassette::CassetteFailure(options.output +
                                      " was not written: a record did not read back whole");
    }
    if (taken.empty()) {
      throw cassette::CassetteFailure(*id == tape::kCassetteAnyId
                                          ? cassette::NoRecordText(options.input, summary)
                                          : "no record with ID " + options.id + " in " + name);
    }
    WriteImage(options.output, taken, first_id, fill);
    return kSuccess;
  });
}

}  // namespace

void AddFromAudioCommand(CLI::App& app, CommandContext& context) {
  auto options = std::make_shared<FromAudioOptions>();
  CLI::App* command = app.add_subcommand(
      "from-audio", "Read the records of a KIM-1 cassette recording into an image");
  command->add_option("--id", options->id, "Only records of this ID; 00 (the default) takes any")
      ->type_name("NN");
  command
      ->add_option("--fill", options->fill,
                   "What the gaps between records become in a binary image")
      ->type_name("NN");
  command
      ->add_option("INPUT", options->input,
                   "A recording (WAV, FLAC, AIFF, Ogg...) or .kim file, - for standard input")
      ->required();
  command
      ->add_option("OUTPUT", options->output,
                   "An image in any format convert writes (by its extension), - for binary on "
                   "standard output")
      ->required();
  command->callback([options, &context] { context.status = RunFromAudio(*options); });
}

}  // namespace cli
