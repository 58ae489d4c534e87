#include "store/AdifCompanion.h"

#include "store/CompanionBytes.h"
#include "store/AdifMapping.h"

#include <charconv>
#include <cstring>
#include <vector>

using namespace companion;

// The companion's fields: what a row keeps of a QSO, and the QSO an export makes of a record
// and its row.

namespace {

// The fields of a row's ADI text: name and value, in order.
struct BlobField {
  QByteArrayView name, value;
};
void ParseFields(QByteArrayView blob, std::vector<BlobField>& out) {
  out.clear();
  qsizetype p = 0;
  while (p < blob.size() && blob[p] == '<') {
    const char* base = blob.data();
    const auto* c = static_cast<const char*>(std::memchr(base + p, ':', size_t(blob.size() - p)));
    const auto* g = c ? static_cast<const char*>(std::memchr(c, '>', size_t(base + blob.size() - c))) : nullptr;
    if (!g) return;
    const qsizetype colon = c - base, close = g - base;
    qsizetype len = -1;
    const auto [end, ec] = std::from_chars(blob.data() + colon + 1, blob.data() + close, len);
    if (ec != std::errc() || end != blob.data() + close || len < 0 || len > blob.size() - close - 1) return;
    out.push_back({blob.sliced(p + 1, colon - p - 1), blob.sliced(close + 1, len)});
    p = close + 1 + len;
  }
}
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


// Field names are short: the sizes decide most comparisons, without a call.
bool Same(QByteArrayView a, QByteArrayView b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

bool SameName(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && (a.constData() == b.constData() || std::memcmp(a.constData(), b.constData(), size_t(a.size())) == 0);
}

}  // namespace

namespace companion {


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

}  // namespace companion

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

QByteArrayView CompanionFieldValue(QByteArrayView fields, QByteArrayView name) {
  thread_local std::vector<BlobField> kept;
  ParseFields(fields, kept);
  for (const BlobField& f : kept)
    if (!f.value.isEmpty() && Same(f.name, name)) return f.value;
  return {};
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

namespace {

// The merge, with the record's fingerprint of a column from `printOf`.
template <typename PrintOf>
void Merge(const AdifRecord& derived, const CompanionRow& row, PrintOf printOf, AdifRecord& out) {
  thread_local std::vector<BlobField> kept;
  thread_local std::vector<char> used;
  ParseFields(row.fields, kept);
  used.assign(kept.size(), 0);
  auto valid = [&](QByteArrayView name) {
    const int c = JournalColumnOfField(name);
    return c < 0 || row.prints[size_t(c)] == printOf(c);
  };
  out.clear();
  for (const AdifField& d : derived) {
    size_t k = 0;
    while (k < kept.size() && !Same(kept[k].name, d.name)) ++k;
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

}  // namespace

void MergeCompanion(const AdifRecord& derived, const CompanionRow& row, const ColumnPrints& now, AdifRecord& out) {
  Merge(derived, row, [&now](int c) { return now[size_t(c)]; }, out);
}

void MergeCompanion(const AdifRecord& derived, const CompanionRow& row, const char* record, AdifRecord& out) {
  ColumnPrints now{};
  unsigned made = 0;
  Merge(derived, row, [&](int c) {
    if (!(made & (1u << c))) {
      now[size_t(c)] = ColumnPrint(record, c);
      made |= 1u << c;
    }
    return now[size_t(c)];
  }, out);
}
