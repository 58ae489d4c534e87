#include "cat/CatSettings.h"

#include "app/Settings.h"

#include <QFile>
#include <QStringDecoder>

// A small reader of its own until the shared profile-file class is in place: section and key
// names match without regard to case, the first match counts, values are trimmed and read up
// to 2047 characters, the file is Windows-1251 text.
namespace {

QString ReadProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& def) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return def;
  QStringDecoder dec("windows-1251");
  const QString text = dec.isValid() ? dec.decode(f.readAll()) : QString::fromLatin1(f.readAll());
  bool inSection = false;
  for (QStringView line : QStringView(text).split(u'\n')) {
    line = line.trimmed();
    if (line.startsWith(u'[')) {
      const qsizetype close = line.indexOf(u']');
      if (close < 0) continue;
      inSection = line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inSection) continue;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
    QString value = line.mid(eq + 1).trimmed().toString();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    return value.left(2047);
  }
  return def;
}

// Decimal with sign, "$hex" or "0x"/"0X" hex; anything else gives the default.
int ParseProfileInt(const QString& text, int def) {
  QString s = text.trimmed();
  if (s.isEmpty()) return def;
  bool neg = false;
  if (s.front() == u'-' || s.front() == u'+') {
    neg = s.front() == u'-';
    s.remove(0, 1);
  }
  bool ok = false;
  qint64 v = 0;
  if (s.startsWith(u'$')) {
    v = qint64(s.mid(1).toUInt(&ok, 16));
  } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    v = qint64(s.mid(2).toUInt(&ok, 16));
  } else {
    v = s.toLongLong(&ok, 10);
    if (ok && (v > qint64(INT32_MAX) + (neg ? 1 : 0))) ok = false;
  }
  // Digits only: toUInt/toLongLong would otherwise accept a second sign or blanks.
  if (!ok || s.isEmpty() || s.contains(u'+') || s.contains(u'-') || s.contains(u' ')) return def;
  if (neg) v = -v;
  return int(qint32(quint32(quint64(v))));
}

}  // namespace

void ReadCatSettings(QString& port, int& pacing) {
  const QString path = OptionsIniPath();
  port = ReadProfileString(path, QStringLiteral("CAT"), QStringLiteral("ComPort"), QString());
  pacing = ParseProfileInt(
      ReadProfileString(path, QStringLiteral("CAT"), QStringLiteral("Pacing"), QString()), 0);
}
