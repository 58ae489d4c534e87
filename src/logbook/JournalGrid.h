#pragma once
#include "store/JournalRecord.h"

#include <array>

// The journal grid's columns: the title, the width and what each shows. The record layout
// (JournalRecord.h) stays the file's truth; this table is the view's, so a column computed from
// a record can be added here without touching the record.

enum class ColumnWidth {
  GridDefault,  // the grid's default width
  Fixed,        // `pixels`
  WindowRest,   // the main window's client width less `pixels`
};

// What a column shows: one field of the record, as the grid texts it, the country its
// callsign leads to (looked up for the rows drawn), or the marks of its LoTW and eQSL states
// (the store's byte of the record).
enum class ColumnValue { RecordField, Country, QslRoutes };

struct GridColumn {
  const char* title;  // UTF-8, translated in the context "JournalModel" at use
  ColumnWidth width;
  int pixels;
  ColumnValue value;
  JournalColumn field;  // the record field, for RecordField; the field it is computed from
};

inline constexpr int kGridDefaultWidth = 64;

inline constexpr int kCountryColumnWidth = 130;
inline constexpr int kQslRoutesColumnWidth = 76;

inline constexpr std::array<GridColumn, 12> kGridColumns = {{
    {QT_TRANSLATE_NOOP("JournalModel", "Дата"),
     ColumnWidth::GridDefault, 0, ColumnValue::RecordField, colDate},
    {QT_TRANSLATE_NOOP("JournalModel", "Время"),
     ColumnWidth::GridDefault, 0, ColumnValue::RecordField, colTime},
    {QT_TRANSLATE_NOOP("JournalModel", "Частота"),
     ColumnWidth::GridDefault, 0, ColumnValue::RecordField, colFrequency},
    {QT_TRANSLATE_NOOP("JournalModel", "Позывной"),
     ColumnWidth::GridDefault, 0, ColumnValue::RecordField, colCallsign},
    {QT_TRANSLATE_NOOP("JournalModel", "Имя"),
     ColumnWidth::Fixed, 150, ColumnValue::RecordField, colName},
    {QT_TRANSLATE_NOOP("JournalModel", "RST 1"),
     ColumnWidth::Fixed, 40, ColumnValue::RecordField, colRst1},
    {QT_TRANSLATE_NOOP("JournalModel", "RST 2"),
     ColumnWidth::Fixed, 40, ColumnValue::RecordField, colRst2},
    {QT_TRANSLATE_NOOP("JournalModel", "QTH"),
     ColumnWidth::Fixed, 150, ColumnValue::RecordField, colQth},
    {QT_TRANSLATE_NOOP("JournalModel", "QSL"),
     ColumnWidth::GridDefault, 0, ColumnValue::RecordField, colQsl},
    {QT_TRANSLATE_NOOP("JournalModel", "Примечание"),
     ColumnWidth::WindowRest, 730, ColumnValue::RecordField, colNote},
    // After the ten of the file in the model; shown before the note (kCountryShownAt).
    {QT_TRANSLATE_NOOP("JournalModel", "Страна"),
     ColumnWidth::Fixed, kCountryColumnWidth, ColumnValue::Country, colCallsign},
    // Shown just after the paper QSL (kQslRoutesShownAt).
    {QT_TRANSLATE_NOOP("JournalModel", "LoTW/eQSL"),
     ColumnWidth::Fixed, kQslRoutesColumnWidth, ColumnValue::QslRoutes, colQsl},
}};

inline constexpr int kGridColumnCount = int(kGridColumns.size());
inline constexpr int kCountryColumn = 10;
inline constexpr int kQslRoutesColumn = 11;
static_assert(kGridColumns[kCountryColumn].value == ColumnValue::Country);
static_assert(kGridColumns[kQslRoutesColumn].value == ColumnValue::QslRoutes);

// Where the grid shows the country column. The note keeps its width, the window's width less
// 730, which leaves no room after it: placed last, the country would always lie beyond the
// window's edge. Shown before the note, it is in view, and the note, the last column, runs on
// past the edge by as much (the grid scrolls to it).
inline constexpr int kCountryShownAt = colNote;
// The online routes' marks stand beside the paper QSL they complete. Placed after the country
// has been moved, so the country then follows them, just before the note.
inline constexpr int kQslRoutesShownAt = colQsl + 1;

// The width of column `c` in a main window `windowWidth` pixels wide.
constexpr int GridColumnWidth(const GridColumn& c, int windowWidth) {
  switch (c.width) {
    case ColumnWidth::Fixed: return c.pixels;
    case ColumnWidth::WindowRest: return windowWidth - c.pixels < 0 ? 0 : windowWidth - c.pixels;
    case ColumnWidth::GridDefault: break;
  }
  return kGridDefaultWidth;
}
