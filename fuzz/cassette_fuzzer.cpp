// Arbitrary sample values through the cassette decoder. Whatever it finds
// must make sense (times in order and within the recording, no more bytes
// than the address space, a good record's checksum its bytes' own), and it
// must find the same whether the samples come in one block or in many:
// the decoder streams, so block edges must never matter.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cassette_input.h"
#include "tape/cassette_decoder.h"
#include "tape/cassette_record.h"

namespace {

using Found = std::vector<tape::FoundCassetteRecord>;

Found Decode(const fuzzing::CassetteInput& input, std::size_t block, double& seconds) {
  Found found;
  tape::CassetteDecoder decoder(input.rate, [&](const auto& record) { found.push_back(record); });
  const std::span<const float> all(input.samples);
  for (std::size_t at = 0; at < all.size(); at += block)
    decoder.Feed(all.subspan(at, std::min(block, all.size() - at)));
  decoder.Finish();
  seconds = decoder.seconds();
  return found;
}

void Fail(const char* what) {
  std::fprintf(stderr, "cassette property failed: %s\n", what);
  std::abort();
}

void CheckRecord(const tape::FoundCassetteRecord& r, double seconds) {
  if (!std::isfinite(r.start_seconds) || !std::isfinite(r.end_seconds))
    Fail("a time is not finite");
  if (r.start_seconds < 0 || r.start_seconds > r.end_seconds || r.end_seconds > seconds + 1e-6)
    Fail("times out of order or past the recording");
  if (r.suspect_seconds < r.start_seconds || r.suspect_seconds > r.end_seconds)
    Fail("suspect outside");
  if (r.bytes.size() > 0x10000) Fail("more bytes than the address space");
  if (r.checksum_of_bytes != tape::CassetteChecksum(r.start, r.bytes))
    Fail("checksum not the bytes'");
  if (r.good() && r.checksum_on_tape != r.checksum_of_bytes) Fail("good with a wrong checksum");
  if (r.complete != r.stopped_in.empty()) Fail("stopped_in does not match complete");
}

bool Same(const tape::FoundCassetteRecord& a, const tape::FoundCassetteRecord& b) {
  return a.id == b.id && a.start == b.start && a.bytes == b.bytes && a.complete == b.complete &&
         a.checksum_on_tape == b.checksum_on_tape && a.start_seconds == b.start_seconds &&
         a.end_seconds == b.end_seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::CassetteInput input = fuzzing::ReadCassetteInput({data, size});
  double whole_seconds = 0, split_seconds = 0;
  const Found whole = Decode(input, input.samples.size() + 1, whole_seconds);
  const Found split = Decode(input, 1 + size % 613, split_seconds);
  for (const auto& record : whole) CheckRecord(record, whole_seconds);
  if (whole.size() != split.size()) Fail("block size changed the number of records");
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (!Same(whole[i], split[i])) Fail("block size changed a record");
  }
  return 0;
}
