#include <fstream>
#include <ostream>

#include "control/file_type.h"
#include "image.h"
#include "interrupt.h"
#include "kim_dialogue.h"
#include "kim_monitor.h"
#include "link_failure.h"
#include "paced_writer.h"
#include "tape/conversion_messages.h"
#include "transfer_options.h"

namespace tapelink {

namespace {

void WriteOutput(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw LinkFailure(tape::OpenFailureMessage(path));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw LinkFailure(tape::WriteFailureMessage(path));
}

}  // namespace

void CheckDumpRange(std::uint16_t from, std::uint16_t to, const std::string& what) {
  if (to < from) {
    throw LinkUsageError(what + "--to " + AddressText(to) + " is below --from " + AddressText(from));
  }
  if (to == 0xFFFF) {
    throw LinkUsageError(what +
                         "the monitor cannot dump up to $FFFF: its end address is the one after the range");
  }
  const int records = (to - from + kim::kDumpRecordLength) / kim::kDumpRecordLength;
  // Past a record that ends on $FFFF the pointer is $0000, below the end.
  if (from + records * kim::kDumpRecordLength - 1 >= 0xFFFF) {
    throw LinkUsageError(what + "the monitor dumps whole records of 24 bytes, and the last one for " +
                         AddressText(from) + " to " + AddressText(to) +
                         " would run past $FFFF or end on it (there its pointer wraps to $0000, and the "
                         "dump never ends)");
  }
}

void Receive(const ReceiveOptions& options, TransferOutput output) {
  if (options.from.has_value() != options.to.has_value()) {
    throw LinkUsageError("--from and --to go together");
  }
  if (options.from) CheckDumpRange(*options.from, *options.to);
  InterruptGuard interrupts;
  const auto line = OpenLine(options.line);
  PacedWriter writer(*line, DefaultPacing(options.line.baud));
  KimDialogue monitor(*line, writer, options.timeout, options.echo ? Echo::kChecked : Echo::kNone);
  std::string tape;
  if (options.from) {
    monitor.Wake();
    tape = monitor.Dump(*options.from, *options.to);
  } else {
    tape = monitor.CaptureDump(std::max(options.timeout, kHandDumpWait));
  }
  const Image dumped = ImageOfTape(tape, "the monitor's dump");
  const Image image = options.from ? CutDump(dumped, *options.from, *options.to) : dumped;
  const bool as_tape = control::FileTypeOf(options.output) == control::kPapertapeType;
  if (!as_tape) {
    WriteOutput(options.output, {image.bytes.begin(), image.bytes.end()});
  } else {
    // Whole records can run past --to; then the tape is written again for
    // exactly the range, as to-tape would.
    WriteOutput(options.output, image.bytes.size() == dumped.bytes.size() ? tape : TapeOf(image));
  }
  output.out << "received " << AddressText(image.start) << " to " << AddressText(image.last()) << " ("
             << image.bytes.size() << " bytes) from " << line->name() << " into " << options.output << '\n'
             << std::flush;
}

}  // namespace tapelink
