#include "srec_cat_run.h"

#include <fstream>
#include <sstream>

namespace bench {

std::vector<std::string> SrecCatArguments(Direction direction, const std::string& in,
                                          const std::string& out) {
  if (direction == Direction::kToTape) {
    return {"srec_cat", in, "-binary", "-o", out, "-mos_tech"};
  }
  return {"srec_cat", in, "-mos_tech", "-o", out, "-binary"};
}

namespace {

// The "calls" column of the read and write rows of `strace -c`.
std::int64_t CountedCalls(const std::string& summary_path) {
  std::ifstream summary(summary_path);
  std::int64_t calls = 0;
  for (std::string line; std::getline(summary, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.size() >= 5 && (words.back() == "read" || words.back() == "write")) {
      // % time, seconds, usecs/call, calls, [errors,] syscall
      calls += std::stoll(words[3]);
    }
  }
  return calls;
}

}  // namespace

std::optional<SrecCatFigures> SrecCatConvert(Direction direction, const std::string& in,
                                             const std::string& out, const std::string& scratch) {
  const auto arguments = SrecCatArguments(direction, in, out);
  SrecCatFigures figures{RunChild(arguments), std::nullopt};
  if (figures.run.status != 0) return std::nullopt;
  std::vector<std::string> traced = {"strace", "-f", "-c", "-e", "trace=read,write", "-o", scratch};
  traced.insert(traced.end(), arguments.begin(), arguments.end());
  if (RunChild(traced).status == 0) figures.calls = CountedCalls(scratch);
  return figures;
}

}  // namespace bench
