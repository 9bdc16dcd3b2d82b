#include "application_help_file.h"

#include <QCoreApplication>
#include <QVariant>

namespace ui {

namespace {
constexpr const char* kProperty = "helpFile";
}

void SetApplicationHelpFile(const QString& path) {
  QCoreApplication::instance()->setProperty(kProperty, path);
}

QString ApplicationHelpFile() {
  return QCoreApplication::instance()->property(kProperty).toString();
}

}  // namespace ui
