#include "window_place.h"

#include <algorithm>

namespace ui {

namespace {

int Inside(int start, int length, int area_start, int area_length) {
  return std::max(area_start, std::min(start, area_start + area_length - length));
}

}  // namespace

QPoint PlaceInside(const QRect& frame, const QRect& available) {
  return {Inside(frame.x(), frame.width(), available.x(), available.width()),
          Inside(frame.y(), frame.height(), available.y(), available.height())};
}

}  // namespace ui
