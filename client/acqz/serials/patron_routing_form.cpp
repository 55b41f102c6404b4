/*
 * Runs the window that shows one patron's routing lists, and the small dialog that asks for a
 * replacing patron's barcode. A search by patron id fills lists_, and the labels, grid, buttons
 * and popup menu draw on that record and on selected_, a plain pointer into it. Replace and both
 * deletes go through Send, which disables the window and notes the mode that the reply handler
 * reads back; success repeats the search, a refusal shows the old lists again. The view commands
 * look up the selected entry's holdings record and pass the result to other windows. Search and
 * change callbacks watch alive_, so an answer that arrives after closing is dropped.
 */
#include "client/acqz/serials/patron_routing_form.h"

#include <exception>
#include <typeinfo>

#include "client/acqz/serials/routing_window_parts.h"
#include "client/acqz/serials/serials_routing_form.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "client/cat/items/holdings_search.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/protocol/xar_message.h"
#include "components/halvex_grid.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/logger.h"

namespace halvex {

namespace {

constexpr const char* kPatronRoutingUnit = "TPatronRoutingForm";
// The first number goes with the patron id in the search for the lists, the second with an entry
// id in the three holdings lookups.
constexpr int kUsePatronRoutingLists = 5062, kUseRoutedHoldings = 12104;
constexpr const char* kPatronRoutingAttributeSet = "1.2.840.10003.3.1000.24.1";

// Uses -1 as the mark for "no number", then compares the text to tell a real -1 apart: "42" gives
// 42 and true, "4x" gives -1 and false, "-1" gives -1 and true. The value is written even when the
// answer is false.
bool WholeNumber(const std::string& text, int32_t& value)
{
    value = routing_parts::NumberOr(text, -1);
    return value != -1 || text == "-1";
}

// A null record, or one without the tag, gives an empty string, so callers need no check of their
// own.
std::string FirstSubfieldA(const TMARCRec* record, int tag)
{
    TMARCTag* field = record ? record->FindTag(tag, 0) : nullptr;
    return field ? field->GetSubfield('a', 0) : std::string();
}

}  // namespace

TPatronRoutingForm::TPatronRoutingForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PatronRoutingForm");
    SetCaption("Patron Routing");
    SetHelpContext(750);
    PatronGroupBox = new ui::TGroupBox(this);
    PatronGroupBox->SetName("PatronGroupBox");
    PatronGroupBox->SetParent(this);
    auto& patron = PatronGroupBox->SetColumnLayout();
    // Adds one row to the group box and returns only its value label. That label starts empty and
    // is filled by HandleSearchResponse.
    const auto line = [&](const char* caption, const char* name) {
        auto& row = patron.AddRow();
        auto* title = new ui::TLabel(this);
        title->SetCaption(caption);
        title->SetParent(PatronGroupBox);
        auto* value = new ui::TLabel(this);
        value->SetName(name);
        value->SetCaption("");
        value->SetParent(PatronGroupBox);
        row.Add(title);
        row.Add(value, 1);
        return value;
    };
    PatronNameLabel = line("Name:", "PatronNameLabel");
    PatronBarcodeLabel = line("Barcode:", "PatronBarcodeLabel");
    PatronTypeLabel = line("Type:", "PatronTypeLabel");

