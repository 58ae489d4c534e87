#include "store/AdifCompanion.h"

#include "store/AdifMapping.h"
#include "platform/AppDir.h"
#include "platform/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <QHash>
#include <charconv>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr char kFileHeader[] = "MARLOXCOMPANION1";  // 16 bytes, no terminator stored
constexpr qint64 kHeaderSize = 16;
constexpr char kEntryMark[] = "MXC1";
constexpr qint64 kEntryHead = 16;  // mark, length, check
constexpr qint64 kMaxEntry = 16 << 20;
// The fixed part of an entry's body and three texts of up to 255 bytes fit beside the fields.
static_assert(kMaxCompanionFields + 8 + 4 * kJournalColumns + 3 * 256 <= kMaxEntry);
constexpr qint64 kReadChunk = 1 << 20;

quint64 Rotl(quint64 x, int r) { return (x << r) | (x >> (64 - r)); }

quint64 Final(quint64 h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}


quint64 KeyOf(QByteArrayView date, QByteArrayView time, QByteArrayView call) {
  // One hash over the three texts, each after its length.
  char buf[3 + 8 + 5 + 10];
  char* p = buf;
  for (QByteArrayView t : {date, time, call}) {
    const qsizetype n = qMin<qsizetype>(t.size(), 10);
    *p++ = char(t.size());
    std::memcpy(p, t.data(), size_t(n));
    p += n;
  }
  return StableHash(QByteArrayView(buf, p - buf), 1);
}

quint32 GetU32(const char* p) { return qFromLittleEndian<quint32>(p); }

// One entry at the end of `out`: the body written in place, then its mark, length and check.
void AppendEntry(QByteArray& out, quint32 occurrence, quint32 hint, const ColumnPrints& prints,
                 QByteArrayView date, QByteArrayView time, QByteArrayView call, QByteArrayView fields) {
  const QByteArrayView key[] = {date.first(qMin<qsizetype>(date.size(), 255)),
                                time.first(qMin<qsizetype>(time.size(), 255)),
                                call.first(qMin<qsizetype>(call.size(), 255))};
  const qsizetype size = 8 + 4 * kJournalColumns + 3 + key[0].size() + key[1].size() + key[2].size() + fields.size();
  const qsizetype at = out.size();
  out.resize(at + kEntryHead + size);
  char* p = out.data() + at + kEntryHead;
  qToLittleEndian(occurrence, p);
  qToLittleEndian(hint, p + 4);
  p += 8;
  for (quint32 print : prints) {
    qToLittleEndian(print, p);
    p += 4;
  }
  for (QByteArrayView t : key) {
    *p++ = char(t.size());
    if (!t.isEmpty()) std::memcpy(p, t.data(), size_t(t.size()));
    p += t.size();
  }
  if (!fields.isEmpty()) std::memcpy(p, fields.data(), size_t(fields.size()));
  char* head = out.data() + at;
  std::memcpy(head, kEntryMark, 4);
  qToLittleEndian(quint32(size), head + 4);
  qToLittleEndian(StableHash(QByteArrayView(head + kEntryHead, size)), head + 8);
}

// The fields of a row's ADI text: name and value, in order.
struct BlobField {
  QByteArrayView name, value;
};
void ParseFields(QByteArrayView blob, std::vector<BlobField>& out) {
  out.clear();
  qsizetype p = 0;
  while (p < blob.size() && blob[p] == '<') {
    const qsizetype colon = blob.indexOf(':', p);
    const qsizetype close = colon < 0 ? -1 : blob.indexOf('>', colon);
    if (close < 0) return;
    qsizetype len = -1;
    const auto [end, ec] = std::from_chars(blob.data() + colon + 1, blob.data() + close, len);
    if (ec != std::errc() || end != blob.data() + close || len < 0 || len > blob.size() - close - 1) return;
    out.push_back({blob.sliced(p + 1, colon - p - 1), blob.sliced(close + 1, len)});
    p = close + 1 + len;
  }
}

