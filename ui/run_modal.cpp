#include "run_modal.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>

namespace ui {

namespace {

// Between two modal boxes no window is active for a moment; the main window
// is the one to come back to then.
QWidget* WindowToComeBackTo() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(window) && window->isVisible()) return window;
  return nullptr;
}

}  // namespace

int RunModal(QDialog& dialog) {
  const QPointer<QWidget> had_activation = WindowToComeBackTo();
  const int result = dialog.exec();
  // A file dialog's list of name suggestions can outlive the dialog; left
  // open it would keep the keyboard and the mouse from the window.
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (had_activation && had_activation->isVisible()) had_activation->activateWindow();
  return result;
}

}  // namespace ui