    // One read-only cell serves all four columns. Its text is fetched through OnGetEditData from
    // CellText, so what the grid shows follows lists_.
    auto* cell = new TWordWrapCell(this);
    cell->SetName("PatronRoutingCell");
    cell->SetCanModify(false);
    cell->SetColor(ui::clWindow);
    PatronRoutingListsGrid = new THalvexGrid(this);
    PatronRoutingListsGrid->SetName("PatronRoutingListsGrid");
    PatronRoutingListsGrid->SetParent(this);
    PatronRoutingListsGrid->SetHelpContext(750);
    cell->SetGrid(PatronRoutingListsGrid);
    PatronRoutingListsGrid->GetColumns().Clear();
    for (const auto& [title, width] :
         std::vector<std::pair<const char*, int>>{{"", 20}, {"Title", 266}, {"Location", 188}, {"Copy", 48}}) {
        THalvexColumn* column = PatronRoutingListsGrid->GetColumns().Add();
        column->SetCaption(title);
        column->SetWidth(width);
        column->SetDefaultCell(cell);
    }
    PatronRoutingListsGrid->SetFixedCols(0);
    PatronRoutingListsGrid->SetFixedRows(1);
    // Row 0 is the fixed heading, so grid row n stands for list entry n - 1. Two rows mean the
    // heading and one blank row, the same shape ResetForm gives an empty list.
    PatronRoutingListsGrid->SetRowCount(2);
    PatronRoutingListsGrid->SetDefaultRowHeight(21);
    PatronRoutingListsGrid->SetOptions((DefaultGridOptions | goRowSelect) & ~goEditing);
    // The grid stays disabled until ResetForm runs, after the first answer has been handled.
    PatronRoutingListsGrid->SetEnabled(false);
    PatronRoutingListsGrid->OnGetEditData = [this](ui::TObject*, int col, int row, TVariant& data) {
        data = CellText(col, row);
    };
    PatronRoutingListsGrid->OnSelectedCell = [this](ui::TObject*, int, int row) {
        PatronRoutingListsGridCellClick(row);
    };

    const auto button = [this](const char* name, const char* caption, int help, std::function<void()> click) {
        return routing_parts::NewButton(this, this, name, caption, help, std::move(click));
    };
    ReplaceBtn = button("ReplaceBtn", "&Replace", 751, [this] { ReplaceBtnClick(); });
    DeleteBtn = button("DeleteBtn", "&Delete", 752, [this] { DeleteBtnClick(); });
    DeleteAllBtn = button("DeleteAllBtn", "Delete &All", 753, [this] { DeleteAllBtnClick(); });
    CloseBtn = button("CloseBtn", "&Close", 1000, [this] { Close(); });

    PatronRoutingPopupMenu = new ui::TPopupMenu(this);
    PatronRoutingPopupMenu->SetName("PatronRoutingPopupMenu");
    ui::AddWhatsThisItem(*PatronRoutingPopupMenu, this, "WhatsThisMenuItem");
    const auto item = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* made = new ui::TMenuItem(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->OnClick = [click](ui::TObject*) { click(); };
        PatronRoutingPopupMenu->GetItems()->Add(made);
        return made;
    };
    // Stands between the help item added above and the three view items added below; the order of
    // the Add calls is the order in the menu.
    auto* separator = new ui::TMenuItem(this);
    separator->SetCaption("-");
    PatronRoutingPopupMenu->GetItems()->Add(separator);
    ViewBibRecordPopupItem = item("ViewBibRecordPopupItem", "View &Bibliographic Record",
                                  [this] { ViewBibRecordPopupItemClick(); });
    ViewHoldingsRecordPopupItem =
        item("ViewHoldingsRecordPopupItem", "View &Holdings Record", [this] { ViewHoldingsRecordPopupItemClick(); });
    ViewHoldingsRoutingListPopupItem = item("ViewHoldingsRoutingListPopupItem", "View Holdings &Routing List",
                                            [this] { ViewHoldingsRoutingListPopupItemClick(); });
    // Decided anew each time the menu opens, because the lists change with every reload. With no
    // entries the separator goes too, so no lone line is left under the help item. The test is on
    // the list count, not on the selection, so the click handlers check selected_ themselves.
    PatronRoutingPopupMenu->OnPopup = [this, separator](ui::TObject*) {
        const bool any = lists_ && lists_->GetCount() > 0;
        separator->SetVisible(any);
        ViewBibRecordPopupItem->SetVisible(any);
        ViewHoldingsRecordPopupItem->SetVisible(any);
        ViewHoldingsRoutingListPopupItem->SetVisible(any);
    };
    PatronRoutingListsGrid->SetPopupMenu(PatronRoutingPopupMenu);

    auto& column = SetColumnLayout();
    column.Add(PatronGroupBox);
    column.Add(PatronRoutingListsGrid, 1);
    auto& buttons = column.AddRow();
    for (ui::TButton* b : {ReplaceBtn, DeleteBtn, DeleteAllBtn}) buttons.Add(b);
    buttons.AddStretch();
    buttons.Add(CloseBtn);
    SetMinSize(573, 327);
    // Has to come after the buttons are made. With lists_ still null it disables the three change
    // buttons and leaves Close enabled.
    EnableButtonsForRow();
    // The flag is cleared at closing and not only in the destructor, so an answer that arrives
    // between closing and the actual freeing finds it false and does nothing.
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        *alive_ = false;
        action = ui::TCloseAction::caFree;
    };
}