void AppendField(QByteArray& out, QByteArrayView name, QByteArrayView value) {
  char digits[24];
  const qsizetype nd = std::to_chars(digits, digits + sizeof digits, value.size()).ptr - digits;
  const qsizetype at = out.size();
  out.resize(at + name.size() + nd + value.size() + 3);
  char* p = out.data() + at;
  *p++ = '<';
  std::memcpy(p, name.data(), size_t(name.size()));
  p += name.size();
  *p++ = ':';
  std::memcpy(p, digits, size_t(nd));
  p += nd;
  *p++ = '>';
  if (!value.isEmpty()) std::memcpy(p, value.data(), size_t(value.size()));
}

// The same QByteArray for the same name, so that records share their names. A few dozen
// names come up in a journal's rows, in much the same order from row to row.
const QByteArray& Interned(QByteArrayView name) {
  thread_local std::vector<QByteArray> names;
  thread_local size_t last = 0;
  size_t i = last + 1;
  if (i >= names.size() || names[i] != name) {
    i = 0;
    while (i < names.size() && names[i] != name) ++i;
    if (i == names.size()) names.push_back(name.toByteArray());
  }
  last = i;
  return names[i];
}

// `to` takes the bytes of `from`, keeping its buffer where it can.
void Assign(QByteArray& to, QByteArrayView from) {
  to.resize(from.size());
  if (!from.isEmpty()) std::memcpy(to.data(), from.data(), size_t(from.size()));
}

}  // namespace

quint64 StableHash(QByteArrayView bytes, quint64 seed) {
  constexpr quint64 c1 = 0x87c37b91114253d5ULL, c2 = 0x4cf5ad432745937fULL;
  const auto* p = reinterpret_cast<const uchar*>(bytes.data());
  qsizetype n = bytes.size();
  quint64 h = seed ^ (quint64(n) * 0x9e3779b97f4a7c15ULL);
  for (; n >= 8; n -= 8, p += 8) {
    quint64 w = qFromLittleEndian<quint64>(p);
    w = Rotl(w * c1, 31) * c2;
    h = Rotl(h ^ w, 27) * 5 + 0x52dce729;
  }
  quint64 t = 0;
  for (qsizetype i = 0; i < n; ++i) t |= quint64(p[i]) << (8 * i);
  h ^= Rotl(t * c2, 33) * c1;
  return Final(h);
}

ColumnPrints RecordPrints(const char* record) {
  ColumnPrints p{};
  for (int c = 0; c < kJournalColumns; ++c)
    p[size_t(c)] = c == colQsl ? (RecordConfirmed(record) ? 1u : 0u)
                               : quint32(StableHash(JournalFieldChars(record, c), quint64(c)));
  return p;
}

quint64 RecordKey(const char* record) {
  return KeyOf(JournalFieldChars(record, colDate), JournalFieldChars(record, colTime), JournalFieldChars(record, colCallsign));
}

quint64 RowKey(const CompanionRow& row) { return KeyOf(row.date, row.time, row.call); }

bool RowMatches(const CompanionRow& row, const char* record) {
  return row.date == JournalFieldChars(record, colDate) && row.time == JournalFieldChars(record, colTime) &&
         row.call == JournalFieldChars(record, colCallsign);
}

CompanionRow MakeCompanionRow(const char* record, qint64 index, quint32 occurrence, const QByteArray& fields) {
  CompanionRow row;
  row.date = JournalFieldChars(record, colDate).toByteArray();
  row.time = JournalFieldChars(record, colTime).toByteArray();
  row.call = JournalFieldChars(record, colCallsign).toByteArray();
  row.occurrence = occurrence;
  row.hint = quint32(qMin<qint64>(index, 0xFFFFFFFF));
  row.prints = RecordPrints(record);
  row.fields = fields;
  return row;
}

// ---- The fields ----

