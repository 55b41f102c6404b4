/*
 * Writes a list of item records into a presentation as rows, one text per view column. Write
 * announces the columns, then walks the item iterator, drops filtered-out items and those Passes
 * rejects, and hands the rest to a TItemRecordFormatter, which computes a few columns and takes
 * the others from the item's element text. Statuses and code names come through one process-wide
 * services object that SetItemViewServices replaces. The column and item iterators are walked more
 * than once, so each walk begins with First().
 */
#include "client/views/item_combiner.h"

#include <optional>

#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// The name sits in a different column per parameter: the lookups below read column 1 of parameters
// 101 and 2, but column 2 of parameter 23.
constexpr int32_t kShelfLocationsParameter = 101;
constexpr int32_t kCollectionCodesParameter = 23;
constexpr int32_t kLocationsParameter = 2;

// The legacy message module's card-view texts.
const TMessageTable& OldMessages() {
    // Built on the first call and kept for the life of the process. The keys must match the ones
    // StatusText asks for.
    static const TMessageTable module("OldMessagesModule", {{"CardViewAvailable", "Available"},
                                                            {"CardViewNonCirculating", "Non-circulating"}});
    return module;
}

// The text in column `text` of the first row of a general parameter whose
// column 0 is the number; nullopt when none.
std::optional<std::string> ParameterText(TConnection* connection, int32_t parameter, int32_t number, int text) {
    // No connection or no such parameter gives nullopt, the same as an unknown number, so callers
    // need only one fallback.
    if (!connection) return std::nullopt;
    const std::unique_ptr<TConfigurationParameter> p = connection->GetConfigurationParameter(0, parameter);
    if (!p) return std::nullopt;
    for (int row = 0; row < p->GetCount(); ++row) {
        // The try is inside the loop so that one bad row does not end the search. It also covers
        // reading the text: a matching row whose text cannot be read is passed over and the search
        // goes on.
        try {
            if (p->GetValue({row, 0}).AsInteger() == number) return p->GetValue({row, text}).AsString();
        } catch (const std::exception&) {
            // A malformed row names nothing.
        }
    }
    return std::nullopt;
}

// In force until other services are installed, and again after SetItemViewServices(nullptr).
class TDefaultItemViewServices : public IItemViewServices {
public:
    std::vector<TItemStatusEntry> GetStatuses(TXarOvelItemRecord&) override { return {}; }
    std::string GetUnitsText(TXarOvelItemRecord&, const TMARCRec&, TConnection*, const std::string&) override {
        return "";
    }
    std::string GetShelfLocationName(TConnection* connection, int32_t number) override {
        // An unlisted shelf location 9 reads "9", while an unlisted collection code below reads as
        // empty.
        return ParameterText(connection, kShelfLocationsParameter, number, 1).value_or(std::to_string(number));
    }
    std::string GetCollectionCodeName(TConnection* connection, int32_t code) override {
        return ParameterText(connection, kCollectionCodesParameter, code, 2).value_or("");
    }
};

// Returns a reference to the pointer itself so that SetItemViewServices can replace it. The
// function-local static is built at first use, so no other file's static initialization has to run
// before it.
std::shared_ptr<IItemViewServices>& Services() {
    static std::shared_ptr<IItemViewServices> services = std::make_shared<TDefaultItemViewServices>();
    return services;
}

// Strips spaces and tabs only. Blank text returns early because substr would throw on npos; for "
// 12 " first is 1, the last kept index is 2 and the length is 2.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A location element (2 the location, 4 the shelf location) by the name the
// connection's location list gives it, as the holdings lines name theirs;
// the number itself when the list lacks it.
std::string LocationText(TConnection* connection, const std::string& text) {
    const std::string number = Trim(text);
    // Only plain digits are looked up, so "-1" or "Main 2" comes back as it is. The original text
    // is returned untrimmed; FormatItem trims it when writing.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return text;
    try {
        return ParameterText(connection, kLocationsParameter, std::stoi(number), 1).value_or(text);
    } catch (const std::exception&) {
        // After the digit check stoi can still fail on range, as with "99999999999"; the digits
        // are then shown.
        return text;
    }
}

