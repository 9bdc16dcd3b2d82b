#pragma once
class QDialog;

namespace ui {

// Runs a dialog or box modally and gives the activation back to the window
// that had it, so the focus returns to the control the user left even
// where no window manager does that (offscreen, a bare X server).
int RunModal(QDialog& dialog);

}  // namespace ui