namespace {

bool SameName(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), size_t(a.size())) == 0);
}

}  // namespace

void CompanionFields(const AdifRecord& qso, const AdifRecord& derived, QByteArray& out) {
  out.resize(0);
  quint64 seen = 0;  // derived fields the QSO has (a record gives fewer than 64)
  for (const AdifField& f : qso) {
    int k = 0;
    while (k < derived.size() && !SameName(derived[k].name, f.name)) ++k;
    if (k < derived.size() && k < 64) {
      const bool first = !(seen & (quint64(1) << k));
      seen |= quint64(1) << k;
      if (first && derived[k].value == f.value) continue;  // the record gives it back
    }
    AppendField(out, f.name, f.value);
  }
  for (int k = 0; k < derived.size() && k < 64; ++k)
    if (!(seen & (quint64(1) << k))) AppendField(out, derived[k].name, {});
}

QByteArray WithCompanionField(QByteArrayView fields, QByteArrayView name, QByteArrayView value) {
  std::vector<BlobField> kept;
  ParseFields(fields, kept);
  QByteArray out;
  bool put = false;
  for (const BlobField& f : kept) {
    if (f.name == name) {
      if (put) continue;
      put = true;
      AppendField(out, name, value);
    } else {
      AppendField(out, f.name, f.value);
    }
  }
  if (!put) AppendField(out, name, value);
  return out;
}

QByteArray CompanionFields(const AdifRecord& qso, const AdifRecord& derived) {
  QByteArray out;
  CompanionFields(qso, derived, out);
  return out;
}

void MergeCompanion(const AdifRecord& derived, const CompanionRow& row, const ColumnPrints& now, AdifRecord& out) {
  thread_local std::vector<BlobField> kept;
  thread_local std::vector<char> used;
  ParseFields(row.fields, kept);
  used.assign(kept.size(), 0);
  auto valid = [&](QByteArrayView name) {
    const int c = JournalColumnOfField(name);
    return c < 0 || row.prints[size_t(c)] == now[size_t(c)];
  };
  out.clear();
  for (const AdifField& d : derived) {
    size_t k = 0;
    while (k < kept.size() && kept[k].name != QByteArrayView(d.name)) ++k;
    if (k < kept.size()) used[k] = 1;
    if (k < kept.size() && valid(d.name)) {
      if (!kept[k].value.isEmpty()) out.add(d.name, kept[k].value);
    } else {
      out.add(d.name, d.value);
    }
  }
  for (size_t k = 0; k < kept.size(); ++k) {
    // A field kept twice (an entry of an older reader) goes out once, the first.
    if (used[k] || kept[k].value.isEmpty() || !valid(kept[k].name) || out.has(kept[k].name)) continue;
    out.add(Interned(kept[k].name), kept[k].value);
  }
}

// ---- The file ----

QByteArray CompanionFileHeader() { return QByteArray(kFileHeader, kHeaderSize); }

QString CompanionFilePath() { return AppPath(QStringLiteral("/Data/journal.companion")); }
QString CompanionTempPath() { return AppPath(QStringLiteral("/Data/journal.companion.tmp")); }

void AppendCompanionEntry(QByteArray& out, const char* record, qint64 index, quint32 occurrence,
                          QByteArrayView fields) {
  AppendCompanionEntry(out, record, RecordPrints(record), index, occurrence, fields);
}

void AppendCompanionEntry(QByteArray& out, const char* record, const ColumnPrints& prints, qint64 index,
                          quint32 occurrence, QByteArrayView fields) {
  AppendEntry(out, occurrence, quint32(qMin<qint64>(index, 0xFFFFFFFF)), prints, JournalFieldChars(record, colDate),
              JournalFieldChars(record, colTime), JournalFieldChars(record, colCallsign), fields);
}

QByteArray CompanionEntry(const CompanionRow& row) {
  QByteArray out;
  AppendCompanionEntry(out, row);
  return out;
}

