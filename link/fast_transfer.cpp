#include "fast_transfer.h"

#include "fast_session.h"
#include "formats/address_text.h"
#include "image.h"
#include "kim_dialogue.h"
#include "link_failure.h"

namespace tapelink {

namespace {

Echo EchoOf(bool echo) { return echo ? Echo::kChecked : Echo::kNone; }

void CheckClearOfReceiver(const FastReceiver& receiver, std::uint32_t first, std::uint32_t last,
                          const std::string& what) {
  if (first > receiver.last() || last < receiver.first()) return;
  throw LinkUsageError("--fast: " + what + " " + formats::RangeText(first, last) +
                       " overlaps the receiver at " +
                       formats::RangeText(receiver.first(), receiver.last()) +
                       ": put the receiver elsewhere with --stub-at ADDR (in RAM the image does "
                       "not use, within one page)");
}

void SayPaced(const FastReceiver& receiver, const Line& line, std::ostream& out,
              const std::string& instead) {
  out << "qorpaper: the receiver at " << formats::AddressText(receiver.first())
      << " did not answer at " << kFastBaud << " baud on " << line.name() << ": " << instead << '\n'
      << std::flush;
}

}  // namespace

void CheckFastSend(const SendOptions& options, const formats::MemoryImage& image) {
  if (!options.fast) return;
  if (options.raw) throw LinkUsageError("--fast needs the monitor's dialogue: not with --raw");
  const FastReceiver receiver(options.stub_at);
  for (const formats::ImageRange& range : image.ranges()) {
    CheckClearOfReceiver(receiver, range.address, range.last(), "the image's range");
  }
}

void CheckFastReceive(const ReceiveOptions& options) {
  if (!options.fast) return;
  if (!options.from) {
    throw LinkUsageError(
        "--fast needs --from and --to: the receiver sends the range it is asked for");
  }
  CheckClearOfReceiver(FastReceiver(options.stub_at), *options.from, *options.to, "the range");
}

std::optional<FastLoaded> SendFast(const SendOptions& options, const formats::MemoryImage& image,
                                   std::optional<std::uint16_t> go, Line& line, PacedWriter& writer,
                                   std::ostream& out) {
  const FastReceiver receiver(options.stub_at);
  KimDialogue monitor(line, writer, options.timeout, EchoOf(options.echo));
  monitor.Wake();
  FastSession session(line, monitor, receiver, EchoOf(options.echo));
  if (!session.Start([](std::size_t) {})) {
    SayPaced(receiver, line, out, "loading paced instead");
    return std::nullopt;
  }
  session.Write(image);
  session.Leave(go);
  FastLoaded loaded{"loaded " + std::to_string(image.total_bytes()) + " bytes, " +
                        formats::RangeListText(image, formats::kRangesInWords) + ", at " +
                        std::to_string(kFastBaud) + " baud through the receiver at " +
                        formats::AddressText(receiver.first()) + " over " + line.name(),
                    "; verified"};
  if (go) loaded.notes += "; started at " + formats::AddressText(*go);
  return loaded;
}

std::string ReceiveFast(const ReceiveOptions& options, Line& line, PacedWriter& writer,
                        std::ostream& out) {
  const FastReceiver receiver(options.stub_at);
  KimDialogue monitor(line, writer, options.timeout, EchoOf(options.echo));
  monitor.Wake();
  FastSession session(line, monitor, receiver, EchoOf(options.echo));
  if (!session.Start([](std::size_t) {})) {
    SayPaced(receiver, line, out, "dumping with the monitor instead");
    monitor.Wake();
    return monitor.Dump(*options.from, *options.to);
  }
  const std::vector<std::uint8_t> bytes = session.Read(*options.from, *options.to);
  session.Leave(std::nullopt);
  return TapeOf(ImageAt(*options.from, bytes));
}

}  // namespace tapelink
