#include "log_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace ui {

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent) {
  // Qt's own undo would also take back the program's lines; ours keeps
  // the user's edits alone.
  setUndoRedoEnabled(false);
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int) { TextChanged(position); });
}

void LogView::TextChanged(int position) {
  const QString now = document()->toRawText();
  if (program_edit_)
    history_.BreakMerging();
  else
    history_.RecordUserEdit(text_, now, position);
  text_ = now;
}

void LogView::AppendProgramText(const QString& text) {
  QTextCursor users = textCursor();
  const int anchor = users.anchor();
  const int position = users.position();
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  program_edit_ = true;
  // insertText turns CR LF into one paragraph break.
  end.insertText(text);
  program_edit_ = false;
  // A selection reaching the end would grow over the new text.
  if (anchor != position) {
    users.setPosition(anchor);
    users.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(users);
  }
  ScrollToEnd();
}

// The caret may be anywhere and there are no scroll bars: without this a new
// line below the visible part would give no sign.
void LogView::ScrollToEnd() {
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->maximum());
}

void LogView::ClearText() {
  program_edit_ = true;
  clear();
  program_edit_ = false;
  history_.Clear();
}

void LogView::Replace(qsizetype position, qsizetype length, const QString& text) {
  QTextCursor cursor(document());
  cursor.setPosition(int(position));
  cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
  program_edit_ = true;
  cursor.insertText(text);
  program_edit_ = false;
  // As in Qt's editors, the caret goes to where the change was made.
  setTextCursor(cursor);
  ensureCursorVisible();
}

void LogView::UndoUserEdit() {
  if (const auto edit = history_.TakeUndo())
    Replace(edit->position, edit->added.size(), edit->removed);
}

void LogView::RedoUserEdit() {
  if (const auto edit = history_.TakeRedo())
    Replace(edit->position, edit->removed.size(), edit->added);
}

void LogView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo)) return UndoUserEdit();
  if (event->matches(QKeySequence::Redo)) return RedoUserEdit();
  QPlainTextEdit::keyPressEvent(event);
}

// Qt's menu offers its own Undo and Redo; they are pointed at ours.
void LogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const struct {
    const char* name;
    bool enabled;
    void (LogView::*run)();
  } items[] = {{"edit-undo", history_.CanUndo(), &LogView::UndoUserEdit},
               {"edit-redo", history_.CanRedo(), &LogView::RedoUserEdit}};
  for (const auto& item : items) {
    auto* action = menu->findChild<QAction*>(QString::fromUtf8(item.name));
    if (action == nullptr) continue;
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    action->setEnabled(item.enabled);
    connect(action, &QAction::triggered, this, item.run);
  }
  menu->popup(event->globalPos());
}

}  // namespace ui