void AppendCompanionEntry(QByteArray& out, const CompanionRow& row, qint64 hint) {
  AppendEntry(out, row.occurrence, hint < 0 ? row.hint : quint32(qMin<qint64>(hint, 0xFFFFFFFF)), row.prints, row.date,
              row.time, row.call, row.fields);
}

bool CompanionReader::open(const QString& path) {
  m_problem.clear();
  m_buf.clear();
  m_pos = 0;
  m_eof = false;
  m_damaged = 0;
  m_file.close();
  m_file.setFileName(path);
  if (!m_file.exists()) return false;
  if (!m_file.open(QIODevice::ReadOnly)) {
    m_problem = QCoreApplication::translate("AdifCompanion",
        "не могу открыть %1: %2").arg(QDir::toNativeSeparators(path), m_file.errorString());
    return false;
  }
  if (m_file.read(kHeaderSize) != QByteArray(kFileHeader, kHeaderSize)) {
    m_problem = QCoreApplication::translate("AdifCompanion",
        "%1 не является файлом-спутником журнала").arg(QDir::toNativeSeparators(path));
    m_file.close();
    return false;
  }
  return true;
}

bool CompanionReader::fill(qint64 want) {
  if (m_buf.size() - m_pos >= want) return true;
  m_buf.remove(0, m_pos);
  m_pos = 0;
  while (!m_eof && m_buf.size() < want) {
    const QByteArray more = m_file.read(qMax(kReadChunk, want - m_buf.size()));
    if (more.isEmpty()) m_eof = true;
    m_buf += more;
  }
  return m_buf.size() >= want;
}

bool CompanionReader::next(CompanionRow& row) {
  bool damage = false;  // inside a damaged stretch: counted once
  auto skip = [&] {
    if (!damage) ++m_damaged;
    damage = true;
    ++m_pos;
  };
  while (m_file.isOpen()) {
    if (!fill(kEntryHead)) {
      if (m_buf.size() > m_pos) skip();  // a torn last entry
      return false;
    }
    const char* head = m_buf.constData() + m_pos;
    if (std::memcmp(head, kEntryMark, 4) != 0) {
      skip();
      continue;
    }
    const qint64 size = GetU32(head + 4);
    if (size < 4 * 12 + 3 || size > kMaxEntry) {
      skip();
      continue;
    }
    if (!fill(kEntryHead + size)) {
      skip();
      continue;
    }
    head = m_buf.constData() + m_pos;
    const QByteArrayView body(head + kEntryHead, size);
    if (qFromLittleEndian<quint64>(head + 8) != StableHash(body)) {
      skip();
      continue;
    }
    const char* p = body.data();
    row.occurrence = GetU32(p);
    row.hint = GetU32(p + 4);
    for (int c = 0; c < kJournalColumns; ++c) row.prints[size_t(c)] = GetU32(p + 8 + 4 * c);
    qsizetype at = 8 + 4 * kJournalColumns;
    bool ok = true;
    for (QByteArray* t : {&row.date, &row.time, &row.call}) {
      const int len = at < size ? quint8(body[at]) : -1;
      if (len < 0 || at + 1 + len > size) {
        ok = false;
        break;
      }
      Assign(*t, body.sliced(at + 1, len));
      at += 1 + len;
    }
    if (!ok) {
      skip();
      continue;
    }
    Assign(row.fields, body.sliced(at));
    m_pos += kEntryHead + size;
    return true;
  }
  return false;
}

