/*
 * Builds the modal form for one journal record and moves JournalTexts into its fields and back. A
 * caller fills it with startEdit or startNew, may then add the online routes with
 * setServiceStates, calls showModal and reads texts(). Filling a field fires the same change
 * signals as typing, so the country area and the OK button follow both. m_before tells an edit
 * from a new contact and goes to the entry checks when OK is pressed. The widgets sit at fixed
 * pixel positions without a layout, so the routes' strip has to move the buttons and resize the
 * window itself.
 */
#include "logbook/TfrmEditRecord.h"

#include "dxcc/Locator.h"
#include "logbook/EditorCallbook.h"
#include "platform/AppDir.h"
#include "ui/Dialogs.h"
#include "ui/HelpWindow.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace {

// Letters become capitals as they are typed or pasted.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Always Acceptable, so no input is refused: the validator serves only to rewrite the text in
  // place, and QLineEdit takes the changed input over as its own.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

// The two pixels bring the caption level with the text of a framed field given the same y. Without
// a layout the label has to take its size from adjustSize.
QLabel* Label(QWidget* parent, int x, int y, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->move(x, y + 2);
  l->adjustSize();
  return l;
}

QLabel* StaticText(QWidget* parent, const char* name, const QRect& r) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(r);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QRect& r) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setGeometry(r);
  return e;
}

void Line(QWidget* parent, const QRect& r, bool vertical) {
  auto* f = new QFrame(parent);
  f->setFrameStyle((vertical ? QFrame::VLine : QFrame::HLine) | QFrame::Sunken);
  f->setGeometry(r);
}

QPushButton* Button(QWidget* parent, const char* name, const QRect& r, const char* icon,
                    const QString& caption) {
  auto* b = new QPushButton(QIcon(icon), caption, parent);
  b->setObjectName(name);
  b->setGeometry(r);
  // No default and no cancel button: Enter and Escape do nothing of their own.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

// The editor's size and its buttons' row without the routes' strip.
constexpr int kWidth = 520, kHeight = 295, kButtonsTop = 264;
// Height of one route line in pixels; setServiceStates multiplies it by the number of lines.
constexpr int kStripLine = 15;

// Starts with a space so that RouteLine can append it straight to a state; an invalid date adds
// nothing, not even the space.
QString Day(const QDate& d) { return d.isValid() ? u" "_s + d.toString(u"dd.MM.yyyy"_s) : QString(); }

// An empty code gives an empty text, which RouteLine takes as "no state". A code outside the list
// is shown as it came, so unusual values in a log stay visible.
QString SentText(QByteArrayView v) {
  if (v == "Y" || v == "y") return TfrmEditRecord::tr("отправлено");
  if (v == "R" || v == "r") return TfrmEditRecord::tr("запрошено");
  if (v == "Q" || v == "q") return TfrmEditRecord::tr("в очереди");
  if (v == "N" || v == "n") return TfrmEditRecord::tr("не отправлять");
  if (v == "I" || v == "i") return TfrmEditRecord::tr("не принято");
  return v.isEmpty() ? QString() : QString::fromLatin1(v);
}

// V counts as confirmed just as Y does. The other codes fall through as in SentText.
QString ReceivedText(QByteArrayView v) {
  if (v == "Y" || v == "y" || v == "V" || v == "v") return TfrmEditRecord::tr("подтверждено");
  if (v == "R" || v == "r") return TfrmEditRecord::tr("запрошено");
  if (v == "N" || v == "n") return TfrmEditRecord::tr("не подтверждено");
  if (v == "I" || v == "i") return TfrmEditRecord::tr("не принято");
  return v.isEmpty() ? QString() : QString::fromLatin1(v);
}

// Club Log keeps an upload's state only: uploaded, not to be uploaded, changed since.
QString ClublogText(QByteArrayView v) {
  if (v == "Y" || v == "y") return TfrmEditRecord::tr("передано");
  if (v == "N" || v == "n") return TfrmEditRecord::tr("не передавать");
  if (v == "M" || v == "m") return TfrmEditRecord::tr("изменено после передачи");
  return v.isEmpty() ? QString() : QString::fromLatin1(v);
}

// A date alone is enough to count as a state: with no sent code but a date of 02.01.2026, and a
// received code R without a date, the line reads "LoTW: отправлено 02.01.2026, запрошено". With
// neither code nor date on both sides the result is empty, and QslRouteLines drops the route.
QString RouteLine(const QString& name, const QString& sent, const QDate& sentOn, const QString& received,
                  const QDate& receivedOn) {
  QStringList parts;
  if (!sent.isEmpty() || sentOn.isValid()) parts << (sent.isEmpty() ? TfrmEditRecord::tr("отправлено") : sent) + Day(sentOn);
  if (!received.isEmpty() || receivedOn.isValid())
    parts << (received.isEmpty() ? TfrmEditRecord::tr("подтверждено") : received) + Day(receivedOn);
  return parts.isEmpty() ? QString() : name + u": "_s + parts.join(u", "_s);
}

}  // namespace

