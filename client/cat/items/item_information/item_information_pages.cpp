// "Item Information": what its tabs show (item elements, notes, statistics,
// statuses, the title), the Units group and the Barcode History and
// Acquisitions tabs.

#include "client/cat/items/item_information/item_information_form.h"

#include <algorithm>
#include <cctype>

#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/cat/items/item_information/item_information_form_internal.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_status_formatter.h"
#include "client/cat/items/item_units_editor.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/shell/msg_disp_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"

namespace halvex {

using namespace ui;
using namespace item_information_internal;

namespace {
// kBibUse goes into the term search for a bibliographic parent, kHoldingsUse into the two holdings
// searches, and kBibView names the view that formats the title grid.
constexpr int kBibUse = 12101;
constexpr int kHoldingsUse = 12104;
constexpr int kBibView = 20004;

// A date of 0 stands for no date and gives empty text, so a statistics label goes blank instead of
// showing the calendar's base day.
std::string ShortDate(TDateTime date)
{
    return date == 0 ? std::string() : FormatDateTime(FormatSettings().ShortDateFormat, date);
}
}  // namespace

// Rows 0 to 2 of the title's view go into the grid.
class TItemInformationForm::TBibCallback : public IListCallback {
public:
    explicit TBibCallback(TItemInformationForm& form) : form_(form) {}
    // Receives the lines that the title's view writes and puts them in the grid, label as caption
    // and value as the first subitem. Lines numbered 3 and up are dropped. Missing rows are
    // created up to the wanted index, so a first call with lineIndex 2 on an empty grid adds three
    // rows and fills the last. A second call for the same index overwrites the row.
    void WriteLine(const std::string& label, const std::string& value, int, int lineIndex) override
    {
        if (lineIndex < 0 || lineIndex > 2) return;
        TListItems& rows = form_.BibInfoGrid->GetItems();
        while (rows.GetCount() <= lineIndex) rows.Add();
        TListItem* row = rows.GetItem(lineIndex);
        row->SetCaption(label);
        // A row just added has no subitem, and Put can replace only an existing one, so the first
        // value is added and later ones are replaced in place.
        if (row->GetSubItems().GetCount() == 0) row->GetSubItems().Add(value);
        else row->GetSubItems().Put(0, value);
    }

private:
    // Held by reference and not owned, so the form has to outlive the callback.
    TItemInformationForm& form_;
};

// Display.

void TItemInformationForm::UpdateDisplay()
{
    // A closed record ends the form: pending messages are shown first, while the form is still
    // there, and the return keeps the code below from touching the controls after Release.
    if (GetState() == rsClosed) {
        if (messages_) messages_->ShowIfNotEmpty();
        Close();
        Release();
        return;
    }
    SetEditing(GetState() != rsOpen);
    // The holdings record has to be tried before ShowItemElements, because that method calls
    // ShowUnits, which reads holdingsRecord_ directly to format enumerated units.
    LoadHoldingsRecord();
    ShowItemElements();
    ShowNotes();
    ShowStatistics();
    ShowStatuses();
    ShowBarcodeHistory();
    ShowAcquisitions();
    ShowBibliographicInformation();
    ApplyEditMode();
    CopyNotesLabel->SetVisible(GetItemRecord().HasCopyNotes());
    // Messages come after the Show methods so that those added on the way, such as a failure in
    // ShowBibliographicInformation, appear in the same round.
    if (messages_) messages_->ShowIfNotEmpty();
    Show();
}

// Selects the entry for a number, adding it when the list lacks it. The combo's items and the
// numbers vector are parallel, so entry i of one must belong to entry i of the other. With numbers
// {10, 20} and number 35, the name is appended to the combo, 35 to the vector, and index 2 is
// selected. Adding to one list without the other would make later selections point at the wrong
// number.
void TItemInformationForm::SelectNumbered(TComboBox* combo, std::vector<int32_t>& numbers, int32_t number,
                                          const std::string& name)
{
    int index = IndexOfNumber(numbers, number);
    if (index < 0) {
        combo->GetItems().Add(name);
        numbers.push_back(number);
        index = static_cast<int>(numbers.size()) - 1;
    }
    combo->SetItemIndex(index);
}

// Fills the controls for the item's own fields from the record. Connection may be null; names that
// come from the circulation parameters then fall back to the plain number, and the reserve class
// stays unselected. It relies on the number lists, such as locationNumbers_ and itemClassCodes_,
// matching their combos entry for entry.
void TItemInformationForm::ShowItemElements()
{
    TItemRecord& item = GetItemRecord();
    BarcodeEdit->SetText(item.GetBarcode());
    ItemIdLabel->SetCaption(item.GetItemID() > 0 ? std::to_string(item.GetItemID()) : std::string());
    TCirculationParameters* parameters = Connection ? &Connection->GetCirculationParameters() : nullptr;

    // Reserves item class: the text of circulation parameter 18 for tag 40.
    ReserveItemClassCombo->SetItemIndex(-1);
    // The class is looked up by its text, not by a number, so a text missing from the combo gives
    // index -1 and no selection. An exception while reading the class or its name also leaves the
    // combo unselected and lets the rest of the display go on.
    try {
        const int32_t reserve = item.GetReserveItemClass();
        if (reserve >= 0 && parameters) {
            const int index = ReserveItemClassCombo->GetItems().IndexOf(parameters->GetReserveItemTypeName(reserve));
            ReserveItemClassCombo->SetItemIndex(index);
        }
    } catch (const std::exception&) {
    }

    // Captures parameters by reference and is reused below for the shelf and the withdrawal
    // location. Without parameters, location 12 shows as "12".
    const auto locationName = [&](int32_t number) {
        return parameters ? parameters->GetLocationName(number) : std::to_string(number);
    };
    const int32_t location = item.GetLocation();
    // A positive location that is not in the list is added to the location combo, and to the shelf
    // combo too if that lacks it, so the stored value can still be shown. A location of 0 or less
    // that is not listed falls to the else branch, where index -1 clears the selection.
    if (IndexOfNumber(locationNumbers_, location) < 0 && location > 0) {
        SelectNumbered(LocationCombo, locationNumbers_, location, locationName(location));
        if (IndexOfNumber(shelfNumbers_, location) < 0) {
            ShelfLocationCombo->GetItems().Add(locationName(location));
            shelfNumbers_.push_back(location);
        }
    } else LocationCombo->SetItemIndex(IndexOfNumber(locationNumbers_, location));
    locationInstitution_ = -1;
    LocationChanged();
    const int32_t shelf = item.GetShelfLocation();
    // The shelf is selected after LocationChanged has run. A shelf of 0 or less means none is set
    // and clears the combo, while a positive one that is not listed is added by SelectNumbered.
    if (shelf > 0) SelectNumbered(ShelfLocationCombo, shelfNumbers_, shelf, locationName(shelf));
    else ShelfLocationCombo->SetItemIndex(-1);

    // Four cases: a listed class is selected; an unlisted one while editing gives the first entry
    // of the combo, or none if it is empty; an unlisted positive one while not editing is added
    // under its description, so the view shows what is stored; and a class of 0 or less then
    // clears the selection.
    const int classIndex = IndexOfNumber(itemClassCodes_, item.GetItemClass());
    if (classIndex >= 0) ItemClassCombo->SetItemIndex(classIndex);
    else if (editing_) ItemClassCombo->SetItemIndex(ItemClassCombo->GetItems().GetCount() > 0 ? 0 : -1);
    else if (item.GetItemClass() > 0)
        SelectNumbered(ItemClassCombo, itemClassCodes_, item.GetItemClass(),
                       parameters ? parameters->GetCodeDescription(item.GetItemClass())
                                  : std::to_string(item.GetItemClass()));
    else ItemClassCombo->SetItemIndex(-1);

    URLEdit->SetText(item.ReadTag(13).AsString());
    const TDateTime until = item.GetShelvingLocationUntil();
    // The end date counts only if one is stored and the shelf differs from the permanent location.
    // Otherwise the picker is put on today's date, disabled and unticked, so it does not keep the
    // date of the item shown before.
    if (until != 0 && shelf != location) {
        ShelvingUntilPicker->SetDate(until);
        ShelvingUntilCheckBox->SetChecked(true);
    } else {
        ShelvingUntilPicker->SetDate(Date());
        ShelvingUntilPicker->SetEnabled(false);
        ShelvingUntilCheckBox->SetChecked(false);
    }
    // The shown count is held between 1 and 9999, so a stored 0 appears as 1 and 12000 as 9999.
    PiecesEdit->SetText(std::to_string(std::clamp(item.GetPieceCount(), 1, 9999)));
    PriceEdit->SetText(ItemPriceText(item.GetPrice()));
    CirculatePiecesCheckBox->SetChecked(TagInteger(item, 62, 0) != 0);
    CopyEdit->SetText(item.GetCopyNumber() > 0 ? std::to_string(item.GetCopyNumber()) : std::string());

    CallNumberEdit->SetText(item.GetCallNumber());
    // The second call number is shown in mode 2; in other modes the edit is emptied so no text
    // from an earlier display stays in it.
    if (callNumberMode_ == 2) SecondCallNumberEdit->SetText(item.GetSecondCallNumber());
    else SecondCallNumberEdit->SetText("");

    ShowUnits();

    // A code of -1 means the item has none. Any other code ticks the box, even one not in
    // pacCodes_, in which case the combo has no selection beside the ticked box.
    const int32_t pac = item.GetPACCode();
    PACCheckBox->SetChecked(pac != -1);
    PACCombo->SetItemIndex(pac != -1 ? IndexOfNumber(pacCodes_, pac) : -1);

    // The flags are read by position: character 0 is 'Y' when requests are allowed, character 2 is
    // 'Y' when the item has its own loan period. The second needs at least four characters, so
    // "YNYN" ticks the request box and selects the loan period, while "YNY" is too short and
    // selects the matrix. The length tests also keep the indexing inside the string.
    const std::string flags = item.GetFlags();
    AllowRequestCheckBox->SetChecked(!flags.empty() && flags[0] == 'Y');
    const bool ownPeriod = flags.size() >= 4 && flags[2] == 'Y';
    UseLoanPeriodRadio->SetChecked(ownPeriod);
    UseMatrixRadio->SetChecked(!ownPeriod);
    // The period is held between 0 and 65535 for display, whichever of the two radios is selected.
    LoanPeriodEdit->SetText(std::to_string(std::clamp(TagInteger(item, 6, 0), 0, 65535)));
    MaskedCheckBox->SetChecked(item.IsMasked());

    // An absent tag and a number not found in nonParamNumbers_ both end as index -1, which leaves
    // the box unticked and the combo without a selection.
    const bool nonParamAbsent = item.ReadOptionalTag(148).second;
    const int nonParamIndex = nonParamAbsent ? -1 : IndexOfNumber(nonParamNumbers_, TagInteger(item, 148, -1));
    NonParamCheckBox->SetChecked(nonParamIndex >= 0);
    NonParamCombo->SetItemIndex(nonParamIndex);

    EPNEdit->SetText(item.GetEPNNumber());
    AccessionEdit->SetText(item.GetAccessionNumber());
    // Clamping keeps the index within the entries 0 to 2, and for lamination 0 to 3, so an
    // out-of-range stored value selects the nearest end.
    BarcodeTypeCombo->SetItemIndex(std::clamp(item.GetBarcodeType(), 0, 2));
    LaminationCombo->SetItemIndex(std::clamp(item.GetLamination(), 0, 3));
    FloatsCheckBox->SetChecked(item.Floats());
    // An absent tag counts as code 0, and code 0 maps to entry 0 without a lookup. A code missing
    // from collectionCodes_ also falls back to entry 0, or to no selection when the combo is
    // empty.
    const bool collectionAbsent = item.ReadOptionalTag(168).second;
    const int32_t collectionCode = collectionAbsent ? 0 : TagInteger(item, 168, 0);
    const int collectionIndex = collectionCode != 0 ? IndexOfNumber(collectionCodes_, collectionCode) : 0;
    CollectionCodeCombo->SetItemIndex(collectionIndex >= 0 ? collectionIndex
                                                           : (CollectionCodeCombo->GetItems().GetCount() ? 0 : -1));

    AVAccessionEdit->SetText(item.GetOtherAccessionNumber());
    SourceEdit->SetText(item.GetSource());
    WithdrawalListLabel->SetCaption(item.GetWithdrawalListName());
    WithdrawalAuthorityLabel->SetCaption(item.GetWithdrawalAuthority());
    WithdrawalLocationLabel->SetCaption(item.GetWithdrawalLocation() > 0 ? locationName(item.GetWithdrawalLocation())
                                                                         : std::string());
    const TDateTime withdrawn = item.GetWithdrawalDate();
    // The date is shown as year and quarter. Whole-number division groups the months: May is 5, (5
    // - 1) / 3 + 1 gives 2, and with the default text the label reads the year followed by "Q2";
    // December gives (12 - 1) / 3 + 1 = 4. A date of 0 leaves the label empty.
    if (withdrawn > 0) {
        const int month = std::stoi(FormatDateTime("m", withdrawn));
        WithdrawalDateLabel->SetCaption(FormatDateTime("yyyy", withdrawn) + " " +
                                        FormText("WithdrawalQuarterLabel", "Q") + std::to_string((month - 1) / 3 + 1));
    } else WithdrawalDateLabel->SetCaption("");
    // An unknown type shows as it is stored rather than keeping an old label.
    const std::string type = item.GetWithdrawalType();
    if (type == "unserviceable") WithdrawalTypeLabel->SetCaption(FormText("WithdrawalTypeUnserviceable", "Unserviceable"));
    else if (type == "longOverdue") WithdrawalTypeLabel->SetCaption(FormText("WithdrawalTypeLongOverdue", "Long Overdue"));
    else if (type == "lostPaid") WithdrawalTypeLabel->SetCaption(FormText("WithdrawalTypeLostPaid", "Lost Paid"));
    else if (type == "missing") WithdrawalTypeLabel->SetCaption(FormText("WithdrawalTypeMissing", "Missing"));
    else WithdrawalTypeLabel->SetCaption(type);
}

// Puts the four notes into their memos. The memos are filled even when the tab is hidden, so they
// do not keep the texts of an earlier display.
void TItemInformationForm::ShowNotes()
{
    TItemRecord& item = GetItemRecord();
    const bool empty = item.GetPublicNote().empty() && item.GetStaffNote().empty() &&
                       item.GetCheckOutAlert().empty() && item.GetCheckInAlert().empty();
    // The tab is hidden when all four notes are empty and nobody could enter one, that is, outside
    // editing or when only statuses can be edited. A single non-empty note keeps it visible in
    // every mode.
    NotesTabSheet->SetTabVisible(!(empty && (!editing_ || statusOnly_)));
    PublicNotesMemo->SetText(item.GetPublicNote());
    StaffNotesMemo->SetText(item.GetStaffNote());
    CheckOutAlertMemo->SetText(item.GetCheckOutAlert());
    CheckInAlertMemo->SetText(item.GetCheckInAlert());
}

// Fills the statistics labels by caption. A new record has no statistics yet, so the tab is
// hidden, the item ID is blanked and the method returns before reading the other values.
void TItemInformationForm::ShowStatistics()
{
    const bool hidden = GetState() == rsNew;
    StatisticsTabSheet->SetTabVisible(!hidden);
    TItemRecord& item = GetItemRecord();
    // Finds the label by its exact caption, colon included. A caption that StatisticsLabels does
    // not hold is passed over without an error, so renaming one side alone leaves that label
    // unfilled.
    const auto set = [this](const std::string& caption, const std::string& value) {
        for (auto& [name, label] : StatisticsLabels)
            if (name == caption) label->SetCaption(value);
    };
    set("Item ID:", hidden || item.GetItemID() <= 0 ? std::string() : std::to_string(item.GetItemID()));
    if (hidden) return;
    set("Barcode Date:", ShortDate(item.GetBarcodeDate()));
    set("Last Inventory Date:", ShortDate(item.GetLastInventoryDate()));
    set("Last Circulation Date:", ShortDate(item.GetLastCircDate()));
    set("Date Created:", ShortDate(item.GetCreatedDate()));
    set("Last Modified:", ShortDate(item.GetModifiedDate()));
    set("Temp Circ Since:", ShortDate(item.GetTempCircSince()));
    set("Temp Reserve Since:", ShortDate(item.GetTempReserveSince()));
    set("Temp In House Since:", ShortDate(item.GetTempInHouseSince()));
    set("by Operator ID:", std::to_string(item.GetBarcodeOperatorID()));
    set("Circ Count:", std::to_string(item.GetCircCount()));
    set("Temp Circ Count:", std::to_string(item.GetTempCircCount()));
    set("Reserve Count:", std::to_string(item.GetReserveCount()));
    set("Temp Reserve Count:", std::to_string(item.GetTempReserveCount()));
    set("In House Circ Count:", std::to_string(item.GetInHouseCircCount()));
    set("Temp In House Circ Count:", std::to_string(item.GetTempInHouseCircCount()));
    // A negative ID means nobody is recorded; 0 is still looked up as a user.
    const int32_t inventoriedBy = item.GetLastInventoriedBy();
    set("Last Inventoried By:", inventoriedBy >= 0 ? TUserNameFinder::GetUserDisplayName(inventoriedBy) : std::string());
    set("Stack Request Count:", std::to_string(item.GetStackRequestCount()));
    set("Stack Reservation Count:", std::to_string(item.GetStackReservationCount()));
    set("Issued to Reader Count:", std::to_string(item.GetIssuedToReaderCount()));
    set("Secondary Consultation Count:", std::to_string(item.GetSecondaryConsultationCount()));
    // Without a connection the stack request group counts as switched off and is hidden, and the
    // tab's help context goes to 0 with it.
    const bool stacks = Connection && Connection->GetGeneralParameters().IsStackRequestEnabled();
    ASRStatisticsGroup->SetVisible(stacks);
    StatisticsTabSheet->SetHelpContext(stacks ? 1702 : 0);
}

// Builds one status as tab-separated text for ShowStatuses to split into columns. Ordinary
// statuses go through the formatter. Special ones are put together here as text, start date,
// location, destination and report number, in that order, which has to match the columns of
// StatusList.
std::string TItemInformationForm::StatusLine(const TItemStatus* status, TConnection* connection)
{
    const auto* special = dynamic_cast<const TItemSpecialStatus*>(status);
    if (!special) return TItemStatusFormatter(connection).FormatStatus(status);
    const auto name = [connection](int32_t location) -> std::string {
        // Location -1 means none and gives an empty column instead of a name lookup.
        if (location == -1) return "";
        return connection ? connection->GetCirculationParameters().GetLocationName(location) : std::to_string(location);
    };
    const int32_t code = special->GetCode();
    const bool stack = TItemStatus::IsStackRequestStatus(code);
    std::string text = special->GetText();
    if (stack) {
        static const char* const kStackTexts[] = {"Requested", "Shipping to reading room", "Awaiting consultation",
                                                  "Out to reader", "Shipping to stacks"};
        const std::string key = "ItemStatus" + std::to_string(code);
        // The table is indexed by the code's distance from 9000, so 9002 gives entry 2, "Awaiting
        // consultation", under the key "ItemStatus9002". It has five entries, which means the
        // codes that IsStackRequestStatus accepts must lie in 9000 to 9004; a new code needs a new
        // entry here.
        text = FormText(key.c_str(), kStackTexts[code - 9000]);
    }
    // The destination is filled in for stack requests and codes 5700 and 5705. For others the
    // column is empty but its tab is still written, which keeps the report number in the fifth
    // column.
    const bool destination = stack || code == 5700 || code == 5705;
    return text + "\t" + FormatDateTime("ddddd", special->GetStartDate()) + "\t" + name(special->GetLocation()) + "\t" +
           (destination ? name(special->GetToLocation()) : std::string()) + "\t" +
           std::to_string(special->GetReportNumber());
}

// Rebuilds the status list from the record. The list is cleared first, so repeated calls do not
// pile up rows.
void TItemInformationForm::ShowStatuses()
{
    TItemRecord& item = GetItemRecord();
    // Hidden just for a record that is open without being edited and has no statuses; in the new
    // and locked states the tab stays, even when empty.
    StatusTabSheet->SetTabVisible(!(GetState() == rsOpen && item.GetStatusCount() == 0));
    StatusList->GetItems().Clear();
    // Statuses are numbered from 1, so the loop runs up to and including the count.
    for (int i = 1; i <= item.GetStatusCount(); ++i) {
        const std::string line = StatusLine(item.GetStatus(i), Connection);
        TListItem* row = StatusList->GetItems().Add();
        std::size_t start = 0;
        bool first = true;
        // Splits the line at its tabs: the first part becomes the caption, the others subitems.
        // Empty parts are kept so later columns stay in place: "A\t\tB" gives the caption "A" and
        // the subitems "" and "B". The last part has no tab after it, so the test for the end
        // comes after the part has been added.
        while (true) {
            const std::size_t tab = line.find('\t', start);
            const std::string column = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            if (first) row->SetCaption(column);
            else row->GetSubItems().Add(column);
            first = false;
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
    }
    if (StatusList->GetItems().GetCount() > 0) StatusList->SetItemIndex(0);
    SetStatusButtons();
}

// Shows the title by running the bibliographic record through a view chosen for its record type
// and bibliographic level; TBibCallback takes the resulting lines into the grid. The grid is
// cleared before the record is tested, so an item without a record shows an empty grid, not the
// previous title. An exception becomes a message and leaves the rest of the form working.
void TItemInformationForm::ShowBibliographicInformation()
{
    LoadBibliographicRecord();
    BibInfoGrid->GetItems().Clear();
    if (!bibRecord_) return;
    try {
        std::shared_ptr<IView> view = TViewFactory::CreateView(Connection, kBibView,
                                                               TMARCGeneralAdapter::GetRecordType(*bibRecord_),
                                                               TMARCGeneralAdapter::GetBibLevel(*bibRecord_));
        if (!view) return;
        auto presentation =
            TViewPresentationFactory::CreateListCallbackPresentation(std::make_shared<TBibCallback>(*this), 3, 0);
        TListViewMARCCombiner(view->GetFields(bibRecord_->GetRecordSyntax()), presentation, *bibRecord_).Write(0);
    } catch (const std::exception& error) {
        if (messages_) messages_->AddMessage(error.what());
    }
}

// Searches for the item's parent by its ID: a term search for a bibliographic parent, a holdings
// search for a holdings parent. The result is empty for another parent type, without a connection,
// when the search finds nothing or is not valid, and when an exception is thrown, so callers have
// one case to test.
TPartialPtr<TXarRecord> TItemInformationForm::FetchParentRecord()
{
    if (!Connection) return {};
    TItemRecord& item = GetItemRecord();
    const std::string id = std::to_string(item.GetParentRecordID());
    try {
        const int32_t type = item.GetParentRecordType();
        if (type != kBibType && type != kHoldingsType) return {};
        TAPISearchPtr search =
            type == kBibType ? TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 1, kBibUse, id)
                             : TAPIHoldingsSearch::CreateSearch(SearchConnectionOf(*Connection), id, 1, kHoldingsUse);
        // This request field is set for the bibliographic search alone, and before Execute, since
        // the request is sent there.
        if (type == kBibType) search->GetSearchRequest().SetString(3, "B I1");
        search->Execute();
        // The validator looks at the executed search, and the count is tested as well, because a
        // valid search may still have no record 1 to extract.
        TSearchValidator validator(search.get());
        if (validator.GetValid() && search->GetResultCount() > 0) return search->ExtractRecord(1);
    } catch (const std::exception&) {
        // no parent record: nothing shown
    }
    return {};
}

// Loads the record once and keeps it in bibRecord_. If the fetch fails, bibRecord_ stays empty and
// the next display tries again. The parent is dropped at the end of the method, so the MARC record
// inside it is cloned. A parent that is empty or not an OPAC record gives a null cast and changes
// nothing.
void TItemInformationForm::LoadBibliographicRecord()
{
    if (bibRecord_) return;
    TPartialPtr<TXarRecord> parent = FetchParentRecord();
    if (auto* opac = dynamic_cast<IOPACRecord*>(parent.get()))
        if (TMARCRec* marc = opac->GetMARCRecord()) bibRecord_ = marc->Clone();
}

// Fetches the holdings record on first need and keeps it in holdingsRecord_; later calls return at
// once. It stays empty for an item whose parent is not a holdings record, so callers must test it
// before use.
void TItemInformationForm::LoadHoldingsRecord()
{
    if (holdingsRecord_ || !Connection) return;
    TItemRecord& item = GetItemRecord();
    if (item.GetParentRecordType() != kHoldingsType) return;
    holdingsRecord_ = TAPIHoldingsSearch::FetchRecord(SearchConnectionOf(*Connection),
                                                      std::to_string(item.GetParentRecordID()), 5, kHoldingsUse);
}

// --- Units ------------------------------------------------------------------

bool TItemInformationForm::HoldingsHas853()
{
    // Field 853 holds the captions and pattern that enumerated units are built on. Without a
    // manager or a holdings parent the answer is false before any fetch; otherwise this may
    // trigger the first load of the holdings record.
    if (!manager_ || GetItemRecord().GetParentRecordType() != kHoldingsType) return false;
    LoadHoldingsRecord();
    return holdingsRecord_ && holdingsRecord_->FindTag(853, 0) != nullptr;
}

// Formats the item's units against the given record, which may be null, as may the search
// connection handed over when the form has none.
std::string TItemInformationForm::FormattedUnits(const TMARCRec* record)
{
    std::string text;
    TItemUnitsFormatter(&GetItemRecord(), Connection ? SearchConnectionOf(*Connection) : nullptr, record)
        .GetUnitsText(text);
    return text;
}

// Switches the units edit between formatted text, which is generated and so read-only on a grey
// ground, and plain text the user can type. formattedUnits_ remembers the choice for
// EnableUnitsActions, so the flag and the look of the edit should be changed here together.
void TItemInformationForm::SetUnitsDisplay(bool formatted, bool enabled)
{
    formattedUnits_ = formatted;
    UnitsEdit->SetEnabled(enabled);
    UnitsEdit->SetReadOnly(formatted);
    UnitsEdit->SetColor(formatted ? clBtnFace : clDefault);
}

void TItemInformationForm::ShowUnits()
{
    TItemRecord& item = GetItemRecord();
    // Setting the radios below can run their click handler. While this flag is set UnitsRadioClick
    // returns at once, so merely showing an item does not write a units type back to the record.
    showingUnits_ = true;
    switch (item.GetUnitsType()) {
    case 1:
        UnitsEnumRadio->SetChecked(true);
        // Enumerated units are formatted against the holdings record when that is the parent, and
        // against the bibliographic record otherwise.
        UnitsEdit->SetText(FormattedUnits(item.GetParentRecordType() == kHoldingsType ? holdingsRecord_.get()
                                                                                      : bibRecord_.get()));
        SetUnitsDisplay(true, true);
        break;
    case 2:
        UnitsFreeTextRadio->SetChecked(true);
        UnitsEdit->SetText(item.GetUnits());
        SetUnitsDisplay(false, ItemElementsEnabled());
        break;
    // Type 0 and any unknown type show as "none": the edit is emptied and disabled.
    default:
        UnitsNoneRadio->SetChecked(true);
        UnitsEdit->SetText("");
        SetUnitsDisplay(false, false);
        break;
    }
    showingUnits_ = false;
    // Runs last because it reads the checked radio and formattedUnits_, both set above.
    EnableUnitsActions();
}

// Handles a click by the user: the new type goes into the record at once and the edit is refilled
// to match. Choosing free text brings back the text stored in the record, not the formatted text
// that was on screen; EditUnitsText is the way to keep the latter.
void TItemInformationForm::UnitsRadioClick(int type)
{
    if (showingUnits_ || !manager_) return;
    TItemRecord& item = GetItemRecord();
    switch (type) {
    case 2:
        item.SetUnitsType(2);
        UnitsEdit->SetText(item.GetUnits());
        SetUnitsDisplay(false, ItemElementsEnabled());
        break;
    case 1: {
        item.SetUnitsType(1);
        const int32_t parent = item.GetParentRecordType();
        // The record follows the parent type, and a parent of neither type gives null.
        const TMARCRec* record =
            parent == kBibType ? bibRecord_.get() : parent == kHoldingsType ? holdingsRecord_.get() : nullptr;
        UnitsEdit->SetText(FormattedUnits(record));
        SetUnitsDisplay(true, true);
        break;
    }
    default:
        item.SetUnitsType(0);
        UnitsEdit->SetText("");
        SetUnitsDisplay(false, false);
        break;
    }
    EnableUnitsActions();
}

// Sets which units controls can be used. Enumeration needs editable item elements and a holdings
// record with field 853; the pattern editor button also needs the enumeration radio to be
// selected. Turning the units into text needs just the first of these.
void TItemInformationForm::EnableUnitsActions()
{
    const bool elements = ItemElementsEnabled();
    const bool patterned = elements && HoldingsHas853();
    UnitsEnumRadio->SetEnabled(patterned);
    UnitsEditBtn->SetEnabled(patterned && UnitsEnumRadio->GetChecked());
    UnitsEditTextBtn->SetEnabled(elements);
    // A formatted edit is left as SetUnitsDisplay set it, since it is read-only anyway. A plain
    // one accepts input only while free text is selected.
    if (!formattedUnits_) UnitsEdit->SetEnabled(elements && UnitsFreeTextRadio->GetChecked());
}

// Turns the units on screen into free text the user can go on editing, for example a generated
// enumeration that needs a small change. The record gets type 2 here, while the text itself
// reaches it in StoreUnits.
void TItemInformationForm::EditUnitsText()
{
    if (!manager_ || !ItemElementsEnabled()) return;
    const std::string text = UnitsEdit->GetText();
    // Keeps UnitsRadioClick from reacting to the change of radio; it would replace the edit's text
    // with the free text stored in the record.
    showingUnits_ = true;
    UnitsFreeTextRadio->SetChecked(true);
    showingUnits_ = false;
    GetItemRecord().SetUnitsType(2);
    SetUnitsDisplay(false, true);
    UnitsEdit->SetText(text);
    EnableUnitsActions();
}

// Opens the units editor on the holdings record, loads it with the item's pattern and values, and
// writes them back when it is closed with OK. Any other result leaves the item as it was. Without
// a holdings record there are no patterns to offer, so the editor is deleted unopened.
void TItemInformationForm::EditUnitsClick()
{
    if (!manager_) return;
    auto* editor = Create<TItemUnitsEditor>(this);
    LoadHoldingsRecord();
    if (!holdingsRecord_) {
        delete editor;
        return;
    }
    TItemRecord& item = GetItemRecord();
    editor->SetHoldingsRecord(holdingsRecord_.get());
    editor->SelectPatternByLink(item.GetPatternLink());
    editor->SetAdd863(item.AddsHoldings863());
    editor->SetEnumerationValues(item.GetEnumerationValues());
    editor->SetEnumerationValues2(item.GetEnumerationValues2());
    editor->SetChronologyValues(item.GetChronologyValues());
    editor->SetChronologyValues2(item.GetChronologyValues2());
    if (editor->ShowModal() == mrOk) {
        item.SetPatternLink(editor->GetPatternLink());
        // The choice is kept twice, as the member and as tag 200, which is written when set and
        // removed when not. Both have to change together.
        item.AddHoldings863 = editor->GetAdd863();
        if (editor->GetAdd863()) item.WriteTag(200, ElementValue(1));
        else
            item.RemoveTag(200);
        // Each of the four lists is written back only if the editor returns something in it; an
        // empty one leaves the item's stored values in place.
        if (auto values = editor->GetEnumerationValues(); !values.empty()) item.SetEnumerationValues(values);
        if (auto values = editor->GetEnumerationValues2(); !values.empty()) item.SetEnumerationValues2(values);
        if (auto values = editor->GetChronologyValues(); !values.empty()) item.SetChronologyValues(values);
        if (auto values = editor->GetChronologyValues2(); !values.empty()) item.SetChronologyValues2(values);
        UnitsEdit->SetText(FormattedUnits(nullptr));
    }
    delete editor;
}

// Copies the units group into the record. The edit's text is stored for free text alone; with
// enumeration selected the edit holds formatted text, which is derived from other fields and must
// not be saved as units.
void TItemInformationForm::StoreUnits()
{
    TItemRecord& item = GetItemRecord();
    if (UnitsFreeTextRadio->GetChecked()) {
        item.SetUnits(UnitsEdit->GetText());
        item.SetUnitsType(2);
    } else if (UnitsEnumRadio->GetChecked()) {
        item.SetUnitsType(1);
    } else {
        item.SetUnitsType(0);
    }
}

// --- Barcode History ----------------------------------------------------------

void TItemInformationForm::BuildBarcodeHistory()
{
    // Creates the tab and a tree whose nodes carry no text, just an int index into oldBarcodes_.
    // The handlers below look up the entry when the tree asks for text or sorts, so sorting moves
    // the nodes while oldBarcodes_ keeps its order.
    BarcodeHistoryTabSheet = NewSheet(this, ItemPageControl, "BarcodeHistoryTabSheet", "Barcode History");
    BarcodeHistoryTree = new TStringTree(this);
    BarcodeHistoryTree->SetName("BarcodeHistoryTree");
    BarcodeHistoryTree->AddColumn("Old Barcode", 160);
    BarcodeHistoryTree->AddColumn("First Used Date", 170);
    BarcodeHistoryTree->AddColumn("Last Used Date", 170);
    BarcodeHistoryTree->SetHeaderVisible(true);
    BarcodeHistoryTree->SetRowSelect(true);
    BarcodeHistoryTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        // The cast must name the type that ShowBarcodeHistory stores, a plain int; std::any_cast
        // throws for another type, even another integer type.
        const auto index = static_cast<std::size_t>(std::any_cast<int>(node->Data));
        if (index >= oldBarcodes_.size()) return;
        IOldItemBarcode& entry = *oldBarcodes_[index];
        if (column == 0) text = entry.GetBarcode();
        else
            text = FormatDateTime("ddddd tt", column == 1 ? entry.GetFirstUsedDate() : entry.GetLastUsedDate());
    };
    // Returns -1, 0 or 1 for the order of two rows. Barcodes are compared without regard to case,
    // on copies, so "Ab1" equals "aB1". Dates are compared by value, since their displayed text
    // would sort by day or month first in many locales.
    BarcodeHistoryTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        IOldItemBarcode& x = *oldBarcodes_[static_cast<std::size_t>(std::any_cast<int>(a->Data))];
        IOldItemBarcode& y = *oldBarcodes_[static_cast<std::size_t>(std::any_cast<int>(b->Data))];
        if (column == 0) {
            std::string left = x.GetBarcode(), right = y.GetBarcode();
            for (std::string* text : {&left, &right})
                for (char& c : *text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return left < right ? -1 : left > right ? 1 : 0;
        }
        const TDateTime left = column == 1 ? x.GetFirstUsedDate() : x.GetLastUsedDate();
        const TDateTime right = column == 1 ? y.GetFirstUsedDate() : y.GetLastUsedDate();
        return left < right ? -1 : left > right ? 1 : 0;
    };
    BarcodeHistoryTree->OnHeaderClick = [this](TObject*, int column) { BarcodeHistoryHeaderClick(column); };
    BarcodeHistoryTabSheet->SetColumnLayout().Add(BarcodeHistoryTree, 1);
}