// Copies the columns out so that callers can loop without holding the shared iterator's position.
// Null columns are left out, and a null iterator gives an empty list.
std::vector<std::shared_ptr<IViewGRS1Column>> ColumnsOf(IViewGRS1ColumnIterator* columns) {
    std::vector<std::shared_ptr<IViewGRS1Column>> list;
    if (!columns) return list;
    for (columns->First(); !columns->IsDone(); columns->Next())
        if (std::shared_ptr<IViewGRS1Column> column = columns->Current()) list.push_back(std::move(column));
    return list;
}

// An item of group 5 passes filters 0, 5 and -1. Filter 1 asks for group 0, so it does not select
// a group numbered 1.
bool Passes(TXarOvelItemRecord& item, int filter) {
    const int32_t group = item.GetGroupID();
    if (filter == 0) return true;
    if (filter == 1) return group == 0 && !item.CirculatesPieces();
    if (filter > 1) return group == filter;
    return group != 0;
}

}  // namespace

void SetItemViewServices(std::shared_ptr<IItemViewServices> services) {
    // Null is turned into the defaults, so the pointer is never null and its users dereference it
    // unchecked.
    Services() = services ? std::move(services) : std::make_shared<TDefaultItemViewServices>();
}

// The reference does not keep the object alive: after another SetItemViewServices call it is valid
// only if someone else still owns the old services.
IItemViewServices& GetItemViewServices() { return *Services(); }

// TItemRecordFormatter

TItemRecordFormatter::TItemRecordFormatter(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                                           std::shared_ptr<IViewPresentation> presentation,
                                           std::shared_ptr<IHoldingsRecord> holdings, TConnection* connection)
    : columns_(std::move(columns)),
      presentation_(std::move(presentation)),
      holdings_(std::move(holdings)),
      connection_(connection) {}

// Picks a base text, with non-circulating before booked before available, and then lets any status
// from the services replace it.
std::string TItemRecordFormatter::StatusText(TXarOvelItemRecord& item) {
    std::string text;
    if (item.UsesLoanMatrix() && item.GetLoanPeriod() == 0)
        text = GetDataModuleMessage(OldMessages(), "CardViewNonCirculating");
    else if (item.IsBooked())
        text = GetNewMessage("ItemIsBookedStatus") + " " + FormatDateTime("c", item.GetBookingDateTime());
    else
        text = GetDataModuleMessage(OldMessages(), "CardViewAvailable");
    // The latest status wins; of equal dates the first.
    const std::vector<TItemStatusEntry> statuses = Services()->GetStatuses(item);
    // Points into the local vector, so the text is copied out on return. For the dates 5 January,
    // 1 March, 1 March it goes to the first entry, then the second, and stays there because the
    // comparison is strict.
    const TItemStatusEntry* latest = nullptr;
    for (const TItemStatusEntry& status : statuses)
        if (!latest || status.StartDate > latest->StartDate) latest = &status;
    return latest ? latest->Text : text;
}

// Type 2 shows the text stored in the item; type 1 has the services build it from the holdings'
// MARC record and is empty without one.
std::string TItemRecordFormatter::UnitsText(TXarOvelItemRecord& item) {
    switch (item.GetUnitsType()) {
        case 2: return item.GetUnits();
        case 1: {
            TXarRecord* record = holdings_ ? holdings_->GetMARCRecord() : nullptr;
            const TMARCRec* marc = record ? record->GetMARCRecord() : nullptr;
            if (!marc) return "";
            std::string language = "English";
            // The language comes from characters 22 to 24 of field 008; without that field it
            // stays English.
            if (const TMARCTag* fixed = marc->FindTag(8, 0))
                language = TMARCLanguageNamesModule::Default().GetLanguageName(view_text::Characters(fixed->GetData(), 22, 24));
            return Services()->GetUnitsText(item, *marc, connection_, language);
        }
        default: return "";
    }
}

