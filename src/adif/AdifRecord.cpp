/*
 * Keeps a record's fields in reusable slots: m_used counts the live ones, and those after it hold
 * buffers from earlier records. Both appending methods take the next slot and grow the vector only
 * when none is left.
 */
#include "adif/AdifRecord.h"

#include <cstring>

void AdifRecord::add(const QByteArray& name, QByteArrayView value) {
  if (size_t(m_used) == m_fields.size()) m_fields.emplace_back();
  AdifField& f = m_fields[size_t(m_used++)];
  if (f.name.constData() != name.constData()) f.name = name;  // shared, not copied
  // resize() keeps the buffer of an earlier value when it is large enough.
  f.value.resize(value.size());
  // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (!value.isEmpty()) std::memcpy(f.value.data(), value.data(), size_t(value.size()));
}

// The reference stays good only until an append makes m_fields grow.
QByteArray& AdifRecord::addValue(const QByteArray& name) {
  if (size_t(m_used) == m_fields.size()) m_fields.emplace_back();
  AdifField& f = m_fields[size_t(m_used++)];
  if (f.name.constData() != name.constData()) f.name = name;
  f.value.resize(0);  // keeps the buffer
  return f.value;
}

int AdifRecord::indexOf(QByteArrayView name) const {
  for (int i = 0; i < m_used; ++i)
    if (m_fields[size_t(i)].name == name) return i;
  return -1;
}

QByteArrayView AdifRecord::value(QByteArrayView name) const {
  const int i = indexOf(name);
  return i < 0 ? QByteArrayView() : QByteArrayView(m_fields[size_t(i)].value);
}
