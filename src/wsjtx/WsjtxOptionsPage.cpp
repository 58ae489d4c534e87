/*
 * Builds a form once, then carries settings between an options.ini and its widgets. show() fills
 * the widgets through ReadWsjtxSettings, so a missing or out-of-range port is already replaced by
 * the default. check() tests the typed texts with the parsers of WsjtxSettings, and addEntries()
 * turns the widgets into entries without testing them, so check() has to pass first.
 */
#include "wsjtx/WsjtxOptionsPage.h"

#include "wsjtx/WsjtxSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

WsjtxOptionsPage::WsjtxOptionsPage(QTabWidget* pages, std::function<void()> changed) : QObject(pages) {
  page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetWsjtx"));
  pages->addTab(page, tr("WSJT-X / JTDX"));
  auto* form = new QFormLayout(page);
  WsjtxEnabled = new QCheckBox(tr("Записывать в журнал QSO из WSJT-X и JTDX"), page);
  WsjtxEnabled->setObjectName(QStringLiteral("WsjtxEnabled"));
  form->addRow(WsjtxEnabled);
  WsjtxAddress = new QLineEdit(page);
  WsjtxAddress->setObjectName(QStringLiteral("WsjtxAddress"));
  WsjtxAddress->setToolTip(tr("127.0.0.1, или группа multicast, например 224.0.0.1"));
  form->addRow(tr("Адрес UDP:"), WsjtxAddress);
  WsjtxPort = new QSpinBox(page);
  WsjtxPort->setObjectName(QStringLiteral("WsjtxPort"));
  WsjtxPort->setRange(1, 65535);
  form->addRow(tr("Порт:"), WsjtxPort);
  WsjtxForward = new QLineEdit(page);
  WsjtxForward->setObjectName(QStringLiteral("WsjtxForward"));
  WsjtxForward->setToolTip(tr("Адрес:порт через запятую, например 127.0.0.1:2238"));
  form->addRow(tr("Пересылать на:"), WsjtxForward);
  auto* note = new QLabel(tr("В WSJT-X: Settings, Reporting, UDP Server - тот же адрес и порт."), page);
  note->setWordWrap(true);
  form->addRow(note);
  auto edited = [changed] {
    if (changed) changed();
  };
  // toggled and valueChanged also fire when show() changes a value, while textEdited fires for
  // typing alone, so filling the page can call `changed` too.
  connect(WsjtxEnabled, &QCheckBox::toggled, this, edited);
  connect(WsjtxAddress, &QLineEdit::textEdited, this, edited);
  connect(WsjtxPort, &QSpinBox::valueChanged, this, edited);
  connect(WsjtxForward, &QLineEdit::textEdited, this, edited);
}

void WsjtxOptionsPage::show(const ProfileFile& ini) {
  const WsjtxSettings s = ReadWsjtxSettings(ini);
  WsjtxEnabled->setChecked(s.enabled);
  WsjtxAddress->setText(s.address);
  WsjtxPort->setValue(s.port);
  WsjtxForward->setText(s.forward);
}

// `error` must not be null: it is written on a bad address and read for the verdict.
bool WsjtxOptionsPage::check(QString* error) const {
  if (ParseWsjtxAddress(WsjtxAddress->text()).isNull()) {
    *error = tr("Не могу понять адрес UDP \"%1\" (нужно, например, 127.0.0.1 или 224.0.0.1)")
                 .arg(WsjtxAddress->text().trimmed());
    return false;
  }
  // The parsed list is dropped. The parser clears `error` on success, so an empty text afterwards
  // means the list was readable.
  ParseWsjtxForward(WsjtxForward->text(), error);
  return error->isEmpty();
}

void WsjtxOptionsPage::addEntries(const ProfileFile& ini, QList<ProfileFile::Entry>& entries) const {
  // With no Port key in the file, 2237 adds nothing and 2240 adds an entry; once the key is there,
  // going back to 2237 is written too, or the old 2240 would stay.
  auto add = [&](const QString& key, const QString& value, const QString& def) {
    const bool had = !ini.ReadString(kIniSectionWsjtx, key, QString()).isEmpty();
    if (had || value != def) entries.append({kIniSectionWsjtx, key, value});
  };
  add(kIniKeyWsjtxEnabled, WsjtxEnabled->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
      QStringLiteral("0"));
  add(kIniKeyWsjtxAddress, WsjtxAddress->text().trimmed(), kDefaultWsjtxAddress);
  add(kIniKeyWsjtxPort, QString::number(WsjtxPort->value()), QString::number(kDefaultWsjtxPort));
  add(kIniKeyWsjtxForward, WsjtxForward->text().trimmed(), QString());
}
