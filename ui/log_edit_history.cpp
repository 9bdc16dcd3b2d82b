#include "log_edit_history.h"

#include <algorithm>

namespace ui {

namespace {

// The smallest edit that turns `before` into `after`, starting no later
// than `hint`, so that typing "l" into "hel|lo" is recorded where it went.
TextEdit Difference(const QString& before, const QString& after, qsizetype hint) {
  const qsizetype shorter = std::min(before.size(), after.size());
  qsizetype prefix = 0;
  const qsizetype prefix_limit = std::clamp<qsizetype>(hint, 0, shorter);
  while (prefix < prefix_limit && before[prefix] == after[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  return {prefix, before.mid(prefix, before.size() - prefix - suffix),
          after.mid(prefix, after.size() - prefix - suffix)};
}

}  // namespace

// Typing and deleting run together into one step, as in Qt's own editors:
// characters typed one after another, and Backspace or Delete pressed in a
// row.
bool LogEditHistory::MergesWithLast(const TextEdit& edit) const {
  if (!merging_ || undo_.empty()) return false;
  const TextEdit& last = undo_.back();
  const bool typing = edit.removed.isEmpty() && last.removed.isEmpty();
  if (typing) return edit.position == last.position + last.added.size();
  const bool deleting = edit.added.isEmpty() && last.added.isEmpty();
  return deleting && (edit.position + edit.removed.size() == last.position ||
                      edit.position == last.position);
}

void LogEditHistory::RecordUserEdit(const QString& before, const QString& after, qsizetype hint) {
  TextEdit edit = Difference(before, after, hint);
  if (edit.removed.isEmpty() && edit.added.isEmpty()) return;
  redo_.clear();
  if (MergesWithLast(edit)) {
    TextEdit& last = undo_.back();
    if (edit.removed.isEmpty()) {
      last.added += edit.added;
    } else if (edit.position == last.position) {
      last.removed += edit.removed;  // Delete
    } else {
      last.removed.prepend(edit.removed);  // Backspace
      last.position = edit.position;
    }
  } else {
    undo_.push_back(std::move(edit));
  }
  merging_ = true;
}

void LogEditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  merging_ = false;
}

std::optional<TextEdit> LogEditHistory::MoveLast(std::vector<TextEdit>& from,
                                                  std::vector<TextEdit>& to) {
  merging_ = false;
  if (from.empty()) return std::nullopt;
  to.push_back(std::move(from.back()));
  from.pop_back();
  return to.back();
}

std::optional<TextEdit> LogEditHistory::TakeUndo() { return MoveLast(undo_, redo_); }

std::optional<TextEdit> LogEditHistory::TakeRedo() { return MoveLast(redo_, undo_); }

}  // namespace ui
