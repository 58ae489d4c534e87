#include "dxcc/Callsign.h"

#include "platform/CodePage.h"

#include <array>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (!IsDigit(c)) return false;
  return !s.empty();
}

bool Matches(const OperatingSuffix& s, std::string_view part) {
  switch (s.form) {
    case SuffixForm::Text: return part == s.text;
    case SuffixForm::OneDigit: return part.size() == 1 && IsDigit(part[0]);
    case SuffixForm::TwoOrMoreDigits: return part.size() >= 2 && AllDigits(part);
  }
  return false;
}

}  // namespace

const OperatingSuffix* FindOperatingSuffix(std::string_view part) {
  for (const OperatingSuffix& s : kOperatingSuffixes)
    if (Matches(s, part)) return &s;
  return nullptr;
}

CallParts SplitCall(std::string_view call) {
  // At most a few parts; empty parts ("UA3ABC//P") are skipped.
  std::array<std::string_view, 6> parts;
  int n = 0;
  std::size_t at = 0;
  while (at <= call.size() && n < int(parts.size())) {
    const std::size_t stroke = std::min(call.find('/', at), call.size());
    if (stroke > at) parts[size_t(n++)] = call.substr(at, stroke - at);
    at = stroke + 1;
  }
  CallParts p;
  if (n == 0) return p;
  // What is left of the call before part `i`: the text up to the end of part i - 1.
  auto before = [&](int i) {
    const std::string_view last = parts[size_t(i - 1)];
    return call.substr(0, size_t(last.data() + last.size() - call.data()));
  };
  // Suffixes from the end; the first part always stays.
  bool atHome = true;  // no digit or /MM seen yet: what is left may be an exact call
  while (n > 1) {
    const OperatingSuffix* s = FindOperatingSuffix(parts[size_t(n - 1)]);
    if (!s) break;
    if (s->meaning == SuffixMeaning::NoEntity) {
      p.noEntity = true;
      atHome = false;
    } else if (s->meaning == SuffixMeaning::MovesArea) {
      if (p.area != 0) break;  // a second digit is read as a prefix
      p.area = parts[size_t(n - 1)][0];
      atHome = false;
    }
    --n;
    if (atHome && p.shortenedCount < kMaxShortenedCalls) p.shortened[size_t(p.shortenedCount++)] = before(n);
  }
  if (n == 1) {
    p.home = parts[0];
    return p;
  }
  const bool firstIsPrefix = parts[0].size() <= parts[1].size();
  p.prefix = firstIsPrefix ? parts[0] : parts[1];
  p.home = firstIsPrefix ? parts[1] : parts[0];
  p.prefixAfterCall = !firstIsPrefix;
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
