// Ending: File > Exit ends the event loop at once with status 0 and without
// the window's closing sequence; closing the window ends it with 0 too.
#include <QAction>
#include <QTest>
#include <QTimer>

#include "ui_fixture.h"

using namespace ui_testing;

namespace {

class CloseCounter : public QObject {
 public:
  int closes = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closes;
    return false;
  }
};

}  // namespace

class ProgramEndTest : public QObject {
  Q_OBJECT

 private slots:
  void ExitEndsTheLoopAtOnceWithStatusZero() {
    auto window = ShowMainWindow();
    CloseCounter counter;
    window->installEventFilter(&counter);
    // An unsaved log asks nothing: any box would stay open and be counted.
    ModalScript none({});
    QTimer::singleShot(0, [&] { Find<QAction>(*window, "Exit1")->trigger(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(counter.closes, 0);
    QVERIFY(window->isVisible());
    QCOMPARE(none.opened(), 0);
  }

  void ClosingTheWindowEndsTheLoopWithStatusZero() {
    auto window = ShowMainWindow();
    ModalScript none({});
    QTimer::singleShot(0, [&] { window->close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!window->isVisible());
    QCOMPARE(none.opened(), 0);
  }
};

QTEST_MAIN(ProgramEndTest)
#include "program_end_test.moc"
