// The two pictures: the scaling rule, libjpeg decoding of both kinds of
// JPEG, and the size actually painted in the window.
#include <QFile>
#include <QTest>

#include "ui/jpeg_decoder.h"
#include "ui/picture_box.h"
#include "ui/picture_scaling.h"
#include "ui_fixture.h"

using namespace ui_testing;

namespace {

QByteArray ReadResource(const char* path) {
  QFile file(QString::fromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The bounding box of what a widget paints over a colour it never uses.
QRect PaintedArea(QWidget& widget) {
  const QColor ground(255, 0, 255);
  QImage canvas(widget.size(), QImage::Format_RGB32);
  canvas.fill(ground);
  widget.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  QRect area;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.pixelColor(x, y) != ground) area |= QRect(x, y, 1, 1);
  return area;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void ScalingFollowsTheRuleWithItsTruncations_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("344x435, height-bound then too wide") << QSize(344, 435) << QSize(105, 137) << QSize(105, 132);
    QTest::newRow("320x416") << QSize(320, 416) << QSize(105, 137) << QSize(105, 137);
    QTest::newRow("fits: own size") << QSize(80, 100) << QSize(105, 137) << QSize(80, 100);
    QTest::newRow("exactly the box") << QSize(105, 137) << QSize(105, 137) << QSize(105, 137);
    QTest::newRow("never enlarged") << QSize(10, 10) << QSize(105, 137) << QSize(10, 10);
    QTest::newRow("wide") << QSize(400, 100) << QSize(105, 137) << QSize(105, 26);
    QTest::newRow("wide, then too high") << QSize(200, 199) << QSize(105, 50) << QSize(50, 50);
    QTest::newRow("square goes the high way") << QSize(300, 300) << QSize(105, 137) << QSize(105, 105);
    QTest::newRow("only higher than the box") << QSize(100, 274) << QSize(105, 137) << QSize(50, 137);
  }
  void ScalingFollowsTheRuleWithItsTruncations() {
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, drawn);
    QCOMPARE(ui::ScaledPictureSize(picture, box), drawn);
  }

  void BothKindsOfJpegDecode_data() {
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    QTest::newRow("baseline") << ":/papertape.jpg" << QSize(344, 435);
    QTest::newRow("progressive") << ":/reel.jpg" << QSize(320, 416);
  }
  void BothKindsOfJpegDecode() {
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    const QByteArray data = ReadResource(resource.toUtf8().constData());
    QVERIFY(!data.isEmpty());
    // The marker of the frame kind: SOF0 baseline, SOF2 progressive.
    const bool progressive = data.contains(QByteArray("\xFF\xC2", 2));
    QCOMPARE(progressive, resource.contains(QStringLiteral("reel")));
    const QImage image = ui::DecodeJpeg(data);
    QCOMPARE(image.size(), size);
    // The dark frame drawn round each picture, and the lighter inside.
    QVERIFY(qGray(image.pixel(1, 1)) < 40);
    QVERIFY(qGray(image.pixel(size.width() / 2, size.height() / 2)) > 100);
  }

  void DamagedJpegGivesNoPicture() {
    QByteArray data = ReadResource(":/reel.jpg");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^JPEG picture not decoded")));
    QVERIFY(ui::DecodeJpeg(data.left(200)).isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^JPEG picture not decoded")));
    QVERIFY(ui::DecodeJpeg(QByteArray("not a picture")).isNull());
  }

  void WindowPaintsEachPictureAtItsBoxTopLeft_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("painted");
    QTest::newRow("ruzivoda") << "ruzivoda" << QRect(0, 0, 105, 132);
    QTest::newRow("qor1") << "qor1" << QRect(0, 0, 105, 137);
  }
  void WindowPaintsEachPictureAtItsBoxTopLeft() {
    QFETCH(QString, name);
    QFETCH(QRect, painted);
    auto window = ShowMainWindow();
    auto* picture = Find<ui::PictureBox>(*window, name.toUtf8().constData());
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(105, 137));
    QCOMPARE(PaintedArea(*picture), painted);
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
  }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
