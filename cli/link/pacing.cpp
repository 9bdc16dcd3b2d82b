#include "pacing.h"

#include <algorithm>

namespace tapelink {

namespace {

constexpr double kLoaderTurnaroundMs = 0.25;
constexpr double kLineEndFloorMs = 10;
constexpr int kNulsAfterLineEnd = 6;

}  // namespace

double BitTimeMs(int baud) { return 1000.0 / baud; }

double CharacterTimeMs(int baud) { return kBitsPerCharacter * BitTimeMs(baud); }

Pacing DefaultPacing(int baud) {
  return {std::max(BitTimeMs(baud), kLoaderTurnaroundMs),
          std::max(kNulsAfterLineEnd * CharacterTimeMs(baud), kLineEndFloorMs)};
}

}  // namespace tapelink
