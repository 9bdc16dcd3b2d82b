// The program's message box and the general error box: caption, icon,
// buttons and text, and that a failure never escapes a handler.
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "tape/command_failure.h"
#include "ui/guarded.h"
#include "ui_fixture.h"

using namespace ui_testing;

class BoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { window_ = ShowMainWindow(); }
  void cleanup() { window_.reset(); }

  void AboutShowsTheVersionAndAuthorship() {
    BoxSeen about;
    ModalScript answers({RecordBoxAndOk(about)});
    const QString log = LogText(*window_);
    Find<QAction>(*window_, "About1")->trigger();
    QCOMPARE(answers.opened(), 1);
    QCOMPARE(about.title, QStringLiteral("DOROROVA"));
    QCOMPARE(about.icon, int(QMessageBox::NoIcon));
    QCOMPARE(about.buttons, int(QMessageBox::Ok));
    QCOMPARE(about.button_count, 1);
    QVERIFY2(about.text.startsWith(QStringLiteral("QOR PAPER, V1.2 ")), qPrintable(about.text));
    QVERIFY(about.text.contains(QRegularExpression(QStringLiteral("\\b20\\d\\d\\b"))));
    QVERIFY(!about.text.contains('\n'));
    QCOMPARE(LogText(*window_), log);
  }

  void CommandMessagesUseTheProgramsBox() {
    BoxSeen seen;
    ModalScript answers({RecordBoxAndOk(seen)});
    ClickOn(*Find<QPushButton>(*window_, "bconvert"));
    QCOMPARE(answers.opened(), 1);
    QCOMPARE(seen.title, QStringLiteral("DOROROVA"));
    QCOMPARE(seen.icon, int(QMessageBox::NoIcon));
    QCOMPARE(seen.button_count, 1);
    QCOMPARE(seen.text, QStringLiteral("Please select input and output files"));
  }

  void MessageBoxIsCentredOnTheScreenNotTheWindow() {
    QRect box_geometry;
    ModalScript answers({[&](QWidget& modal) {
      box_geometry = modal.frameGeometry();
      qobject_cast<QDialog*>(&modal)->accept();
    }});
    Find<QAction>(*window_, "About1")->trigger();
    QCOMPARE(answers.opened(), 1);
    const QPoint screen_centre = window_->screen()->availableGeometry().center();
    QVERIFY2((box_geometry.center() - screen_centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(box_geometry.center().x()).arg(box_geometry.center().y())));
  }

  void EscapingFailuresGetADotByTheRule_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter last") << "Stream write error" << "Stream write error.";
    QTest::newRow("dot last") << "Disk full." << "Disk full.";
    QTest::newRow("blank last") << "I/O error 5 " << "I/O error 5 ";
  }
  void EscapingFailuresGetADotByTheRule() {
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    BoxSeen error;
    ModalScript answers({RecordBoxAndOk(error)});
    ui::RunGuarded([&] { throw tape::CommandFailure(failure.toStdString()); });
    QCOMPARE(answers.opened(), 1);
    QCOMPARE(error.title, QStringLiteral("DOROROVA"));
    QCOMPARE(error.icon, int(QMessageBox::Critical));
    QCOMPARE(error.buttons, int(QMessageBox::Ok));
    QCOMPARE(error.text, shown);
  }

 private:
  std::unique_ptr<ui::Tfqorpaper> window_;
};

QTEST_MAIN(BoxesTest)
#include "boxes_test.moc"
