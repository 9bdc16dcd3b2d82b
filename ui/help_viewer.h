#pragma once
#include <QPointer>
#include <QWidget>

class QMessageBox;
class QTextBrowser;

namespace ui {

// Shows a help file (Markdown) in a window of its own, beside the main
// window; nothing waits for it. A file that cannot be read is reported in
// the viewer's own box over the main window, which does not wait either;
// while it is open, asking again brings it forward instead of adding one.
class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit HelpViewer(QWidget& main_window);

  void ShowContents(const QString& path);

 private:
  void ReportMissing(const QString& path);

  QWidget& main_window_;
  QTextBrowser* browser_;
  QPointer<QMessageBox> report_;
};

inline constexpr const char* kHelpViewerTitle = "Help - zadizaze.hlp";
inline constexpr const char* kHelpReportTitle = "Help";

}  // namespace ui
