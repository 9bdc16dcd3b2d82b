#pragma once
// Refuses an image that would overwrite RAM the KIM monitor needs while it
// loads it (kim_monitor.h lists the ranges), unless asked to go ahead.
#include "image.h"

namespace tapelink {

// Throws LinkFailure naming the first range `image` overlaps.
void CheckMonitorRam(const Image& image);

}  // namespace tapelink
