#include "picture_box.h"

#include <QFile>
#include <QPainter>

#include "jpeg_decoder.h"
#include "picture_scaling.h"

namespace ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void PictureBox::LoadJpeg(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning("Picture %s not found", qPrintable(path));
    return;
  }
  picture_ = DecodeJpeg(file.readAll());
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(QPoint(0, 0), ScaledPictureSize(picture_.size(), size())), picture_);
}

}  // namespace ui
