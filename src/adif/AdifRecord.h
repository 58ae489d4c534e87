#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

// One QSO (or a file's header) as ADIF fields: names in capitals, values as UTF-8 text, in the
// order of the file. A zero-length value never comes out of a reader (it counts as absent).
//
// The record keeps its storage between uses: clear() forgets the fields but not their buffers,
// so a reader that fills the same record again and again allocates almost nothing.

struct AdifField {
  QByteArray name;
  QByteArray value;
};

// A field that is not in a record: the name and value of texts kept elsewhere.
struct AdifFieldView {
  QByteArrayView name;
  QByteArrayView value;
};

class AdifRecord {
 public:
  void clear() { m_used = 0; }
  int size() const { return m_used; }
  bool isEmpty() const { return m_used == 0; }
  const AdifField& operator[](int i) const { return m_fields[size_t(i)]; }
  const AdifField* begin() const { return m_fields.data(); }
  const AdifField* end() const { return m_fields.data() + m_used; }

  // Appends a field; `name` must already be in capitals.
  void add(const QByteArray& name, QByteArrayView value);
  // Appends a field with an empty value and returns the value to be filled in (not left
  // empty: a reader never gives a field of length 0).
  QByteArray& addValue(const QByteArray& name);
  // The value of the first field called `name` (capitals); empty when there is none.
  QByteArrayView value(QByteArrayView name) const;
  bool has(QByteArrayView name) const { return indexOf(name) >= 0; }
  int indexOf(QByteArrayView name) const;
  QString text(QByteArrayView name) const { return QString::fromUtf8(value(name)); }

 private:
  std::vector<AdifField> m_fields;
  int m_used = 0;
};

// The longest value a reader gives (UTF-8 bytes): a longer one is cut, at a character's end,
// with a warning. Every value then fits a companion entry (see AdifCompanion.h).
inline constexpr qsizetype kMaxAdifValueBytes = qsizetype(1) << 20;

// Messages about a file that was read anyway (a length cut back, a record without <EOR>):
// all are counted, the first kKeep are kept as text.
struct AdifWarnings {
  static constexpr int kKeep = 100;
  qint64 count = 0;
  QStringList texts;
  void add(const QString& text) {
    ++count;
    if (texts.size() < kKeep) texts << text;
  }
};
