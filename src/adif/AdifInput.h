#pragma once
#include "adif/AdiReader.h"
#include "adif/AdifRecord.h"
#include "adif/AdxReader.h"

#include <QFile>
#include <QString>
#include <memory>

// An ADIF file opened for reading its QSOs, ADI or ADX by its name (see AdifFormatOfPath),
// and what kind of file it is.

enum class AdifFormat { Adi, Adx };
// ADX for a name ending in ".adx" (any case), ADI for any other.
AdifFormat AdifFormatOfPath(const QString& path);

enum class AdifFileKind {
  Log,         // QSOs to import
  NoQsos,      // ADIF (or nothing at all) without a single QSO
  NotAdif,     // no ADIF tag in it: some other file
  LotwReport,  // a Logbook of the World report of confirmations
  EqslInbox,   // an eQSL inbox download of confirmations
};

class AdifInput {
 public:
  // False, with error() saying why, when the file cannot be read.
  bool open(const QString& path);
  const QString& error() const { return m_error; }

  bool next(AdifRecord& qso);
  // Where the QSO next() gave last starts, for lineOf (asked in order it is cheap).
  qint64 where() const { return m_adi ? m_adi->recordOffset() : m_adx->recordLine(); }
  int lineOf(qint64 where) { return m_adi ? m_adi->lineOf(where) : int(where); }

  // Units of progress: the QSOs to expect, and how many are behind after `read` QSOs.
  qint64 expected() const;
  qint64 done(qint64 read) const { return m_adi ? read : m_adx->offset(); }

  const AdifRecord& header() const { return m_adi ? m_adi->header() : m_adx->header(); }
  bool sawAdif() const { return m_adi ? m_adi->sawAdif() : m_adx->sawAdif(); }
  // Whether the file holds nothing but white space.
  bool blank() const { return m_bytes.trimmed().isEmpty(); }

  // The reader's warnings, then those added here.
  void warnAt(qint64 where, const QString& text);
  AdifWarnings warnings() const;

 private:
  QFile m_file;
  QByteArray m_owned;
  QByteArrayView m_bytes;
  std::unique_ptr<AdiReader> m_adi;
  std::unique_ptr<AdxReader> m_adx;
  AdifWarnings m_more;
  QString m_error;
};

// The kind of an opened file from its header and its first QSO (null: it had none; then the
// whole file has been read). The confirmations a report or an inbox holds are not QSOs of
// this station's own log: they are never imported as such.
AdifFileKind AdifKindOf(const AdifInput& input, const AdifRecord* first);

// Opens `path` and tells its kind, reading no further than its first QSO; NotAdif with
// `error` set when it cannot be read.
AdifFileKind InspectAdifFile(const QString& path, QString* error = nullptr);

// What a person is told about a file of a kind that is not imported (NotAdif, NoQsos,
// LotwReport, EqslInbox); empty for Log.
QString AdifKindText(AdifFileKind kind, const QString& path);
