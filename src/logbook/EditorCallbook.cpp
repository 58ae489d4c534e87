/*
 * Fills the name and QTH fields of the record editor from the call being typed. An edit of the
 * call goes to callEdited(), which takes back the old call's fill and restarts a pause timer;
 * start() then tries the journal and, if a field is still empty, the callbook lookup. Its answer
 * comes back through onResult(), is written by apply() and described in the info label by
 * showSource(). The asked call, the memory of what was filled and the refill flag tie these steps
 * together. reset() has to run before each showing, because it builds the lookup from the current
 * settings.
 */
#include "logbook/EditorCallbook.h"

#include "dxcc/Locator.h"
#include "services/callbook/CallbookPasswords.h"
#include "services/callbook/CallbookReply.h"
#include "store/JournalRecord.h"
#include "store/QsoStore.h"
#include "store/WorkedIndex.h"
#include "ui/Messages.h"

#include <QInputDialog>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The size of a field in the journal layout, handed to the fill functions as the limit for name
// and QTH.
int Capacity(int column) { return kJournalLayout[size_t(column)].capacity; }

QString NormalCall(const QString& text) { return text.trimmed().toUpper(); }

// Where the secret store gave no password, the operator is asked once per run, when asking for
// a lookup himself (never while typing).
void AskMissingPasswords(const CallbookSettings& settings, QWidget* parent) {
  // Static, so the memory of who was asked outlives the dialog and is shared by every editor of
  // the run.
  static QSet<int> asked;
  for (CallbookService s : {settings.primary, settings.secondary}) {
    if (s == CallbookService::None || settings.user(s).isEmpty() || RunCallbookPasswords().password(s) ||
        asked.contains(int(s)))
      continue;
    // Noted before the dialog opens: a cancelled or empty answer counts as asked too, and a
    // service set as both primary and secondary is asked for once.
    asked.insert(int(s));
    QInputDialog dialog(parent);
    dialog.setObjectName("CallbookPasswordDialog");
    dialog.setWindowTitle(s == CallbookService::Qrz ? EditorCallbook::tr("Пароль для QRZ.com")
                                                    : EditorCallbook::tr("Пароль для HamQTH"));
    dialog.setLabelText(EditorCallbook::tr("Пароль пользователя %1:").arg(settings.user(s)));
    dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() == QDialog::Accepted && !dialog.textValue().isEmpty())
      RunCallbookPasswords().setForRun(s, dialog.textValue());
  }
}

}  // namespace

// The edits and the label are borrowed. The dialog is the QObject parent, so it deletes this
// helper with itself.
EditorCallbook::EditorCallbook(QLineEdit* call, QLineEdit* name, QLineEdit* qth, QLabel* info, QWidget* dialog)
    : QObject(dialog), m_call(call), m_name(name), m_qth(qth), m_info(info), m_dialog(dialog) {
  // Each further edit restarts the single shot, so the lookup starts 300 ms after the last one.
  m_pause.setSingleShot(true);
  m_pause.setInterval(300);
  connect(&m_pause, &QTimer::timeout, this, &EditorCallbook::start);
  connect(m_call, &QLineEdit::textChanged, this, &EditorCallbook::callEdited);
  // Leaving the field cuts a running pause short. With no pause running there is nothing new to
  // ask, so passing through an untouched field starts nothing.
  connect(m_call, &QLineEdit::editingFinished, this, [this] {
    if (m_pause.isActive()) {
      m_pause.stop();
      start();
    }
  });
}

EditorCallbook::~EditorCallbook() = default;

// The lookup given here stays the caller's: with m_ownLookup false, reset() neither replaces nor
// deletes it.
void EditorCallbook::useLookup(CallbookLookup* lookup) {
  if (m_lookup && m_ownLookup) delete m_lookup;
  m_lookup = lookup;
  m_ownLookup = false;
  if (m_lookup) connect(m_lookup, &CallbookLookup::finished, this, &EditorCallbook::onResult);
}

