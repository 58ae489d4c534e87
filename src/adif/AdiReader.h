#pragma once
#include "adif/AdifRecord.h"

#include <QByteArrayView>
#include <vector>

// Reader of ADI, the text form of ADIF: fields written as <NAME:LENGTH[:TYPE]>value.
//
// - Names and bare tags are matched without regard to case; names come out in capitals. A
//   name is printable ASCII; a "<" followed by anything else starts no tag.
// - Everything but "<" between fields is skipped (separators, line breaks, "// comments",
//   text after a value), and so is a "<" that starts no tag.
// - The fields before <EOH> are the header; a file without <EOH> has none. Text before the
//   first field is the header's free text.
// - A field of length 0 is absent; a bare tag other than <EOR> and <EOH> (<APP_LoTW_EOF>) is
//   ignored; a type indicator (<QSO_DATE:8:D>) is accepted and dropped.
// - Encoding: a UTF-8 byte-order mark, or text that is valid UTF-8, means UTF-8 with lengths
//   in bytes. Where a value counted in bytes does not end at "<", white space or the end of
//   the file but one counted in characters does, the characters count. Any other text is
//   Windows-1251. UTF-8 text made of code points below U+0100 whose lengths count characters
//   and whose letters become Cyrillic words when taken as Windows-1251 bytes is Windows-1251
//   text that was once read as Latin-1 and saved as UTF-8; it is restored.
//   A file that is not valid UTF-8 but has values that are is read value by value: a value
//   that is valid UTF-8 stays UTF-8, any other is Windows-1251, with a warning.
// - A length that reaches past the end of the file, or that takes in the next field, is cut
//   back to the end of the file or to that field, with a warning; white space the cut leaves
//   at the end goes. A QSO after the last <EOR> still counts, with a warning.
// - A field that comes again in the same record is left out, with a warning: the first wins.
// - Control characters (NUL and the like; tab and line breaks stay) are dropped from values,
//   and a value longer than kMaxAdifValueBytes is cut, each with a warning.
// - A tag whose length cannot be read (<CALL:-5>, <CALL:5x>, <CALL:>) gives a warning; its
//   text is skipped as any other text between fields.

enum class AdifTextEncoding { Utf8, Cp1251, Latin1Mojibake };

class AdiReader {
 public:
  // `data` must stay valid while the reader is used. The constructor looks through the whole
  // text once to settle the encoding and to count the records.
  explicit AdiReader(QByteArrayView data);

  AdifTextEncoding encoding() const { return m_encoding; }
  // <EOR> tags in the text: the number of QSOs to expect, for a progress display.
  qint64 expectedRecords() const { return m_expected; }

  // The next QSO into `qso`; false when there is none left.
  bool next(AdifRecord& qso);

  const AdifRecord& header() const { return m_header; }
  const QString& headerText() const { return m_headerText; }
  qint64 offset() const { return m_pos; }
  const AdifWarnings& warnings() const { return m_warnings; }
  // Whether the text held any field tag, <EOR> or <EOH> up to where it has been read.
  bool sawAdif() const { return m_sawAdif; }
  // Offset of the first field of the QSO next() gave last, and the line of an offset (for
  // messages about a QSO; offsets asked in order are cheap).
  qint64 recordOffset() const { return m_recordStart; }
  int lineOf(qint64 offset) { return m_outsideLines.lineAt(m_data, offset); }

 private:
  struct Tag {
    QByteArrayView name;
    qint64 length = -1;  // -1: a bare tag
    qint64 end = 0;      // offset just after ">"
  };
  struct LengthEvidence {
    qint64 bytesOnly = 0;  // non-ASCII values that fit only when counted in bytes
    qint64 charsOnly = 0;  // ... only when counted in characters
    bool allLookCyrillic = true;
  };

  struct LineCursor {
    qint64 at = 0;
    int line = 1;
    int lineAt(QByteArrayView data, qint64 offset);
  };

  bool parseTag(qint64 at, Tag* tag) const;
  // The next tag from `from` for reading QSOs: a tag that is broken gives a warning.
  qint64 nextTag(qint64 from, Tag* tag);
  void warnIfBrokenTag(qint64 at);
  // Offset of the first tag in [from, to), -1 for none; `tag` (if given) receives it.
  qint64 findTag(qint64 from, qint64 to, Tag* tag = nullptr) const;
  qint64 findFieldTag(qint64 from, qint64 to) const;
  bool isBoundary(qint64 at) const;
  // End of the value of `field` that starts at `start`.
  qint64 valueEnd(const Tag& field, qint64 start, bool charsFirst, LengthEvidence* evidence);
  // From the whole text's UTF-8 check: valid, and the highest code point in it.
  void decideEncoding(bool validUtf8, char32_t maxCodePoint);
  void scanForEvidence(LengthEvidence* evidence);
  const QByteArray& internName(QByteArrayView raw);
  // `at` is the value's offset, for warnings; -1 for none (the header's free text).
  void appendValue(AdifRecord& qso, const QByteArray& name, QByteArrayView raw, qint64 at);
  void warn(qint64 at, const QString& text);

  QByteArrayView m_data;
  qint64 m_pos = 0;
  qint64 m_start = 0;  // after a byte-order mark
  AdifTextEncoding m_encoding = AdifTextEncoding::Utf8;
  bool m_brokenUtf8 = false;  // a byte-order mark, then bytes that are no UTF-8
  bool m_mixed = false;       // Windows-1251, but some values are UTF-8
  bool m_sawAdif = false;
  qint64 m_recordStart = 0;
  qint64 m_expected = 0;
  AdifRecord m_header;
  QString m_headerText;
  AdifWarnings m_warnings;
  struct Name {
    QByteArray raw, upper;
  };
  std::vector<Name> m_names;  // as written and in capitals
  size_t m_lastName = 0;
  QByteArray m_scratch;
  LineCursor m_warnLines, m_outsideLines;
};
