#include "picture_scaling.h"

namespace ui {

namespace {

// Integer division truncates, as cutting picture-width / ratio to a whole
// number does, without the rounding error of a floating ratio.
int HeightForWidth(QSize picture, int width) { return width * picture.height() / picture.width(); }
int WidthForHeight(QSize picture, int height) { return height * picture.width() / picture.height(); }

}  // namespace

QSize ScaledPictureSize(QSize picture, QSize box) {
  if (picture.isEmpty()) return {0, 0};
  if (picture.width() <= box.width() && picture.height() <= box.height()) return picture;
  if (picture.width() > picture.height()) {
    QSize size(box.width(), HeightForWidth(picture, box.width()));
    if (size.height() > box.height()) size = {WidthForHeight(picture, box.height()), box.height()};
    return size;
  }
  QSize size(WidthForHeight(picture, box.height()), box.height());
  if (size.width() > box.width()) size = {box.width(), HeightForWidth(picture, box.width())};
  return size;
}

}  // namespace ui
