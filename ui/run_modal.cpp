#include "run_modal.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>

namespace ui {

namespace {

QWidget* VisibleMainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(window) && window->isVisible()) return window;
  return nullptr;
}

}  // namespace

int RunModal(QDialog& dialog) {
  // Activation moves asynchronously: between two modal boxes no window may
  // be active, or still the one that has just closed. The main window is
  // the one to come back to then.
  const QPointer<QWidget> had_activation = QApplication::activeWindow();
  const int result = dialog.exec();
  // A file dialog's list of name suggestions can outlive the dialog; left
  // open it would keep the keyboard and the mouse from the window.
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  QWidget* back = had_activation && had_activation->isVisible() ? had_activation.data()
                                                                : VisibleMainWindow();
  if (back) back->activateWindow();
  return result;
}

}  // namespace ui
