#pragma once
// The log view keeps paragraphs; the activity log is UTF-8 text with lines
// ended by CR LF. This reads it back in that form.
#include <QPlainTextEdit>
#include <string>

namespace ui {

// The whole text, every paragraph break (and line break) written as CR LF.
std::string TextWithCrLf(const QPlainTextEdit& view);

}  // namespace ui
