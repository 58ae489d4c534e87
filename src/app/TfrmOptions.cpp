#include "app/TfrmOptions.h"
#include "cluster/ClusterOptionsPage.h"

#include "app/LanguagePage.h"
#include "services/callbook/CallbookPage.h"

#include "dxcc/Locator.h"
#include "backup/Backup.h"
#include "platform/AppDir.h"
#include "platform/ProfileFile.h"
#include "platform/SerialPorts.h"
#include "platform/Settings.h"
#include "platform/WinShortcut.h"
#include "rig/HamlibRig.h"
#include "wsjtx/WsjtxOptionsPage.h"
#include "ui/CompactTabs.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/HelpWindow.h"
#include "ui/HintTracker.h"
#include "ui/Messages.h"
#include "ui/Resources.h"

#include <QAbstractItemView>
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
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

TfrmOptions::PortListSource& PortSource() {
  static TfrmOptions::PortListSource source;
  return source;
}

QFrame* LoweredPanel(QFrame* f) {
  f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  f->setLineWidth(1);
  return f;
}

// The pacing box takes digits as they are typed, even a number outside 0..10 ("25"): leaving
// the box or saving brings the value into range.
class PacingBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& input, int& pos) const override {
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid) return state;
    static const QRegularExpression digits(u"^[+-]?[0-9]*$"_s);
    return digits.match(input.trimmed()).hasMatch() ? QValidator::Intermediate
                                                    : QValidator::Invalid;
  }
  // Leaving the box brings a typed number to the nearer end of the range (the box's own
  // correction would put its minimum instead).
  void fixup(QString& input) const override {
    bool ok = false;
    const int typed = input.trimmed().toInt(&ok);
    if (ok) input = QString::number(qBound(minimum(), typed, maximum()));
  }
};

// Design sizes of the dialog and of the parts that grow with the port box.
constexpr QSize kDesignSize(463, 303);
constexpr int kPageWidth = 449;
constexpr int kGroupWidth = 425;
constexpr int kPanel3Left = 248;

// The port box at its design width, and the widest it grows to for a long device path.
constexpr int kPortBoxWidth = 81;
constexpr int kPortBoxMaxWidth = 400;

// Selects the item whose text equals `text` exactly; the last of equal items wins, and
// nothing is selected when none is equal.
void SelectExact(QComboBox* box, const QString& text) {
  int found = -1;
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i) == text) found = i;
  box->setCurrentIndex(found);
}

// Like SelectExact; an editable box shows a text that is in no item as typed.
void ShowExact(QComboBox* box, const QString& text) {
  SelectExact(box, text);
  if (box->currentIndex() < 0) box->setEditText(text);
}

// Whether section "CAT" holds `key` at all: no value read from a file holds a control
// character, so one as the default tells a missing key.
bool HasKey(const ProfileFile& ini, const QString& key) {
  const QString absent(QChar(1));
  return ini.ReadString(kIniSectionCat, key, absent) != absent;
}

}  // namespace