// Copies the entries into oldBarcodes_ and adds one node for each, numbered from 0. The list is
// filled before the nodes are added, because their text comes from it. The tab is hidden when the
// item has had no other barcode.
void TItemInformationForm::ShowBarcodeHistory()
{
    oldBarcodes_.clear();
    for (const auto& entry : GetItemRecord().GetOldBarcodes()) oldBarcodes_.push_back(entry);
    BarcodeHistoryTabSheet->SetTabVisible(!oldBarcodes_.empty());
    BarcodeHistoryTree->Clear();
    for (int i = 0; i < static_cast<int>(oldBarcodes_.size()); ++i) BarcodeHistoryTree->AddChild(nullptr, i);
}

void TItemInformationForm::BarcodeHistoryHeaderClick(int column)
{
    // Each click on a column reverses its direction.
    historyDescending_ = column == historySortColumn_ ? !historyDescending_ : false;
    // Stored after the comparison above, which needs the previous column. If column 0 is sorted
    // ascending, a click on it gives descending, and a click on column 1 then starts ascending
    // again.
    historySortColumn_ = column;
    BarcodeHistoryTree->SortTree(column, historyDescending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

// --- Acquisitions -------------------------------------------------------------

namespace {

// An amount as "<value> <code>" with the workstation's decimal separator.
std::string AmountText(const TCurrencyUnit& amount)
{
    // The decimal point is swapped for the workstation's separator, so a value of "12.50" with
    // code "EUR" reads "12,50 EUR" where the separator is a comma.
    std::string text = amount.GetValue().ToString();
    const char separator = FormatSettings().DecimalSeparator;
    for (char& c : text)
        if (c == '.') c = separator;
    return text + " " + amount.GetCurrencyCode();
}

// Shows an amount in a label and, if a combo is passed, its currency as that combo's sole entry. A
// null amount clears both. Pass nullptr for the combo when the amount has none beside it.
void ShowAmount(TLabel* label, TComboBox* currency, const std::unique_ptr<TCurrencyUnit>& amount)
{
    label->SetCaption(amount ? AmountText(*amount) : "");
    if (!currency) return;
    currency->GetItems().Clear();
    if (amount) currency->GetItems().Add(amount->GetCurrencyCode());
    currency->SetItemIndex(amount ? 0 : -1);
}

}  // namespace

// Creates the Acquisitions tab: its controls, their places in the grid and the popup menu. No item
// data is read here; ShowAcquisitions fills the controls and EnableAcquisitionsFields decides
// which can be used.
void TItemInformationForm::BuildAcquisitions()
{
    AcquisitionsTabSheet = NewSheet(this, ItemPageControl, "AcquisitionsTabSheet", "Acquisitions");
    PurchaseOrderIdEdit = NewEdit(this, "PurchaseOrderIdEdit");
    POLineNumberEdit = NewEdit(this, "POLineNumberEdit");
    UseDateCheckBox = NewCheck(this, "UseDateCheckBox", "Use Date:");
    ReceiptDatePicker = new TDateTimePicker(this);
    ReceiptDatePicker->SetName("ReceiptDatePicker");
    InvoiceNumberEdit = NewEdit(this, "InvoiceNumberEdit");
    VendorLabel = NewLabel(this, "VendorLabel", "");
    InvoiceCurrencyCombo = NewCombo(this, "InvoiceCurrencyCombo", TComboBoxStyle::csDropDownList);
    InvoiceCurrencyCombo->SetEnabled(false);
    InvoiceUnitPriceLabel = NewLabel(this, "InvoiceUnitPriceLabel", "");
    InvoiceUnitDiscountLabel = NewLabel(this, "InvoiceUnitDiscountLabel", "");
    InvoiceUnitFeeLabel = NewLabel(this, "InvoiceUnitFeeLabel", "");
    InvoiceFeesTree = new TStringTree(this);
    InvoiceFeesTree->SetName("InvoiceFeesTree");
    InvoiceFeesTree->AddColumn("Fee", 160);
    InvoiceFeesTree->AddColumn("Amount", 120);
    InvoiceFeesTree->SetHeaderVisible(true);
    InvoiceFeesTree->SetMinSize(0, 70);
    InvoiceFeesTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        // A node holds an index into feeTexts_, whose pairs are fee name and amount. An index
        // beyond the list leaves the text as it came in.
        const auto index = static_cast<std::size_t>(std::any_cast<int>(node->Data));
        if (index < feeTexts_.size()) text = column == 0 ? feeTexts_[index].first : feeTexts_[index].second;
    };
    ReaderSuggestionStatusLabel = NewLabel(this, "ReaderSuggestionStatusLabel", "");
    RecommendationReasonMemo = NewMemo(this, "RecommendationReasonMemo");
    RecommendationReasonMemo->SetReadOnly(true);
    AdditionalRemarksMemo = NewMemo(this, "AdditionalRemarksMemo");
    AdditionalRemarksMemo->SetReadOnly(true);
    DepreciationRateLabel = NewLabel(this, "DepreciationRateLabel", "");
    MaximumDepreciationLabel = NewLabel(this, "MaximumDepreciationLabel", "");
    BindingCostLabel = NewLabel(this, "BindingCostLabel", "");
    LaminationCostLabel = NewLabel(this, "LaminationCostLabel", "");
    SurchargeLabel = NewLabel(this, "SurchargeLabel", "");
    OriginalPriceCheckBox = NewCheck(this, "OriginalPriceCheckBox", "Original Purchase Price:");
    OriginalPriceCurrencyCombo = NewCombo(this, "OriginalPriceCurrencyCombo", TComboBoxStyle::csDropDownList);
    OriginalPriceEdit = NewEdit(this, "OriginalPriceEdit");
    // The two check boxes govern whether the fields beside them can be used, so each click works
    // out the enabled state again.
    UseDateCheckBox->OnClick = [this](TObject*) { EnableAcquisitionsFields(); };
    OriginalPriceCheckBox->OnClick = [this](TObject*) { EnableAcquisitionsFields(); };

    auto& grid = AcquisitionsTabSheet->SetGridLayout();
    int row = 0;
    // Puts a caption and its field side by side, so each row has room for two pairs, starting at
    // columns 0 and 2. The variable row is captured by reference, so the increments between the
    // calls move later pairs down.
    const auto add = [&](const std::string& caption, TControl* field, int column) {
        grid.Add(NewLabel(this, "", caption, field), row, column);
        grid.Add(field, row, column + 1);
    };
    add("Purchase Order Id:", PurchaseOrderIdEdit, 0);
    add("PO Line Number:", POLineNumberEdit, 2);
    ++row;
    // The check box serves as the caption of the picker, so the two are placed directly instead of
    // through add.
    grid.Add(UseDateCheckBox, row, 0);
    grid.Add(ReceiptDatePicker, row, 1);
    add("Invoice Number:", InvoiceNumberEdit, 2);
    ++row;
    add("Vendor:", VendorLabel, 0);
    add("Invoice Currency:", InvoiceCurrencyCombo, 2);
    ++row;
    add("Invoice Unit Price:", InvoiceUnitPriceLabel, 0);
    add("Invoice Unit Discount:", InvoiceUnitDiscountLabel, 2);
    ++row;
    add("Invoice Unit Fee:", InvoiceUnitFeeLabel, 0);
    add("Reader Suggestion Status:", ReaderSuggestionStatusLabel, 2);
    ++row;
    grid.Add(NewLabel(this, "", "Invoice Line Fee(s):", InvoiceFeesTree), row, 0);
    grid.Add(InvoiceFeesTree, row, 1, 1, 3);
    ++row;
    add("Reason For Recommendation:", RecommendationReasonMemo, 0);
    add("Additional Remarks:", AdditionalRemarksMemo, 2);
    ++row;
    add("Depreciation Rate (Per Year) :", DepreciationRateLabel, 0);
    add("Maximum Depreciation:", MaximumDepreciationLabel, 2);
    ++row;
    add("Binding Cost:", BindingCostLabel, 0);
    add("Lamination Cost:", LaminationCostLabel, 2);
    ++row;
    add("Surcharge:", SurchargeLabel, 0);
    ++row;
    grid.Add(OriginalPriceCheckBox, row, 0);
    grid.Add(OriginalPriceCurrencyCombo, row, 1);
    grid.Add(OriginalPriceEdit, row, 2);

    AcquisitionsPopup = new TPopupMenu(this);
    AcquisitionsPopup->SetName("AcquisitionsPopup");
    const auto entry = [this](const std::string& name, const std::string& caption) {
        auto* item = new TMenuItem(AcquisitionsPopup);
        item->SetName(name);
        item->SetCaption(caption);
        AcquisitionsPopup->GetItems()->Add(item);
        return item;
    };
    InvoiceMenuItem = entry("InvoiceMenuItem", "Invoice");
    // The numbers 0, 1 and 2 passed by the menu entries are the cases of the switch in
    // OpenAcquisitionsWindow.
    InvoiceMenuItem->OnClick = [this](TObject*) { OpenAcquisitionsWindow(0); };
    PurchaseOrderMenuItem = entry("PurchaseOrderMenuItem", "Purchase Order");
    PurchaseOrderMenuItem->OnClick = [this](TObject*) { OpenAcquisitionsWindow(1); };
    VendorMenuItem = entry("VendorMenuItem", "Vendor");
    VendorMenuItem->OnClick = [this](TObject*) { OpenAcquisitionsWindow(2); };
    // Tested each time the menu opens, because the item's invoice number can change while the form
    // is up. The other two entries are not changed here.
    AcquisitionsPopup->OnPopup = [this](TObject*) {
        InvoiceMenuItem->SetEnabled(manager_ && !GetItemRecord().GetInvoiceNumber().empty());
    };
    AcquisitionsTabSheet->SetPopupMenu(AcquisitionsPopup);
}

// Tells whether an open record has any acquisitions value worth a tab. A line number of -1 means
// none, and the two prices count when they are not null. In other states the answer is false,
// whatever the item holds.
bool TItemInformationForm::HasAcquisitionsData()
{
    if (!manager_ || GetState() != rsOpen) return false;
    TItemRecord& item = GetItemRecord();
    return !item.GetPurchaseOrderID().empty() || item.GetPOLineNumber() != -1 || item.HasReceiptDate() ||
           !item.GetInvoiceNumber().empty() || item.GetInvoiceUnitPrice() || item.GetOriginalPurchasePrice();
}

// A denied permission hides the tab in every state. Otherwise a new or locked record gets it even
// when empty, so values can be entered, while an open one gets it only if HasAcquisitionsData
// finds something to show.
bool TItemInformationForm::AcquisitionsTabWanted()
{
    if (!manager_ || IsPermissionDenied("itemInformation.acquisitionsTab")) return false;
    const int state = GetState();
    return state == rsNew || state == rsLocked || HasAcquisitionsData();
}

void TItemInformationForm::ShowAcquisitions()
{
    const bool visible = AcquisitionsTabWanted();
    AcquisitionsTabSheet->SetTabVisible(visible);
    // The controls stay unfilled when the tab is hidden. StoreAcquisitions tests the same
    // visibility, so what is left in them is not written to the item.
    if (!visible) return;
    TItemRecord& item = GetItemRecord();
    PurchaseOrderIdEdit->SetText(item.GetPurchaseOrderID());
    POLineNumberEdit->SetText(item.GetPOLineNumber() == -1 ? "" : std::to_string(item.GetPOLineNumber()));
    UseDateCheckBox->SetChecked(item.HasReceiptDate());
    ReceiptDatePicker->SetDate(item.GetReceiptDate());
    InvoiceNumberEdit->SetText(item.GetInvoiceNumber());
    IItemAcquisitionsLookup& lookup = GetItemAcquisitionsLookup();
    // A vendor or status not found shows nothing, not the last item's.
    VendorLabel->SetCaption(lookup.VendorName(Connection, item.GetVendorID()).value_or(""));
    // The invoice currency combo follows the unit price; the discount and the fee carry their own
    // code in their labels and pass no combo.
    ShowAmount(InvoiceUnitPriceLabel, InvoiceCurrencyCombo, item.GetInvoiceUnitPrice());
    ShowAmount(InvoiceUnitDiscountLabel, nullptr, item.GetInvoiceUnitDiscount());
    ShowAmount(InvoiceUnitFeeLabel, nullptr, item.GetInvoiceUnitFee());
    feeTexts_.clear();
    for (const auto& fee : item.GetInvoiceFees())
        feeTexts_.emplace_back(lookup.FeeName(Connection, fee->GetFeeType()).value_or(""), AmountText(fee->GetAmount()));
    if (!feeTexts_.empty()) {
        InvoiceFeesTree->Clear();
        for (int i = 0; i < static_cast<int>(feeTexts_.size()); ++i) InvoiceFeesTree->AddChild(nullptr, i);
    }
    ReaderSuggestionStatusLabel->SetCaption(
        lookup.ReaderSuggestionStatusName(Connection, item.GetReaderSuggestionStatus()).value_or(""));
    RecommendationReasonMemo->SetText(item.GetRecommendationReason());
    AdditionalRemarksMemo->SetText(item.GetAdditionalRemarks());
    const char separator = FormatSettings().DecimalSeparator;
    DepreciationRateLabel->SetCaption(DepreciationText(item.GetDepreciationRate(), separator));
    MaximumDepreciationLabel->SetCaption(DepreciationText(item.GetMaximumDepreciation(), separator));
    ShowAmount(BindingCostLabel, nullptr, item.GetBindingCost());
    ShowAmount(LaminationCostLabel, nullptr, item.GetLaminationCost());
    ShowAmount(SurchargeLabel, nullptr, item.GetSurcharge());
    const std::unique_ptr<TCurrencyUnit> original = item.GetOriginalPurchasePrice();
    OriginalPriceCurrencyCombo->GetItems().Clear();
    // With no stored price the combo still gets the default currency of TCurrencyUnit, unselected,
    // so that there is a currency to choose once the box is ticked.
    OriginalPriceCurrencyCombo->GetItems().Add(original ? original->GetCurrencyCode() : TCurrencyUnit().GetCurrencyCode());
    OriginalPriceCheckBox->SetChecked(original != nullptr);
    OriginalPriceCurrencyCombo->SetItemIndex(original ? 0 : -1);
    OriginalPriceEdit->SetText(original ? original->GetValue().ToString() : "");
    // Comes last because it reads the two check boxes set above.
    EnableAcquisitionsFields();
}

void TItemInformationForm::EnableAcquisitionsFields()
{
    // Returns quietly if the tab has not been built yet, as the controls below would not exist
    // either.
    if (!AcquisitionsTabSheet) return;
    const bool editing = ItemElementsEnabled();
    // The casts give the braced list one element type; pointers to different control classes could
    // not be deduced as one.
    for (TControl* control : {static_cast<TControl*>(PurchaseOrderIdEdit), static_cast<TControl*>(POLineNumberEdit),
                              static_cast<TControl*>(InvoiceNumberEdit), static_cast<TControl*>(UseDateCheckBox),
                              static_cast<TControl*>(OriginalPriceCheckBox)})
        control->SetEnabled(editing);
    // The date can be changed only while item elements are editable and the "Use Date" box is
    // ticked.
    ReceiptDatePicker->SetEnabled(editing && UseDateCheckBox->GetChecked());
    OriginalPriceEdit->SetEnabled(OriginalPriceCheckBox->GetChecked());
    OriginalPriceCurrencyCombo->SetEnabled(OriginalPriceCheckBox->GetChecked());
}

// Writes the tab's controls back into the item. A hidden tab was not filled by ShowAcquisitions,
// so the early return keeps blank or old values from replacing what the record holds.
void TItemInformationForm::StoreAcquisitions()
{
    if (!AcquisitionsTabSheet->GetTabVisible()) return;
    TItemRecord& item = GetItemRecord();
    item.SetPurchaseOrderID(PurchaseOrderIdEdit->GetText());
    const std::string line = POLineNumberEdit->GetText();
    // Only digits are accepted, nine at most: 999999999 fits in 32 bits, whereas a longer number
    // might not. So "42" is stored as 42, and "", "4a" and a ten-digit text clear the line number.
    if (line.empty() || line.size() > 9 || !AllDigits(line)) item.ClearPOLineNumber();
    else
        item.SetPOLineNumber(static_cast<int32_t>(std::stol(line)));
    item.SetInvoiceNumber(InvoiceNumberEdit->GetText());
    // An unticked box sends 0 whatever day the picker shows.
    item.SetReceiptDate(UseDateCheckBox->GetChecked() ? ReceiptDatePicker->GetDate() : 0);
    if (OriginalPriceCheckBox->GetChecked()) {
        TCurrencyUnit amount;
        const int index = OriginalPriceCurrencyCombo->GetItemIndex();
        // With no currency selected the index is -1, and the amount keeps the default code of
        // TCurrencyUnit.
        if (index >= 0) amount.SetCurrencyCode(OriginalPriceCurrencyCombo->GetItems()[index]);
        std::string text = OriginalPriceEdit->GetText();
        // Turns the workstation's separator into the point before parsing, the reverse of what
        // AmountText does: "12,50" becomes "12.50" where the separator is a comma.
        for (char& c : text)
            if (c == FormatSettings().DecimalSeparator) c = '.';
        try {
            amount.SetValue(TDecimalAmount::Parse(text));
        } catch (const std::exception&) {
        }
        item.SetOriginalPurchasePrice(&amount);
    } else {
        item.SetOriginalPurchasePrice(nullptr);
    }
}

// Opens the window for a menu entry: 0 the invoice, 1 the purchase order, anything else the
// vendor. The IDs come from the record, not from the edits, so text typed but not yet stored has
// no effect here.
void TItemInformationForm::OpenAcquisitionsWindow(int which)
{
    if (!manager_) return;
    TItemRecord& item = GetItemRecord();
    IItemAcquisitionsLookup& lookup = GetItemAcquisitionsLookup();
    switch (which) {
    case 0:
        // Repeats the test made when the menu opens, so an empty invoice number opens nothing even
        // if this is called another way.
        if (!item.GetInvoiceNumber().empty()) lookup.OpenInvoice(Connection, item.GetVendorID(), item.GetInvoiceNumber());
        break;
    case 1: lookup.OpenPurchaseOrder(Connection, item.GetPurchaseOrderID(), 1, 5001); break;
    default: lookup.OpenVendor(Connection, std::to_string(item.GetVendorID()), 0); break;
    }
}

}  // namespace halvex
