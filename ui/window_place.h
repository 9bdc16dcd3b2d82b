#pragma once
#include <QPoint>
#include <QRect>

namespace ui {

// Where a window whose frame would be `frame` goes on a screen whose free
// area is `available`: where it is when it fits there, otherwise moved just
// enough to lie inside, never resized. A window larger than the area keeps
// its top-left corner inside it, so its caption can still be reached.
QPoint PlaceInside(const QRect& frame, const QRect& available);

}  // namespace ui
