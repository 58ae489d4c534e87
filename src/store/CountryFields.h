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
  explicit CountryFields(const CountryTable& countries);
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
};

// The same for one QSO, with no texts kept.
void AddCountryFields(const CountryTable& countries, AdifRecord& qso);
