#include "app/TfrmOptions.h"
#include "ui/Resources.h"

#include "platform/AppDir.h"
#include "ui/Messages.h"
#include "platform/Settings.h"
#include "ui/HelpWindow.h"
#include "platform/ProfileFile.h"
#include "platform/WinShortcut.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QStyle>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QVBoxLayout>


namespace {

// The labels stand at fixed places left of their inputs; the condensed face of the desktop
// font keeps "Последовательный порт:" clear of the port list at 8 pt.
QFont DialogFont() {
  QFont f;
  f.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(8);
  return f;
}

TfrmOptions::PortListSource& PortSource() {
  static TfrmOptions::PortListSource source;
  return source;
}

template <class T>
T* Make(QWidget* parent, const char* name, int left, int top, int width = -1, int height = -1) {
  T* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  w->move(left, top);
  if (width >= 0) w->resize(width, height);
  return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const char* text) {
  QLabel* l = Make<QLabel>(parent, name, left, top);
  l->setText(QString::fromUtf8(text));
  l->adjustSize();
  return l;
}

QFrame* LoweredPanel(QFrame* f) {
  f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  f->setLineWidth(1);
  return f;
}

// Selects the item whose text equals `text` exactly; the last of equal items wins, and
// nothing is selected when none is equal.
void SelectExact(QComboBox* box, const QString& text) {
  int found = -1;
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i) == text) found = i;
  box->setCurrentIndex(found);
}

}  // namespace

