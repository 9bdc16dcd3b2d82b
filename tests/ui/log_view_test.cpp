// The log view as the commands see it: UTF-8 text with CR LF line ends;
// and as the user sees it: the program's lines always in sight, and Undo
// and Redo for the user's own edits only.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "control/activity_log.h"
#include "ui/file_dialog.h"
#include "ui/log_view.h"
#include "ui/window_port_adapter.h"

class LogViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    host_ = std::make_unique<QWidget>();
    view_ = new ui::LogView(host_.get());
    dialog_ = std::make_unique<ui::FileDialog>(*host_, "SaveLogfile", ui::FileDialog::Kind::kSave,
                                               std::initializer_list<ui::FileFilter>{}, "txt");
    port_ = std::make_unique<ui::WindowPortAdapter>(*view_, *dialog_);
  }
  void cleanup() {
    port_.reset();
    dialog_.reset();
    host_.reset();
  }

  void AppendedTextComesBackAsItWent_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("text");
    QTest::newRow("two lines") << QStringList{"A\r\n", "B\r\n"} << "A\r\nB\r\n";
    QTest::newRow("after a line without end") << QStringList{"A", "\r\nB"} << "A\r\nB";
    QTest::newRow("empty lines kept") << QStringList{"\r\n", "\r\n"} << "\r\n\r\n";
    QTest::newRow("non-ASCII path") << QStringList{"Input file is /tmp/Grüße.bin\r\n"}
                                    << "Input file is /tmp/Grüße.bin\r\n";
    QTest::newRow("no-break space kept") << QStringList{"a\u00A0b\r\n"} << "a\u00A0b\r\n";
  }
  void AppendedTextComesBackAsItWent() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, text);
    for (const QString& piece : pieces) port_->AppendLogText(piece.toStdString());
    QCOMPARE(QString::fromStdString(port_->LogViewText()), text);
    QCOMPARE(view_->document()->blockCount(), text.count(QStringLiteral("\r\n")) + 1);
  }

  void LineAfterUserTypingGoesOnANewLine() {
    control::AddLogLine(*port_, "Log QOR Paper 01.01.2026 10:00:00");
    TypeAtTheEnd(QStringLiteral("xy"));
    control::AddLogLine(*port_, "Input file is /a.bin");
    QCOMPARE(QString::fromStdString(port_->LogViewText()),
             QStringLiteral("Log QOR Paper 01.01.2026 10:00:00\r\nxy\r\nInput file is /a.bin"));
    control::AddLogLine(*port_, "Input type set to Binary");
    QVERIFY(port_->LogViewText().ends_with("/a.bin\r\nInput type set to Binary"));
  }

  void UsersCursorStaysWhereItIsUnlessAtTheEnd() {
    port_->AppendLogText("first\r\n");
    QTextCursor inside = view_->textCursor();
    inside.setPosition(2);
    view_->setTextCursor(inside);
    port_->AppendLogText("second\r\n");
    QCOMPARE(view_->textCursor().position(), 2);
    QTextCursor end = view_->textCursor();
    end.movePosition(QTextCursor::End);
    view_->setTextCursor(end);
    port_->AppendLogText("third\r\n");
    QVERIFY(view_->textCursor().atEnd());
  }

  // Qt's own undo would take back the program's lines too, down to the
  // header; here only the user's edit goes, and comes back with Redo.
  void UndoAndRedoTouchOnlyWhatTheUserDid_data() {
    QTest::addColumn<int>("caret");      // -1: at the end; -2: no edit at all
    QTest::addColumn<int>("select_to");  // the other end of a selection, or the caret
    QTest::addColumn<QString>("typed");  // empty: Backspace
    QTest::addColumn<QString>("with_lines");
    QTest::addColumn<QString>("undone");
    const QString header = QStringLiteral("Log QOR Paper 01.01.2026 10:00:00\r\n");
    const QString lines = QStringLiteral("Input file is /a.bin\r\nInput type set to Binary");
    QTest::newRow("typed behind the last line")
        << -1 << -1 << "xy" << header + "xy\r\n" + lines << header + "\r\n" + lines;
    QTest::newRow("typed inside the header")
        << 2 << 2 << "ab" << "Loab" + header.mid(2) + lines + "\r\n" << header + lines + "\r\n";
    QTest::newRow("part of the header deleted")
        << 0 << 4 << "" << header.mid(4) + lines + "\r\n" << header + lines + "\r\n";
    QTest::newRow("nothing typed") << -2 << -2 << "" << header + lines + "\r\n"
                                   << header + lines + "\r\n";
  }
  void UndoAndRedoTouchOnlyWhatTheUserDid() {
    QFETCH(int, caret);
    QFETCH(int, select_to);
    QFETCH(QString, typed);
    QFETCH(QString, with_lines);
    QFETCH(QString, undone);
    control::AddLogLine(*port_, "Log QOR Paper 01.01.2026 10:00:00");
    if (caret != -2) {
      QTextCursor cursor = view_->textCursor();
      if (caret == -1) {
        cursor.movePosition(QTextCursor::End);
      } else {
        cursor.setPosition(select_to);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
      }
      view_->setTextCursor(cursor);
      if (typed.isEmpty())
        QTest::keyClick(view_, Qt::Key_Backspace);
      else
        QTest::keyClicks(view_, typed);
    }
    control::AddLogLine(*port_, "Input file is /a.bin");
    control::AddLogLine(*port_, "Input type set to Binary");
    const auto text = [this] { return QString::fromStdString(port_->LogViewText()); };
    QCOMPARE(text(), with_lines);
    QTest::keyClick(view_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), undone);
    // Nothing older is the user's: a second Ctrl+Z leaves the lines alone.
    QTest::keyClick(view_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), undone);
    QTest::keyClick(view_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(text(), with_lines);
  }

  void ContextMenusUndoIsTheSame() {
    control::AddLogLine(*port_, "Log");
    TypeAtTheEnd(QStringLiteral("xy"));
    control::AddLogLine(*port_, "Input type set to Binary");
    QAction* undo = ContextMenuItem("edit-undo");
    QVERIFY(undo && undo->isEnabled());
    undo->trigger();
    QCOMPARE(port_->LogViewText(), std::string("Log\r\n\r\nInput type set to Binary"));
    QVERIFY(!ContextMenuItem("edit-undo")->isEnabled());
    QVERIFY(ContextMenuItem("edit-redo")->isEnabled());
  }

  void TypingInRunsIsTakenBackAsOneStep() {
    control::AddLogLine(*port_, "Log");
    TypeAtTheEnd(QStringLiteral("abc"));
    QTest::keyClick(view_, Qt::Key_Backspace);
    QTest::keyClick(view_, Qt::Key_Backspace);
    QCOMPARE(port_->LogViewText(), std::string("Log\r\na"));
    QTest::keyClick(view_, Qt::Key_Z, Qt::ControlModifier);  // both Backspaces
    QCOMPARE(port_->LogViewText(), std::string("Log\r\nabc"));
    QTest::keyClick(view_, Qt::Key_Z, Qt::ControlModifier);  // the typing
    QCOMPARE(port_->LogViewText(), std::string("Log\r\n"));
    QVERIFY(view_->textCursor().atEnd());
  }

  // No scroll bars: a line added out of sight would give no sign.
  void EachNewLineIsBroughtIntoSightAndTheSelectionStays_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    // The header ends at 33, its paragraph break at 34.
    QTest::newRow("inside the header") << 6 << 2;
    QTest::newRow("up to the end") << 2 << 34;
    QTest::newRow("back from the end") << 34 << 2;
  }
  void EachNewLineIsBroughtIntoSightAndTheSelectionStays() {
    QFETCH(int, anchor);
    QFETCH(int, position);
    view_->setGeometry(48, 152, 465, 169);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    host_->resize(574, 406);
    host_->show();
    QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
    control::AddLogLine(*port_, "Log QOR Paper 01.01.2026 10:00:00");
    QTextCursor selection = view_->textCursor();
    selection.setPosition(anchor);
    selection.setPosition(position, QTextCursor::KeepAnchor);
    view_->setTextCursor(selection);
    for (int line = 1; line <= 40; ++line) {
      control::AddLogLine(*port_, "Line " + std::to_string(line));
      QTextCursor last(view_->document()->lastBlock().previous());
      const QRect shown = view_->cursorRect(last);
      QVERIFY2(view_->viewport()->rect().contains(shown),
               qPrintable(QStringLiteral("line %1 at %2").arg(line).arg(shown.y())));
      QCOMPARE(view_->textCursor().anchor(), anchor);
      QCOMPARE(view_->textCursor().position(), position);
    }
  }

  void ClearingEmptiesTheView() {
    port_->AppendLogText("A\r\n");
    port_->ClearLogView();
    QCOMPARE(port_->LogViewText(), std::string());
  }

 private:
  // The item of the view's context menu, opened as a right click does.
  QAction* ContextMenuItem(const char* name) {
    while (QWidget* open = QApplication::activePopupWidget()) open->close();
    QContextMenuEvent click(QContextMenuEvent::Mouse, {5, 5}, view_->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view_->viewport(), &click);
    QWidget* menu = QApplication::activePopupWidget();
    return menu ? menu->findChild<QAction*>(QString::fromUtf8(name)) : nullptr;
  }
  void TypeAtTheEnd(const QString& text) {
    QTextCursor end = view_->textCursor();
    end.movePosition(QTextCursor::End);
    view_->setTextCursor(end);
    QTest::keyClicks(view_, text);
  }

  std::unique_ptr<QWidget> host_;
  ui::LogView* view_ = nullptr;
  std::unique_ptr<ui::FileDialog> dialog_;
  std::unique_ptr<ui::WindowPortAdapter> port_;
};

QTEST_MAIN(LogViewTest)
#include "log_view_test.moc"
