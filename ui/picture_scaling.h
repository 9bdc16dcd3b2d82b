#pragma once
#include <QSize>

namespace ui {

// The size at which a picture control draws a picture: its own size when it
// fits the box, else scaled down to the box keeping its proportions, each
// derived side cut to a whole number. Never enlarged.
QSize ScaledPictureSize(QSize picture, QSize box);

}  // namespace ui
