#include "platform/ProfileFile.h"

#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace {

// One line of the file as it stands on disk: its bytes and the ending that follows them
// ("\r\n", "\n", or nothing for a last line without one).
struct RawLine {
  QByteArray text;
  QByteArray eol;
};
using Lines = QList<RawLine>;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray TrimBlanks(const QByteArray& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

Lines SplitLines(const QByteArray& data) {
  Lines lines;
  qsizetype pos = 0;
  while (pos < data.size()) {
    const qsizetype nl = data.indexOf('\n', pos);
    if (nl < 0) {
      lines.append({data.mid(pos), {}});
      break;
    }
    const bool crlf = nl > pos && data[nl - 1] == '\r';
    const qsizetype end = crlf ? nl - 1 : nl;
    lines.append({data.mid(pos, end - pos), crlf ? QByteArray("\r\n") : QByteArray("\n")});
    pos = nl + 1;
  }
  return lines;
}

QByteArray JoinLines(const Lines& lines) {
  QByteArray out;
  for (const RawLine& l : lines) out += l.text + l.eol;
  return out;
}

// A section header: "[name]" after optional blanks. A missing "]" takes the rest of the
// line as the name, as Windows does.
bool SectionName(const QByteArray& line, QByteArray* name) {
  const QByteArray t = TrimBlanks(line);
  if (!t.startsWith('[')) return false;
  qsizetype close = t.indexOf(']');
  if (close < 0) close = t.size();
  *name = TrimBlanks(t.mid(1, close - 1));
  return true;
}

// A key line: text before the first "=" is the name. Lines without "=" and comment lines
// (";" first) are no keys; they are kept but never matched.
bool KeyLine(const QByteArray& line, QByteArray* name, QByteArray* value) {
  const QByteArray t = TrimBlanks(line);
  if (t.startsWith(';') || t.startsWith('[')) return false;
  const qsizetype eq = t.indexOf('=');
  if (eq < 0) return false;
  *name = TrimBlanks(t.left(eq));
  if (value) *value = TrimBlanks(t.mid(eq + 1));
  return true;
}

bool SameName(const QByteArray& raw, const QString& wanted) {
  return FromCp1251(raw).compare(wanted, Qt::CaseInsensitive) == 0;
}

qsizetype FindSection(const Lines& lines, const QString& section) {
  QByteArray name;
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (SectionName(lines[i].text, &name) && SameName(name, section)) return i;
  return -1;
}

// Index of the line after the section that starts at `header`.
qsizetype SectionEnd(const Lines& lines, qsizetype header) {
  QByteArray name;
  for (qsizetype i = header + 1; i < lines.size(); ++i)
    if (SectionName(lines[i].text, &name)) return i;
  return lines.size();
}

qsizetype FindKey(const Lines& lines, qsizetype header, const QString& key) {
  QByteArray name;
  const qsizetype end = SectionEnd(lines, header);
  for (qsizetype i = header + 1; i < end; ++i)
    if (KeyLine(lines[i].text, &name, nullptr) && SameName(name, key)) return i;
  return -1;
}

QByteArray Unquote(const QByteArray& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.mid(1, v.size() - 2);
  return v;
}

// nullopt when the file exists but cannot be read; an empty list when it is missing.
std::optional<Lines> LoadLines(const QString& path) {
  QFile f(path);
  if (!f.exists()) return Lines{};
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = f.readAll();
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  return SplitLines(data);
}

bool SaveLines(const QString& path, const Lines& lines) {
  QSaveFile f(path);
  // A writable file in a directory we may not create files in is written in place.
  f.setDirectWriteFallback(true);
  // Unbuffered, so that a short write (disk full) shows in the count: a buffered one is
  // lost in the flush inside commit(), which then reports success for a cut file.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  const QByteArray data = JoinLines(lines);
  if (f.write(data) != data.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

QByteArray NewLineEnding(const Lines& lines) {
  for (const RawLine& l : lines)
    if (!l.eol.isEmpty()) return l.eol;
  return "\r\n";
}

// Inserts `line` before index `at`; the line before it gets an ending if it had none.
void InsertLine(Lines& lines, qsizetype at, const QByteArray& text, const QByteArray& eol) {
  // A last line without an ending gets one. A CR at its end is part of its text (only LF
  // ends a line), and LF right after it would make the two one CR LF ending.
  if (at > 0 && lines[at - 1].eol.isEmpty())
    lines[at - 1].eol = lines[at - 1].text.endsWith('\r') ? QByteArray("\r\n") : eol;
  lines.insert(at, {text, eol});
}

// A new key goes after the last non-blank line of its section, so the blank lines that
// separate it from the next section stay where they are.
qsizetype NewKeyPosition(const Lines& lines, qsizetype header) {
  qsizetype at = header + 1;
  const qsizetype end = SectionEnd(lines, header);
  for (qsizetype i = header + 1; i < end; ++i)
    if (!TrimBlanks(lines[i].text).isEmpty()) at = i + 1;
  return at;
}

// Line breaks in a value would split it into lines of their own; they are written as blanks.
QByteArray ValueBytes(const QString& value) {
  QByteArray v = ToCp1251(value);
  v.replace('\r', ' ').replace('\n', ' ');
  return v;
}

void PutValue(Lines& lines, const QString& section, const QString& key, const QString& value) {
  const QByteArray eol = NewLineEnding(lines);
  const QByteArray v = ValueBytes(value);
  const qsizetype header = FindSection(lines, section);
  if (header < 0) {
    InsertLine(lines, lines.size(), "[" + ToCp1251(section) + "]", eol);
    InsertLine(lines, lines.size(), ToCp1251(key) + "=" + v, eol);
    return;
  }
  const qsizetype at = FindKey(lines, header, key);
  if (at >= 0) {
    QByteArray name;
    KeyLine(lines[at].text, &name, nullptr);
    lines[at].text = name + "=" + v;  // the name keeps its spelling in the file
    return;
  }
  InsertLine(lines, NewKeyPosition(lines, header), ToCp1251(key) + "=" + v, eol);
}

int DigitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Digits only, at least one, no greater than `limit`.
std::optional<quint32> ParseDigits(QStringView s, int base, quint64 limit) {
  if (s.isEmpty()) return std::nullopt;
  quint64 n = 0;
  for (QChar c : s) {
    const int d = DigitValue(c);
    if (d < 0 || d >= base) return std::nullopt;
    n = n * base + d;
    if (n > limit) return std::nullopt;
  }
  return quint32(n);
}

}  // namespace

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

QString ProfileFile::ReadString(const QString& section, const QString& key,
                                const QString& def) const {
  const std::optional<Lines> lines = LoadLines(path_);
  if (!lines) return def;
  const qsizetype header = FindSection(*lines, section);
  if (header < 0) return def;
  const qsizetype at = FindKey(*lines, header, key);
  if (at < 0) return def;
  QByteArray name, value;
  KeyLine((*lines)[at].text, &name, &value);
  return FromCp1251(Unquote(value).left(kMaxValueChars));
}

qint32 ProfileFile::ReadInteger(const QString& section, const QString& key, qint32 def) const {
  return ParseInteger(ReadString(section, key, QString())).value_or(def);
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
  // A file we cannot read back would be overwritten with only this key: refuse.
  std::optional<Lines> lines = LoadLines(path_);
  if (!lines) return false;
  PutValue(*lines, section, key, value);
  return SaveLines(path_, *lines);
}

bool ProfileFile::WriteStrings(const QList<Entry>& entries) {
  std::optional<Lines> lines = LoadLines(path_);
  if (!lines) return false;
  for (const Entry& e : entries) PutValue(*lines, e.section, e.key, e.value);
  return SaveLines(path_, *lines);
}

bool ProfileFile::WriteInteger(const QString& section, const QString& key, qint32 value) {
  return WriteString(section, key, QString::number(value));
}

std::optional<qint32> ProfileFile::ParseInteger(const QString& text) {
  QStringView s(text);
  if (s.startsWith(u'$')) {
    const auto n = ParseDigits(s.mid(1), 16, 0xFFFFFFFFull);
    return n ? std::optional<qint32>(qint32(*n)) : std::nullopt;
  }
  if (s.startsWith(u"0x") || s.startsWith(u"0X")) {
    const auto n = ParseDigits(s.mid(2), 16, 0xFFFFFFFFull);
    return n ? std::optional<qint32>(qint32(*n)) : std::nullopt;
  }
  const bool negative = s.startsWith(u'-');
  if (negative || s.startsWith(u'+')) s = s.mid(1);
  const auto n = ParseDigits(s, 10, negative ? 0x80000000ull : 0x7FFFFFFFull);
  if (!n) return std::nullopt;
  return negative ? qint32(-qint64(*n)) : qint32(*n);
}

QString ProfileFile::WriteErrorText(const QString& path) {
  return QCoreApplication::translate("ProfileFile", "Unable to write to %1").arg(QDir::toNativeSeparators(path));
}
