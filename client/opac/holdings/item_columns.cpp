/*
 * Turns item records and patron entries into separated text rows, and whole records into labelled
 * grid rows or label and data pairs, as laid down by a numbered view. GetItemView settles which
 * view a number means; its columns are then copied into a column list, and the row formatters look
 * up one element per column. The labelled functions skip the column list and apply the view
 * directly to the record's MARC data. Results of the row functions go to a callback, which ends
 * the run by returning false.
 */
#include "client/opac/holdings/item_columns.h"

#include <optional>

#include "client/parameters/general_parameters.h"
#include "client/organisation/institutions.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/views/item_combiner.h"
#include "client/views/marc_view.h"
#include "client/views/view_builtin.h"
#include "client/views/view_hyperlink.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "components/link_cells.h"
#include "components/variant.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int kActivityHistoryView = 99999;
constexpr int kFeeView = 20019;
constexpr int kBriefItemView = 20010;
constexpr int kCardView = 20001;
constexpr int kShelfLocationsParameter = 101;
// Stands in for a whole row when there is no item or no column. As an unknown view leaves the
// column list empty, every row then reads like this.
constexpr const char* kMissing = "Item or View is Missing";

// Builds one 300 field of a view record: caption in a, element number in b, width in i.
// Column("Title", 101, 50) gives a = Title, b = 101, i = 50, which AppendColumns later gets back
// through the view.
TViewRow Column(const char* caption, int element, int width)
{
    return {"300", "  ", {{'a', caption}, {'b', std::to_string(element)}, {'i', std::to_string(width)}}};
}

// Several view numbers share one layout: the view is created under viewNumber but takes its rows
// from rowsOf. View 20005, for example, is built from the rows of 20001. Null when there are no
// built-in rows for rowsOf.
std::shared_ptr<IMARCView> BuiltInView(int viewNumber, int rowsOf)
{
    std::optional<std::vector<TViewRow>> rows = BuiltInViewRows(rowsOf);
    if (!rows) return nullptr;
    return TMARCViewFactory::CreateView(viewNumber, BuildViewRecordText(*rows));
}

const TMessageTable& CircMessages()
{
    static const TMessageTable module("CircModule", {{"ActivityViewHistoryTitle", "Title"}});
    return module;
}

// Empty, non-numeric or out-of-range text makes stoi throw and counts as 0, so one bad width or
// element number does not lose the whole view. Leading digits are enough: "25x" gives 25.
int ToInteger(const std::string& text)
{
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// Adds to the end of the list without clearing it, so a caller who wants only this view's columns
// must pass an empty list. The view's language has to be selected beforehand, because the captions
// are copied here.
void AppendColumns(IMARCView& view, bool activityTitle, TItemColumns& columns)
{
    for (int i = 0; i < view.GetColumnCount(); ++i) {
        TItemColumnInfo column;
        column.Caption = view.GetColumnLabel(i);
        column.Width = ToInteger(view.GetColumnWidth(i));
        column.Element = ToInteger(view.GetColumnElement(i));
        if (activityTitle && column.Caption == "Title")
            column.Caption = GetDataModuleMessage(CircMessages(), "ActivityViewHistoryTitle");
        columns.push_back(std::move(column));
    }
}

// Returns a pointer that the record still owns, or null for a null record or one without MARC
// data; callers check for null. A record with the OPAC interface is asked through that interface
// first.
TMARCRec* MARCOf(TXarRecord* record)
{
    if (!record) return nullptr;
    if (auto* opac = dynamic_cast<IOPACRecord*>(record)) return opac->GetMARCRecord();
    return record->GetMARCRecord();
}

// A missing entry or element gives empty text, not an error, so the column stays in the row as a
// blank.
std::string ElementText(const TXarTaggedElement* entry, int tag)
{
    const TXarTaggedElement* element = entry ? entry->FindElementByOccurrence({{4, tag, -1}}) : nullptr;
    return element ? element->GetDisplayText() : std::string();
}

}  // namespace

