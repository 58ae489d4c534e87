/*
 * Works out what a callbook answer does to the name and QTH fields, as pure functions that return
 * new texts and leave the editor to apply them. A field counts as filled by a lookup only while it
 * still equals the remembered text; one edit makes it the operator's. The returned memory has to
 * be passed to the next call.
 */
#include "services/callbook/CallbookFill.h"

namespace {

// One field: whether it may take the answer's text, and the text it then shows.
bool Free(const QString& now, const QString& filled) { return now.isEmpty() || (!filled.isEmpty() && now == filled); }

}  // namespace

FillResult FillEmpty(const FillFields& now, const FillMemory& before, const FillFields& answer, int nameMax,
                     int qthMax) {
  FillResult r{now, {}};
  const auto one = [](const QString& field, const QString& was, const QString& value, int max, QString& out,
                      QString& filled) {
    // Trimmed again after the cut, which may end on a space: "Anna Maria" cut to 5 gives "Anna "
    // and then "Anna".
    const QString cut = value.trimmed().left(max).trimmed();
    if (field.isEmpty() && !cut.isEmpty()) {
      out = cut;
      filled = cut;
    } else if (!was.isEmpty() && field == was) {
      filled = was;  // still the earlier answer's, and this one has nothing better
    }
  };
  one(now.name, before.name, answer.name, nameMax, r.fields.name, r.filled.name);
  one(now.qth, before.qth, answer.qth, qthMax, r.fields.qth, r.filled.qth);
  return r;
}

// The memory comes back empty in both fields, so text that stays is from now on treated as typed.
FillResult ClearFilled(const FillFields& now, const FillMemory& filled) {
  FillResult r{now, {}};
  if (!filled.name.isEmpty() && now.name == filled.name) r.fields.name.clear();
  if (!filled.qth.isEmpty() && now.qth == filled.qth) r.fields.qth.clear();
  return r;
}

FillResult RefillAll(const FillFields& now, const FillMemory& before, const FillFields& answer, int nameMax,
                     int qthMax, bool* typedOver) {
  FillResult r = FillEmpty(now, before, answer, nameMax, qthMax);
  bool over = false;
  const auto one = [&over](const QString& field, const QString& was, const QString& value, int max, QString& out,
                           QString& filled) {
    const QString cut = value.trimmed().left(max).trimmed();
    // Text that already matches is not claimed as filled here, so a name the operator typed
    // identically stays theirs.
    if (cut.isEmpty() || field == cut) return;
    // With "Ann" typed and "Anna" answered, the result already holds "Anna" and the flag is set;
    // the caller decides whether to apply it.
    if (!Free(field, was)) over = true;
    out = cut;
    filled = cut;
  };
  one(now.name, before.name, answer.name, nameMax, r.fields.name, r.filled.name);
  one(now.qth, before.qth, answer.qth, qthMax, r.fields.qth, r.filled.qth);
  if (typedOver) *typedOver = over;
  return r;
}
