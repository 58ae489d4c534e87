#pragma once
// The companion file's bytes as its parts share them inside the store: the header, the read
// step, an ADI field. Not for use outside src/store.
#include "platform/FileUnit.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace companion {

inline constexpr char kFileHeader[] = "MARLOXCOMPANION1";  // 16 bytes, no terminator stored
inline constexpr qint64 kHeaderSize = 16;
inline constexpr qint64 kReadChunk = 1 << 20;

// "<NAME:LEN>value" at the end of `out`.
void AppendField(QByteArray& out, QByteArrayView name, QByteArrayView value);

// A unit of the companion alone, made at once: `problem`, or why the commit failed.
QString CommitAlone(FileUnit& unit, const QString& problem);

}  // namespace companion