// Covers a window that is destroyed without having been closed first.
TPatronRoutingForm::~TPatronRoutingForm() { *alive_ = false; }

std::string TPatronRoutingForm::UnitMessage(const std::string& key, const char* english) const
{
    return routing_parts::UnitText(kPatronRoutingUnit, key, english);
}

// Steps only, never the patron's name or barcode.
void TPatronRoutingForm::Trace(const char* step) const { GetLogger().Log("PatronRouting: %s", step); }

// Returns nullptr without a connection. The record is cloned because the window keeps it for later
// reloads, after the caller's own may be gone. The release check comes last because an answer
// handled inside the request can already have closed the window, as a record of the wrong type
// does.
TPatronRoutingForm* TPatronRoutingForm::ShowForPatron(TConnection* connection, const TMARCRec& patron)
{
    if (!connection) return nullptr;
    auto* window = routing_parts::OpenOrNew<TPatronRoutingForm>(connection);
    window->RequestRoutingLists(patron.Clone());
    return window->IsReleased() ? nullptr : window;
}

// Starts the search and returns; the lists are filled by HandleSearchResponse, which may run
// before or after this method ends. A null patron means a reload: the record kept from the first
// call is used again.
void TPatronRoutingForm::RequestRoutingLists(TPartialPtr<TMARCRec> patron)
{
    Trace("RequestRoutingLists: start processing.");
    formMode_ = doSearch;
    if (patron) patron_ = std::move(patron);
    patronId_ = RoutingPatronIdText(patron_.get());
    TConnection* connection = GetConnection();
    if (!connection) return;
    try {
        // The search is kept in a member so that it outlives this call while its answer is
        // pending. A reload replaces the previous one.
        search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 1,
                                               kUsePatronRoutingLists, patronId_);
        // Search and present must name the same result set, since the present request fetches
        // records from the set the search has filled. The record syntax below is set on both for
        // the same reason: HandleSearchResponse accepts only a patron routing list record.
        search_->GetSearchRequest().SetString(1, "PATROUTING");
        search_->GetPresentRequest().SetResultSetId("PATROUTING");
        search_->GetSearchRequest().SetString(5, kSerialsPatronRoutingListSyntax);
        search_->GetPresentRequest().SetPreferredRecordSyntax(kSerialsPatronRoutingListSyntax);
        search_->GetSearchRequest().GetQuery().SetAttributeSet(kPatronRoutingAttributeSet);
        // The callback holds a weak reference, so it does not keep the flag alive. It runs only if
        // the flag still exists and is still true; a destroyed window fails the first test, a
        // closed one the second.
        std::weak_ptr<bool> alive = alive_;
        search_->ExecuteAndNotify(
            [this, alive](TObject*, TObject*, TAPISearch* search) {
                if (const auto flag = alive.lock(); flag && *flag) HandleSearchResponse(search);
            },
            this);
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("TPatronRoutingForm.RequestRoutingLists: ") + typeid(e).name() +
                           " has been raised: " + e.what(),
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
    Trace("RequestRoutingLists: finish processing.");
}