// Tries the sources in order: the fixed activity history layout, the text configured on a Halvex
// server, then the built-in layouts. Returns null for a number that none of them knows.
std::shared_ptr<IMARCView> GetItemView(int viewNumber, TConnection* connection)
{
    if (viewNumber == kActivityHistoryView)
        return TMARCViewFactory::CreateView(
            viewNumber, BuildViewRecordText({Column("Title", 101, 50), Column("Check Out Date", 150, 25),
                                             Column("Check In Date", 156, 25)}));
    // Every step must succeed for the configured view to be used. A missing parameter, empty text
    // or text that gives no view falls through to the built-in layouts below.
    if (connection && connection->GetServerKind() == skHalvex)
        if (auto parameter = connection->GetConfigurationParameter(pkGeneral, viewNumber))
            if (const std::string text = parameter->GetText(); !text.empty())
                if (auto view = TMARCViewFactory::CreateView(viewNumber, text)) return view;
    // The order matters, since 20019 and 20020 also lie inside the wide range tested last. As it
    // stands 20020 gets the card rows, 20019 the fee rows, 20018 the brief rows, and 20026 gets
    // null.
    if ((viewNumber >= 20001 && viewNumber <= 20009) || viewNumber == 20020) return BuiltInView(viewNumber, kCardView);
    if (viewNumber == kFeeView) return BuiltInView(viewNumber, kFeeView);
    if ((viewNumber >= 20010 && viewNumber <= 20025) || viewNumber == 20029)
        return BuiltInView(viewNumber, kBriefItemView);
    return nullptr;
}

// For patron entries, where there is no MARC record to choose a format section by. An unknown view
// leaves the columns as they were.
void LoadItemColumns(int viewNumber, TConnection* connection, TItemColumns& columns)
{
    const std::shared_ptr<IMARCView> view = GetItemView(viewNumber, connection);
    if (!view) return;
    view->SelectLanguage();
    AppendColumns(*view, viewNumber == kActivityHistoryView, columns);
}

// Unlike LoadItemColumns it needs a record and throws when that has no MARC data. An unknown view
// is still passed over quietly, leaving the columns unchanged.
void LoadRecordItemColumns(TXarRecord* record, int viewNumber, TConnection* connection, TItemColumns& columns)
{
    TMARCRec* marc = MARCOf(record);
    if (!marc) throw Exception("Invalid Record Received");
    const std::shared_ptr<IMARCView> view = GetItemView(viewNumber, connection);
    if (!view) return;
    // The section depends on the record, so it has to be chosen before the columns are read, as
    // does the language.
    view->SelectFormatSection(*marc);
    view->SelectLanguage();
    AppendColumns(*view, false, columns);
}

std::string GetItemStatusText(TXarOvelItemRecord& item)
{
    // The legacy module's card-view texts, with their English defaults.
    static const TMessageTable card("OldMessagesModule", {{"CardViewAvailable", "Available"},
                                                          {"CardViewNonCirculating", "Non-circulating"}});
    // Used only if the item has no status entries. A loan period of 0 means non-circulating just
    // for items that use the loan matrix; for others it still reads as available.
    std::string text = GetDataModuleMessage(card, item.UsesLoanMatrix() && item.GetLoanPeriod() == 0
                                                      ? "CardViewNonCirculating"
                                                      : "CardViewAvailable");
    const std::vector<TItemStatusEntry> statuses = GetItemViewServices().GetStatuses(item);
    // Picks the status with the latest start date. The comparison is strict, so of two with the
    // same date the earlier in the list wins. The pointer leads into the local vector, so the text
    // is copied out on return.
    const TItemStatusEntry* latest = nullptr;
    for (const TItemStatusEntry& status : statuses)
        if (!latest || status.StartDate > latest->StartDate) latest = &status;
    return latest ? latest->Text : text;
}

// Gives an empty name without a connection or when the shelf locations parameter is not there, so
// the lookup is made only where locations are configured.
std::string GetNonParamShelfLocationName(TXarOvelItemRecord& item, TConnection* connection)
{
    if (!connection || !connection->GetConfigurationParameter(pkGeneral, kShelfLocationsParameter)) return "";
    return GetItemViewServices().GetShelfLocationName(connection, item.GetNonParamShelfLocation());
}

// Separators stand between columns, never after the last, and blank values keep theirs: the values
// x, nothing and y with ';' give "x;;y". A reader can therefore split the row by position.
std::string FormatItemRow(TXarOvelItemRecord* item, const TItemColumns& columns, char separator,
                          TConnection* connection)
{
    if (!item || columns.empty()) return kMissing;
    std::string row;
    for (size_t i = 0; i < columns.size(); ++i) {
        // Elements 5 and 148 are worked out, as status text and shelf location name; other numbers
        // are read straight from the item.
        switch (columns[i].Element) {
        case 5:
            row += GetItemStatusText(*item);
            break;
        case 148:
            // -1 means that no such location is set, and the column then stays blank without a
            // lookup.
            if (item->GetNonParamShelfLocation() != -1) row += GetNonParamShelfLocationName(*item, connection);
            break;
        default:
            row += item->GetElementText(columns[i].Element);
            break;
        }
        if (i + 1 < columns.size()) row += separator;
    }
    return row;
}

