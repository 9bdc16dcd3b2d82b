#include "log_view_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ui {

void AppendAtEnd(QPlainTextEdit& view, const std::string& text) {
  const bool user_at_end = view.textCursor().atEnd();
  QTextCursor end(view.document());
  end.movePosition(QTextCursor::End);
  // insertText turns CR LF into one paragraph break.
  end.insertText(QString::fromStdString(text));
  if (user_at_end) view.ensureCursorVisible();
}

std::string TextWithCrLf(const QPlainTextEdit& view) {
  // The raw text keeps no-break spaces, which toPlainText would change.
  QString text = view.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

}  // namespace ui
