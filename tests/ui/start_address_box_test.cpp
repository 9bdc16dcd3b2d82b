// The start-address box: its handler runs on every way of leaving it for
// another control, on no other focus change, and before a click's handler.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/temp_dir.h"
#include "ui/help_viewer.h"
#include "ui/application_help_file.h"
#include "ui_fixture.h"

using namespace ui_testing;
using testing_support::BytesOf;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

const QString kSetTo1000 = QStringLiteral("Start address set to $1000");

}  // namespace

class StartAddressBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = ShowMainWindow();
    box_ = Find<QLineEdit>(*window_, "estartaddr");
    box_->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
    TypeText(QStringLiteral("$1000"));
  }
  void cleanup() { window_.reset(); }

  void EachWayOfLeavingRunsTheHandlerOnce_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("lands_on");
    QTest::newRow("Tab") << "tab" << "bconvert";
    QTest::newRow("Shift+Tab") << "backtab" << "log";
    QTest::newRow("click on the button") << "click bconvert" << "bconvert";
    QTest::newRow("click into the log") << "click log" << "log";
  }
  void EachWayOfLeavingRunsTheHandlerOnce() {
    QFETCH(QString, way);
    QFETCH(QString, lands_on);
    BoxSeen seen;
    ModalScript boxes({RecordBoxAndOk(seen)});
    if (way == "tab") PressKey(Qt::Key_Tab);
    if (way == "backtab") PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    if (way == "click bconvert") ClickOn(*Find<QWidget>(*window_, "bconvert"));
    if (way == "click log") ClickOn(*Find<QPlainTextEdit>(*window_, "log")->viewport());
    QCOMPARE(FocusIn(*window_)->objectName(), lands_on);
    QCOMPARE(LogLines(*window_).count(kSetTo1000), 1);
    QCOMPARE(window_->settings().startaddr, 0x1000);
    // The click on Convert ran the command too, after the box's handler.
    QCOMPARE(boxes.opened(), way == "click bconvert" ? 1 : 0);
  }

  void LeavingAgainWithoutAChangeAddsTheLineAgain() {
    for (int round = 0; round < 3; ++round) {
      PressKey(Qt::Key_Tab);
      PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QCOMPARE(LogLines(*window_).count(kSetTo1000), 3);
  }

  void MenusDialogsBoxesAndOtherWindowsRunNothing() {
    const QStringList before = LogLines(*window_);
    // A menu opened with the mouse and closed with Escape.
    auto* bar = Find<QMenuBar>(*window_, "MainMenu1");
    QMenu* file = Find<QMenu>(*window_, "File1");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());
    // The first Escape leaves the menu bar in keyboard mode; the second
    // gives the focus back.
    PressKey(Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), box_);
    // A dialog cancelled, and a message box dismissed.
    BoxSeen about;
    ModalScript answers({CancelDialog(), RecordBoxAndOk(about)});
    Find<QAction>(*window_, "Open1")->trigger();
    QCOMPARE(FocusIn(*window_), box_);
    Find<QAction>(*window_, "About1")->trigger();
    QCOMPARE(answers.opened(), 2);
    // Another window of the program taking the focus and giving it back.
    TempDir dir;
    WriteFileBytes(dir.Path("zadizaze.hlp"), BytesOf("# Help\n"));
    ui::SetApplicationHelpFile(QString::fromStdString(dir.Path("zadizaze.hlp")));
    Find<QAction>(*window_, "HelpTopics1")->trigger();
    auto* help = Find<ui::HelpViewer>(*window_, "helpViewer");
    QVERIFY(QTest::qWaitForWindowActive(help));
    window_->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), box_);
    QCOMPARE(LogLines(*window_), before);
    // The box still counts as focused: leaving it now runs the handler.
    ClickOn(*Find<QPlainTextEdit>(*window_, "log")->viewport());
    QCOMPARE(LogLines(*window_).count(kSetTo1000), 1);
  }

  void ConvertClickedFromTheBoxUsesTheAddressJustTyped() {
    TempDir dir;
    WriteFileBytes(dir.Path("prog.bin"), {0xA9, 0x00, 0x60});
    ModalScript dialogs({TypeFileNameAndAccept(QString::fromStdString(dir.Path("prog.bin"))),
                         TypeFileNameAndAccept(QString::fromStdString(dir.Path("prog.pap")))});
    Find<QAction>(*window_, "Open1")->trigger();
    QCOMPARE(FocusIn(*window_), box_);
    Find<QAction>(*window_, "Save1")->trigger();
    QCOMPARE(dialogs.opened(), 2);
    QCOMPARE(FocusIn(*window_), box_);
    ClickOn(*Find<QWidget>(*window_, "bconvert"));

    const QStringList lines = LogLines(*window_);
    const qsizetype set = lines.indexOf(kSetTo1000);
    QVERIFY2(set > 0, qPrintable(lines.join('|')));
    QCOMPARE(lines.mid(set + 1), (QStringList{"Converting to papertape",
                                              "Converting to papertape finished"}));
    QCOMPARE(ReadFileBytes(dir.Path("prog.pap")), BytesOf(";031000A90060011C\r\n;0000010001"));
  }

  void RejectedTextIsReplacedAfterItsMessage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("by_click");
    QTest::newRow("not a number, Tab")
        << "abc" << "Not a valid number, hex or decimal expected" << false;
    QTest::newRow("too large, Tab") << "$10000" << "Number out of range, maximum 65535" << false;
    QTest::newRow("not a number, click on Convert")
        << "$" << "Not a valid number, hex or decimal expected" << true;
  }
  void RejectedTextIsReplacedAfterItsMessage() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, by_click);
    QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
    TypeText(text);
    auto* button = Find<QPushButton>(*window_, "bconvert");
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QString text_while_shown;
    BoxSeen seen;
    const QStringList before = LogLines(*window_);
    {
      ModalScript answers({[&](QWidget& modal) {
        text_while_shown = box_->text();
        RecordBoxAndOk(seen)(modal);
      }});
      if (by_click)
        ClickOn(*button);
      else
        PressKey(Qt::Key_Tab);
      QCOMPARE(answers.opened(), 1);
    }
    QCOMPARE(seen.text, message);
    QCOMPARE(text_while_shown, text);  // the box changes only once the message is gone
    QCOMPARE(box_->text(), QStringLiteral("$0200"));
    QCOMPARE(window_->settings().startaddr, 512);
    QCOMPARE(LogLines(*window_), before);
    // The focus is where the user sent it, and a click cut short by the
    // message neither presses the button nor leaves it held down.
    QCOMPARE(FocusIn(*window_), button);
    QVERIFY(!button->isDown());
    QCOMPARE(clicks, 0);
    // The next click on the button is the user's own again.
    ModalScript convert({RecordBoxAndOk(seen)});
    ClickOn(*button);
    QCOMPARE(clicks, 1);
    QCOMPARE(seen.text, QStringLiteral("Please select input and output files"));
  }

 private:
  std::unique_ptr<ui::Tfqorpaper> window_;
  QLineEdit* box_ = nullptr;
};

QTEST_MAIN(StartAddressBoxTest)
#include "start_address_box_test.moc"
