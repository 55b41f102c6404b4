#pragma once
// What the pull list and the management window share: their sort order by
// column kind, the selection rules of their single-entry commands, the
// copied text, the dates as they show them and the title's record and
// requests.

#include <functional>
#include <string>
#include <vector>

#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TListItem;
class TListView;
}  // namespace ui
class TConnection;

inline constexpr const char* kAgencySingleSelection = "Sorry, this operation can only be performed on a single entry.";
inline constexpr const char* kAgencyNoSelection = "Please select an entry.";

namespace agency_lists {

enum class TColumnKind { Text, Number, Date };

// The caption (column 0) or a sub-item's text; empty when the item lacks it.
std::string CellText(const ui::TListItem* item, int column);
// Texts byte by byte, numbers as integers (a missing or bad one 0), dates
// by what date gives for the item; descending negates.
int Compare(const ui::TListItem* a, const ui::TListItem* b, int column, TColumnKind kind,
            const std::function<TDateTime(const ui::TListItem*, int column)>& date, bool descending);

// The click on a column header: the column that sorted last flips its
// direction, another starts ascending; then the list is sorted.
struct TSortState {
    int Column = -1;
    bool Descending = false;
    void Click(int column);
};

std::vector<ui::TListItem*> SelectedItems(ui::TListView& list);
// The one selected item; none or several: the error box and nullptr.
ui::TListItem* SingleSelected(ui::TListView& list);

// "ddddd t" and "ddddd"; empty for no date.
std::string DateAndTime(TDateTime value);
std::string DateOnly(TDateTime value);
// The platform's short date and long time, as Copy writes a date.
std::string CopiedDate(TDateTime value);

// One line per selected item in list order, CR LF after every line but the
// one of the list's last item; the clipboard takes it. None selected: "Please
// select an entry.".
void CopySelected(ui::TListView& list, const std::function<std::string(const ui::TListItem*)>& line);

// "Bib Record": a title search on the connection's default database; "Bib
// Requests": the title's requests window.
void ShowBibRecord(TConnection* connection, int bibId);
void ShowBibRequestsOf(TConnection* connection, int bibId);

}  // namespace agency_lists

}  // namespace halvex
