// The program: the application object, the main window, the event loop.
#include <QApplication>

#include "application_help_file.h"
#include "control/error_text.h"
#include "uqorpaper.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The title names the program for the desktop; Qt would append a display
  // name to every window caption, so none is set and the boxes carry the
  // title themselves.
  QApplication::setApplicationName(QString::fromUtf8(control::kApplicationTitle));
  // Lets Wayland desktops match the window to its menu entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("qorpaper"));
  ui::SetApplicationHelpFile(QString::fromUtf8(ui::kHelpFileName));
  ui::Tfqorpaper fqorpaper;
  fqorpaper.show();
  return QApplication::exec();
}
