#include "message_boxes.h"

#include <QMessageBox>

#include "control/error_text.h"
#include "run_modal.h"

namespace ui {

namespace {

// Without a parent the box is application modal and Qt centres it on the
// screen rather than on the main window.
void ShowBox(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QString::fromUtf8(control::kApplicationTitle), text, QMessageBox::Ok);
  // Paths may hold "<" and "&": the user is to see them as they are.
  box.setTextFormat(Qt::PlainText);
  RunModal(box);
}

}  // namespace

void ShowMessageBox(const QString& text) { ShowBox(QMessageBox::NoIcon, text); }

void ShowErrorBox(const QString& text) { ShowBox(QMessageBox::Critical, text); }

}  // namespace ui