void EditorCallbook::reset(const QString& ownLocator) {
  m_ownLocator = ownLocator;
  m_filled = {};
  m_entry = {};
  m_askedCall.clear();
  m_pause.stop();
  m_info->clear();
  m_info->setToolTip(QString());
  if (m_lookup) m_lookup->cancel();
  if (m_lookup && !m_ownLookup) return;  // a test's own
  const CallbookSettings settings = ReadCallbookSettings();
  // Unchanged settings keep the lookup from the last showing; otherwise it is rebuilt, as it takes
  // its settings when constructed.
  if (m_lookup && settings == m_settings) return;
  m_settings = settings;
  delete m_lookup;
  m_lookup = new CallbookLookup(settings, [](CallbookService s) { return RunCallbookPasswords().password(s); },
                                CallbookCache::DefaultPath(), this);
  m_ownLookup = true;
  connect(m_lookup, &CallbookLookup::finished, this, &EditorCallbook::onResult);
  // The secret store answers in its own time; until then a lookup says a password is missing.
  for (CallbookService s : {settings.primary, settings.secondary}) {
    if (s == CallbookService::None || settings.user(s).isEmpty() || RunCallbookPasswords().password(s)) continue;
    // The callback captures only the service, by value, and writes to the run's passwords, so it
    // doesn't matter whether this editor still exists when it is called.
    CallbookPasswords::ReadStore(s, settings.user(s), [s](std::optional<QString> pw, QString) {
      if (pw) RunCallbookPasswords().setForRun(s, *pw);
    });
  }
}

QString EditorCallbook::currentCall() const { return NormalCall(m_call->text()); }

// The call is compared in its trimmed, upper-case form, so changing only case or outer spaces
// keeps the filled fields and the asked call.
void EditorCallbook::callEdited() {
  if (m_applying) return;
  if (currentCall() != m_askedCall) {
    if (m_lookup) m_lookup->cancel();
    m_refill = false;
    // What the lookup filled for the old call is not this station's.
    const FillResult r = ClearFilled({m_name->text(), m_qth->text()}, m_filled);
    m_applying = true;
    if (r.fields.name != m_name->text()) m_name->setText(r.fields.name);
    if (r.fields.qth != m_qth->text()) m_qth->setText(r.fields.qth);
    m_applying = false;
    m_filled = {};
    m_entry = {};
    m_askedCall.clear();
    m_info->clear();
  m_info->setToolTip(QString());
  }
  // Calls under three characters are never looked up while typing; shortening the call to two also
  // stops a pause already running.
  if (currentCall().size() >= 3) m_pause.start();
  else m_pause.stop();
}

void EditorCallbook::start() {
  const QString call = currentCall();
  // The same call is not asked twice, except while a lookup asked for with the button is still
  // open.
  if (call.size() < 3 || (call == m_askedCall && !m_refill)) return;
  m_askedCall = call;
  if (!m_refill && m_journal) {
    if (const auto j = m_journal(call)) {
      apply(*j, false);
      showSource(tr("журнал, %1").arg(j->fetchedUtc.toString(u"dd.MM.yyyy"_s)), *j);
      // Both fields full ends the search here. If the journal knew only the name, the callbook is
      // still asked for the QTH.
      if (!m_name->text().isEmpty() && !m_qth->text().isEmpty()) return;  // nothing left to ask for
    }
  }
  if (m_lookup && m_lookup->enabled() && IsSendableCall(call)) m_lookup->lookup(call);
}

// Goes straight to the callbook, past the pause and the journal, and reports why it can't ask,
// where start() stays silent.
void EditorCallbook::refreshFromCallbook() {
  const QString call = currentCall();
  if (!m_lookup || !m_lookup->enabled()) {
    emit problem(tr("Справочник не выбран: вкладка Callbook в настройках"));
    return;
  }
  if (!IsSendableCall(call)) {
    emit problem(tr("В позывном недопустимые знаки"));
    return;
  }
  AskMissingPasswords(m_settings, m_dialog);
  m_pause.stop();
  // Both members are set before the lookup starts, since onResult() checks the answer against
  // them.
  m_refill = true;
  m_askedCall = call;
  m_lookup->lookup(call);
}

void EditorCallbook::onResult(const CallbookResult& result) {
  // Copied because the member is cleared before apply() needs it. An outdated answer returns
  // earlier and leaves the flag for the lookup still open.
  const bool refill = m_refill;
  // A late answer for a call no longer in the field never lands.
  if (result.call != currentCall() || result.call != m_askedCall) return;
  m_refill = false;
  if (!result.problem.isEmpty()) emit problem(result.problem);
  if (result.status != CallbookResult::Status::Found) {
    // A call the callbook doesn't have is reported only when the operator pressed the button;
    // while typing it would be noise.
    if (refill && result.status == CallbookResult::Status::NotFound)
      emit problem(tr("%1: нет в справочнике").arg(result.call));
    return;
  }
  if (!apply(result.entry, refill)) return;
  QString source = CallbookServiceName(result.service);
  if (result.fromCache) source += tr(" (%1)").arg(result.entry.fetchedUtc.toString(u"dd.MM.yyyy"_s));
  m_entry = result.entry;
  showSource(source, result.entry);
}

