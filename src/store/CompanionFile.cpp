/*
 * Keeps extra fields of journal records in a file of their own and reads them back. An entry is a
 * 16-byte head, holding the mark, body length and hash of the body, followed by the body. Writers
 * build entries in memory through AppendEntry and hand them to a FileUnit, placed at the end of an
 * existing companion file or after a new header; the unit's owner commits. CompanionReader::open()
 * checks the header, then next() walks the entries and steps over damaged bytes until a hash fits.
 * Writer and reader share the body layout and StableHash, so both must change together.
 */
#include "store/AdifCompanion.h"

#include "store/CompanionBytes.h"
#include "platform/AppDir.h"
#include "platform/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace companion;

// The companion file: its entries, reading them, appending them.

namespace {

constexpr char kEntryMark[] = "MXC1";
constexpr qint64 kEntryHead = 16;  // mark, length, check
// The largest body next() accepts. Without it a damaged length could make fill() buffer up to 4
// GiB before the hash is even looked at.
constexpr qint64 kMaxEntry = 16 << 20;
// The fixed part of an entry's body and three texts of up to 255 bytes fit beside the fields.
static_assert(kMaxCompanionFields + 8 + 4 * kJournalColumns + 3 * 256 <= kMaxEntry);


// `r` must be from 1 to 63: with 0 the right shift would be by 64, which is undefined for a 64-bit
// value.
quint64 Rotl(quint64 x, int r) { return (x << r) | (x >> (64 - r)); }

// Spreads the input bits over the whole word. This matters because ColumnPrint keeps just the low
// 32 bits of a hash.
quint64 Final(quint64 h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}


// The length bytes keep the borders between the texts apart: "1","23" and "12","3" join to the
// same characters but give different input. Equal keys do not prove equal texts, so
// CompanionRows::match() confirms a hit with RowMatches().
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
  // A text's length is stored in one byte, so longer texts are cut to 255 bytes here, before the
  // body size is summed.
  const QByteArrayView key[] = {date.first(qMin<qsizetype>(date.size(), 255)),
                                time.first(qMin<qsizetype>(time.size(), 255)),
                                call.first(qMin<qsizetype>(call.size(), 255))};
  const qsizetype size = 8 + 4 * kJournalColumns + 3 + key[0].size() + key[1].size() + key[2].size() + fields.size();
  const qsizetype at = out.size();
  out.resize(at + kEntryHead + size);
  // Taken after resize(), which may move the buffer; a pointer from before it could dangle.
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
  // The head comes last because its check covers the finished body. The check does not cover the
  // head itself: a wrong length shows up as a hash that does not fit.
  char* head = out.data() + at;
  std::memcpy(head, kEntryMark, 4);
  qToLittleEndian(quint32(size), head + 4);
  qToLittleEndian(StableHash(QByteArrayView(head + kEntryHead, size)), head + 8);
}
// `to` takes the bytes of `from`, keeping its buffer where it can.
void Assign(QByteArray& to, QByteArrayView from) {
  // `from` must not point into `to`, since resize() may move or cut those bytes before they are
  // copied.
  to.resize(from.size());
  if (!from.isEmpty()) std::memcpy(to.data(), from.data(), size_t(from.size()));
}

}  // namespace

// Results are stored in files, as entry checks and column prints, so the same bytes and seed must
// give the same value on any machine. That is why words are read little-endian, and why changing a
// step here would make stored entries fail their check.
quint64 StableHash(QByteArrayView bytes, quint64 seed) {
  constexpr quint64 c1 = 0x87c37b91114253d5ULL, c2 = 0x4cf5ad432745937fULL;
  const auto* p = reinterpret_cast<const uchar*>(bytes.data());
  qsizetype n = bytes.size();
  // The length enters the start value because the last word is padded with zero bits: "a" alone
  // and "a" plus a zero byte both end in the word 0x61 and differ just through n, 1 against 2.
  quint64 h = seed ^ (quint64(n) * 0x9e3779b97f4a7c15ULL);
  for (; n >= 8; n -= 8, p += 8) {
    quint64 w = qFromLittleEndian<quint64>(p);
    w = Rotl(w * c1, 31) * c2;
    h = Rotl(h ^ w, 27) * 5 + 0x52dce729;
  }
  // Takes the 0 to 7 bytes the loop left: of 20 bytes, two words go through the loop and 4 bytes
  // come here. With none left t stays 0 and the next step does not change h.
  quint64 t = 0;
  for (qsizetype i = 0; i < n; ++i) t |= quint64(p[i]) << (8 * i);
  h ^= Rotl(t * c2, 33) * c1;
  return Final(h);
}

// The column number is the seed, so the same text in two columns gives different prints. The QSL
// column is reduced to confirmed or not: stored bytes that differ but mean the same state do not
// change its print.
quint32 ColumnPrint(const char* record, int column) {
  return column == colQsl ? (RecordConfirmed(record) ? 1u : 0u)
                          : quint32(StableHash(JournalFieldChars(record, column), quint64(column)));
}

