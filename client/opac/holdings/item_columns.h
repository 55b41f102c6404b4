#pragma once
// Item columns and rows as text: the columns of an item list from a view,
// one row of text per item, patron activity entry or patron account entry,
// a two-column label/data grid filled from a view, and label/data pairs
// handed to a callback. Printing, the patron windows and the serial check-in
// windows use them. Views come from the server (configuration parameter of
// the view number) or, without one, from the built-in card, fee, brief item
// and activity history views.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halvex {

class IMARCView;
class TConnection;
class TMARCRec;
class TPersistentGrid;
class TXarOvelItemRecord;
class TXarRecord;
class TXarTaggedElement;
struct TTagDataAndDisplayInfo;

struct TItemColumnInfo {
    std::string Caption;  // $a
    int Width = 0;        // $i
    int Element = 0;      // $b: the item element (4, n) whose text fills the column
};
using TItemColumns = std::vector<TItemColumnInfo>;

// The view of a number: 99999 the activity history view; else the server's
// (a view of the system's own server, configuration parameter of that
// number); else 20001-20009 and 20020 the card view, 20019 the fee view,
// 20010-20025 and 20029 the brief item view; any other number none.
std::shared_ptr<IMARCView> GetItemView(int viewNumber, TConnection* connection);

// One column per column of the view's section for the language; for 99999
// a "Title" column takes the circulation module's "ActivityViewHistoryTitle".
void LoadItemColumns(int viewNumber, TConnection* connection, TItemColumns& columns);
// The section that fits the title's bibliographic record first; raises
// "Invalid Record Received" without one.
void LoadRecordItemColumns(TXarRecord* record, int viewNumber, TConnection* connection, TItemColumns& columns);

// Element 5 the status text, 148 the non-parameterized shelf location's
// name, any other the element's text; separator between columns.
// "Item or View is Missing" without item or columns.
std::string FormatItemRow(TXarOvelItemRecord* item, const TItemColumns& columns, char separator,
                          TConnection* connection);
// Returns whether to go on.
using TItemRowCallback = std::function<bool(const std::string& row, int index)>;
// One row per item of an OPAC record, indexes from 1.
void FormatRecordItems(TXarRecord* record, int viewNumber, TConnection* connection, const TItemRowCallback& callback,
                       char separator);
// Patron activity and account entries: GRS-1 elements whose (4, n) children
// fill the columns. nullptr lists give the "Cannot view items" rows.
void FormatItemRows(const std::vector<TXarTaggedElement*>* entries, int viewNumber, TConnection* connection,
                    const TItemRowCallback& callback, char separator);
// Only the entries whose category (element 22) equals category.
void FormatItemRowsOfKind(const std::vector<TXarTaggedElement*>* entries, int viewNumber, int category,
                          const TItemRowCallback& callback, char separator, TConnection* connection);
std::string FormatPatronItemRow(const TXarTaggedElement* entry, const TItemColumns& columns, char separator);

// "Available", or "Non-circulating" for an item on its own loan period 0;
// the latest-dated status's text replaces it (the first of equal dates).
std::string GetItemStatusText(TXarOvelItemRecord& item);
std::string GetNonParamShelfLocationName(TXarOvelItemRecord& item, TConnection* connection);
// Blank-separated institution codes as names (the code when its name is
// empty), joined by CR LF.
std::string ExpandInstitutionCodes(const std::string& text, TConnection* connection);

// A labelled row (label + ":") and continuation rows of at most 1000
// characters each; a search link or a web address makes the data cell a link.
void AddLabeledGridRow(TPersistentGrid& grid, TTagDataAndDisplayInfo& entry, TConnection* connection);
// At most maxRows entries (below 1: all); "Error" rows for no record or an
// exception.
void FillLabeledGrid(TXarRecord* record, int viewNumber, TConnection* connection, int maxRows,
                     TPersistentGrid& grid);
using TLabelDataCallback =
    std::function<bool(const std::string& label, const std::string& data, int tag, int index)>;
void ForEachLabelAndData(TXarRecord* record, int viewNumber, TConnection* connection,
                         const TLabelDataCallback& callback, int tag);

}  // namespace halvex
