#pragma once
#include <QImage>
#include <QWidget>

namespace ui {

// A decorative picture control: draws its picture at the top-left corner,
// scaled down to fit by ScaledPictureSize, smoothly filtered.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent);

  // Loads a JPEG (for example a resource path) through libjpeg.
  void LoadJpeg(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace ui
