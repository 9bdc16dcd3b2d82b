#include "uqorpaper.h"

#include <QApplication>
#include <QLineEdit>

#include "application_help_file.h"
#include "control/log_timestamp.h"
#include "control/start_address.h"
#include "files/descriptor_byte_channel.h"
#include "guarded.h"
#include "help_viewer.h"
#include "log_view.h"
#include "message_boxes.h"
#include "window_port_adapter.h"

namespace ui {

namespace {

constexpr FileFilter kBinary{"Binary file (.BIN)", "*.bin"};
constexpr FileFilter kPapertape{"Papertape file (.PAP)", "*.pap"};
constexpr FileFilter kLogfile{"Logfile (.TXT)", "*.txt"};

}  // namespace

Tfqorpaper::Tfqorpaper(QWidget* parent)
    : Tfqorpaper(std::make_unique<files::DescriptorByteChannel>(),
                 std::make_unique<files::DescriptorByteChannel>(), parent) {}

Tfqorpaper::Tfqorpaper(std::unique_ptr<files::ByteChannel> papertape,
                       std::unique_ptr<files::ByteChannel> binary, QWidget* parent)
    : QMainWindow(parent),
      OpenFile(*this, "OpenFile", FileDialog::Kind::kOpen, {kBinary, kPapertape}, "bin"),
      SaveFile(*this, "SaveFile", FileDialog::Kind::kSave, {kPapertape, kBinary}, "pap"),
      SaveLogfile(*this, "SaveLogfile", FileDialog::Kind::kSave, {kLogfile}, "txt"),
      help_viewer_(new HelpViewer(*this)) {
  CreateControls();
  CreateMenus();
  port_ = std::make_unique<WindowPortAdapter>(*log, SaveLogfile);
  control_ = std::make_unique<control::ConversionControl>(*port_, std::move(papertape),
                                                          std::move(binary), control::LogTimestamp);
  ConnectEvents();
  FormCreate();
}

Tfqorpaper::~Tfqorpaper() = default;

void Tfqorpaper::FormCreate() {
  RunGuarded([this] {
    control_->ClearLog();
    control_->ResetSettings();
    SetApplicationHelpFile(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QString::fromUtf8(kHelpFileName));
    control_->WriteLogHeader();
  });
}

void Tfqorpaper::Open1Click() {
  RunGuarded([this] {
    if (const auto path = OpenFile.Ask()) control_->SelectInputFile(*path);
  });
}

void Tfqorpaper::Save1Click() {
  RunGuarded([this] {
    if (const auto path = SaveFile.Ask()) control_->SelectOutputFile(*path);
  });
}

void Tfqorpaper::Savelog1Click() {
  RunGuarded([this] { control_->SaveLog(); });
}

void Tfqorpaper::Exit1Click() {
  // Ends the event loop with status 0; the window is never closed, so no
  // closing sequence runs.
  QCoreApplication::exit(0);
}

void Tfqorpaper::HelpTopics1Click() {
  RunGuarded([this] { help_viewer_->ShowContents(ApplicationHelpFile()); });
}

void Tfqorpaper::About1Click() {
  RunGuarded([] { ShowMessageBox(QString::fromUtf8(kAboutText)); });
}

void Tfqorpaper::estartaddrExit() {
  RunGuarded([this] {
    if (!control_->SetStartAddress(estartaddr->text().toStdString()))
      estartaddr->setText(QString::fromUtf8(control::kDefaultStartAddressText));
  });
}

void Tfqorpaper::bconvertClick() {
  RunGuarded([this] { control_->StartConversion(); });
}

}  // namespace ui
