#pragma once
// The application's help file name, kept on the application object as the
// program's other application-wide settings are.
#include <QString>

namespace ui {

void SetApplicationHelpFile(const QString& path);
QString ApplicationHelpFile();

inline constexpr const char* kHelpFileName = "zadizaze.hlp";

}  // namespace ui