// Returns false only when the operator refuses to have typed text replaced; fields, fill memory
// and the shown source then stay as they were.
bool EditorCallbook::apply(const CallbookEntry& entry, bool refill) {
  const FillFields now{m_name->text(), m_qth->text()};
  const FillFields answer{entry.name, entry.qth};
  FillResult r;
  if (refill) {
    bool typedOver = false;
    r = RefillAll(now, m_filled, answer, Capacity(colName), Capacity(colQth), &typedOver);
    if (typedOver &&
        ShowMessageBox(m_dialog, QMessageBox::Question, tr("Обновить из справочника"),
                       tr("Заменить введённые имя и QTH данными справочника?"),
                       QMessageBox::Yes | QMessageBox::No, "CallbookReplaceBox") != QMessageBox::Yes)
      return false;
  } else {
    r = FillEmpty(now, m_filled, answer, Capacity(colName), Capacity(colQth));
  }
  // Keeps callEdited() from taking changes made here for the operator's typing.
  m_applying = true;
  if (r.fields.name != now.name) m_name->setText(r.fields.name);
  if (r.fields.qth != now.qth) m_qth->setText(r.fields.qth);
  m_applying = false;
  m_filled = r.filled;
  return true;
}

void EditorCallbook::showSource(const QString& source, const CallbookEntry& e) {
  QStringList parts{source};
  if (IsLocator(e.grid)) {
    QString grid = CanonicalLocator(e.grid);
    if (const auto to = LocatorCentre(e.grid))
      if (const auto beam = BeamFromLocator(m_ownLocator, *to))
        grid += tr(" %1 км, азимут %2°").arg(qRound(beam->distanceKm)).arg(qRound(beam->headingDeg) % 360);
    parts << grid;
  }
  QStringList routes;
  if (e.lotw) routes << u"LoTW"_s;
  if (e.eqsl) routes << u"eQSL"_s;
  if (!e.qslVia.isEmpty()) routes << tr("через %1").arg(e.qslVia);
  if (!routes.isEmpty()) parts << u"QSL: "_s + routes.join(u", "_s);
  const QString text = parts.join(u"; "_s);
  m_info->setToolTip(text);
  // The label gets what fits its width; the tooltip set above holds the full text.
  m_info->setText(m_info->fontMetrics().elidedText(text, Qt::ElideRight, m_info->width() - 2));
}

// The returned function keeps references to both arguments, so the store and the `editing`
// variable must outlive it.
EditorCallbook::JournalSource JournalAnswerSource(const QsoStore& store, const qint64& editing) {
  return [&store, &editing](const QString& call) -> std::optional<CallbookEntry> {
    const WorkedIndex* worked = store.worked();
    if (!worked) return std::nullopt;
    for (const qint64 i : worked->query(call, QString(), editing).lastRecords) {
      const char* record = store.record(i);
      CallbookEntry e;
      e.name = UnpackField(record, colName).trimmed();
      e.qth = UnpackField(record, colQth).trimmed();
      // A QSO without name and QTH has nothing to offer, so the walk goes on to the next record.
      if (e.name.isEmpty() && e.qth.isEmpty()) continue;
      const quint32 when = QsoWhen(record);
      e.call = UnpackField(record, colCallsign).trimmed();
      // The moment is packed in bits: year from bit 20 up, then 4 for the month, 5 for the day, 5
      // for the hour and 6 for the minute. For 14:30 the low 11 bits are 14 * 64 + 30 = 926; 926
      // >> 6 gives 14 and 926 & 63 gives 30.
      e.fetchedUtc = QDateTime(QDate(int(when >> 20), int(when >> 16 & 15), int(when >> 11 & 31)),
                               QTime(int(when >> 6 & 31), int(when & 63)), Qt::UTC);
      return e;
    }
    return std::nullopt;
  };
}
