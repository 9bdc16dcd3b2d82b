#include "conversion_control.h"

#include "activity_log.h"
#include "file_type.h"
#include "files/descriptor_byte_channel.h"
#include "formats/hex_text.h"
#include "log_file.h"
#include "log_timestamp.h"
#include "start_address.h"
#include "tape/binary_to_tape.h"
#include "tape/tape_to_binary.h"

namespace control {

namespace {

std::string TypeName(const std::string& type) {
  return type == kPapertapeType ? "Papertape" : "Binary";
}

}  // namespace

ConversionControl::ConversionControl(WindowPort& window)
    : ConversionControl(window, std::make_unique<files::DescriptorByteChannel>(),
                        std::make_unique<files::DescriptorByteChannel>(), LogTimestamp) {}

ConversionControl::ConversionControl(WindowPort& window,
                                     std::unique_ptr<files::ByteChannel> papertape,
                                     std::unique_ptr<files::ByteChannel> binary, Clock timestamp)
    : window_(window),
      papertape_(std::move(papertape)),
      binary_(std::move(binary)),
      timestamp_(std::move(timestamp)) {}

ConversionControl::~ConversionControl() = default;

void ConversionControl::ShowMessage(const std::string& text) { window_.ShowMessage(text); }

void ConversionControl::AddLogLine(const std::string& line) { control::AddLogLine(window_, line); }

void ConversionControl::ResetSettings() {
  settings_ = ConversionSettings{};
  settings_.startaddr = kDefaultStartAddress;
}

void ConversionControl::SelectInputFile(const std::string& path) {
  AddLogLine("Input file is " + path);
  settings_.infiletype = FileTypeOf(path);
  settings_.infilename = path;
  AddLogLine("Input type set to " + TypeName(settings_.infiletype));
}

void ConversionControl::SelectOutputFile(const std::string& path) {
  AddLogLine("Output file" + path);
  settings_.outfiletype = FileTypeOf(path);
  settings_.outfilename = path;
  AddLogLine("Output type set to " + TypeName(settings_.outfiletype));
}

bool ConversionControl::SetStartAddress(const std::string& text) {
  const ParsedAddress parsed = ParseStartAddress(text, kMaxStartAddress, *this);
  if (parsed.failed) {
    settings_.startaddr = kDefaultStartAddress;
    return false;
  }
  settings_.startaddr = parsed.value;
  AddLogLine("Start address set to $" + formats::WordToHex(parsed.value));
  return true;
}

void ConversionControl::StartConversion() {
  if (settings_.infiletype.empty() || settings_.outfiletype.empty()) {
    ShowMessage("Please select input and output files");
    return;
  }
  if (settings_.infiletype == settings_.outfiletype) {
    ShowMessage("Input and output tyep should be different, nothing to convert");
    return;
  }
  // The input's type alone decides the direction.
  if (settings_.infiletype == kPapertapeType) {
    tape::ConvertTapeToBinary({settings_.infilename, settings_.outfilename}, *papertape_, *binary_,
                              *this);
  } else {
    tape::ConvertBinaryToTape({settings_.infilename, settings_.outfilename, settings_.startaddr},
                              *binary_, *papertape_, *this);
  }
}

void ConversionControl::ClearLog() { window_.ClearLogView(); }

void ConversionControl::WriteLogHeader() { AddLogLine(kLogHeaderPrefix + timestamp_()); }

void ConversionControl::SaveLog() {
  // Preset every time, so an earlier save's name is never offered again.
  const auto path = window_.AskLogFileName(settings_.infilename + ".txt");
  if (!path) return;
  WriteLogFile(*path, window_.LogViewText());
  AddLogLine(kLogSavedPrefix + timestamp_());
}

}  // namespace control
