#pragma once
#include <QObject>

class QWidget;

namespace ui {

// Signals `left` each time the focus goes from `box` to another control of
// `client` (Tab, Shift+Tab, a click). A menu, a dialog, a message box or
// another window taking the focus is no leaving: when the focus comes back
// to the box from there, the box still counts as focused.
//
// The signal runs inside the focus change, so a click that moves the focus
// is handled after it. When its handler shows a modal box, the mouse press
// that moved the focus is dropped: the user's click was cut short by the
// box, and the press alone would leave the button held down.
class FocusExitWatcher : public QObject {
  Q_OBJECT

 public:
  FocusExitWatcher(QWidget& box, QWidget& client);

  // Controls whose interrupted presses are dropped.
  void WatchPressesOn(QWidget& control);

 signals:
  void left();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnFocusChanged(QWidget* old, QWidget* now);
  void Leave();

  QWidget& box_;
  QWidget& client_;
  bool in_box_ = false;
  bool leaving_ = false;
  bool interrupted_ = false;
  bool drop_press_ = false;
};

}  // namespace ui