TfrmOptions::TfrmOptions(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(QString::fromUtf8("Настроки приложения"));
  setProperty("hint", QString::fromUtf8("Окно настроек"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  setFixedSize(463, 303);
  BuildPage();
  BuildButtons();
}

void TfrmOptions::BuildPage() {
  PageControl1 = Make<QTabWidget>(this, "PageControl1", 8, 8, 449, 257);
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet2, QString::fromUtf8("Трансивер"));
  Panel1 = LoweredPanel(new QFrame(TabSheet2));
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* fill = new QVBoxLayout(TabSheet2);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(Panel1);
  BuildCatGroup(Panel1);
  BuildTrxGroup(Panel1);
}

void TfrmOptions::BuildCatGroup(QWidget* parent) {
  TRXGroupBox1 = Make<QGroupBox>(parent, "TRXGroupBox1", 8, 8, 425, 105);
  TRXGroupBox1->setTitle(
      QString::fromUtf8(" Настройки CAT (Computer Aided Transceiver)  Yaesu FT-840 "));
  LabTRX1 = MakeLabel(TRXGroupBox1, "LabTRX1", 16, 32, "Последовательный порт:");
  TRXOp1 = Make<QComboBox>(TRXGroupBox1, "TRXOp1", 152, 32, 81, 21);
  TRXOp1->setEditable(false);
  LabTRX2 = MakeLabel(TRXGroupBox1, "LabTRX2", 16, 64, "Задержка (Pacing):");
  TRXOp2 = Make<QSpinBox>(TRXGroupBox1, "TRXOp2", 152, 64, 81, 22);
  TRXOp2->setRange(0, 10);
  TRXOp2->setValue(0);
  TRXOp2->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  if (auto* edit = TRXOp2->findChild<QLineEdit*>()) edit->setMaxLength(3);
  Panel3 = LoweredPanel(Make<QFrame>(TRXGroupBox1, "Panel3", 248, 16, 161, 81));
  Image2 = Make<QLabel>(Panel3, "Image2", 0, 0);
  Image2->setGeometry(Panel3->contentsRect());
  Image2->setAlignment(Qt::AlignCenter);
  ShowRadioPicture();
  connect(TRXOp1, &QComboBox::currentIndexChanged, this, &TfrmOptions::TRXOp1Change);
  connect(TRXOp2, &QSpinBox::valueChanged, this, &TfrmOptions::TRXOp1Change);
}

void TfrmOptions::BuildTrxGroup(QWidget* parent) {
  TRXGroupBox2 = Make<QGroupBox>(parent, "TRXGroupBox2", 8, 120, 425, 97);
  TRXGroupBox2->setTitle(QString::fromUtf8(" Управление TRX "));
  LabTRX3 = MakeLabel(TRXGroupBox2, "LabTRX3", 16, 32, "DOWN/UP шаг перестройки: ");
  TRXOp3 = Make<QComboBox>(TRXGroupBox2, "TRXOp3", 176, 32, 73, 21);
  TRXOp3->setEditable(false);
  TRXOp3->addItems({QStringLiteral("100 kHz"), QStringLiteral("1 MHz")});
  LabTRX4 = MakeLabel(TRXGroupBox2, "LabTRX4", 16, 64, "Клавиша включения PTT: ");
  LabTRX4->setEnabled(false);
  TRXOp4 = Make<QKeySequenceEdit>(TRXGroupBox2, "TRXOp4", 176, 64, 73, 19);
  TRXOp4->setEnabled(false);
  SetHotKey(quint16(kDefaultPttHotKey));
  connect(TRXOp3, &QComboBox::currentIndexChanged, this, &TfrmOptions::TRXOp1Change);
}

void TfrmOptions::BuildButtons() {
  // The same glyphs as the question dialog's buttons.
  btnHelp = Make<QPushButton>(this, "btnHelp", 8, 272, 89, 25);
  btnHelp->setText(QString::fromUtf8("С&правка"));
  btnHelp->setIcon(QIcon(QStringLiteral(":/glyphs/help.svg")));
  btnOk = Make<QPushButton>(this, "btnOk", 272, 272, 89, 25);
  btnOk->setText(QString::fromUtf8("&Сохранить"));
  btnOk->setIcon(QIcon(QStringLiteral(":/glyphs/ok.svg")));
  btnCancel = Make<QPushButton>(this, "btnCancel", 368, 272, 91, 25);
  btnCancel->setText(QString::fromUtf8("&Отмена"));
  btnCancel->setIcon(QIcon(QStringLiteral(":/glyphs/cancel.svg")));
  connect(btnHelp, &QPushButton::clicked, this, &TfrmOptions::btnHelpClick);
  connect(btnOk, &QPushButton::clicked, this, &TfrmOptions::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// The picture is scaled to fit the panel with its proportions kept, and centred.
void TfrmOptions::ShowRadioPicture() {
  EnsureResources();
  const QString path = QStringLiteral(":/images/radio.svg");
  if (!QFile::exists(path)) return;
  QSvgRenderer svg(path);
  if (!svg.isValid()) return;
  QSize size = svg.defaultSize();
  if (size.isEmpty()) size = QSize(285, 141);
  size.scale(Image2->size(), Qt::KeepAspectRatio);
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  svg.render(&p);
  p.end();
  Image2->setPixmap(pm);
}

void TfrmOptions::SetPortListSource(PortListSource source) { PortSource() = std::move(source); }

QStringList TfrmOptions::SystemSerialPorts() {
  QStringList ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.append(info.systemLocation());
  return ports;
}

void TfrmOptions::FillPortList() {
  TRXOp1->clear();
  TRXOp1->addItems(PortSource() ? PortSource()() : SystemSerialPorts());
}

void TfrmOptions::SetHotKey(quint16 shortcut) {
  hotKey_ = shortcut;
  TRXOp4->setKeySequence(ShortcutToKeySequence(shortcut));
}

void TfrmOptions::FormShow() {
  FillPortList();
  const ProfileFile ini(OptionsIniPath());
  SelectExact(TRXOp1, ini.ReadString(kIniSectionCat, kIniKeyComPort, QString()));
  TRXOp2->setValue(qBound(0, ini.ReadInteger(kIniSectionCat, kIniKeyPacing, 0), 10));
  SelectExact(TRXOp3, ini.ReadString(kIniSectionCat, kIniKeyDownUpStep, kDefaultDownUpStep));
  SetHotKey(quint16(ini.ReadInteger(kIniSectionCat, kIniKeyPttHotKey, kDefaultPttHotKey)));
  // Last: filling the controls above has raised their change events.
  btnOk->setEnabled(false);
}

void TfrmOptions::TRXOp1Change() { btnOk->setEnabled(true); }

// The spin box's text as it stands: a text that is no number counts as 0, and the value is
// brought into 0..10 (what leaving the box does).
int TfrmOptions::PacingForSave() {
  bool ok = false;
  const int typed = TRXOp2->cleanText().trimmed().toInt(&ok);
  const int value = qBound(0, ok ? typed : 0, 10);
  TRXOp2->setValue(value);
  return value;
}

void TfrmOptions::btnOkClick() {
  struct Entry {
    const QString& section;
    const QString& key;
    QString value;
  };
  const QString step = TRXOp3->currentText();
  const Entry entries[] = {
      {kIniSectionCat, kIniKeyComPort, TRXOp1->currentText()},
      {kIniSectionCat, kIniKeyPacing, QString::number(PacingForSave())},
      {kIniSectionCat, kIniKeyDownUpStep, step},
      {kIniSectionCat, kIniKeyPttHotKey, QString::number(hotKey_)},
      {kIniSectionInterface, kIniKeyNoQslColor, QString::number(kDefaultNoQslColor)},
      {kIniSectionInterface, kIniKeyYesQslColor, QString::number(kDefaultYesQslColor)},
  };
  ProfileFile ini(OptionsIniPath());
  for (const Entry& e : entries) {
    if (!ini.WriteString(e.section, e.key, e.value)) {
      ShowErrorReport(ProfileFile::WriteErrorText(ini.path()), this);
      return;
    }
  }
  MainSettings.DownUpStep = step;
  MainSettings.NoQSLColor = kDefaultNoQslColor;
  MainSettings.YesQSLColor = kDefaultYesQslColor;
  emit settingsSaved();
  done(1);
}

void TfrmOptions::btnHelpClick() { ShowHelp(QString::fromLatin1(kHelpFile), 0); }

// The close box ends with the Cancel result.
void TfrmOptions::reject() { done(2); }

void TfrmOptions::keyPressEvent(QKeyEvent* event) {
  // No button is the cancel button, so Escape does nothing; and none is the default
  // button, so Enter does nothing outside a button (a focused button takes Enter itself).
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if ((key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) ||
      (enter && !qobject_cast<QPushButton*>(focusWidget()))) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmOptions::CentreOnScreen() {
  const QScreen* s = screen();
  if (!s) return;
  QRect r = frameGeometry();
  r.moveCenter(s->availableGeometry().center());
  move(r.topLeft());
}

void TfrmOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // the window manager restoring it is no new showing
  CentreOnScreen();
  FormShow();
}

int TfrmOptions::prepareAndShow() {
  PageControl1->setCurrentIndex(0);
  btnOk->setEnabled(false);
  btnCancel->setFocus();
  return exec();
}
