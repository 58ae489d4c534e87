/*
 * Plain decisions for the frequency window, worked out from the arguments and constants alone,
 * without touching widgets or files.
 */
#include "freqdb/FreqWindowRules.h"

#include "freqdb/FreqFile.h"

int ModeIndexFromDisplay(const ModeIndicatorsShown& shown, int current) {
  int index = current;
  for (int i = 0; i < int(shown.size()); ++i)
    if (shown[size_t(i)]) index = i;
  return index;
}

bool AddAllowed(const QString& frequency, int modeIndex, const QString& description,
                int categoryIndex) {
  return !frequency.isEmpty() && modeIndex >= 0 && !description.isEmpty() && categoryIndex >= 0;
}

bool CategoryDeletable(const QString& name) { return name != kNoCategory; }

NewCategory CheckNewCategory(bool accepted, const QString& name) {
  if (!accepted || name.isEmpty()) return NewCategory::Nothing;
  // 20 is also the capacity of a record's category field, so a name accepted here is not cut when
  // stored.
  if (name.size() > kCategoryNameMax) return NewCategory::TooLong;
  return NewCategory::Add;
}

bool CategoryDeleteRefused(qint64 records) { return records > 0; }

RecordCommands RecordCommandsFor(const QString& frequencyCell, bool catOn) {
  // The grid's empty last row lands here and gets neither command.
  if (frequencyCell.isEmpty()) return {};
  return {catOn, true};
}

bool DeleteConfirmed(int modalResult) { return modalResult == 6; }

ListAfterDelete ListAfterDeleteFor(qint64 recordsBefore, bool removed) {
  // The count covers the whole file, not just the listed category.
  return (recordsBefore == 1 || !removed) ? ListAfterDelete::Relist : ListAfterDelete::RemoveRow;
}
