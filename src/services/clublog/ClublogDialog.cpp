/*
 * Builds the Club Log settings form and hands back what was entered; it saves nothing and sends
 * nothing itself. The constructor fills the fields from the given settings but shows a known
 * secret only as a placeholder. OK goes through check(), which either names the first missing
 * value and keeps the window open or accepts. After that the caller reads settings() and typed().
 */
#include "services/clublog/ClublogDialog.h"

#include "platform/AppDir.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Of the known secrets only their presence is kept, as two flags: check() needs no more, and the
// secret text never reaches a widget.
ClublogDialog::ClublogDialog(const ClublogSettings& settings, const ClublogCredentials& known, const QString& blockText,
                             QWidget* parent)
    : QDialog(parent), m_settings(settings), m_knowPassword(!known.password.isEmpty()), m_knowApiKey(!known.apiKey.isEmpty()) {
  setObjectName("ClublogDialog");
  setWindowTitle(tr("Club Log"));
  auto* column = new QVBoxLayout(this);

  m_enabled = new QCheckBox(tr("Передавать каждое новое QSO в Club Log сразу"), this);
  m_enabled->setObjectName("ClublogEnabled");
  m_enabled->setChecked(settings.enabled);
  column->addWidget(m_enabled);

  auto* form = new QFormLayout;
  // Adds one labelled row and returns its field; `hidden` masks what is typed. The two secrets
  // start empty even when known, so an empty field can mean "keep".
  auto line = [this, form](const char* name, const QString& label, const QString& text, bool hidden) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    if (hidden) edit->setEchoMode(QLineEdit::Password);
    form->addRow(label, edit);
    return edit;
  };
  m_email = line("ClublogEmail", tr("E-mail учётной записи:"), settings.email, false);
  m_callsign = line("ClublogCallsign", tr("Позывной журнала:"), settings.callsign, false);
  m_password = line("ClublogPassword", tr("Пароль приложения:"), QString(), true);
  m_apiKey = line("ClublogApiKey", tr("Ключ API:"), QString(), true);
  if (m_knowPassword) m_password->setPlaceholderText(tr("сохранён; пусто - не менять"));
  if (m_knowApiKey) m_apiKey->setPlaceholderText(tr("сохранён; пусто - не менять"));
  column->addLayout(form);

  auto* hint = new QLabel(tr("Пароль приложения создаётся в настройках Club Log (не пароль входа на сайт). "
                             "Пароль и ключ хранятся в хранилище паролей рабочего стола, не в options.ini."),
                          this);
  hint->setWordWrap(true);
  column->addWidget(hint);
  if (!blockText.isEmpty()) {
    auto* block = new QLabel(blockText, this);
    block->setObjectName("ClublogBlockText");
    block->setWordWrap(true);
    column->addWidget(block);
  }
  m_problem = new QLabel(this);
  m_problem->setObjectName("ClublogProblem");
  column->addWidget(m_problem);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ClublogOk");
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ClublogCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &ClublogDialog::check);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
}

// Starts from the settings the dialog was opened with, so values without a field here, such as the
// URL, pass through unchanged.
ClublogSettings ClublogDialog::settings() const {
  ClublogSettings s = m_settings;
  s.enabled = m_enabled->isChecked();
  s.email = m_email->text().trimmed();
  s.callsign = m_callsign->text().trimmed().toUpper();
  return s;
}

// The password is returned exactly as typed, spaces included, while the API key loses the spaces
// around it.
ClublogCredentials ClublogDialog::typed() const { return {m_password->text(), m_apiKey->text().trimmed()}; }

void ClublogDialog::check() {
  // Real time needs all four: say which is missing instead of sending nothing later.
  const ClublogSettings s = settings();
  QString missing;
  if (s.email.isEmpty()) missing = tr("Укажите e-mail учётной записи Club Log.");
  else if (s.callsign.isEmpty()) missing = tr("Укажите позывной журнала Club Log.");
  else if (m_password->text().isEmpty() && !m_knowPassword) missing = tr("Укажите пароль приложения Club Log.");
  else if (m_apiKey->text().trimmed().isEmpty() && !m_knowApiKey) missing = tr("Укажите ключ API Club Log.");
  // An incomplete form is stopped only with the box ticked. With an empty e-mail and the box
  // clear, the dialog still accepts, so real time can be switched off without filling in the rest.
  if (!missing.isEmpty() && s.enabled) {
    m_problem->setText(missing);
    return;
  }
  accept();
}
