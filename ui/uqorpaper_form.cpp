// The form's design: controls at their places (no layouts, so resizing moves
// nothing), the menus, and the wiring of events to handlers.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "control/start_address.h"
#include "focus_exit_watcher.h"
#include "log_view.h"
#include "picture_box.h"
#include "uqorpaper.h"
#include "window_start.h"

namespace ui {

namespace {

template <class Control>
Control* Place(QWidget* parent, const char* name, QRect geometry) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromUtf8(name));
  control->setGeometry(geometry);
  return control;
}

// Labels size themselves to their text, so a font standing in for Tahoma
// never cuts it off; the designed size fits Tahoma.
QLabel* PlaceLabel(QWidget* parent, const char* name, QRect geometry, const char* text) {
  auto* label = Place<QLabel>(parent, name, geometry);
  label->setText(QString::fromUtf8(text));
  label->resize(label->sizeHint().expandedTo(geometry.size()));
  return label;
}

PictureBox* PlacePicture(QWidget* parent, const char* name, QRect geometry, const char* jpeg) {
  auto* picture = Place<PictureBox>(parent, name, geometry);
  picture->LoadJpeg(QString::fromUtf8(jpeg));
  return picture;
}

QFont FormFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  return font;
}

QAction* AddItem(QMenu* menu, const char* name, const char* caption) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromUtf8(name));
  return item;
}

}  // namespace

void Tfqorpaper::CreateControls() {
  setObjectName(QStringLiteral("fqorpaper"));
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  // The application's icon, so that the dialogs and boxes carry it too.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/qorpaper.png")));
  setFont(FormFont());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);

  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  setCentralWidget(client_);
  Label1 = PlaceLabel(client_, "Label1", {48, 16, 102, 13}, "Start address BIN file");
  estartaddr = Place<QLineEdit>(client_, "estartaddr", {48, 40, 73, 21});
  estartaddr->setText(QString::fromUtf8(control::kDefaultStartAddressText));
  bconvert = Place<QPushButton>(client_, "bconvert", {48, 80, 73, 25});
  bconvert->setText(QStringLiteral("Convert"));
  bconvert->setAutoDefault(false);
  bconvert->setDefault(false);
  Label3 = PlaceLabel(client_, "Label3", {48, 120, 17, 13}, "Log");
  log = Place<LogView>(client_, "log", {48, 152, 465, 169});
  log->setTabChangesFocus(true);
  log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  log->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ruzivoda = PlacePicture(client_, "ruzivoda", {240, 0, 105, 137}, ":/papertape.jpg");
  qor1 = PlacePicture(client_, "qor1", {408, 0, 105, 137}, ":/reel.jpg");
  setTabOrder(log, estartaddr);
  setTabOrder(estartaddr, bconvert);
  setTabOrder(bconvert, log);
}

void Tfqorpaper::CreateMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  setMenuBar(MainMenu1);
  File1 = MainMenu1->addMenu(QStringLiteral("File"));
  File1->setObjectName(QStringLiteral("File1"));
  Open1 = AddItem(File1, "Open1", "Open");
  Save1 = AddItem(File1, "Save1", "Save");
  Savelog1 = AddItem(File1, "Savelog1", "Save log");
  Exit1 = AddItem(File1, "Exit1", "Exit");
  Help = MainMenu1->addMenu(QStringLiteral("Help"));
  Help->setObjectName(QStringLiteral("Help"));
  HelpTopics1 = AddItem(Help, "HelpTopics1", "Help Topics");
  About1 = AddItem(Help, "About1", "About");
}

void Tfqorpaper::ConnectEvents() {
  connect(Open1, &QAction::triggered, this, &Tfqorpaper::Open1Click);
  connect(Save1, &QAction::triggered, this, &Tfqorpaper::Save1Click);
  connect(Savelog1, &QAction::triggered, this, &Tfqorpaper::Savelog1Click);
  connect(Exit1, &QAction::triggered, this, &Tfqorpaper::Exit1Click);
  connect(HelpTopics1, &QAction::triggered, this, &Tfqorpaper::HelpTopics1Click);
  connect(About1, &QAction::triggered, this, &Tfqorpaper::About1Click);
  connect(bconvert, &QPushButton::clicked, this, &Tfqorpaper::bconvertClick);
  auto* box_exit = new FocusExitWatcher(*estartaddr, *client_);
  box_exit->WatchPressesOn(*bconvert);
  box_exit->WatchPressesOn(*log->viewport());
  connect(box_exit, &FocusExitWatcher::left, this, &Tfqorpaper::estartaddrExit);
  StartWindowAt(*this, {509, 156}, {574, 406}, [this] { log->setFocus(Qt::ActiveWindowFocusReason); });
}

}  // namespace ui
