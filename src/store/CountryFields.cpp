#include "store/CountryFields.h"

#include "dxcc/Callsign.h"
#include "dxcc/CountryFile.h"

#include <cstring>

namespace {

bool IsAscii(QByteArrayView text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Which of the five fields the QSO has already: one look at each field's name.
enum : unsigned { kHasCountry = 1, kHasDxcc = 2, kHasCont = 4, kHasCqz = 8, kHasItuz = 16 };
unsigned Present(const AdifRecord& qso) {
  unsigned has = 0;
  for (const AdifField& f : qso) {
    // Sizes first, then fixed-size compares (a load and a compare each, no call).
    const char* n = f.name.constData();
    switch (f.name.size()) {
      case 7: if (std::memcmp(n, "COUNTRY", 7) == 0) has |= kHasCountry; break;
      case 4:
        if (std::memcmp(n, "DXCC", 4) == 0) has |= kHasDxcc;
        else if (std::memcmp(n, "CONT", 4) == 0) has |= kHasCont;
        else if (std::memcmp(n, "ITUZ", 4) == 0) has |= kHasItuz;
        break;
      case 3: if (std::memcmp(n, "CQZ", 3) == 0) has |= kHasCqz; break;
      default: break;
    }
  }
  return has;
}

const QByteArray kCountry = QByteArrayLiteral("COUNTRY"), kDxcc = QByteArrayLiteral("DXCC"),
                 kCont = QByteArrayLiteral("CONT"), kCqz = QByteArrayLiteral("CQZ"), kItuz = QByteArrayLiteral("ITUZ");

}  // namespace

CountryFields::CountryFields(const CountryTable& countries)
    : m_countries(countries), m_entities(size_t(countries.entityCount())) {
  for (int c = 0; c < kContinents; ++c) m_continent[c] = ContinentCode(Continent(c)).toUtf8();
  for (int n = 0; n < 100; ++n) m_numbers[n] = QByteArray::number(n);
}

int CountryFields::fieldsFor(const AdifRecord& qso, AdifFieldView* out) {
  const QByteArrayView call = qso.value("CALL");
  CountryMatch m;
  if (IsAscii(call)) {
    // ASCII is the same in UTF-8 and in Windows-1251: no conversion needed.
    char buf[kMaxCallLength];
    const int n = NormalizeCallBytes(call.data(), int(call.size()), buf);
    if (n >= 0) m = m_countries.lookupNormalized(std::string_view(buf, size_t(n)));
  } else {
    m = m_countries.lookup(QString::fromUtf8(call));
  }
  if (!m.found()) return 0;
  Texts& t = m_entities[size_t(m.entity)];
  if (!t.made) {
    const CountryEntity& e = m_countries.entity(m.entity);
    t.country = m_countries.entity(e.country).name.toUtf8();
    if (e.dxcc > 0) t.dxcc = QByteArray::number(e.dxcc);
    t.made = true;
  }
  // Zones past 99 would be no zone of the list; made when met, kept until the next QSO.
  auto number = [this](int n, QByteArray& spare) -> QByteArrayView {
    if (n < 100) return m_numbers[n];
    spare = QByteArray::number(n);
    return spare;
  };
  const unsigned has = Present(qso);
  int k = 0;
  auto put = [&](unsigned bit, const QByteArray& name, QByteArrayView value) {
    if (!value.isEmpty() && !(has & bit)) out[k++] = {name, value};
  };
  put(kHasCountry, kCountry, t.country);
  put(kHasDxcc, kDxcc, t.dxcc);
  put(kHasCont, kCont, m_continent[int(m.continent)]);
  if (m.cqZone > 0) put(kHasCqz, kCqz, number(m.cqZone, m_bigZones[0]));
  if (m.ituZone > 0) put(kHasItuz, kItuz, number(m.ituZone, m_bigZones[1]));
  return k;
}

void CountryFields::add(AdifRecord& qso) {
  AdifFieldView fields[kMax];
  const int n = fieldsFor(qso, fields);
  // The names are this file's constants: shared, not copied.
  for (int i = 0; i < n; ++i)
    qso.add(QByteArray::fromRawData(fields[i].name.data(), fields[i].name.size()), fields[i].value);
}

void AddCountryFields(const CountryTable& countries, AdifRecord& qso) {
  CountryFields(countries).add(qso);
}
