#include "log_view_text.h"

#include <QTextDocument>

namespace ui {

std::string TextWithCrLf(const QPlainTextEdit& view) {
  // The raw text keeps no-break spaces, which toPlainText would change.
  QString text = view.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

}  // namespace ui
