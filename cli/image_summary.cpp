#include "image_summary.h"

#include "tape/address_text.h"

namespace cli {

namespace {

std::string Plural(std::int64_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string RangesText(const tape::MemoryImage& image) {
  if (image.empty()) return "no data";
  std::string text;
  for (const tape::ImageRange& range : image.ranges()) {
    if (!text.empty()) text += ", ";
    text += tape::RangeText(range.address, range.last());
  }
  return text;
}

}  // namespace

std::string ImageSummary(const tape::MemoryImage& image) {
  std::string text = RangesText(image) + ", " + Plural(image.total_bytes(), "byte");
  if (!image.contiguous())
    text += " in " + Plural(static_cast<std::int64_t>(image.ranges().size()), "range");
  if (image.start_address()) text += ", start " + tape::AddressText(*image.start_address());
  return text;
}

}  // namespace cli
