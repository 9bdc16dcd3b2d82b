#pragma once
#include <QWidget>

class QTextBrowser;

namespace ui {

// Shows a help file (Markdown) in a window of its own, beside the main
// window; nothing waits for it. A file that cannot be read is reported in
// the viewer's own box, which does not wait either.
class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit HelpViewer(QWidget& main_window);

  void ShowContents(const QString& path);

 private:
  void ReportMissing(const QString& path);

  QTextBrowser* browser_;
};

inline constexpr const char* kHelpViewerTitle = "Help - zadizaze.hlp";
inline constexpr const char* kHelpReportTitle = "Help";

}  // namespace ui