QStringList QslRouteLines(const Qso& q) {
  QStringList lines;
  for (const QString& line :
       {RouteLine(u"LoTW"_s, SentText(q.lotw.sent), q.lotw.sentOn, ReceivedText(q.lotw.received), q.lotw.receivedOn),
        RouteLine(u"eQSL"_s, SentText(q.eqsl.sent), q.eqsl.sentOn, ReceivedText(q.eqsl.received), q.eqsl.receivedOn),
        RouteLine(u"Club Log"_s, ClublogText(q.clublog.sent), q.clublog.sentOn, QString(), QDate())})
    if (!line.isEmpty()) lines << line;
  return lines;
}

TfrmEditRecord::TfrmEditRecord(QWidget* parent) : QDialog(parent) {
  setObjectName("frmEditRecord");
  setWindowTitle(tr("Запись журнала"));
  // CustomizeWindowHint switches off the default title bar buttons, so the hints named here are
  // the whole set: a title and a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);
  setModal(true);
  // The desktop's sans font is wider than the classic dialog font: its condensed face keeps
  // the labels clear of the fields beside them.
  setFont(DialogFont());
  KeepCentred(this);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The fields below are children of this panel, so their coordinates count from its corner, while
  // the buttons and the strip count from the window's.
  panel->setGeometry(8, 8, 505, 249);

  Label(panel, 8, 8, tr("Дата:"));
  Label(panel, 8, 32, tr("Время:"));
  Label(panel, 144, 8, tr("Частота:"));
  Label(panel, 144, 32, tr("Корреспондент:"));
  Label(panel, 344, 8, tr("RST корреспондента:"));
  Label(panel, 344, 32, tr("RST оператора:"));
  Label(panel, 8, 72, tr("Имя корреспондента:"));
  Label(panel, 8, 104, tr("QTH корреспондента:"));
  Label(panel, 8, 144, tr("Примечание:"));

  Data0 = StaticText(panel, "Data0", {48, 8, 73, 17});
  Data1 = StaticText(panel, "Data1", {48, 32, 73, 17});
  Data2 = Edit(panel, "Data2", {200, 8, 121, 21});
  Data3 = Edit(panel, "Data3", {232, 32, 89, 21});
  // The validator is a child of the field it serves and is deleted with it.
  Data3->setValidator(new UpperCaseValidator(Data3));
  Data5 = Edit(panel, "Data5", {464, 8, 33, 21});
  Data5->setMaxLength(3);
  Data6 = Edit(panel, "Data6", {464, 32, 33, 21});
  Data6->setMaxLength(3);
  Data4 = Edit(panel, "Data4", {128, 72, 201, 21});
  Data7 = Edit(panel, "Data7", {128, 104, 201, 21});
  Data8 = new QComboBox(panel);
  Data8->setObjectName("Data8");
  Data8->setGeometry(344, 88, 153, 21);
  // The order matters: confirmed() and setTexts take index 0 as confirmed and 1 as not confirmed.
  Data8->addItems({tr("QSO подтверждено"), tr("QSO не подтверждено")});
  Data9 = Edit(panel, "Data9", {8, 160, 489, 21});
  NoteText = new QLabel(panel);
  NoteText->setObjectName("NoteText");
  NoteText->setGeometry(8, 200, 489, 41);
  // Three lines of information about the callsign; a tighter line spacing than a label's
  // keeps them inside the area.
  NoteText->setTextFormat(Qt::RichText);
  NoteText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  NoteText->setTextInteractionFlags(Qt::NoTextInteraction);

  // Under the QSL choice: where name and QTH came from; the whole line in its tooltip.
  CallbookText = new QLabel(panel);
  CallbookText->setObjectName("CallbookText");
  CallbookText->setGeometry(344, 112, 153, 21);
  CallbookText->setTextFormat(Qt::PlainText);

  // Below the panel, read only: what LoTW, eQSL and Club Log say of the QSO being edited.
  QslStates = new QLabel(this);
  QslStates->setObjectName("QslStates");
  QslStates->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  QslStates->setTextFormat(Qt::PlainText);
  QslStates->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QslStates->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QslStates->setFocusPolicy(Qt::NoFocus);
  QslStates->hide();

  Line(panel, {8, 64, 489, 2}, false);
  Line(panel, {8, 136, 489, 2}, false);
  Line(panel, {8, 192, 489, 2}, false);
  Line(panel, {128, 8, 2, 49}, true);
  Line(panel, {328, 8, 2, 49}, true);
  Line(panel, {336, 72, 2, 57}, true);

  btnHelp = Button(this, "btnHelp", {8, 264, 91, 25}, ":/glyphs/help.svg", tr("&Справка"));
  btnOk = Button(this, "btnOk", {328, 264, 89, 25}, ":/glyphs/ok.svg", tr("До&бавить"));
  btnCancel = Button(this, "btnCancel", {424, 264, 89, 25}, ":/glyphs/cancel.svg", tr("&Отмена"));
  btnCallbook = Button(this, "btnCallbook", {104, 264, 217, 25}, ":/glyphs/help.svg", tr("Обновить из справочника"));
  // Button() sets an icon for every caller; this one shows its caption alone.
  btnCallbook->setIcon(QIcon());
  // Outside the keyboard's round of the fields: Tab keeps its order from the help to OK.
  btnCallbook->setFocusPolicy(Qt::NoFocus);
  connect(btnCallbook, &QPushButton::clicked, this, &TfrmEditRecord::btnCallbookClick);
  // Has to come after the three fields and CallbookText are created, since it is handed their
  // pointers. The dialog is passed as the last argument.
  m_callbook = new EditorCallbook(Data3, Data4, Data7, CallbookText, this);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmEditRecord::btnHelpClick);
  connect(btnOk, &QPushButton::clicked, this, &TfrmEditRecord::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Every field that can change enables "OK", the frequency included.
  for (QLineEdit* e : {Data2, Data3, Data4, Data5, Data6, Data7, Data9})
    connect(e, &QLineEdit::textChanged, this, &TfrmEditRecord::Data3Change);
  connect(Data8, &QComboBox::currentIndexChanged, this, &TfrmEditRecord::Data3Change);
  for (QLineEdit* e : {Data2, Data3})
    connect(e, &QLineEdit::textChanged, this, &TfrmEditRecord::refreshInfo);

  QWidget* order[] = {Data2, Data3, Data5, Data6, Data4, Data7, Data8, Data9,
                      btnHelp, btnOk, btnCancel};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Date, time and the QSL choice have no line edit and give nullptr. Callers use the result
// unchecked, so the column lists in texts() and setTexts must hold just the seven columns named
// here.
QLineEdit* TfrmEditRecord::field(int column) const {
  switch (column) {
    case colFrequency: return Data2;
    case colCallsign: return Data3;
    case colName: return Data4;
    case colRst1: return Data5;
    case colRst2: return Data6;
    case colQth: return Data7;
    case colNote: return Data9;
    default: return nullptr;
  }
}

// Takes the fields as they stand, without trimming or checking; btnOkClick runs the entry checks
// on this same result.
JournalTexts TfrmEditRecord::texts() const {
  JournalTexts t;
  // The date and time are shown, never typed: the ones the editor was given.
  t[colDate] = m_date;
  t[colTime] = m_time;
  for (int c : {colFrequency, colCallsign, colName, colRst1, colRst2, colQth, colNote})
    t[size_t(c)] = field(c)->text();
  t[colQsl] = confirmed() ? kYesQsl : kNoQsl;
  return t;
}

// Leaves the routes' strip as the previous showing left it, so the caller has to set it with
// setServiceStates. The copy in m_before is what the entry checks compare with later.
void TfrmEditRecord::startEdit(const JournalTexts& t) {
  m_callbook->reset(ReadStationLocator());
  m_before = t;
  setTexts(t);
}

// Clearing m_before makes btnOkClick pass a null pointer to the checks, which marks the contact as
// new. The empty Qso has no route states, so the strip of an earlier edit disappears.
void TfrmEditRecord::startNew(const JournalTexts& t) {
  m_callbook->reset(ReadStationLocator());
  m_before.reset();
  setServiceStates(Qso());
  setTexts(t);
}

// Two routes give a strip of 2 * 15 + 6 = 36 pixels. With a gap of 7 the buttons move from 264 to
// 307 and the window grows from 295 to 338. Everything is computed from the constants and not from
// the current geometry, so repeated calls on the reused editor don't add up.
void TfrmEditRecord::setServiceStates(const Qso& qso) {
  const QStringList lines = QslRouteLines(qso);
  const int strip = lines.isEmpty() ? 0 : int(lines.size()) * kStripLine + 6;
  QslStates->setText(lines.join(u'\n'));
  QslStates->setGeometry(8, kButtonsTop, 505, strip);
  QslStates->setVisible(!lines.isEmpty());
  const int buttonsTop = kButtonsTop + (strip > 0 ? strip + 7 : 0);
  for (QPushButton* b : {btnHelp, btnCallbook, btnOk, btnCancel}) b->move(b->x(), buttonsTop);
  setFixedSize(kWidth, kHeight + buttonsTop - kButtonsTop);
}

// Each setText that changes a field emits textChanged, so OK gets enabled and refreshInfo may run
// while only some of the fields are filled. The last call below settles the area with the complete
// record.
void TfrmEditRecord::setTexts(const JournalTexts& t) {
  m_date = t[colDate];
  m_time = t[colTime];
  Data0->setText(m_date);
  Data1->setText(m_time);
  for (int c : {colFrequency, colCallsign, colName, colRst1, colRst2, colQth, colNote})
    field(c)->setText(t[size_t(c)]);
  // Any text other than kYesQsl, an empty one included, selects "not confirmed".
  Data8->setCurrentIndex(t[colQsl] == kYesQsl ? 0 : 1);
  NoteText->clear();
  // Needed although the fields' signals lead here too: setText with an unchanged text emits
  // nothing, and the area was just cleared.
  refreshInfo();
}

// Asks the logbook about the current call and frequency and lays the answer out as three lines:
// country, worked state with an optional alert before it, and last contact. An empty country
// clears the area instead.
void TfrmEditRecord::refreshInfo() {
  const WorkedSummary s = m_infoSource ? m_infoSource(Data3->text(), Data2->text()) : WorkedSummary();
  if (s.country.isEmpty()) {
    NoteText->clear();
    return;
  }
  const QFontMetrics fm(NoteText->font());
  const int width = NoteText->width() - 4;
  // Shortens first and escapes afterwards. The other way round the measured width would include
  // the markup, and an entity such as &amp; could be cut in the middle.
  auto line = [&](const QString& text, int room) {
    return fm.elidedText(text, Qt::ElideRight, room).toHtmlEscaped();
  };
  QString second;
  int room = width;
  if (!s.alert.isEmpty()) {
    second = u"<b style='color:#c00000'>"_s + s.alert.toHtmlEscaped() + u"</b>&nbsp;&nbsp;"_s;
    QFont bold = NoteText->font();
    bold.setBold(true);
    // The alert is shown whole and in bold, so its bold width plus the two spaces after it is
    // taken from the room left for the worked text, which is the part that gets shortened.
    room -= QFontMetrics(bold).horizontalAdvance(s.alert + u"  "_s);
  }
  second += line(s.worked, room);
  NoteText->setText(u"<div style='line-height:95%'>"_s + line(s.country, width) + u"<br>"_s +
                    second + u"<br>"_s + line(s.last, width) + u"</div>"_s);
}

bool TfrmEditRecord::confirmed() const { return Data8->currentIndex() == 0; }

// exec() blocks until the dialog closes; closing it by the title bar gives 2, like the cancel
// button.
int TfrmEditRecord::showModal() { return exec() == QDialog::Accepted ? 1 : 2; }

void TfrmEditRecord::Data3Change() { btnOk->setEnabled(true); }

// A negative index means nothing is missing and closes the dialog. Otherwise the editor stays open
// with its contents and the focus goes to the field at fault.
void TfrmEditRecord::btnOkClick() {
  const int missing = FirstMissingEntry(texts(), m_before ? &*m_before : nullptr);
  if (missing < 0) {
    accept();
    return;
  }
  const EntryCheck& check = kEntryChecks[size_t(missing)];
  ShowMessageBox(this, QMessageBox::Warning, tr("Внимание"),
                 QCoreApplication::translate("EntryCheck", check.message), QMessageBox::Ok, "EntryCheckBox");
  // The column of each check has to be one that field() knows, or this would follow a null
  // pointer.
  field(check.column)->setFocus();
}

void TfrmEditRecord::btnCallbookClick() { m_callbook->refreshFromCallbook(); }

void TfrmEditRecord::btnHelpClick() { ShowHelp(QString::fromLatin1(kHelpFile), 0); }

void TfrmEditRecord::keyPressEvent(QKeyEvent* e) {
  // QDialog's own handler would reject the dialog on Escape and lose what was typed. Other keys
  // still go to it.
  if (e->key() == Qt::Key_Escape) return;  // no cancel button: Escape does nothing
  QDialog::keyPressEvent(e);
}
