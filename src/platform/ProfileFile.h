#pragma once
#include <QList>
#include <QString>
#include <optional>

// A settings file with the rules of the Windows profile-string functions:
// - "[section]" lines open sections, "key=value" lines inside them hold values; section
//   and key names match without regard to letter case; the first match counts;
// - names and values are read with surrounding blanks removed, and a value enclosed in a
//   pair of equal quotes ('...' or "...") is read without them; at most 2047 characters of
//   a value count;
// - a missing file, section or key reads as the caller's default;
// - a write replaces the value in place, appends a new key at the end of its section and a
//   new section at the end of the file, and creates the file if missing; nothing is deleted
//   and every other line (comments, blank lines, lines that are neither) stays byte for byte;
// - the text is Windows-1251; new lines take the file's line ending (CRLF for a new file).
// No handle stays open: every call reads (and a write rewrites) the whole file.
class ProfileFile {
 public:
  static constexpr int kMaxValueChars = 2047;

  explicit ProfileFile(QString path);
  const QString& path() const { return path_; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // A value that ParseInteger does not accept gives `def`.
  qint32 ReadInteger(const QString& section, const QString& key, qint32 def) const;

  // False when the file cannot be read back first or cannot be written; the file is then
  // left as it was.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteInteger(const QString& section, const QString& key, qint32 value);

  // Several values in one rewrite of the file, each placed as WriteString would place it in
  // turn: all of them or, when the write fails, none (the file stays byte for byte).
  struct Entry {
    QString section;
    QString key;
    QString value;
  };
  bool WriteStrings(const QList<Entry>& entries);

  // An optional sign and decimal digits within the 32-bit signed range, or "$", "0x" or
  // "0X" and up to 32 bits of hexadecimal digits (taken as two's complement, so
  // "$FF000011" is -16777199). Anything else, the empty text included, is no number.
  static std::optional<qint32> ParseInteger(const QString& text);

  // The message of a failed write, with the path as the system writes it.
  static QString WriteErrorText(const QString& path);

 private:
  QString path_;
};
