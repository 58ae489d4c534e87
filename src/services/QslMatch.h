#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <span>
#include <string_view>

// Which QSO of the journal a confirmation from an online QSL service (LoTW, eQSL) confirms.
//
// A confirmation and a QSO match when
//   - the callsigns are the same station at the same place: equal without regard to case, or
//     equal once a suffix that moves nobody across a border (/P, /M, /QRP) is taken off;
//     a prefix (DL/UA3ABC) or a district or entity suffix (/9, /MM) is another station;
//   - the bands are the same (a QSO without a known band takes any band);
//   - the modes are in the same group as LoTW counts them (CW, PHONE, DATA, IMAGE): FT8,
//     MFSK/FT4, RTTY and PSK31 confirm each other, SSB/USB and USB too (a QSO without a known
//     mode takes any group);
//   - the starts lie at most 30 minutes apart.
// Where several QSOs match, the one taken is, in this order: the same callsign as written, a
// known band, the exact mode (MODE and SUBMODE after the old submode-as-mode spellings are
// read as their mode: USB is SSB/USB, FT4 is MFSK/FT4), a known mode, the closest start, the
// first in the journal.

enum class ModeGroup : quint8 { Unknown, Cw, Phone, Data, Image };

// One row per ADIF mode, and per submode that programs write as a MODE of its own. A submode
// row names its mode (`parent`) and shares its group; any mode not listed is DATA, as LoTW
// counts every digital mode there.
struct ModeGroupRow {
  const char* name;
  const char* parent;  // null for a mode
  ModeGroup group;
};

inline constexpr std::array<ModeGroupRow, 33> kModeGroups = {{
    {"CW", nullptr, ModeGroup::Cw},
    {"PCW", "CW", ModeGroup::Cw},
    {"SSB", nullptr, ModeGroup::Phone},
    {"USB", "SSB", ModeGroup::Phone},
    {"LSB", "SSB", ModeGroup::Phone},
    {"AM", nullptr, ModeGroup::Phone},
    {"FM", nullptr, ModeGroup::Phone},
    {"DIGITALVOICE", nullptr, ModeGroup::Phone},
    {"C4FM", "DIGITALVOICE", ModeGroup::Phone},
    {"DMR", "DIGITALVOICE", ModeGroup::Phone},
    {"DSTAR", "DIGITALVOICE", ModeGroup::Phone},
    {"FREEDV", "DIGITALVOICE", ModeGroup::Phone},
    {"M17", "DIGITALVOICE", ModeGroup::Phone},
    {"PHONE", nullptr, ModeGroup::Phone},  // the group's own name, as some logs write it
    {"SSTV", nullptr, ModeGroup::Image},
    {"FAX", nullptr, ModeGroup::Image},
    {"ATV", nullptr, ModeGroup::Image},
    {"IMAGE", nullptr, ModeGroup::Image},
    {"DATA", nullptr, ModeGroup::Data},
    {"MFSK", nullptr, ModeGroup::Data},
    {"FT4", "MFSK", ModeGroup::Data},
    {"FST4", "MFSK", ModeGroup::Data},
    {"FST4W", "MFSK", ModeGroup::Data},
    {"JS8", "MFSK", ModeGroup::Data},
    {"Q65", "MFSK", ModeGroup::Data},
    {"PSK", nullptr, ModeGroup::Data},
    {"PSK31", "PSK", ModeGroup::Data},
    {"PSK63", "PSK", ModeGroup::Data},
    {"BPSK31", "PSK", ModeGroup::Data},
    {"QPSK31", "PSK", ModeGroup::Data},
    {"JT65", nullptr, ModeGroup::Data},
    {"JT65A", "JT65", ModeGroup::Data},
    {"JT65B", "JT65", ModeGroup::Data},
}};

constexpr bool ModeGroupsAreConsistent() {
  for (const ModeGroupRow& row : kModeGroups) {
    if (row.group == ModeGroup::Unknown) return false;
    if (!row.parent) continue;
    bool found = false;
    for (const ModeGroupRow& p : kModeGroups)
      if (!p.parent && std::string_view(p.name) == row.parent) found = p.group == row.group;
    if (!found) return false;
  }
  return true;
}
static_assert(ModeGroupsAreConsistent(), "a submode names a mode of the table and shares its group");

// A mode as it is compared: capitals, a submode written as MODE turned into MODE and SUBMODE.
struct ModeKey {
  QByteArray mode, submode;
  friend bool operator==(const ModeKey&, const ModeKey&) = default;
};
ModeKey NormalMode(QByteArrayView mode, QByteArrayView submode);

// The group of a mode (Unknown only for an empty one).
ModeGroup ModeGroupOf(QByteArrayView mode, QByteArrayView submode = {});
// The group a service names ("CW", "PHONE", "DATA", "IMAGE", any case); Unknown for another text.
ModeGroup ModeGroupByName(QByteArrayView name);

// The key under which a callsign meets its own forms: capitals, without /P, /M, /QRP.
QString CallKey(QStringView callsign);
// The same for a callsign of ASCII bytes (as a record stores most), without making a QString:
// the bytes of CallKey's text. False for text that is not ASCII.
bool CallKeyAscii(QByteArrayView callsign, QByteArray* key);

// What a match looks at, of a confirmation and of a QSO of the journal.
struct QslMatchValues {
  QString callsign;
  int band = -1;                     // index into kBandPlan; -1: not known
  QByteArray mode, submode;          // ADIF, as written; empty: not known
  ModeGroup group = ModeGroup::Unknown;  // a service's own group for it (APP_LoTW_MODEGROUP)
  qint64 startUtc = 0;               // seconds since 1970 (UTC)
  bool hasStart = false;
};

inline constexpr qint64 kQslMatchWindowSeconds = 30 * 60;

// The index into `candidates` of the QSO `confirmation` confirms; -1 for none.
int MatchConfirmation(const QslMatchValues& confirmation, std::span<const QslMatchValues> candidates);
