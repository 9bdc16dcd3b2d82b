#pragma once
// The main window: the start-address box, Convert, the log view, two
// pictures and the File and Help menus. Its handlers only gather input and
// call the commands of control::ConversionControl.
#include <QMainWindow>
#include <memory>

#include "control/conversion_control.h"
#include "file_dialog.h"
#include "files/byte_channel.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace ui {

class HelpViewer;
class LogView;
class PictureBox;
class WindowPortAdapter;

class Tfqorpaper : public QMainWindow {
  Q_OBJECT

 public:
  explicit Tfqorpaper(QWidget* parent = nullptr);
  // With file channels of the caller's choosing, for tests.
  Tfqorpaper(std::unique_ptr<files::ByteChannel> papertape,
             std::unique_ptr<files::ByteChannel> binary, QWidget* parent = nullptr);
  ~Tfqorpaper() override;

  const control::ConversionSettings& settings() const { return control_->settings(); }

 private:
  // The form's design (uqorpaper_form.cpp).
  void CreateControls();
  void CreateMenus();
  void ConnectEvents();

  // Event handlers.
  void FormCreate();
  void Open1Click();
  void Save1Click();
  void Savelog1Click();
  void Exit1Click();
  void HelpTopics1Click();
  void About1Click();
  void estartaddrExit();
  void bconvertClick();

  QWidget* client_ = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* estartaddr = nullptr;
  QPushButton* bconvert = nullptr;
  QLabel* Label3 = nullptr;
  LogView* log = nullptr;
  PictureBox* ruzivoda = nullptr;
  PictureBox* qor1 = nullptr;

  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QMenu* Help = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Savelog1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* HelpTopics1 = nullptr;
  QAction* About1 = nullptr;

  FileDialog OpenFile;
  FileDialog SaveFile;
  FileDialog SaveLogfile;
  HelpViewer* help_viewer_;
  std::unique_ptr<WindowPortAdapter> port_;
  std::unique_ptr<control::ConversionControl> control_;
};

inline constexpr const char* kWindowCaption = "QOR Papertape Conversion";
inline constexpr const char* kAboutText =
    "QOR PAPER, V1.2 Written by the QOR Paper developers, 2026";

}  // namespace ui
