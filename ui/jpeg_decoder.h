#pragma once
#include <QByteArray>
#include <QImage>

namespace ui {

// Decodes a baseline or progressive JPEG with libjpeg into an RGB image. A
// null image when the data is not a JPEG libjpeg can read (its message is
// logged as a warning).
QImage DecodeJpeg(const QByteArray& data);

}  // namespace ui