// Turns the answer into lists_, then fills the labels and redraws. On a search error it returns
// before touching lists_, so the entries loaded earlier stay in place.
void TPatronRoutingForm::HandleSearchResponse(TAPISearch* search)
{
    Trace("HandleSearchResponse: start processing.");
    if (!search) return;
    // No hits is a patron on no list, not an error.
    if (search->InErrorState()) {
        search->ShowErrors();
        return;
    }
    // Both go together: selected_ points into lists_ and would dangle if it outlived the old
    // record.
    lists_.reset();
    selected_ = nullptr;
    // All of a patron's lists come back inside a single record, so the result count tells whether
    // there is such a record, not how many lists there are. For a patron on two lists it is 1, and
    // lists_->GetCount() is 2.
    if (search->GetResultCount() == 1) {
        auto* found = dynamic_cast<TXarRecSerialsPatronRoutingList*>(search->FindRecord(1));
        if (!found) {
            ui::MessageDlg(UnitMessage("InvalidRecordType", "Invalid record type returned. Please report this error."),
                           ui::TMsgDlgType::mtError, ui::mbOK);
            Close();
            return;
        }
        // The window builds a record object of its own, because found is only a pointer obtained
        // from the search, and the search is replaced at the next reload.
        lists_ = std::make_unique<TXarRecSerialsPatronRoutingList>(found->GetRecordSyntax(), found->GetData());
    } else {
        int32_t id = 0;
        // The answer is not checked, so an id that is no number goes into the record as -1. The
        // change requests do not read it from there; they parse patronId_ again through
        // PatronNumber.
        WholeNumber(patronId_, id);
        TBERValue body = TBERValue::Sequence(ber_tables::T380);
        // Builds a record without entries from the patron record, so the code below handles both
        // cases alike. Slot 0 is the id, 1 the name, 2 the type and 3 the barcode; the labels read
        // slots 1 to 3, so this order must match theirs.
        body[0] = TBERValue::Integer(id);
        body[1] = TBERValue::Text(FirstSubfieldA(patron_.get(), 100));
        body[2] = TBERValue::Text(FirstSubfieldA(patron_.get(), 30));
        TMARCTag* barcode = patron_ ? patron_->FindTag(15, 0) : nullptr;
        // The field's text: its subfields without their codes.
        body[3] = TBERValue::Text(barcode ? barcode->GetSubfield('a', 0) : std::string());
        lists_ = std::make_unique<TXarRecSerialsPatronRoutingList>(kSerialsPatronRoutingListSyntax, std::move(body));
    }
    const TBERValue& data = lists_->GetData();
    PatronNameLabel->SetCaption(SlotOf(data, 1).IsPresent() ? SlotOf(data, 1).GetText() : std::string());
    PatronBarcodeLabel->SetCaption(SlotOf(data, 3).IsPresent() ? SlotOf(data, 3).GetText() : std::string());
    PatronTypeLabel->SetCaption(SlotOf(data, 2).IsPresent() ? SlotOf(data, 2).GetText() : std::string());
    ResetForm();
    Trace("HandleSearchResponse: finish processing.");
}

// Brings the window back to its idle state: mode cleared, window and grid enabled, first row
// selected. It serves both a finished load and a refused change, where lists_ is still the old
// record.
void TPatronRoutingForm::ResetForm()
{
    formMode_ = doNone;
    const int count = lists_ ? lists_->GetCount() : 0;
    SetEnabled(true);
    PatronRoutingListsGrid->SetEnabled(true);
    // One row more than the entries, for the heading: 3 entries need 4 rows. An empty list keeps
    // 2, so that row 1 exists for the SetRow call below.
    PatronRoutingListsGrid->SetRowCount(count > 0 ? count + 1 : 2);
    PatronRoutingListsGrid->Invalidate();
    Show();
    if (PatronRoutingListsGrid->CanFocus()) PatronRoutingListsGrid->SetFocus();
    PatronRoutingListsGrid->SetRow(1);
    // Called directly so that selected_ is set from the current lists_ whether or not moving the
    // row raises the grid's own event.
    PatronRoutingListsGridCellClick(1);
}

// The heading row is ignored and leaves the selection as it was. A row beyond the entries, such as
// the blank row of an empty list, clears it, which disables the change buttons.
void TPatronRoutingForm::PatronRoutingListsGridCellClick(int row)
{
    if (row < 1) return;
    selected_ = lists_ && row <= lists_->GetCount() ? lists_->GetItem(row - 1) : nullptr;
    EnableButtonsForRow();
}

void TPatronRoutingForm::EnableButtonsForRow()
{
    const bool entry = lists_ && lists_->GetCount() > 0 && selected_;
    ReplaceBtn->SetEnabled(entry);
    DeleteBtn->SetEnabled(entry);
    DeleteAllBtn->SetEnabled(entry);
    CloseBtn->SetEnabled(true);
}

