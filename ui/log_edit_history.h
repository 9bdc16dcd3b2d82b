#pragma once
// The user's edits of the log view, for Undo and Redo. The program's own
// lines are never in it: they only ever go to the end of the text, so every
// edit recorded here still names the same text after any number of them.
#include <QString>
#include <optional>
#include <vector>

namespace ui {

// One change of the text: at `position`, `removed` gave way to `added`.
struct TextEdit {
  qsizetype position = 0;
  QString removed;
  QString added;
};

class LogEditHistory {
 public:
  // The user changed the text from `before` to `after`; Qt reports the
  // change from `hint` on (its counts can be wider than the change).
  void RecordUserEdit(const QString& before, const QString& after, qsizetype hint);
  // The next user edit starts a step of its own.
  void BreakMerging() { merging_ = false; }
  void Clear();

  // The step to take back (apply it in reverse) or to make again; nothing
  // when there is none. Each moves the step to the other list.
  std::optional<TextEdit> TakeUndo();
  std::optional<TextEdit> TakeRedo();

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

 private:
  bool MergesWithLast(const TextEdit& edit) const;
  std::optional<TextEdit> MoveLast(std::vector<TextEdit>& from, std::vector<TextEdit>& to);

  std::vector<TextEdit> undo_;
  std::vector<TextEdit> redo_;
  bool merging_ = false;
};

}  // namespace ui