// Items are counted from 1, and the callback gets that number, whereas the patron functions below
// pass positions from 0. A record with MARC data but no OPAC interface produces no calls; one
// without MARC data makes the column loading throw.
void FormatRecordItems(TXarRecord* record, int viewNumber, TConnection* connection, const TItemRowCallback& callback,
                       char separator)
{
    TItemColumns columns;
    LoadRecordItemColumns(record, viewNumber, connection, columns);
    auto* opac = dynamic_cast<IOPACRecord*>(record);
    if (!opac) return;
    for (int i = 1; i <= opac->GetItemCount(); ++i)
        if (!callback(FormatItemRow(opac->GetItem(i), columns, separator, connection), i)) break;
}

std::string FormatPatronItemRow(const TXarTaggedElement* entry, const TItemColumns& columns, char separator)
{
    if (!entry || columns.empty()) return kMissing;
    std::string row;
    for (size_t i = 0; i < columns.size(); ++i) {
        row += ElementText(entry, columns[i].Element);
        if (i + 1 < columns.size()) row += separator;
    }
    return row;
}

// A null list and an empty one differ: null gives a single call with the message and index 0, an
// empty list gives no call.
void FormatItemRows(const std::vector<TXarTaggedElement*>* entries, int viewNumber, TConnection* connection,
                    const TItemRowCallback& callback, char separator)
{
    if (!entries) {
        callback("Cannot view items - not a Patron Activity record.", 0);
        return;
    }
    TItemColumns columns;
    LoadItemColumns(viewNumber, connection, columns);
    for (size_t i = 0; i < entries->size(); ++i)
        if (!callback(FormatPatronItemRow((*entries)[i], columns, separator), static_cast<int>(i))) break;
}

// Like FormatItemRows, but keeps only entries whose element 22 equals the category. The index
// passed on is the position in the full list, not among the matches: kinds 1, 2, 1 with category 1
// give indexes 0 and 2.
void FormatItemRowsOfKind(const std::vector<TXarTaggedElement*>* entries, int viewNumber, int category,
                          const TItemRowCallback& callback, char separator, TConnection* connection)
{
    if (!entries) {
        callback("Cannot view items - not a Patron Account record.", 0);
        return;
    }
    TItemColumns columns;
    LoadItemColumns(viewNumber, connection, columns);
    for (size_t i = 0; i < entries->size(); ++i) {
        const TXarTaggedElement* entry = (*entries)[i];
        const TXarTaggedElement* kind = entry ? entry->FindElementByOccurrence({{4, 22, -1}}) : nullptr;
        // An absent or unreadable kind counts as -1, so such an entry is left out for every
        // category but -1.
        int value = -1;
        try {
            if (kind) value = kind->GetContent().AsInteger();
        } catch (const std::exception&) {
            value = -1;
        }
        if (value != category) continue;
        if (!callback(FormatPatronItemRow(entry, columns, separator), static_cast<int>(i))) break;
    }
}

// Replaces each blank-separated code by its institution's name, one to a line; a code without a
// name stays as it is. If only AB is known, as Main Library, "AB  CD" becomes "Main Library", a
// line break and "CD".
std::string ExpandInstitutionCodes(const std::string& text, TConnection* connection)
{
    const TInstitutions institutions(connection);
    std::string result;
    std::string word;
    const auto flush = [&] {
        // Leading, doubled or trailing blanks arrive here with no word collected and must not add
        // an empty line.
        if (word.empty()) return;
        const std::string name = institutions.FindNameOfIdText(word);
        if (!result.empty()) result += "\r\n";
        result += name.empty() ? word : name;
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') word += text[i];
        // The last character also ends a word, otherwise a code not followed by a blank would be
        // lost.
        if (text[i] == ' ' || i + 1 == text.size()) flush();
    }
    return result;
}

