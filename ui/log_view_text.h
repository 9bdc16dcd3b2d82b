#pragma once
// The log view keeps paragraphs; the activity log is UTF-8 text with lines
// ended by CR LF. These two translate between them.
#include <QPlainTextEdit>
#include <string>

namespace ui {

// Inserts `text` at the very end of the view, each CR LF becoming a
// paragraph break. The user's cursor stays where it is; one at the end
// follows the text and is kept in sight.
void AppendAtEnd(QPlainTextEdit& view, const std::string& text);

// The whole text, every paragraph break (and line break) written as CR LF.
std::string TextWithCrLf(const QPlainTextEdit& view);

}  // namespace ui
