#pragma once
// The inputs the benchmark converts. Images are addressed from 0, so that a
// 64 KiB image is exactly the 6502's address space and srec_cat takes it.
// A papertape cannot carry more than those 64 KiB, so larger tapes are the
// 64 KiB image's tape with blank filler lines between its records.
#include <cstdint>
#include <string>

namespace bench {

void WriteImage(const std::string& path, std::int64_t size);
void WritePaddedTape(const std::string& path, std::int64_t size);

}  // namespace bench