namespace {

QString FileProblem(const QString& what) {
  return u"%1 (%2)"_s.arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

// A file at `path` that is not a companion file goes aside; true when the path is free or
// holds a companion file.
bool MoveAsideIfForeign(const QString& path, QString* problem) {
  QFile f(path);
  if (!f.exists()) return true;
  if (f.open(QIODevice::ReadOnly)) {
    const QByteArray head = f.read(kHeaderSize);
    f.close();
    if (head == QByteArray(kFileHeader, kHeaderSize)) return true;
  } else if (QFileInfo(path).isFile()) {
    *problem = QCoreApplication::translate("AdifCompanion",
        "не могу открыть %1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
    return false;
  }
  const QString aside = path + u".damaged"_s;
  QFile::remove(aside);
  if (!RenameFileStep(path, aside)) {
    *problem = FileProblem(QCoreApplication::translate("AdifCompanion",
        "не могу убрать испорченный %1").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  return true;
}

}  // namespace

QString AddCompanionEntries(FileUnit& unit, const QByteArray& entries) {
  if (entries.isEmpty()) return QString();
  const QString path = CompanionFilePath();
  QString problem;
  if (!MoveAsideIfForeign(path, &problem)) return problem;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
    if (!S_ISREG(st.st_mode))
      return QCoreApplication::translate("AdifCompanion", "%1 не является файлом").arg(QDir::toNativeSeparators(path));
    unit.write(path, qint64(st.st_size), entries);
  } else {
    // The header and the entries apart: the entries are not copied.
    unit.write(path, 0, QByteArray(kFileHeader, kHeaderSize));
    unit.write(path, kHeaderSize, entries);
  }
  return QString();
}

namespace {

// A unit of the companion alone, made at once.
QString CommitAlone(FileUnit& unit, const QString& problem) {
  if (!problem.isEmpty()) return problem;
  if (!unit.commit()) return QCoreApplication::translate("AdifCompanion", "не могу записать %1").arg(unit.errorText());
  return QString();
}

}  // namespace

QString AppendCompanionEntries(const QByteArray& entries) {
  FileUnit unit;
  return CommitAlone(unit, AddCompanionEntries(unit, entries));
}

namespace {

// Rewrites the file with each row passed through `change` (false: drop the row). The file is
// read once to see whether any row changes; only then is it written again.
QString RewriteCompanion(FileUnit& unit, const std::function<bool(CompanionRow&)>& change) {
  auto changes = [&](CompanionRow& row) {
    const CompanionRow before = row;
    if (!change(row)) return true;
    // A hint alone is no reason to rewrite: it only has to stay at or above the index.
    return row.date != before.date || row.time != before.time || row.call != before.call ||
           row.occurrence != before.occurrence;
  };
  {
    CompanionReader reader;
    if (!reader.open()) return reader.problem();  // missing: nothing to change
    CompanionRow row;
    bool any = false;
    while (!any && reader.next(row)) any = changes(row);
    if (!any) return QString();
  }
  CompanionReader reader;
  if (!reader.open()) return reader.problem();
  const bool prepared = unit.replace(
      CompanionFilePath(), CompanionTempPath(), AppPath(QStringLiteral("/Data")), 1, 0644,
      [&](RecordFile& f) {
        QByteArray out(kFileHeader, kHeaderSize);
        CompanionRow row;
        while (reader.next(row)) {
          if (!change(row)) continue;
          out += CompanionEntry(row);
          if (out.size() >= kReadChunk) {
            if (!f.write(out.constData(), out.size())) return false;
            out.clear();
          }
        }
        return f.write(out.constData(), out.size());
      });
  if (prepared) return QString();
  return QCoreApplication::translate("AdifCompanion",
      "не могу переписать %1: %2").arg(QDir::toNativeSeparators(CompanionFilePath()), unit.errorText());
}

}  // namespace

// ---- Keeping it in step ----

quint32 OccurrenceBefore(const JournalView& journal, qint64 index, const char* record) {
  const QByteArrayView date = JournalFieldChars(record, colDate), time = JournalFieldChars(record, colTime),
                       call = JournalFieldChars(record, colCallsign);
  quint32 n = 0;
  for (qint64 i = 0; i < index; ++i) {
    const char* r = journal.recordAt(i);
    if (JournalFieldChars(r, colCallsign) == call && JournalFieldChars(r, colTime) == time && JournalFieldChars(r, colDate) == date) ++n;
  }
  return n;
}

QString CompanionAfterAdd(const JournalView& journal, const AdifMode& mode) {
  FileUnit unit;
  return CommitAlone(unit, CompanionAfterAdd(unit, journal, mode));
}

QString CompanionAfterEdit(const JournalView& journal, qint64 index, const char* before) {
  FileUnit unit;
  return CommitAlone(unit, CompanionAfterEdit(unit, journal, index, before));
}

QString CompanionAfterDelete(const JournalView& journal, qint64 index, const char* deleted) {
  FileUnit unit;
  return CommitAlone(unit, CompanionAfterDelete(unit, journal, index, deleted));
}

QString CompanionAfterAdd(const JournalView& journal, const QByteArray& fields) {
  FileUnit unit;
  return CommitAlone(unit, CompanionAfterAdd(unit, journal, fields));
}

QString CompanionAfterAdd(FileUnit& unit, const JournalView& journal, const AdifMode& mode) {
  if (mode.mode.isEmpty()) return QString();
  QByteArray fields;
  AppendField(fields, "MODE", mode.mode);
  if (!mode.submode.isEmpty()) AppendField(fields, "SUBMODE", mode.submode);
  return CompanionAfterAdd(unit, journal, fields);
}

QString CompanionAfterAdd(FileUnit& unit, const JournalView& journal, const QByteArray& fields) {
  if (fields.isEmpty() || journal.count <= 0) return QString();
  const qint64 index = journal.count - 1;
  const char* record = journal.recordAt(index);
  return AddCompanionEntries(
      unit, CompanionEntry(MakeCompanionRow(record, index, OccurrenceBefore(journal, index, record), fields)));
}

QString CompanionAfterEdit(FileUnit& unit, const JournalView& journal, qint64 index, const char* before) {
  const char* after = journal.recordAt(index);
  if (JournalFieldChars(before, colDate) == JournalFieldChars(after, colDate) &&
      JournalFieldChars(before, colTime) == JournalFieldChars(after, colTime) &&
      JournalFieldChars(before, colCallsign) == JournalFieldChars(after, colCallsign))
    return QString();  // the row still finds its record; changed columns show in the prints
  // No companion, no row to follow: the journal's records are not counted through.
  if (!FileExists(CompanionFilePath())) return QString();
  const quint32 occBefore = OccurrenceBefore(journal, index, before);
  const quint32 occAfter = OccurrenceBefore(journal, index, after);
  return RewriteCompanion(unit, [&](CompanionRow& row) {
    const bool wasBefore = RowMatches(row, before);
    if (wasBefore && row.occurrence == occBefore) {
      row.date = JournalFieldChars(after, colDate).toByteArray();
      row.time = JournalFieldChars(after, colTime).toByteArray();
      row.call = JournalFieldChars(after, colCallsign).toByteArray();
      row.occurrence = occAfter;
      return true;
    }
    // Records after the edited one: one fewer of the old texts before them, one more of the new.
    if (wasBefore && row.occurrence > occBefore) --row.occurrence;
    else if (RowMatches(row, after) && row.occurrence >= occAfter) ++row.occurrence;
    return true;
  });
}

QString CompanionAfterDelete(FileUnit& unit, const JournalView& journal, qint64 index, const char* deleted) {
  if (!FileExists(CompanionFilePath())) return QString();
  // The records before the deleted one are as they were, so its occurrence is still theirs.
  const quint32 occ = OccurrenceBefore(journal, index, deleted);
  return RewriteCompanion(unit, [&](CompanionRow& row) {
    if (row.hint > quint64(index)) --row.hint;  // kept right when the file is rewritten anyway
    if (!RowMatches(row, deleted)) return true;
    if (row.occurrence == occ) return false;
    if (row.occurrence > occ) --row.occurrence;
    return true;
  });
}