// Out of range rows, the heading included, give an empty text. An entry that is null still shows
// its number and a marker as its title, while location and copy stay blank.
std::string TPatronRoutingForm::CellText(int col, int row) const
{
    if (!lists_ || row < 1 || row > lists_->GetCount()) return {};
    const TXarSerialsPatronRoutingListItem* entry = lists_->GetItem(row - 1);
    switch (col) {
    case kNumber: return std::to_string(row);
    case kTitle: return entry ? entry->GetTitle() : "~ Corrupted Record ~";
    case kLocation: {
        // The cast is there because this method is const and the connection is reached through the
        // non-const window. Without a connection the location is blank, as its name is looked up
        // in the circulation parameters.
        TConnection* connection = const_cast<TPatronRoutingForm*>(this)->GetConnection();
        return connection && entry ? connection->GetCirculationParameters().GetLocationName(entry->GetLocationId())
                                   : std::string();
    }
    case kCopy: return entry ? entry->GetText() : std::string();
    default: return {};
    }
}

bool TPatronRoutingForm::PatronNumber(int32_t& id)
{
    if (WholeNumber(patronId_, id)) return true;
    ui::MessageDlg(UnitMessage("CorruptRecord", "The record is corrupted."), ui::TMsgDlgType::mtError, ui::mbOK);
    return false;
}

// Shared path of all three changes. The caller has already validated and confirmed; what is only
// the prefix for the text shown when sending throws.
void TPatronRoutingForm::Send(TXarPDU& request, TFormMode mode, const char* what)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    // Mode and disabling come before the send, because the reply handler reads the one and leads
    // to undoing the other, and must find both in place however early it runs. Disabling also
    // keeps the user from starting a second change meanwhile.
    formMode_ = mode;
    SetEnabled(false);
    try {
        std::weak_ptr<bool> alive = alive_;
        connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            if (const auto flag = alive.lock(); flag && *flag) HandleChangeResponse(std::move(reply));
        });
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string(what) + typeid(e).name() + " has been raised: " + e.what(), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        // No reply will lead to ResetForm after a failed send, so the window is enabled here.
        SetEnabled(true);
    }
}

// Checks the selection first, then the id, with a message for either failure. On true, selected_
// is not null and id is filled in.
bool TPatronRoutingForm::SelectedChangeAllowed(int32_t& id)
{
    if (!selected_) {
        ui::MessageDlg(UnitMessage("CorruptRecord", "The record is corrupted."), ui::TMsgDlgType::mtInformation,
                       ui::mbOK);
        return false;
    }
    return PatronNumber(id);
}

void TPatronRoutingForm::ReplaceBtnClick()
{
    Trace("ReplaceBtnClick: start processing.");
    int32_t id = 0;
    if (!SelectedChangeAllowed(id)) return;
    formMode_ = doReplace;
    std::string barcode;
    {
        // The inner block limits the dialog's life: the barcode is copied out as a string, and the
        // dialog is gone before the request is built.
        TSerialsReplacePatronForm dialog(this);
        dialog.SetConnection(GetConnection());
        if (dialog.ShowModal() != ui::mrOk) {
            // Cancelling sends nothing, so no reply would clear the mode set above.
            formMode_ = doNone;
            return;
        }
        barcode = dialog.GetReplacementBarcode();
    }
    TXarSerialsReplaceRoutingListPatronRequest request(GetConnection());
    request.SetPatronId(id);
    request.SetEntryId(selected_->GetEntryId());
    request.SetFlag(false);
    // The server looks the barcode up. A barcode it refuses comes back as a diagnostic, which
    // HandleChangeResponse shows.
    request.SetNewPatronBarcode(barcode);
    Send(request, doReplace, "Patron Replace: ");
    Trace("ReplaceBtnClick: finish processing.");
}

