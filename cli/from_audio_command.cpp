// from-audio: the records of a KIM-1 cassette recording as an image.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "binary_on_terminal.h"
#include "cassette/cassette_failure.h"
#include "cassette/cassette_options.h"
#include "cassette/output_file.h"
#include "cassette/record_text.h"
#include "cassette/recording_scan.h"
#include "commands.h"
#include "control/file_type.h"
#include "link/image.h"
#include "link/link_failure.h"
#include "tape/cassette_record.h"
#include "terminal.h"

namespace cli {

namespace {

struct FromAudioOptions {
  std::string id = "00";
  std::string input;
  std::string output;
};

std::string Range(const tapelink::Image& image) {
  return tapelink::AddressText(image.start) + "-" + tapelink::AddressText(image.last());
}

// The records in address order, as one block: every one must start where
// the one before ends, since neither a papertape of ours nor a binary image
// holds a gap.
tapelink::Image Joined(std::vector<tapelink::Image> records) {
  std::sort(records.begin(), records.end(),
            [](const auto& a, const auto& b) { return a.start < b.start; });
  tapelink::Image image = records.front();
  for (std::size_t i = 1; i < records.size(); ++i) {
    const std::size_t next = image.start + image.bytes.size();
    if (records[i].start < next)
      throw cassette::CassetteFailure("records " + Range(image) + " and " + Range(records[i]) +
                                      " overlap");
    if (records[i].start > next) {
      throw cassette::CassetteFailure("records " + Range(image) + " and " + Range(records[i]) +
                                      " do not join, and the output holds one block");
    }
    image.bytes.insert(image.bytes.end(), records[i].bytes.begin(), records[i].bytes.end());
  }
  return image;
}

void WriteImage(const std::string& output, const tapelink::Image& image) {
  const bool as_tape = control::FileTypeOf(output) == control::kPapertapeType;
  std::string bytes;
  try {
    bytes = as_tape ? tapelink::TapeOf(image) : std::string(image.bytes.begin(), image.bytes.end());
  } catch (const tapelink::LinkFailure& failure) {
    throw cassette::CassetteFailure(failure.what());
  }
  if (output == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return;
  }
  cassette::WriteReplacedBytes(output, bytes);
}

int RunFromAudio(const FromAudioOptions& options) {
  const auto id = cassette::ParseRecordId(options.id);
  if (!id) return kUsageError;
  if (control::FileTypeOf(options.output) != control::kPapertapeType &&
      RefuseBinaryOnTerminal(options.output))
    return kUsageError;
  return cassette::RunCassetteCommand([&] {
    std::vector<tapelink::Image> taken;
    bool failed = false;
    const std::string name = options.input == "-" ? "standard input" : options.input;
    const auto summary =
        cassette::ScanRecording(options.input, [&](const tape::FoundCassetteRecord& record) {
          if (*id != tape::kCassetteAnyId && record.id != *id) {
            PrintError(name + ": " + cassette::RecordText(record) + " (skipped: not ID " +
                       options.id + ")");
            return;
          }
          PrintError(name + ": " + cassette::RecordText(record));
          failed = failed || !record.good();
          if (record.good()) taken.push_back({record.start, record.bytes});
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
    WriteImage(options.output, Joined(taken));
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
      ->add_option("INPUT", options->input,
                   "A recording (WAV, FLAC, AIFF, Ogg...) or .kim file, - for standard input")
      ->required();
  command
      ->add_option("OUTPUT", options->output,
                   "Papertape (.pap) or binary image, - for standard output")
      ->required();
  command->callback([options, &context] { context.status = RunFromAudio(*options); });
}

}  // namespace cli