// Adds one entry as a labelled row, with any further pieces in rows of their own under an empty
// label. The entry is used up on the way: its link is moved into the cell and its tag data
// released.
void AddLabeledGridRow(TPersistentGrid& grid, TTagDataAndDisplayInfo& entry, TConnection* connection)
{
    std::string data = entry.Text;
    const TString* attributes = entry.TagData.get();
    // Codes are expanded only for tags 950 to 979, and only while symbol editing is switched on
    // for the connection.
    if (attributes && attributes->TagNumber >= 950 && attributes->TagNumber <= 979 && connection &&
        connection->GetGeneralParameters().IsSymbolEditingEnabled())
        data = ExpandInstitutionCodes(data, connection);
    const std::vector<std::string> pieces = CutIntoGridPieces(data);
    // AddRow's result less one is the index of the new row, which SetCell needs below. Taking the
    // first piece relies on there being at least one, even for empty data.
    const int row = grid.AddRow({TVariant(entry.Label + ":"), TVariant(pieces.front())}) - 1;
    const ui::TFont font = grid.GetFont();
    // A link from the view takes precedence over a URL in the field, so an entry with both gets
    // the search cell.
    if (entry.Link) {
        TSearchCell* cell = TSearchCell::CreateWithFont(&grid, &font);
        cell->SetColor(grid.GetColor());
        cell->SetHighlightColor(grid.GetColor());
        cell->SetData(std::make_unique<TViewLinkData>(std::move(entry.Link)));
        grid.SetCell(1, row, cell);
    } else if (attributes && attributes->HasURL) {
        TURLCell* cell = TURLCell::CreateWithFont(&grid, &font);
        cell->SetColor(grid.GetColor());
        cell->SetURL(pieces.front());
        cell->SetData(std::make_unique<TViewLinkData>(std::make_shared<TURLLink>(pieces.front())));
        grid.SetCell(1, row, cell);
    }
    // Has to come after the last use of attributes, which points into this data.
    entry.TagData.reset();
    for (size_t i = 1; i < pieces.size(); ++i) grid.AddRow({TVariant(std::string()), TVariant(pieces[i])});
}

namespace {

// The view with the section for the record and the language chosen.
std::shared_ptr<IMARCView> RecordView(int viewNumber, TConnection* connection, const TMARCRec& marc)
{
    const std::shared_ptr<IMARCView> view = GetItemView(viewNumber, connection);
    if (!view) return nullptr;
    view->SelectFormatSection(marc);
    view->SelectLanguage();
    return view;
}

}  // namespace

// Problems show up as an "Error" row in the grid and are not thrown to the caller. An unknown view
// adds nothing at all.
void FillLabeledGrid(TXarRecord* record, int viewNumber, TConnection* connection, int maxRows,
                     TPersistentGrid& grid)
{
    TMARCRec* marc = MARCOf(record);
    if (!marc) {
        grid.AddRow({TVariant(std::string("Error")), TVariant(std::string("There is no record data"))});
        return;
    }
    try {
        const std::shared_ptr<IMARCView> view = RecordView(viewNumber, connection, *marc);
        if (!view) return;
        std::vector<TTagDataAndDisplayInfo> entries = view->GetTagDataAndDisplayInfo(*marc);
        int added = 0;
        for (TTagDataAndDisplayInfo& entry : entries) {
            // The limit counts entries, not grid rows, and anything below 1 means no limit. With
            // maxRows 2, a first entry cut into three pieces and a second in one piece fill four
            // rows.
            if (maxRows >= 1 && added >= maxRows) break;
            AddLabeledGridRow(grid, entry, connection);
            ++added;
        }
    } catch (const std::exception& e) {
        grid.AddRow({TVariant(std::string("Error")), TVariant(std::string(e.what()))});
    }
}

// The tag is not used for selection; it is handed back unchanged in each call so that the caller
// can tell its requests apart. The index counts pairs from 0, and error calls carry 0.
void ForEachLabelAndData(TXarRecord* record, int viewNumber, TConnection* connection,
                         const TLabelDataCallback& callback, int tag)
{
    TMARCRec* marc = MARCOf(record);
    if (!marc) {
        callback("Error", "There is no record data", tag, 0);
        return;
    }
    // The callback runs inside this block too, so a standard exception that it throws comes back
    // to it as one more "Error" call.
    try {
        const std::shared_ptr<IMARCView> view = RecordView(viewNumber, connection, *marc);
        if (!view) return;
        const std::vector<TLabelAndDataPair> pairs = view->GetLabelsAndData(*marc);
        for (size_t i = 0; i < pairs.size(); ++i)
            if (!callback(pairs[i].Label, pairs[i].Data, tag, static_cast<int>(i))) break;
    } catch (const std::exception& e) {
        callback("Error", e.what(), tag, 0);
    }
}

}  // namespace halvex
