#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

// The ADIF MODE and SUBMODE of a contact ("SSB"/"USB", "CW"/"", "MFSK"/"FT4"); empty: unknown.
struct AdifMode {
  QByteArray mode, submode;
  bool isEmpty() const { return mode.isEmpty(); }
  friend bool operator==(const AdifMode&, const AdifMode&) = default;
};

// The state of one QSL route: sent and received, each with its day where known. The ADIF
// letters (Y, N, R, Q, I, V) are kept as they came; empty: nothing known.
struct QslRoute {
  QByteArray sent, received;
  QDate sentOn, receivedOn;
  bool isEmpty() const { return sent.isEmpty() && received.isEmpty() && !sentOn.isValid() && !receivedOn.isValid(); }
  friend bool operator==(const QslRoute&, const QslRoute&) = default;
};

// One contact, as the program holds it between the journal's record, the companion and ADIF.
// Nothing here is text of a view: Hz are Hz, times are UTC, the reports and texts are the
// characters the operator typed (not cut to the record's fields).
struct Qso {
  QDateTime start;          // UTC, to the second; invalid: the record's date could not be read
  bool startHasSeconds = false;  // the seconds are known (a record keeps only hours and minutes)
  QDateTime end;            // UTC; invalid: not known
  QString callsign;
  quint64 hz = 0;           // exact; 0: not known
  quint64 rxHz = 0;         // the receive frequency where it differs (split); 0: the same
  QByteArray band;          // ADIF band ("20m"); from hz where known
  AdifMode mode;
  QString rstReceived;      // the report the other station gave ("RST корреспондента")
  QString rstSent;          // the report given to it ("RST оператора")
  QString name, qth, note;
  bool paperQslReceived = false;  // the journal's QSL flag
  QslRoute lotw, eqsl, clublog;
  QString ownCall, ownLocator;    // the station's, where known
  QString dxGrid;                 // the other station's locator
  // ADIF fields of other programs that no member above holds, in the order they came (names in
  // capitals, values UTF-8): kept so that an export gives them back.
  std::vector<std::pair<QByteArray, QByteArray>> otherFields;

  friend bool operator==(const Qso&, const Qso&) = default;
};
