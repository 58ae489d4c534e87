/*
 * Builds the callbook tab of the options and moves values between its controls and the stored
 * settings. load() fills the controls and keeps a copy in m_loaded, settings() lays the controls
 * over that copy, and save() writes the result and then the passwords. Passwords flow one way:
 * they are read from the fields but never shown in them. load() has to run before save(), since
 * settings() starts from the loaded copy.
 */
#include "services/callbook/CallbookPage.h"

#include "platform/ProfileFile.h"
#include "platform/Settings.h"
#include "services/callbook/CallbookPasswords.h"
#include "ui/Controls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Each item carries its enum value as data, so the choice depends neither on the order of items
// nor on their translated text.
QComboBox* ServiceBox(QWidget* parent, const char* name, int top) {
  auto* box = Make<QComboBox>(parent, name, 176, top, 161, 21);
  box->addItem(QCoreApplication::translate("Callbook", "нет"), int(CallbookService::None));
  box->addItem(u"QRZ.com"_s, int(CallbookService::Qrz));
  box->addItem(u"HamQTH"_s, int(CallbookService::HamQth));
  return box;
}

CallbookService ServiceOf(const QComboBox* box) { return CallbookService(box->currentData().toInt()); }

// findData() gives -1 for a service the box does not list; max() turns that into item 0, "нет".
void Select(QComboBox* box, CallbookService s) { box->setCurrentIndex(std::max(0, box->findData(int(s)))); }

}  // namespace

CallbookPage::CallbookPage(QWidget* parent) : QWidget(parent) {
  setObjectName(u"TabSheetCallbook"_s);
  const auto label = [this](const char* name, int top, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1StringView(name));
    l->move(16, top + 3);
    l->adjustSize();
  };
  label("LabCallbookPrimary", 16, tr("Справочник:"));
  cbCallbookPrimary = ServiceBox(this, "cbCallbookPrimary", 16);
  label("LabCallbookSecondary", 44, tr("Если нет ответа:"));
  cbCallbookSecondary = ServiceBox(this, "cbCallbookSecondary", 44);
  label("LabQrzUser", 84, tr("QRZ.com, пользователь:"));
  edQrzUser = Make<QLineEdit>(this, "edQrzUser", 176, 84, 161, 21);
  label("LabQrzPassword", 112, tr("QRZ.com, пароль:"));
  edQrzPassword = Make<QLineEdit>(this, "edQrzPassword", 176, 112, 161, 21);
  label("LabHamqthUser", 152, tr("HamQTH, пользователь:"));
  edHamqthUser = Make<QLineEdit>(this, "edHamqthUser", 176, 152, 161, 21);
  label("LabHamqthPassword", 180, tr("HamQTH, пароль:"));
  edHamqthPassword = Make<QLineEdit>(this, "edHamqthPassword", 176, 180, 161, 21);
  for (QLineEdit* e : {edQrzPassword, edHamqthPassword}) {
    e->setEchoMode(QLineEdit::Password);
    e->setPlaceholderText(tr("не менять"));
  }
  // Connected after the boxes have their items, so filling them does not count as a change. For
  // the line edits textEdited is used because it ignores setText(); currentIndexChanged, in
  // contrast, also fires when Select() moves a box.
  for (QComboBox* b : {cbCallbookPrimary, cbCallbookSecondary})
    connect(b, &QComboBox::currentIndexChanged, this, &CallbookPage::changed);
  for (QLineEdit* e : {edQrzUser, edQrzPassword, edHamqthUser, edHamqthPassword})
    connect(e, &QLineEdit::textEdited, this, &CallbookPage::changed);
}

void CallbookPage::load() {
  m_loaded = ReadCallbookSettings();
  Select(cbCallbookPrimary, m_loaded.primary);
  Select(cbCallbookSecondary, m_loaded.secondary);
  edQrzUser->setText(m_loaded.qrzUser);
  edHamqthUser->setText(m_loaded.hamqthUser);
  // Drops a password typed earlier but not saved, and brings back the "не менять" hint.
  edQrzPassword->clear();
  edHamqthPassword->clear();
}

CallbookSettings CallbookPage::settings() const {
  CallbookSettings s = m_loaded;
  s.primary = ServiceOf(cbCallbookPrimary);
  s.secondary = ServiceOf(cbCallbookSecondary);
  // A fallback equal to the primary would ask the same service twice: QRZ.com in both boxes is
  // stored as QRZ.com and none.
  if (s.secondary == s.primary) s.secondary = CallbookService::None;
  s.qrzUser = edQrzUser->text().trimmed();
  s.hamqthUser = edHamqthUser->text().trimmed();
  return s;
}

bool CallbookPage::save(QString* error) {
  const CallbookSettings s = settings();
  // Written first: on failure the typed passwords stay in their fields and m_loaded is unchanged,
  // so saving can be tried again.
  if (!WriteCallbookSettings(s)) {
    if (error) *error = ProfileFile::WriteErrorText(OptionsIniPath());
    return false;
  }
  for (const auto& [service, edit] : {std::pair{CallbookService::Qrz, edQrzPassword},
                                      std::pair{CallbookService::HamQth, edHamqthPassword}}) {
    const QString password = edit->text();
    if (password.isEmpty()) continue;
    // Set in memory first because the store write finishes later; lookups in this run need not
    // wait for it. The store entry is filed under the user name just saved.
    RunCallbookPasswords().setForRun(service, password);
    // Where no secret store answers, the password lasts for this run only.
    CallbookPasswords::WriteStore(service, s.user(service), password, [](QString) {});
    // An empty field means "keep", so a second save does not write the same password again.
    edit->clear();
  }
  m_loaded = s;
  return true;
}
