// The log view as the commands see it: UTF-8 text with CR LF line ends.
#include <QPlainTextEdit>
#include <QTest>

#include "control/activity_log.h"
#include "ui/file_dialog.h"
#include "ui/window_port_adapter.h"

class LogViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    host_ = std::make_unique<QWidget>();
    view_ = new QPlainTextEdit(host_.get());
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
    QTextCursor end = view_->textCursor();
    end.movePosition(QTextCursor::End);
    view_->setTextCursor(end);
    QTest::keyClicks(view_, QStringLiteral("xy"));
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

  void ClearingEmptiesTheView() {
    port_->AppendLogText("A\r\n");
    port_->ClearLogView();
    QCOMPARE(port_->LogViewText(), std::string());
  }

 private:
  std::unique_ptr<QWidget> host_;
  QPlainTextEdit* view_ = nullptr;
  std::unique_ptr<ui::FileDialog> dialog_;
  std::unique_ptr<ui::WindowPortAdapter> port_;
};

QTEST_MAIN(LogViewTest)
#include "log_view_test.moc"
