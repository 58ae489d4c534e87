/*
 * Picks the journal QSO that a confirmation belongs to, by dropping candidates that cannot match
 * and ranking the rest. MatchConfirmation works out the confirmation's callsign key, mode group
 * and normal mode once, then compares them with each candidate that is still in play. The mode
 * functions share one lookup in kModeGroups, and both callsign functions use one suffix list, so a
 * change to either table reaches every comparison here. No state is kept between calls.
 */
#include "services/QslMatch.h"

#include <QLatin1StringView>
#include <cstring>
#include <tuple>

namespace {

const ModeGroupRow* RowOf(QByteArrayView name) {
  for (const ModeGroupRow& row : kModeGroups)
    if (name.compare(QByteArrayView(row.name), Qt::CaseInsensitive) == 0) return &row;
  return nullptr;
}

// Suffixes that leave a station where it is: the same station for a confirmation.
constexpr std::array<QLatin1StringView, 4> kSamePlaceSuffixes = {
    QLatin1StringView("/P"), QLatin1StringView("/M"), QLatin1StringView("/QRP"),
    QLatin1StringView("/QRPP")};

}  // namespace

ModeKey NormalMode(QByteArrayView mode, QByteArrayView submode) {
  ModeKey key{mode.toByteArray().trimmed().toUpper(), submode.toByteArray().trimmed().toUpper()};
  const ModeGroupRow* row = RowOf(key.mode);
  if (row && row->parent) {
    // A submode already given wins over the one implied by the mode: USB alone becomes SSB/USB,
    // but USB with submode LSB becomes SSB/LSB.
    if (key.submode.isEmpty()) key.submode = key.mode;
    key.mode = row->parent;
  }
  return key;
}

ModeGroup ModeGroupOf(QByteArrayView mode, QByteArrayView submode) {
  const QByteArrayView m = QByteArrayView(mode).trimmed();
  // With no mode, the submode is looked up as if it were one. The inner call has an empty submode,
  // so the recursion ends there.
  if (m.isEmpty()) return submode.trimmed().isEmpty() ? ModeGroup::Unknown : ModeGroupOf(submode);
  const ModeGroupRow* row = RowOf(m);
  return row ? row->group : ModeGroup::Data;
}

ModeGroup ModeGroupByName(QByteArrayView name) {
  const QByteArrayView n = name.trimmed();
  // Only these four names count, though RowOf knows more: "SSB" gives Unknown here. Each of them
  // has a row in kModeGroups, so the result of RowOf can be used without a null check.
  for (const char* g : {"CW", "PHONE", "DATA", "IMAGE"})
    if (n.compare(QByteArrayView(g), Qt::CaseInsensitive) == 0) return RowOf(n)->group;
  return ModeGroup::Unknown;
}

QString CallKey(QStringView callsign) {
  QString key = callsign.trimmed().toString().toUpper();
  // At most one suffix comes off, and never the whole text: "UA3ABC/P/M" gives "UA3ABC/P", and
  // "/P" alone stays.
  for (const QLatin1StringView suffix : kSamePlaceSuffixes)
    if (key.endsWith(suffix) && key.size() > suffix.size()) {
      key.chop(suffix.size());
      break;
    }
  return key;
}

bool CallKeyAscii(QByteArrayView callsign, QByteArray* key) {
  for (char ch : callsign)
    if (uchar(ch) >= 0x80) return false;
  const QByteArrayView t = callsign.trimmed();
  key->resize(t.size());
  if (!t.isEmpty()) std::memcpy(key->data(), t.data(), size_t(t.size()));
  char* p = key->data();
  for (qsizetype i = 0; i < key->size(); ++i)
    if (p[i] >= 'a' && p[i] <= 'z') p[i] = char(p[i] - 'a' + 'A');
  // Same list, same order and same single removal as CallKey, or the two keys would differ.
  for (const QLatin1StringView suffix : kSamePlaceSuffixes)
    if (key->size() > suffix.size() && key->endsWith(QByteArrayView(suffix.data(), suffix.size()))) {
      key->chop(suffix.size());
      break;
    }
  return true;
}

int MatchConfirmation(const QslMatchValues& c, std::span<const QslMatchValues> candidates) {
  if (!c.hasStart) return -1;
  const QString key = CallKey(c.callsign);
  const QString call = c.callsign.trimmed().toUpper();
  const ModeGroup group = c.group != ModeGroup::Unknown ? c.group : ModeGroupOf(c.mode, c.submode);
  const ModeKey mode = NormalMode(c.mode, c.submode);

  int best = -1;
  // Lower is better: another spelling, unknown band, another mode, unknown mode, distance.
  std::tuple<bool, bool, bool, bool, qint64> bestRank;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const QslMatchValues& q = candidates[i];
    if (!q.hasStart) continue;
    const qint64 apart = q.startUtc > c.startUtc ? q.startUtc - c.startUtc : c.startUtc - q.startUtc;
    // The limit itself still matches: 1800 seconds apart passes, 1801 does not.
    if (apart > kQslMatchWindowSeconds) continue;
    if (q.band >= 0 && c.band >= 0 && q.band != c.band) continue;
    const ModeGroup qGroup = q.group != ModeGroup::Unknown ? q.group : ModeGroupOf(q.mode, q.submode);
    if (qGroup != ModeGroup::Unknown && group != ModeGroup::Unknown && qGroup != group) continue;
    if (CallKey(q.callsign) != key) continue;

    const ModeKey qMode = NormalMode(q.mode, q.submode);
    const bool exactMode = qMode.mode == mode.mode &&
                           (qMode.submode == mode.submode || qMode.submode.isEmpty() || mode.submode.isEmpty());
    // Tuples compare from the left and false sorts before true, so an earlier criterion outweighs
    // all later ones: the same spelling 1200 seconds away beats a "/P" form 60 seconds away.
    const auto rank = std::make_tuple(q.callsign.trimmed().toUpper() != call, q.band < 0, !exactMode,
                                      qGroup == ModeGroup::Unknown, apart);
    // The strict comparison keeps the earlier candidate on a tie. The test of best is needed
    // because the initial bestRank is already the lowest possible rank.
    if (best < 0 || rank < bestRank) {
      best = int(i);
      bestRank = rank;
    }
  }
  return best;
}