ColumnPrints RecordPrints(const char* record) {
  ColumnPrints p{};
  for (int c = 0; c < kJournalColumns; ++c) p[size_t(c)] = ColumnPrint(record, c);
  return p;
}

// Must build its key from the same three columns, in the same order, as RowKey(), or rows would no
// longer be found for their records.
quint64 RecordKey(const char* record) {
  return KeyOf(JournalFieldChars(record, colDate), JournalFieldChars(record, colTime), JournalFieldChars(record, colCallsign));
}

quint64 RowKey(const CompanionRow& row) { return KeyOf(row.date, row.time, row.call); }

bool RowMatches(const CompanionRow& row, const char* record) {
  return row.date == JournalFieldChars(record, colDate) && row.time == JournalFieldChars(record, colTime) &&
         row.call == JournalFieldChars(record, colCallsign);
}

// The texts are copied out of `record`, so the row stays valid after the record's buffer is reused
// or freed.
CompanionRow MakeCompanionRow(const char* record, qint64 index, quint32 occurrence, const QByteArray& fields) {
  CompanionRow row;
  row.date = JournalFieldChars(record, colDate).toByteArray();
  row.time = JournalFieldChars(record, colTime).toByteArray();
  row.call = JournalFieldChars(record, colCallsign).toByteArray();
  row.occurrence = occurrence;
  // The hint has 32 bits in the file; a larger index is held at 0xFFFFFFFF instead of wrapping
  // round to a small one.
  row.hint = quint32(qMin<qint64>(index, 0xFFFFFFFF));
  row.prints = RecordPrints(record);
  row.fields = fields;
  return row;
}

// ---- The file ----

QByteArray CompanionFileHeader() { return QByteArray(kFileHeader, kHeaderSize); }

QString CompanionFilePath() { return AppPath(QStringLiteral("/Data/journal.companion")); }
QString CompanionTempPath() { return AppPath(QStringLiteral("/Data/journal.companion.tmp")); }

void AppendCompanionEntry(QByteArray& out, const char* record, qint64 index, quint32 occurrence,
                          QByteArrayView fields) {
  AppendCompanionEntry(out, record, RecordPrints(record), index, occurrence, fields);
}

// Takes the prints as given and does not compute them from `record`, so a caller can store prints
// that differ from the record's present columns.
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

// A negative `hint` keeps the one in the row; zero or more replaces it, for a row whose record now
// stands at another index.
void AppendCompanionEntry(QByteArray& out, const CompanionRow& row, qint64 hint) {
  AppendEntry(out, row.occurrence, hint < 0 ? row.hint : quint32(qMin<qint64>(hint, 0xFFFFFFFF)), row.prints, row.date,
              row.time, row.call, row.fields);
}

// Returns false with an empty problem when the file is missing, and with a text when it exists but
// cannot be opened or has another header. All state is reset first, so one reader can be opened
// again.
bool CompanionReader::open(const QString& path) {
  m_problem.clear();
  m_buf.clear();
  m_mapped = QByteArrayView();
  m_released = 0;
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
  // The entries read in place where the system can map the file: nothing copied but the rows.
  const qint64 size = m_file.size();
  if (size > kHeaderSize) {
    // The mapping starts behind the header, where read() also stands by now, so m_pos 0 means the
    // first entry both ways. If mapping fails, m_mapped stays null and fill() reads chunks
    // instead.
    if (const uchar* mapped = m_file.map(kHeaderSize, size - kHeaderSize)) {
      m_mapped = QByteArrayView(mapped, size - kHeaderSize);
      m_eof = true;
    }
  }
  return true;
}

void CompanionReader::release() {
  // Entries behind the reader are not read again: their pages go, so that reading a large
  // file in place takes no more memory than reading it a chunk at a time.
  constexpr qint64 kStep = qint64(8) << 20;
  if (m_mapped.isNull() || m_pos - m_released < kStep) return;
  const auto page = quintptr(::sysconf(_SC_PAGESIZE));
  // Start is rounded up and end down to whole pages, so the page with the next unread byte stays.
  // With 4096-byte pages, addresses 10000 to 30000 give up 12288 to 28672.
  const auto begin = (quintptr(m_mapped.data() + m_released) + page - 1) / page * page;
  const auto end = quintptr(m_mapped.data() + m_pos) / page * page;
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
  m_released = m_pos;
}

