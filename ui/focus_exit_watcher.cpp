#include "focus_exit_watcher.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ui {

FocusExitWatcher::FocusExitWatcher(QWidget& box, QWidget& client)
    : QObject(&box), box_(box), client_(client) {
  connect(qApp, &QApplication::focusChanged, this, &FocusExitWatcher::OnFocusChanged);
}

void FocusExitWatcher::WatchPressesOn(QWidget& control) { control.installEventFilter(this); }

void FocusExitWatcher::OnFocusChanged(QWidget*, QWidget* now) {
  if (now == &box_) {
    in_box_ = true;
    return;
  }
  if (leaving_) {
    if (now != nullptr && now->window() != client_.window()) interrupted_ = true;
    return;
  }
  if (in_box_ && now != nullptr && client_.isAncestorOf(now)) Leave();
}

void FocusExitWatcher::Leave() {
  in_box_ = false;
  leaving_ = true;
  interrupted_ = false;
  emit left();
  leaving_ = false;
  if (!interrupted_) return;
  // A press that caused this focus change is delivered right after it,
  // before the event loop runs again; later presses are the user's own.
  drop_press_ = true;
  QTimer::singleShot(0, this, [this] { drop_press_ = false; });
}

bool FocusExitWatcher::eventFilter(QObject*, QEvent* event) {
  if (drop_press_ && event->type() == QEvent::MouseButtonPress) {
    drop_press_ = false;
    return true;
  }
  return false;
}

}  // namespace ui
