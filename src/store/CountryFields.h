#pragma once
#include "adif/AdifRecord.h"

#include <QByteArray>
#include <vector>

class CountryTable;

// The country fields of an export: COUNTRY, DXCC, CONT, CQZ and ITUZ from a QSO's CALL, each
// where the QSO does not have it already. The texts of each entity are made once, the first
// time a QSO of it comes: an export of a million QSOs of a few hundred countries converts a
// few hundred names, not a million.
class CountryFields {
 public:
  static constexpr int kMax = 5;
  explicit CountryFields(const CountryTable& countries);
  // The fields `qso` gets, into `out` (kMax), in the order above; returns how many. They view
  // texts this object keeps, so a writer takes them as they are (AdiWriter::append's `more`).
  int fieldsFor(const AdifRecord& qso, AdifFieldView* out);
  // The same added to the QSO.
  void add(AdifRecord& qso);

 private:
  struct Texts {
    bool made = false;
    QByteArray country, dxcc;
  };
  const CountryTable& m_countries;
  std::vector<Texts> m_entities;
  QByteArray m_continent[8];
  QByteArray m_numbers[100];  // zones
  QByteArray m_bigZones[2];
};

// The same for one QSO, with no texts kept.
void AddCountryFields(const CountryTable& countries, AdifRecord& qso);