TfrmOptions::TfrmOptions(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(tr("Настроки приложения"));
  HintTracker::SetHint(this, tr("Окно настроек"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  setFixedSize(kDesignSize);
  KeepCentred(this);
  BuildPage();
  BuildButtons();
}

TfrmOptions::~TfrmOptions() {
  // The pacing box corrects its text when it loses the focus as it goes: that change must
  // not reach a dialog that is already half destroyed.
  for (QWidget* w : findChildren<QWidget*>()) w->disconnect(this);
}

void TfrmOptions::BuildPage() {
  PageControl1 = Make<QTabWidget>(this, "PageControl1", 8, 8, kPageWidth, 257);
  CompactTabTitles(PageControl1);  // six page titles share the design's width
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet2, tr("Трансивер"));
  Panel1 = LoweredPanel(new QFrame(TabSheet2));
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* fill = new QVBoxLayout(TabSheet2);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(Panel1);
  BuildCatGroup(Panel1);
  BuildTrxGroup(Panel1);
  BuildBackupPage();
  m_wsjtx = new WsjtxOptionsPage(PageControl1, [this] { TRXOp1Change(); });
  TabSheetCallbook = new CallbookPage;
  PageControl1->addTab(TabSheetCallbook, u"Callbook"_s);
  connect(TabSheetCallbook, &CallbookPage::changed, this, &TfrmOptions::TRXOp1Change);
  m_clusterPage = new ClusterOptionsPage;
  PageControl1->addTab(m_clusterPage, tr("DX-кластер"));
  connect(m_clusterPage, &ClusterOptionsPage::changed, this, &TfrmOptions::TRXOp1Change);
  BuildLocatorEntry();
  m_language = new LanguagePage(TabSheetGeneral, 56, [this] { TRXOp1Change(); });
}

void TfrmOptions::BuildBackupPage() {
  TabSheetBackup = new QWidget;
  TabSheetBackup->setObjectName(QStringLiteral("TabSheetBackup"));
  PageControl1->addTab(TabSheetBackup, tr("Резервные копии"));
  MakeLabel(TabSheetBackup, "LabBackupKeep", 16, 24, tr("Хранить резервных копий:"));
  BackupKeep = Make<QSpinBox>(TabSheetBackup, "BackupKeep", 176, 20, 65, 21);
  BackupKeep->setRange(1, 999);
  HintTracker::SetHint(BackupKeep, tr("Сколько последних копий хранить в папке BakUp"));
  connect(BackupKeep, &QSpinBox::valueChanged, this, &TfrmOptions::TRXOp1Change);
}

void TfrmOptions::BuildCatGroup(QWidget* parent) {
  TRXGroupBox1 = Make<QGroupBox>(parent, "TRXGroupBox1", 8, 8, kGroupWidth, 105);
  TRXGroupBox1->setTitle(
      tr(" Настройки CAT (Computer Aided Transceiver)  Yaesu FT-840 "));
  LabTRX1 = MakeLabel(TRXGroupBox1, "LabTRX1", 16, 32, tr("Последовательный порт:"));
  TRXOp1 = Make<QComboBox>(TRXGroupBox1, "TRXOp1", 152, 32, kPortBoxWidth, 21);
  // Editable: a port the system does not list (a pty, /dev/rfcomm0) can be typed in, and
  // Save keeps what the box shows. Enter must not add the typed text to the list.
  TRXOp1->setEditable(true);
  TRXOp1->setInsertPolicy(QComboBox::NoInsert);
  LabTRX2 = MakeLabel(TRXGroupBox1, "LabTRX2", 16, 64, tr("Задержка (Pacing):"));
  TRXOp2 = Make<PacingBox>(TRXGroupBox1, "TRXOp2", 152, 64, 81, 22);
  TRXOp2->setRange(0, 10);
  TRXOp2->setValue(0);
  TRXOp2->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  if (auto* edit = TRXOp2->findChild<QLineEdit*>()) edit->setMaxLength(3);
  Panel3 = LoweredPanel(Make<QFrame>(TRXGroupBox1, "Panel3", kPanel3Left, 16, 161, 81));
  Image2 = Make<QLabel>(Panel3, "Image2", 0, 0);
  Image2->setGeometry(Panel3->contentsRect());
  Image2->setAlignment(Qt::AlignCenter);
  ShowRadioPicture();
  connect(TRXOp1, &QComboBox::currentIndexChanged, this, &TfrmOptions::TRXOp1Change);
  connect(TRXOp1, &QComboBox::editTextChanged, this, &TfrmOptions::TRXOp1Change);
  connect(TRXOp2, &QSpinBox::valueChanged, this, &TfrmOptions::TRXOp1Change);
  // Typed text that is not yet a value in range raises no value change.
  if (auto* edit = TRXOp2->findChild<QLineEdit*>())
    connect(edit, &QLineEdit::textEdited, this, &TfrmOptions::TRXOp1Change);
}

void TfrmOptions::BuildTrxGroup(QWidget* parent) {
  TRXGroupBox2 = Make<QGroupBox>(parent, "TRXGroupBox2", 8, 120, kGroupWidth, 97);
  TRXGroupBox2->setTitle(tr(" Управление TRX "));
  LabTRX3 = MakeLabel(TRXGroupBox2, "LabTRX3", 16, 32, tr("DOWN/UP шаг перестройки: "));
  TRXOp3 = Make<QComboBox>(TRXGroupBox2, "TRXOp3", 176, 32, 73, 21);
  TRXOp3->setEditable(false);
  TRXOp3->addItems({QStringLiteral("100 kHz"), QStringLiteral("1 MHz")});
  LabTRX4 = MakeLabel(TRXGroupBox2, "LabTRX4", 16, 64, tr("Клавиша включения PTT: "));
  LabTRX4->setEnabled(false);
  TRXOp4 = Make<QKeySequenceEdit>(TRXGroupBox2, "TRXOp4", 176, 64, 73, 19);
  TRXOp4->setEnabled(false);
  SetHotKey(quint16(kDefaultPttHotKey));
  connect(TRXOp3, &QComboBox::currentIndexChanged, this, &TfrmOptions::TRXOp1Change);

  // The radio and its rate, to the right of the step and the hot key.
  LabTRX5 = MakeLabel(TRXGroupBox2, "LabTRX5", 264, 14, tr("Радиостанция:"));
  TRXOp5 = Make<QComboBox>(TRXGroupBox2, "TRXOp5", 264, 32, 153, 21);
  TRXOp5->setEditable(false);
  TRXOp5->setMaxVisibleItems(20);
  FillRigList();
  LabTRX6 = MakeLabel(TRXGroupBox2, "LabTRX6", 264, 66, tr("Скорость:"));
  TRXOp6 = Make<QComboBox>(TRXGroupBox2, "TRXOp6", 328, 64, 89, 21);
  TRXOp6->setEditable(false);
  TRXOp6->addItem(tr("своя"), 0);
  for (int baud : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
    TRXOp6->addItem(QString::number(baud), baud);
  connect(TRXOp5, &QComboBox::currentIndexChanged, this, &TfrmOptions::TRXOp1Change);
  connect(TRXOp5, &QComboBox::currentIndexChanged, this, &TfrmOptions::FollowRigChoice);
  connect(TRXOp6, &QComboBox::currentIndexChanged, this, &TfrmOptions::TRXOp1Change);
}

// The built-in link first, then every Hamlib model by maker and model, with its number.
void TfrmOptions::FillRigList() {
  TRXOp5->addItem(u"YAESU FT-840"_s, 0);
  for (const HamlibModel& m : HamlibModels())
    TRXOp5->addItem(u"%1 %2 (Hamlib %3)"_s.arg(m.maker, m.name).arg(m.model), m.model);
  // The list is wider than the box.
  TRXOp5->view()->setMinimumWidth(TRXOp5->view()->sizeHintForColumn(0) + 24);
}

void TfrmOptions::FollowRigChoice() {
  const bool builtIn = TRXOp5->currentData().toInt() <= 0;
  for (QWidget* w : {static_cast<QWidget*>(LabTRX2), static_cast<QWidget*>(TRXOp2)})
    w->setEnabled(builtIn);
  for (QWidget* w : {static_cast<QWidget*>(LabTRX6), static_cast<QWidget*>(TRXOp6)})
    w->setEnabled(!builtIn);
}

void TfrmOptions::BuildButtons() {
  // The same glyphs as the question dialog's buttons.
  btnHelp = Make<QPushButton>(this, "btnHelp", 8, 272, 89, 25);
  btnHelp->setText(tr("С&правка"));
  btnHelp->setIcon(QIcon(QStringLiteral(":/glyphs/help.svg")));
  btnOk = Make<QPushButton>(this, "btnOk", 272, 272, 89, 25);
  btnOk->setText(tr("&Сохранить"));
  btnOk->setIcon(QIcon(QStringLiteral(":/glyphs/ok.svg")));
  btnCancel = Make<QPushButton>(this, "btnCancel", 368, 272, 91, 25);
  btnCancel->setText(tr("&Отмена"));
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
  return WithStableNames(ports);
}

void TfrmOptions::FillPortList() {
  TRXOp1->clear();
  TRXOp1->addItems(PortSource() ? PortSource()() : SystemSerialPorts());
}

// The port box grows to show the longest path it holds; the picture beside it moves right
// and the dialog grows by as much. Every other control keeps its place.
void TfrmOptions::FitPortBox() {
  const QFontMetrics fm(TRXOp1->font());
  int text = 0;
  for (int i = 0; i < TRXOp1->count(); ++i)
    text = std::max(text, fm.horizontalAdvance(TRXOp1->itemText(i)));
  text = std::max(text, fm.horizontalAdvance(TRXOp1->currentText()));
  QStyleOptionComboBox opt;
  opt.initFrom(TRXOp1);
  opt.editable = true;
  opt.rect = QRect(0, 0, kPortBoxWidth, TRXOp1->height());
  const QRect field =
      TRXOp1->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, TRXOp1);
  // The line edit keeps a small margin on each side of its text, and room for the cursor.
  const int chrome = kPortBoxWidth - field.width() + 8;
  // Never wider than the screen leaves room for.
  int widest = kPortBoxMaxWidth;
  if (const QScreen* s = screen())
    widest = std::min(widest, s->availableGeometry().width() - kDesignSize.width() + kPortBoxWidth - 16);
  const int width = std::clamp(text + chrome, kPortBoxWidth, std::max(kPortBoxWidth, widest));
  const int grow = width - kPortBoxWidth;
  TRXOp1->resize(width, TRXOp1->height());
  Panel3->move(kPanel3Left + grow, Panel3->y());
  for (QWidget* w : {static_cast<QWidget*>(TRXGroupBox1), static_cast<QWidget*>(TRXGroupBox2)})
    w->resize(kGroupWidth + grow, w->height());
  PageControl1->resize(kPageWidth + grow, PageControl1->height());
  setFixedSize(kDesignSize.width() + grow, kDesignSize.height());
}

void TfrmOptions::SetHotKey(quint16 shortcut) {
  m_hotKey = shortcut;
  TRXOp4->setKeySequence(ShortcutToKeySequence(shortcut));
}

void TfrmOptions::FormShow() {
  FillPortList();
  const ProfileFile ini(OptionsIniPath());
  ShowExact(TRXOp1, ini.ReadString(kIniSectionCat, kIniKeyComPort, QString()));
  FitPortBox();
  TRXOp2->setValue(qBound(0, ini.ReadInteger(kIniSectionCat, kIniKeyPacing, 0), 10));
  SelectExact(TRXOp3, ini.ReadString(kIniSectionCat, kIniKeyDownUpStep, kDefaultDownUpStep));
  SetHotKey(quint16(ini.ReadInteger(kIniSectionCat, kIniKeyPttHotKey, kDefaultPttHotKey)));
  ShowLocatorEntry(ini);
  // A model this Hamlib does not know shows as the built-in link, and is written as such only
  // when the operator saves.
  const int model = ini.ReadInteger(kIniSectionCat, kIniKeyRigModel, 0);
  m_hadRigModel = HasKey(ini, kIniKeyRigModel);
  TRXOp5->setCurrentIndex(std::max(0, TRXOp5->findData(model > 0 ? model : 0)));
  const int baud = ini.ReadInteger(kIniSectionCat, kIniKeyBaud, 0);
  m_hadBaud = HasKey(ini, kIniKeyBaud);
  TRXOp6->setCurrentIndex(std::max(0, TRXOp6->findData(baud > 0 ? baud : 0)));
  FollowRigChoice();
  BackupKeep->setValue(BackupKeepSetting());
  m_wsjtx->show(ini);
  TabSheetCallbook->load();
  m_clusterPage->showSettings(ini);
  m_language->show(ini);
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
  if (!CheckLocatorEntry()) return;
  if (QString wsjtxError; !m_wsjtx->check(&wsjtxError)) {
    ShowErrorReport(wsjtxError, this);
    return;
  }
  const QString step = TRXOp3->currentText();
  ProfileFile ini(OptionsIniPath());
  QList<ProfileFile::Entry> entries = {
      {kIniSectionCat, kIniKeyComPort, TRXOp1->currentText()},
      {kIniSectionCat, kIniKeyPacing, QString::number(PacingForSave())},
      {kIniSectionCat, kIniKeyDownUpStep, step},
      {kIniSectionCat, kIniKeyPttHotKey, QString::number(m_hotKey)},
  };
  // The radio's keys follow the other CAT keys.
  const int model = TRXOp5->currentData().toInt();
  const int baud = TRXOp6->currentData().toInt();
  if (model != 0 || m_hadRigModel)
    entries.append({kIniSectionCat, kIniKeyRigModel, QString::number(model)});
  if (baud != 0 || m_hadBaud)
    entries.append({kIniSectionCat, kIniKeyBaud, baud != 0 ? QString::number(baud) : QString()});
  entries.append({kIniSectionInterface, kIniKeyNoQslColor, QString::number(kDefaultNoQslColor)});
  entries.append({kIniSectionInterface, kIniKeyYesQslColor, QString::number(kDefaultYesQslColor)});
  // The backup count is written once it differs from the default, so that a file without it
  // stays as it always was.
  if (BackupKeep->value() != kDefaultBackupKeep ||
      !ini.ReadString(kIniSectionBackup, kIniKeyBackupKeep, QString()).isEmpty())
    entries.append({kIniSectionBackup, kIniKeyBackupKeep, QString::number(BackupKeep->value())});
  AddLocatorEntry(entries);
  m_wsjtx->addEntries(ini, entries);
  entries.append(m_clusterPage->entries(ini));
  m_language->addEntries(entries);
  // One rewrite of the file: a failure leaves the old settings whole.
  if (!ini.WriteStrings(entries)) {
    ShowErrorReport(ProfileFile::WriteErrorText(ini.path()), this);
    return;
  }
  if (QString error; !TabSheetCallbook->save(&error)) {
    ShowErrorReport(error, this);
    return;
  }
  MainSettings.DownUpStep = step;
  MainSettings.NoQSLColor = kDefaultNoQslColor;
  MainSettings.YesQSLColor = kDefaultYesQslColor;
  emit settingsSaved();
  done(1);
}

// ---- The station page ----

// On the general page, above the interface language: the TRX group's right side holds the
// radio and its rate.
void TfrmOptions::BuildLocatorEntry() {
  TabSheetGeneral = new QWidget;
  TabSheetGeneral->setObjectName(QStringLiteral("TabSheetGeneral"));
  PageControl1->addTab(TabSheetGeneral, tr("Общие"));
  auto* label = MakeLabel(TabSheetGeneral, "LabLocator", 16, 24, tr("Локатор станции:"));
  edtLocator = Make<QLineEdit>(TabSheetGeneral, "edtLocator", 176, 20, 57, 21);
  FitAfterLabel(label, edtLocator);
  edtLocator->setMaxLength(6);
  edtLocator->setToolTip(tr("Квадрат QTH станции, 4 или 6 знаков (KO85 или KO85ut): "
                            "азимут и расстояние до корреспондента"));
  label->setBuddy(edtLocator);
  connect(edtLocator, &QLineEdit::textEdited, this, &TfrmOptions::TRXOp1Change);
}

void TfrmOptions::ShowLocatorEntry(const ProfileFile& ini) {
  m_storedLocator = ini.ReadString(kIniSectionStation, kIniKeyLocator, QString());
  edtLocator->setText(m_storedLocator.trimmed());
}

bool TfrmOptions::CheckLocatorEntry() {
  const QString error = LocatorEntryError(edtLocator->text());
  if (error.isEmpty()) return true;
  ShowMessageBox(this, QMessageBox::Warning, tr("Внимание"), error, QMessageBox::Ok, "LocatorCheckBox");
  PageControl1->setCurrentWidget(TabSheetGeneral);
  edtLocator->setFocus();
  edtLocator->selectAll();
  return false;
}

void TfrmOptions::AddLocatorEntry(QList<ProfileFile::Entry>& entries) {
  // A file without the key stays without it until a square is given.
  const QString locator = CanonicalLocator(edtLocator->text());
  edtLocator->setText(locator);
  if (locator != m_storedLocator) entries.append({kIniSectionStation, kIniKeyLocator, locator});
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

void TfrmOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // the window manager restoring it is no new showing
  FormShow();
}

int TfrmOptions::prepareAndShow() {
  PageControl1->setCurrentIndex(0);
  btnOk->setEnabled(false);
  btnCancel->setFocus();
  return exec();
}
