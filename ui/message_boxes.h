#pragma once
#include <QString>

namespace ui {

// The program's message: modal, centred on the screen, captioned with the
// application title, no icon, one OK button. Returns when dismissed.
void ShowMessageBox(const QString& text);

// The general error box for a failure that ended a handler: as above, with
// the error icon; `text` is shown as given.
void ShowErrorBox(const QString& text);

}  // namespace ui
