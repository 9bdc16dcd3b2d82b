#include "pacing.h"

#include <algorithm>

#include "kim_monitor.h"

namespace tapelink {

namespace {

constexpr double kLoaderTurnaroundMs = 0.25;
constexpr double kLineEndFloorMs = 10;

}  // namespace

double BitTimeMs(int baud) { return 1000.0 / baud; }

double CharacterTimeMs(int baud) { return kBitsPerCharacter * BitTimeMs(baud); }

Pacing DefaultPacing(int baud) {
  return {std::max(BitTimeMs(baud), kLoaderTurnaroundMs),
          std::max(kim::kNulsAfterLineEnd * CharacterTimeMs(baud), kLineEndFloorMs)};
}

}  // namespace tapelink
