#pragma once
#include "platform/AppDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput, which libFuzzer calls in
// the fuzz build and corpus_driver.cpp calls for every seed file in the plain build.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A broken property ends the run as a crash, so that the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

// A temporary AppDir with a Data folder, made once per process.
inline void FuzzAppDir() {
  static QTemporaryDir dir;
  static const bool ready = [] {
    QDir(dir.path()).mkdir(QStringLiteral("Data"));
    AppDir = dir.path();
    return true;
  }();
  (void)ready;
}

inline void FuzzPutFile(const QString& path, const std::uint8_t* data, std::size_t size) {
  QFile f(path);
  FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
}

inline QByteArray FuzzFileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
