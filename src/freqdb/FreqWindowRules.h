#pragma once
#include <QString>
#include <array>

// The frequency database window's decisions, apart from its widgets.

// The five mode indicators of the display in the order of the mode box's items
// (LSB, USB, CW, AM, FM).
using ModeIndicatorsShown = std::array<bool, 5>;

// The mode box's item after reading the display: the last shown indicator wins; with none
// shown the box keeps `current`.
int ModeIndexFromDisplay(const ModeIndicatorsShown& shown, int current);

// Add needs a frequency, a mode and a description, and a category in the category box: a
// record without one would be shown in no list and could never be deleted.
bool AddAllowed(const QString& frequency, int modeIndex, const QString& description,
                int categoryIndex);

// The built-in category is protected by its name, wherever it stands in the list.
bool CategoryDeletable(const QString& name);

// A new category name from the input dialog.
enum class NewCategory { Nothing, TooLong, Add };
inline constexpr int kCategoryNameMax = 20;
NewCategory CheckNewCategory(bool accepted, const QString& name);

// A category may go only while it has no records; `records` counts those of the entry chosen.
bool CategoryDeleteRefused(qint64 records);

// The two record commands for the selected row.
struct RecordCommands {
  bool setFrequency = false;
  bool remove = false;
  friend bool operator==(const RecordCommands&, const RecordCommands&) = default;
};
RecordCommands RecordCommandsFor(const QString& frequencyCell, bool catOn);

// Only Yes (6) deletes: No, Escape and the question's close box leave the record.
bool DeleteConfirmed(int modalResult);

// The list after a delete: a file that held one record, or in which nothing matched (it
// changed under the window), is listed again; otherwise the row goes from the list.
enum class ListAfterDelete { Relist, RemoveRow };
ListAfterDelete ListAfterDeleteFor(qint64 recordsBefore, bool removed);
