#pragma once
// The log view: a plain text box the user may edit freely, to whose end the
// program appends its lines. Undo and Redo take back only what the user did;
// the program's lines stay.
#include <QPlainTextEdit>

#include "log_edit_history.h"

namespace ui {

class LogView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit LogView(QWidget* parent = nullptr);

  // Adds `text` at the very end, each CR LF becoming a paragraph break, and
  // brings the end into sight. The user's caret and selection stay where
  // they are; a caret at the end follows the text.
  void AppendProgramText(const QString& text);
  // Empties the view and forgets its edits.
  void ClearText();

  void UndoUserEdit();
  void RedoUserEdit();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void TextChanged(int position);
  void Replace(qsizetype position, qsizetype length, const QString& text);
  void ScrollToEnd();

  LogEditHistory history_;
  QString text_;  // the text as last seen, to tell what an edit removed
  bool program_edit_ = false;
};

}  // namespace ui
