/*
 * Takes a callsign apart at its strokes and turns typed or stored text into the upper-case
 * Windows-1251 bytes the split works on. Text passes NormalizeCallBytes first and SplitCall
 * second, because the suffixes are compared in upper case: a "/p" left as typed would not be seen
 * as one. The parts are views into the caller's bytes, so those bytes must outlive them.
 */
#include "dxcc/Callsign.h"

#include "platform/CodePage.h"

#include <array>

namespace {

bool KeepsHomeCall(std::string_view part) {
  static constexpr std::array<std::string_view, 6> kSuffixes = {"P", "M", "A", "QRP", "QRPP",
                                                                "LH"};
  for (std::string_view s : kSuffixes)
    if (part == s) return true;
  return false;
}

bool AtSeaOrInTheAir(std::string_view part) { return part == "MM" || part == "AM"; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CallParts SplitCall(std::string_view call) {
  // At most a few parts; empty parts ("UA3ABC//P") are skipped.
  std::array<std::string_view, 6> parts;
  int n = 0;
  std::size_t at = 0;
  while (at <= call.size() && n < int(parts.size())) {
    // With no stroke left find gives npos; capping it at the size ends the last part there and
    // keeps stroke + 1 from wrapping to 0.
    const std::size_t stroke = std::min(call.find('/', at), call.size());
    if (stroke > at) parts[size_t(n++)] = call.substr(at, stroke - at);
    at = stroke + 1;
  }
  CallParts p;
  if (n == 0) return p;
  // Suffixes from the end; the first part always stays.
  while (n > 1) {
    const std::string_view last = parts[size_t(n - 1)];
    if (AtSeaOrInTheAir(last)) {
      p.noEntity = true;
      --n;
    } else if (KeepsHomeCall(last)) {
      --n;
    } else if (last.size() == 1 && IsDigit(last[0]) && p.area == 0) {
      p.area = last[0];
      --n;
    } else {
      break;
    }
  }
  if (n == 1) {
    p.home = parts[0];
    return p;
  }
  const bool firstIsPrefix = parts[0].size() <= parts[1].size();
  p.prefix = firstIsPrefix ? parts[0] : parts[1];
  p.home = firstIsPrefix ? parts[1] : parts[0];
  p.area = 0;  // a prefix given names the country already
  return p;
}

int NormalizeCallBytes(const char* call, int length, char* out) {
  int begin = 0, end = length;
  while (begin < end && (call[begin] == ' ' || call[begin] == '\t')) ++begin;
  while (end > begin && (call[end - 1] == ' ' || call[end - 1] == '\t')) --end;
  if (end - begin > kMaxCallLength) return -1;
  for (int i = begin; i < end; ++i) {
    const char c = call[i];
    out[i - begin] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  }
  return end - begin;
}

QByteArray NormalizedCall(QStringView call) {
  // The journal keeps calls in Windows-1251: a call typed in Cyrillic by mistake still finds
  // the QSOs stored with it.
  const QByteArray stored = ToCp1251(call.toString());
  char buf[kMaxCallLength];
  const int n = NormalizeCallBytes(stored.constData(), int(stored.size()), buf);
  return n < 0 ? QByteArray() : QByteArray(buf, n);
}

std::string_view BaseCallOf(std::string_view normalizedCall) {
  return SplitCall(normalizedCall).home;
}

QString BaseCall(QStringView call) {
  // Has to live until the return, as home points into its bytes.
  const QByteArray n = NormalizedCall(call);
  const std::string_view home = BaseCallOf(std::string_view(n.constData(), size_t(n.size())));
  return FromCp1251(QByteArray(home.data(), qsizetype(home.size())));
}