void TPatronRoutingForm::DeleteBtnClick()
{
    Trace("DeleteBtnClick: start processing.");
    int32_t id = 0;
    if (!SelectedChangeAllowed(id)) return;
    if (ui::MessageDlg(UnitMessage("PatronRemoved", "The patron will be removed from this routing list.  Continue?"),
                       ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    TXarSerialsDeleteRoutingListPatronRequest request(GetConnection());
    request.SetPatronId(id);
    // The entry id takes the place of the list id here; the view commands use the same id to find
    // the holdings record.
    request.SetRoutingListId(selected_->GetEntryId());
    Send(request, doDelete, "Patron Delete: ");
}

// Needs no selection, only a non-empty list and a numeric patron id. The list is checked here as
// well as through the button state, since the method can be called directly.
void TPatronRoutingForm::DeleteAllBtnClick()
{
    Trace("DeleteAllBtnClick: start processing.");
    if (!lists_ || lists_->GetCount() == 0) {
        ui::MessageDlg(UnitMessage("NoRoutingList", "There are no routing lists to delete. "),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    int32_t id = 0;
    if (!PatronNumber(id)) return;
    if (ui::MessageDlg(UnitMessage("PatronRemovedAll", "The patron will be removed from all routing lists. Continue? "),
                       ui::TMsgDlgType::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    TXarSerialsDeleteRoutingListPatronRequest request(GetConnection());
    request.SetPatronId(id);
    // With -1 in place of an entry id, the same request type as for a single delete covers all of
    // the patron's lists.
    request.SetRoutingListId(-1);
    Send(request, doDeleteAll, "Patron Delete: ");
}

// Takes the reply to any of the three changes. The message does not say which one it answers, so
// formMode_, set in Send, selects the success text.
void TPatronRoutingForm::HandleChangeResponse(std::unique_ptr<TXarMessage> reply)
{
    Trace("APIPDUHandler: start processing.");
    // The cast gives null both for a null reply and for another message type, so both end in the
    // branch below; a null reply is named "nil" there.
    auto* response = dynamic_cast<TXarAddResponse*>(reply.get());
    if (!response) {
        ui::MessageDlg(std::string("Invalid PDU type: PatronRoutingForm received a ") +
                           (reply ? typeid(*reply).name() : "nil"),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        formMode_ = doNone;
        SetEnabled(true);
        return;
    }
    const TFormMode mode = formMode_;
    if (response->Succeeded()) {
        if (mode == doReplace)
            ui::MessageDlg(UnitMessage("PatronReplaced", "Patron was successfully replaced. "),
                           ui::TMsgDlgType::mtInformation, ui::mbOK);
        else
            ui::MessageDlg("Patron has been removed.", ui::TMsgDlgType::mtInformation, ui::mbOK);
        // A change is not applied to lists_ locally; the lists are read again with the kept patron
        // record. ResetForm enables the window once that answer has been handled.
        RequestRoutingLists(nullptr);
    } else {
        ui::MessageDlg(response->GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
        // A refused change leaves lists_ untouched, so the old lists are shown again without a new
        // search. The selection goes back to the first row.
        ResetForm();
    }
    Trace("APIPDUHandler: finish processing.");
}

void TPatronRoutingForm::ViewHoldingsRecordPopupItemClick()
{
    TConnection* connection = GetConnection();
    if (!selected_ || !connection) return;
    formMode_ = doHoldingsSearch;
    try {
        // The entry id serves as the search term for the holdings record. Ownership of the search
        // then moves to the OPAC windows, so nothing may use it here after the call.
        TAPISearchPtr search = TAPIHoldingsSearch::CreateSearch(
            SearchConnectionOf(*connection), std::to_string(selected_->GetEntryId()), 1, kUseRoutedHoldings);
        search->GetSearchRequest().SetString(1, "HOLDINGS");
        search->GetPresentRequest().SetResultSetId("HOLDINGS");
        GetOPACWindows().ShowHoldingsSearch(connection, std::move(search));
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Exception ") + typeid(e).name() + " has been raised: " + e.what(),
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
    formMode_ = doNone;
}

// Starts from the same holdings lookup as the holdings view, but gives the search to a titles
// manager in place of the holdings window.
void TPatronRoutingForm::ViewBibRecordPopupItemClick()
{
    TConnection* connection = GetConnection();
    if (!selected_ || !connection) return;
    formMode_ = doBibSearch;
    try {
        TAPISearchPtr search = TAPIHoldingsSearch::CreateSearch(
            SearchConnectionOf(*connection), std::to_string(selected_->GetEntryId()), 1, kUseRoutedHoldings);
        search->GetSearchRequest().SetString(1, "HOLDINGS");
        search->GetPresentRequest().SetResultSetId("HOLDINGS");
        // The manager runs the search; the record view shows the title the
        // holdings record belongs to.
        const std::shared_ptr<TTitlesSearchManager> manager = TTitlesSearchManager::Create(std::move(search), false, -1);
        manager->ShowResults(false);
        // Has to follow ShowResults, since the error state and count are those of the finished
        // search. The message below is for a search that found nothing and gave no diagnostic; if
        // there are diagnostics, no box is added here.
        if (!manager->GetSearch()->InErrorState() && manager->GetCount() > 0)
            GetOPACWindows().ShowRecordView(manager, 1);
        else if (manager->GetSearch()->GetDiagnosticCount() == 0)
            ui::MessageDlg(UnitMessage("BibRecNotRetrieved", "The Bib Record could not be retrieved. "),
                           ui::TMsgDlgType::mtError, ui::mbOK);
    } catch (const std::exception& e) {
        ui::MessageDlg(std::string("Exception ") + typeid(e).name() + " has been raised: " + e.what(),
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
    formMode_ = doNone;
}

// Fetches the holdings record at once instead of through a callback, then opens the serial's own
// routing window with it.
void TPatronRoutingForm::ViewHoldingsRoutingListPopupItemClick()
{
    TConnection* connection = GetConnection();
    if (!selected_ || !connection) return;
    formMode_ = doHoldingsRoutingListSearch;
    TPartialPtr<TMARCRec> holdings = TAPIHoldingsSearch::FetchRecord(
        SearchConnectionOf(*connection), std::to_string(selected_->GetEntryId()), 1, kUseRoutedHoldings);
    formMode_ = doNone;
    if (!holdings) {
        ui::MessageDlg(UnitMessage("HoldRecNotRetrieved", "The Holdings Record could not be retrieved. "),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // The title's control number is the holdings record's link to it.
    TMARCTag* link = holdings->FindTag(4, 0);
    // Read before the record is moved away in the next call, because link points into it. A record
    // without the tag gives an empty string.
    const std::string bib = link ? link->GetData() : std::string();
    routing_parts::OpenOrNew<TSerialsRoutingForm>(connection)->OpenRoutingList(std::move(holdings), bib);
}

// ---------------------------------------------------------------------------

TSerialsReplacePatronForm::TSerialsReplacePatronForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialsReplacePatronForm");
    SetCaption("Replace Patron");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetPosition(ui::TPosition::poScreenCenter);
    PatronDataLabel = new ui::TLabel(this);
    PatronDataLabel->SetName("PatronDataLabel");
    PatronDataLabel->SetCaption("Enter Patron Barcode:");
    PatronDataLabel->SetParent(this);
    PatronDataEdit = new ui::TEdit(this);
    PatronDataEdit->SetName("PatronDataEdit");
    PatronDataEdit->SetParent(this);
    PatronDataEdit->SetHelpContext(3001);
    OKBtn = new ui::TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("&OK");
    OKBtn->SetParent(this);
    OKBtn->SetHelpContext(3002);
    OKBtn->SetDefault(true);
    // OK has no modal result of its own, unlike Cancel below, so the dialog stays open until
    // OKBtnClick accepts the input.
    OKBtn->OnClick = [this](ui::TObject*) { OKBtnClick(); };
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("&Cancel");
    CancelBtn->SetParent(this);
    CancelBtn->SetHelpContext(1000);
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    column.Add(PatronDataLabel);
    column.Add(PatronDataEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(PatronDataEdit);
}

std::string TSerialsReplacePatronForm::GetReplacementBarcode() const { return PatronDataEdit->GetText(); }

void TSerialsReplacePatronForm::OKBtnClick()
{
    // Only an empty barcode is held back here, and the user is returned to the field. Any other
    // text closes the dialog and is judged by the server.
    if (PatronDataEdit->GetText().empty()) {
        ui::MessageDlg(routing_parts::UnitText("TSerialsReplacePatronForm", "EnterValidBarcode",
                                               "Please enter a valid integer barcode."), ui::TMsgDlgType::mtInformation, ui::mbOK);
        if (PatronDataEdit->CanFocus()) PatronDataEdit->SetFocus();
        return;
    }
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