// True when `want` bytes are available from m_pos on. Without a mapping this may shift the buffer
// and set m_pos to 0, so pointers taken from bytes() before the call are no longer valid.
bool CompanionReader::fill(qint64 want) {
  if (!m_mapped.isNull()) return m_mapped.size() - m_pos >= want;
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

// On true, `row` holds a whole entry in its own buffers. On false its contents mean nothing, as a
// rejected entry may have filled part of it.
bool CompanionReader::next(CompanionRow& row) {
  bool damage = false;  // inside a damaged stretch: counted once
  // Moves on by a single byte, not by the stored length, because that length may itself be
  // damaged. The search then meets the next mark wherever it lies.
  auto skip = [&] {
    if (!damage) ++m_damaged;
    damage = true;
    ++m_pos;
  };
  while (m_file.isOpen()) {
    if (!fill(kEntryHead)) {
      if (bytes().size() > m_pos) skip();  // a torn last entry
      return false;
    }
    const char* head = bytes().data() + m_pos;
    if (std::memcmp(head, kEntryMark, 4) != 0) {
      skip();
      continue;
    }
    const qint64 size = GetU32(head + 4);
    if (size < 4 * 12 + 3 || size > kMaxEntry) {
      skip();
      continue;
    }
    // The entry claims more bytes than are left. It may be a torn end or a wrong length in the
    // middle, so the search goes on: good entries may still follow.
    if (!fill(kEntryHead + size)) {
      skip();
      continue;
    }
    // Fetched again because fill() may have moved the buffer.
    head = bytes().data() + m_pos;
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
      // The length byte is read unsigned, so 200 stays 200 and does not turn negative; -1 marks a
      // body that ended before the length.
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
    // The fields have no length of their own: they are whatever the body holds after the call
    // text, possibly nothing.
    Assign(row.fields, body.sliced(at));
    m_pos += kEntryHead + size;
    release();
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
  // A file shorter than the header, even an empty one, compares unequal and is moved aside. A
  // regular file that cannot be opened is reported and left in place, since its contents are
  // unknown.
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
  // Clears the name for the rename, so one set-aside file is kept at most: the latest.
  QFile::remove(aside);
  if (!RenameFileStep(path, aside)) {
    *problem = FileProblem(QCoreApplication::translate("AdifCompanion",
        "не могу убрать испорченный %1").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  return true;
}

}  // namespace

namespace {

// The size of the companion file that entries are added to, -1 when there is none (a file
// that is no companion is moved aside first); false with `problem` when it cannot take them.
bool CompanionSizeForAdding(const QString& path, qint64* size, QString* problem) {
  if (!MoveAsideIfForeign(path, problem)) return false;
  struct stat st {};
  *size = -1;
  // Also the case right after a foreign file was moved aside: the size stays -1 and the caller
  // starts a new file with a header.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return true;
  if (!S_ISREG(st.st_mode)) {
    *problem = QCoreApplication::translate("AdifCompanion", "%1 не является файлом").arg(QDir::toNativeSeparators(path));
    return false;
  }
  *size = qint64(st.st_size);
  return true;
}

}  // namespace

// Returns an empty string on success, also when there is nothing to add. It does not commit, so
// the entries can share a unit with other file changes.
QString AddCompanionEntries(FileUnit& unit, const QByteArray& entries) {
  if (entries.isEmpty()) return QString();
  const QString path = CompanionFilePath();
  QString problem;
  qint64 size = -1;
  if (!CompanionSizeForAdding(path, &size, &problem)) return problem;
  if (size >= 0) {
    unit.write(path, size, entries);
  } else {
    // The header and the entries apart: the entries are not copied.
    unit.write(path, 0, QByteArray(kFileHeader, kHeaderSize));
    unit.write(path, kHeaderSize, entries);
  }
  return QString();
}

// The first kHeaderSize bytes of `entries` are room left by the caller, not entry data. An
// existing file gets what follows them; a new one gets its header written into them, so a single
// write covers everything.
QString AddCompanionEntriesAfterRoom(FileUnit& unit, QByteArray& entries) {
  static_assert(kCompanionHeaderRoom == kHeaderSize);
  if (entries.size() <= kHeaderSize) return QString();
  const QString path = CompanionFilePath();
  QString problem;
  qint64 size = -1;
  if (!CompanionSizeForAdding(path, &size, &problem)) return problem;
  if (size >= 0) {
    // fromRawData() makes a view that owns nothing: `entries` must stay alive and unchanged for as
    // long as the unit uses it.
    unit.write(path, size, QByteArray::fromRawData(entries.constData() + kHeaderSize, entries.size() - kHeaderSize));
  } else {
    // data() may detach a shared array to a new buffer, so the view below is taken after this
    // write.
    std::memcpy(entries.data(), kFileHeader, size_t(kHeaderSize));
    unit.write(path, 0, QByteArray::fromRawData(entries.constData(), entries.size()));
  }
  return QString();
}

QString AppendCompanionEntries(const QByteArray& entries) {
  FileUnit unit;
  return CommitAlone(unit, AddCompanionEntries(unit, entries));
}
namespace companion {

// A problem met while preparing is passed through and nothing is committed; otherwise the result
// is empty or tells why the commit failed.
QString CommitAlone(FileUnit& unit, const QString& problem) {
  if (!problem.isEmpty()) return problem;
  if (!unit.commit()) return QCoreApplication::translate("AdifCompanion", "не могу записать %1").arg(unit.errorText());
  return QString();
}

}  // namespace companion
