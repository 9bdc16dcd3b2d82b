#include "conversion_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "control/error_text.h"
#include "files/buffered_byte_channel.h"
#include "files/command_failure.h"
#include "files/descriptor_byte_channel.h"
#include "reference_tape_writer.h"
#include "support/crlf_lines.h"
#include "support/private_devices.h"

namespace faults {

namespace {

Bytes MakeImage() {
  Bytes image(12000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return image;
}

const Bytes kImage = MakeImage();
const Bytes kTape = fuzzing::ReferenceWriteTape(kImage, 0x0200);

}  // namespace

ConversionRig::ConversionRig(ChannelKind kind, std::optional<files::ReplacedOutput::Keep> replaced)
    : replaced_keep_(replaced) {
  control::WindowPort* window = &window_;
  if (kind == ChannelKind::kBuffered) {
    output_first_ = std::make_unique<cli::OutputFirstWindow>(window_);
    window = output_first_.get();
  }
  tape::Reporter* replacing = replaced ? output_first_.get() : nullptr;
  auto papertape = std::make_unique<FailingChannel>(Underneath(kind, replacing));
  auto binary = std::make_unique<FailingChannel>(Underneath(kind, replacing));
  papertape_ = papertape.get();
  binary_ = binary.get();
  control_ = std::make_unique<control::ConversionControl>(
      *window, std::move(papertape), std::move(binary),
      [] { return std::string("01.01.2027 12:00:00"); });
  control_->ClearLog();
  control_->ResetSettings();
  control_->WriteLogHeader();
}

files::ByteChannel& ConversionRig::Underneath(ChannelKind kind, tape::Reporter* replacing) {
  if (kind == ChannelKind::kOneByte) {
    return *underneath_.emplace_back(std::make_unique<files::DescriptorByteChannel>());
  }
  auto buffered = std::make_unique<files::BufferedByteChannel>();
  files::BufferedByteChannel& inner = *buffered;
  underneath_.push_back(std::move(buffered));
  output_first_->Watch(inner);
  if (replacing == nullptr) return inner;
  auto replacing_channel = std::make_unique<cli::ReplacingChannel>(inner, *replacing);
  replacing_.push_back(replacing_channel.get());
  return *underneath_.emplace_back(std::move(replacing_channel));
}

const Bytes& ConversionRig::Input(Direction direction) {
  return direction == Direction::kToTape ? kImage : kTape;
}

const Bytes& ConversionRig::FullOutput(Direction direction) {
  return direction == Direction::kToTape ? kTape : kImage;
}

std::string ConversionRig::InputName(Direction direction) {
  return direction == Direction::kToTape ? "prog.bin" : "prog.pap";
}

std::string ConversionRig::OutputName(Direction direction) {
  return direction == Direction::kToTape ? "prog.pap" : "prog.bin";
}

FailingChannel& ConversionRig::InputChannel(Direction direction) {
  return direction == Direction::kToTape ? binary() : papertape();
}

FailingChannel& ConversionRig::OutputChannel(Direction direction) {
  return direction == Direction::kToTape ? papertape() : binary();
}

std::optional<std::string> ConversionRig::SmallDisk() {
  disk_ = testing_support::ScratchDisk::MountSmall();
  if (!disk_) return std::nullopt;
  return disk_->Path("");
}

std::optional<std::string> ConversionRig::FullDevice() {
  const std::string node = Path("full");
  if (!testing_support::MakePrivateDevice("full", node)) return std::nullopt;
  return node;
}

std::optional<std::string> ConversionRig::ReadOnlyDisk(const std::string& name,
                                                       const Bytes& content) {
  disk_ = testing_support::ScratchDisk::MountReadOnly(name, content);
  if (!disk_) return std::nullopt;
  return disk_->Path("");
}

void ConversionRig::Run(const std::function<void()>& command) {
  window_.messages.clear();
  error_box_.reset();
  log_before_ = window_.log;
  // What is left in a buffer is out before the command's end is shown.
  const auto settle = [this] {
    if (output_first_) output_first_->Settle();
  };
  try {
    command();
    settle();
  } catch (const files::CommandFailure& failure) {
    settle();
    error_box_ = control::ErrorBoxText(failure.what());
  }
}

void ConversionRig::Convert(const std::string& in, const std::string& out) {
  if (output_first_) output_first_->BeginConversion(out);
  control_->SelectInputFile(in);
  control_->SelectOutputFile(out);
  // The box left with the default text, so every conversion starts at $0200.
  control_->SetStartAddress("$0200");
  if (!replaced_keep_) {
    Run([this] { control_->StartConversion(); });
    return;
  }
  files::ReplacedOutput output(out, *replaced_keep_);
  for (cli::ReplacingChannel* channel : replacing_) channel->Replace(&output);
  Run([this] { control_->StartConversion(); });
  for (cli::ReplacingChannel* channel : replacing_) channel->Replace(nullptr);
  EXPECT_EQ(output.Finish(messages().empty() && !error_box_), 0) << "the new file stayed aside";
}

void ConversionRig::SaveLog(const std::string& path) {
  window_.log_file_answer = path;
  Run([this] { control_->SaveLog(); });
}

void ConversionRig::AddLogLines(int count, const std::string& line) {
  for (int i = 0; i < count; ++i) control_->AddLogLine(line);
}

Lines ConversionRig::AddedLogLines() const {
  return testing_support::CrLfLines(window_.log.substr(log_before_.size()));
}

void ConversionRig::ExpectConversionWorks(Direction direction) {
  const std::string in = Path("next-" + InputName(direction));
  const std::string out = Path("next-" + OutputName(direction));
  testing_support::WriteFileBytes(in, Input(direction));
  Convert(in, out);
  EXPECT_EQ(messages(), Lines{}) << "the next conversion failed";
  EXPECT_FALSE(error_box_.has_value()) << *error_box_;
  EXPECT_EQ(testing_support::ReadFileBytes(out), FullOutput(direction));
}

void ConversionRig::ExpectLogSaveWorks() {
  const std::string path = Path("next-log.txt");
  SaveLog(path);
  EXPECT_FALSE(error_box_.has_value()) << *error_box_;
  EXPECT_EQ(testing_support::ReadFileBytes(path), testing_support::BytesOf(log_before_));
  EXPECT_EQ(AddedLogLines(), Lines{"Log file saved 01.01.2027 12:00:00"});
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string Fill(const std::string& text, const std::string& name, const std::string& value) {
  return ReplaceAll(text, "{" + name + "}", value);
}

Lines ExpectedLogLines(Direction direction) {
  return direction == Direction::kToTape ? Lines{"Converting to papertape"} : Lines{};
}

Lines FinishedLogLines(Direction direction, const std::string& in) {
  if (direction == Direction::kToTape) {
    return {"Converting to papertape", "Converting to papertape finished"};
  }
  return {"Start address in " + in + " is 0200", "Converting to binary finished"};
}

void ExpectLeft(const std::string& path, Left left, const Bytes& expected) {
  namespace fs = std::filesystem;
  switch (left) {
    case Left::kNoFile:
      EXPECT_FALSE(fs::exists(path)) << path;
      return;
    case Left::kUnchecked:
      testing_support::ExpectStillTheDevice(path, "full");
      return;
    case Left::kFolder:
      EXPECT_TRUE(fs::is_directory(path) && fs::is_empty(path)) << path;
      return;
    case Left::kOldContent:
      EXPECT_EQ(testing_support::ReadFileBytes(path), testing_support::BytesOf(kOldContent));
      return;
    case Left::kExactly:
      EXPECT_EQ(testing_support::ReadFileBytes(path), expected);
      return;
    case Left::kPrefix: {
      const Bytes kept = testing_support::ReadFileBytes(path);
      EXPECT_GT(kept.size(), 0u);
      EXPECT_LT(kept.size(), expected.size());
      EXPECT_TRUE(std::equal(kept.begin(), kept.end(), expected.begin())) << "not a prefix";
      return;
    }
  }
}

}  // namespace faults