// Writes the symbol state, then the row mark, then one value per column. Empty values are written
// too, so that later values stay under their own headings.
void TItemRecordFormatter::FormatItem(TXarOvelItemRecord& item) {
    if (IViewLinkPresentation* links = presentation_->AsLinkPresentation())
        links->ShowElectronicDataSymbol(!item.GetItemURL().empty());
    // Marking is an optional interface of the presentation; one without it shows the row unmarked.
    if (item.GetFlag135())
        if (auto* marker = dynamic_cast<IRowMarker*>(presentation_.get())) marker->MarkRow();
    for (const auto& column : ColumnsOf(columns_.get())) {
        const int element = column->GetElement();
        std::string text;
        switch (element) {
            case 5: text = StatusText(item); break;
            case 26: text = UnitsText(item); break;
            case 148:
                text = Services()->GetShelfLocationName(connection_, item.GetNonParamShelfLocation());
                // A shelf number of -1 that the services return as plain text is shown as an empty
                // cell.
                if (Trim(text) == "-1") text.clear();
                break;
            case 168: text = Services()->GetCollectionCodeName(connection_, item.GetCollectionCode()); break;
            case 2:
            case 4: text = LocationText(connection_, item.GetElementText(element)); break;
            default: text = item.GetElementText(element); break;
        }
        presentation_->WriteValueWithAttachment(Trim(text), &item);
    }
}

// TViewGRS1ItemCombiner

TViewGRS1ItemCombiner::TViewGRS1ItemCombiner(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                                             std::shared_ptr<IViewPresentation> presentation, TConnection* connection,
                                             std::shared_ptr<IHoldingsRecord> holdings)
    : columns_(std::move(columns)),
      holdings_(std::move(holdings)),
      items_(holdings_ ? holdings_->GetItemIterator() : nullptr),
      connection_(connection),
      presentation_(std::move(presentation)) {}

// holdings_ stays null here, so units of type 1 come out empty.
TViewGRS1ItemCombiner::TViewGRS1ItemCombiner(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                                             std::shared_ptr<IViewPresentation> presentation, TConnection* connection,
                                             std::shared_ptr<IItemRecordIterator> items)
    : columns_(std::move(columns)),
      items_(std::move(items)),
      connection_(connection),
      presentation_(std::move(presentation)) {}

// Walks the items twice: the symbol column must be announced before the other columns, and whether
// it is needed is known only after all items have been seen. That first walk ignores the filter.
void TViewGRS1ItemCombiner::Write(int filter) {
    if (!presentation_) return;
    bool anyURL = false;
    if (items_)
        for (items_->First(); !items_->IsDone(); items_->Next())
            if (TXarOvelItemRecord* item = items_->CurrentItem(); item && !item->GetItemURL().empty()) anyURL = true;
    if (anyURL)
        if (IViewLinkPresentation* links = presentation_->AsLinkPresentation()) links->AddElectronicDataColumn();
    for (const auto& column : ColumnsOf(columns_.get()))
        presentation_->WriteColumn(column->GetLabel(), column->GetWidth(), column->GetElement());
    // Shares the column iterator with this object and rewinds it for each item. The headings are
    // already written by now, so a view without items still shows them.
    TItemRecordFormatter formatter(columns_, presentation_, holdings_, connection_);
    if (!items_) return;
    for (items_->First(); !items_->IsDone(); items_->Next()) {
        TXarOvelItemRecord* item = items_->CurrentItem();
        // The null test has to come first, since the other two use the item.
        if (!item || item->IsFilteredOut() || !Passes(*item, filter)) continue;
        formatter.FormatItem(*item);
    }
}

}  // namespace halvex
