#include "file_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace ui {

namespace {

QStringList NameFilters(std::initializer_list<FileFilter> filters) {
  QStringList names;
  for (const FileFilter& filter : filters)
    names << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(filter.description),
                                           QString::fromUtf8(filter.pattern));
  return names;
}

}  // namespace

FileDialog::FileDialog(QWidget& window, const char* object_name, Kind kind,
                       std::initializer_list<FileFilter> filters, const char* default_suffix)
    : dialog_(new QFileDialog(&window)) {
  dialog_->setObjectName(QString::fromUtf8(object_name));
  // Qt's own dialog everywhere; its filter list shows the descriptions only.
  dialog_->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
  dialog_->setAcceptMode(kind == Kind::kOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // AnyFile also for opening: a missing file fails later, when it is converted.
  dialog_->setFileMode(QFileDialog::AnyFile);
  dialog_->setNameFilters(NameFilters(filters));
  dialog_->setDefaultSuffix(QString::fromUtf8(default_suffix));
  dialog_->setSizeGripEnabled(true);
  dialog_->setDirectory(QDir::currentPath());
  confirmed_filter_ = dialog_->nameFilters().value(0);
}

std::optional<std::string> FileDialog::Ask() {
  // Undo whatever a cancelled visit left in the dialog.
  dialog_->selectNameFilter(confirmed_filter_);
  dialog_->selectFile(confirmed_file_);
  if (dialog_->exec() != QDialog::Accepted) return std::nullopt;
  confirmed_file_ = dialog_->selectedFiles().value(0);
  confirmed_filter_ = dialog_->selectedNameFilter();
  return QFile::encodeName(confirmed_file_).toStdString();
}

std::optional<std::string> FileDialog::Ask(const std::string& preset_name) {
  confirmed_file_ = QFile::decodeName(preset_name.c_str());
  return Ask();
}

}  // namespace ui
