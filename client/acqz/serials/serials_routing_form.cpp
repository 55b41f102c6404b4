/*
 * Edits the list of patrons to whom the issues of one holdings record are passed, and adds patrons
 * by barcode. Opening or refreshing runs a search whose reply fills list_, the window's own copy.
 * The grid asks CellText for its text, so an edit changes list_, redraws and marks the window
 * modified. The server learns of edits when Save sends the patron ids in list order. Replies to
 * the routing window test the shared alive_ flag before touching it. Closing with changes waits
 * for a successful save unless the user declines one. The add dialog reaches the routing window
 * through its owner.
 */
#include "client/acqz/serials/serials_routing_form.h"

#include <exception>
#include <typeinfo>

#include "client/acqz/serials/routing_window_parts.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/opac/opac_windows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/xar_record.h"
#include "components/halvex_grid.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

constexpr const char* kRoutingUnit = "TSerialsRoutingForm";
constexpr const char* kAddPatronUnit = "TSerialsAddPatronForm";
constexpr int kUseRoutingList = 5060;

using routing_parts::NewButton;
using routing_parts::NumberOr;
using routing_parts::UnitText;

// Names the exception's actual class, not std::exception, because typeid looks at the dynamic type
// of a polymorphic object. The spelling depends on the platform: with GCC a std::runtime_error
// reads "St13runtime_error".
std::string ClassNameOf(const std::exception& e) { return typeid(e).name(); }

// The name and the click handler are both optional: separators pass nullptr for each and "-" as
// the caption. The item is owned by owner, but its place in the menu comes from parent.
ui::TMenuItem* NewItem(ui::TComponent* owner, ui::TMenuItem* parent, const char* name, const char* caption,
                       std::function<void()> click)
{
    auto* item = new ui::TMenuItem(owner);
    if (name) item->SetName(name);
    item->SetCaption(caption);
    if (click) item->OnClick = [click](ui::TObject*) { click(); };
    parent->Add(item);
    return item;
}

}  // namespace

// Returns subfield a of the first field in 950 to 959 whose second indicator matches, going by tag
// number first and then by occurrence. A 951 therefore wins over a 953 wherever they stand in the
// record. Without a record or a match the note is empty. ShowHeader asks for '1' as the public
// note and '2' as the non-public one.
std::string GetHoldingsNote(const TMARCRec* holdings, char indicator)
{
    if (!holdings) return {};
    // The inner loop ends when FindTag has no further occurrence of the tag, so a missing tag
    // costs one call and repeated fields are all looked at.
    for (int tag = 950; tag <= 959; ++tag)
        for (int n = 0; TMARCTag* field = holdings->FindTag(tag, n); ++n)
            if (field->GetIndicator2() == std::string(1, indicator)) return field->GetSubfield('a', 0);
    return {};
}

// Takes the patron's id from control field 001. A plain number is returned as it stands; otherwise
// the first "ovel" is cut out and the text on both sides joined, so "12ovel34" becomes "1234". A
// missing record, a missing field or any other text gives an empty string.
std::string RoutingPatronIdText(const TMARCRec* patron)
{
    TMARCTag* control = patron ? patron->FindTag(1, 0) : nullptr;
    if (!control) return {};
    const std::string data = control->GetData();
    // -1 is also the fallback for text that is no number, so a real "-1" has to be recognised by
    // its spelling.
    if (NumberOr(data, -1) != -1 || data == "-1") return data;
    const size_t at = data.find("ovel");
    if (at == std::string::npos) return {};
    return data.substr(0, at) + data.substr(at + 4);
}

// ---------------------------------------------------------------------------

TSerialsRoutingForm::TSerialsRoutingForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialsRoutingForm");
    SetCaption("Holdings Routing List");
    SetPosition(ui::TPosition::poScreenCenter);

    auto* header = new ui::TPanel(this);
    header->SetName("HeaderPanel");
    header->SetParent(this);
    header->SetHelpContext(3003);
    // The labels belong to the form but sit in the header panel. Captions are made without a name;
    // only the value labels need one.
    const auto label = [this, header](const char* name, const char* caption) {
        auto* made = new ui::TLabel(this);
        if (name) made->SetName(name);
        made->SetCaption(caption);
        made->SetParent(header);
        return made;
    };
    auto& headerColumn = header->SetColumnLayout();
    // Adds one header row, a fixed caption with a value label that takes the remaining width, and
    // returns the value label. It starts out empty and is filled by ShowHeader.
    const auto line = [&](const char* caption, const char* name) {
        auto& row = headerColumn.AddRow();
        row.Add(label(nullptr, caption));
        ui::TLabel* value = label(name, "");
        row.Add(value, 1);
        return value;
    };
    TitleInfoLabel = line("Title:", "TitleInfoLabel");
    LocationInfoLabel = line("Location:", "LocationInfoLabel");
    CopyNumberInfoLabel = line("Copy Number:", "CopyNumberInfoLabel");
    NonPublicNoteInfoLabel = line("Non-Public Note:", "NonPublicNoteInfoLabel");
    PublicNoteInfoLabel = line("Public Note:", "PublicNoteInfoLabel");

    RoutingGroupBox = new ui::TGroupBox(this);
    RoutingGroupBox->SetName("RoutingGroupBox");
    RoutingGroupBox->SetCaption("Routing List");
    RoutingGroupBox->SetParent(this);
    RoutingHalvexGrid = new THalvexGrid(this);
    RoutingHalvexGrid->SetName("RoutingHalvexGrid");
    RoutingHalvexGrid->SetParent(RoutingGroupBox);
    RoutingHalvexGrid->SetHelpContext(658);
    // Cells that can be selected but not edited.
    auto* cell = new TWordWrapCell(this);
    // One cell object serves all the columns. It holds no data of its own, as the text for each
    // position is fetched through OnGetEditData.
    cell->SetName("RoutingCell");
    cell->SetCanModify(false);
    cell->SetColor(ui::clWindow);
    cell->SetGrid(RoutingHalvexGrid);
    RoutingHalvexGrid->GetColumns().Clear();
    // The order must agree with the column constants used in CellText. The first, untitled column
    // is the fixed one at the left edge, for which CellText returns nothing.
    for (const auto& [title, width] : std::vector<std::pair<const char*, int>>{
             {"", 12}, {"Priority", 44}, {"Name", 113}, {"Address", 140}, {"Phone", 80}, {"Type", 45}}) {
        THalvexColumn* column = RoutingHalvexGrid->GetColumns().Add();
        column->SetCaption(title);
        column->SetWidth(width);
        column->SetDefaultCell(cell);
    }
    RoutingHalvexGrid->SetFixedCols(1);
    RoutingHalvexGrid->SetFixedRows(1);
    // One heading row and one body row, the least the grid is given here; ShowRows keeps to the
    // same minimum for an empty list.
    RoutingHalvexGrid->SetRowCount(2);
    RoutingHalvexGrid->SetDefaultRowHeight(18);
    // Whole rows are selected and can be dragged to a new place, which is how the user changes
    // priorities. Editing is masked out because the texts come from the patron records.
    RoutingHalvexGrid->SetOptions((DefaultGridOptions | goRowSelect | goRowMoving) & ~goEditing);
    // The grid asks for its text whenever it needs it, so after a change to list_ a redraw is
    // enough and nothing has to be copied into cells.
    RoutingHalvexGrid->OnGetEditData = [this](ui::TObject*, int col, int row, TVariant& data) {
        data = CellText(col, row);
    };
    RoutingHalvexGrid->OnRowMoved = [this](ui::TObject*, int from, int to) { RoutingHalvexGridRowMoved(from, to); };
    RoutingHalvexGrid->OnDblClick = [this](ui::TObject*) { ViewPatronPopUpMenuItemClick(); };

    SaveBtn = NewButton(this, RoutingGroupBox, "SaveBtn", "&Save", 663, [this] { SaveBtnClick(); });
    SaveBtn->SetDefault(true);
    AddPatronBtn = NewButton(this, RoutingGroupBox, "AddPatronBtn", "&Add Patron", 661, [this] { AddPatronBtnClick(); });
    DeletePatronBtn = NewButton(this, RoutingGroupBox, "DeletePatronBtn", "&Delete Patron", 660, [this] { DeletePatronBtnClick(); });
    RefreshBtn = NewButton(this, RoutingGroupBox, "RefreshBtn", "&Refresh", 662, [this] { RefreshBtnClick(); });
    DeleteListBtn = NewButton(this, RoutingGroupBox, "DeleteListBtn", "Delete &List", 659, [this] { DeleteListBtnClick(); });
    CloseBtn = NewButton(this, RoutingGroupBox, "CloseBtn", "C&lose", 664, [this] { CloseBtnClick(); });

    // "Routing Lists" in the main window's menu while this window is active.
    RoutingMainMenu = new ui::TMainMenu(this);
    RoutingMainMenu->SetName("RoutingMainMenu");
    RoutingListsMenuItem = new ui::TMenuItem(this);
    RoutingListsMenuItem->SetName("RoutingListsMenuItem");
    RoutingListsMenuItem->SetCaption("Routing Lists");
    RoutingListsMenuItem->SetGroupIndex(kMenuGroup);
    RoutingMainMenu->GetItems()->Add(RoutingListsMenuItem);
    AddPatronMenuItem = NewItem(this, RoutingListsMenuItem, "AddPatronMenuItem", "Add Patron", [this] { AddPatronBtnClick(); });
    DeletePatronMenuItem =
        NewItem(this, RoutingListsMenuItem, "DeletePatronMenuItem", "Delete Patron", [this] { DeletePatronBtnClick(); });
    DeleteListMenuItem = NewItem(this, RoutingListsMenuItem, "DeleteListMenuItem", "Delete List", [this] { DeleteListBtnClick(); });
    NewItem(this, RoutingListsMenuItem, nullptr, "-", nullptr);
    ViewPatronMenuItem =
        NewItem(this, RoutingListsMenuItem, "ViewPatronMenuItem", "View Patron", [this] { ViewPatronPopUpMenuItemClick(); });
    HoldingsRecordMenuItem = NewItem(this, RoutingListsMenuItem, "HoldingsRecordMenuItem", "Holdings Record",
                                     [this] { HoldingsRecordPopUpMenuItemClick(); });
    NewItem(this, RoutingListsMenuItem, nullptr, "-", nullptr);
    RefreshMenuItem =
        NewItem(this, RoutingListsMenuItem, "RefreshMenuItem", "Refresh Routing List", [this] { RefreshBtnClick(); });
    SaveMenuItem = NewItem(this, RoutingListsMenuItem, "SaveMenuItem", "Save Changes", [this] { SaveBtnClick(); });
    CloseMenuItem = NewItem(this, RoutingListsMenuItem, "CloseMenuItem", "Close", [this] { CloseBtnClick(); });
    // Several routing windows can be open, each with its own menu of the same name. The others are
    // unmerged first, so the main menu shows one "Routing Lists" whose items act on the window now
    // active. Without a main form, or one without a menu, there is nothing to merge into.
    OnActivate = [this](ui::TObject*) {
        ui::TForm* main = ui::Application().GetMainForm();
        if (!main || main == this || !main->GetMenu()) return;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* other = dynamic_cast<TSerialsRoutingForm*>(form); other && other != this)
                main->GetMenu()->Unmerge(other->RoutingMainMenu);
        main->GetMenu()->Merge(RoutingMainMenu);
    };

    RoutingPopupMenu = new ui::TPopupMenu(this);
    RoutingPopupMenu->SetName("RoutingPopupMenu");
    ui::AddWhatsThisItem(*RoutingPopupMenu, this, "WhatsThisMenuItem");
    NewItem(this, RoutingPopupMenu->GetItems(), nullptr, "-", nullptr);
    ViewPatronPopUpMenuItem = NewItem(this, RoutingPopupMenu->GetItems(), "ViewPatronPopUpMenuItem", "&View Patron",
                                      [this] { ViewPatronPopUpMenuItemClick(); });
    HoldingsRecordPopUpMenuItem = NewItem(this, RoutingPopupMenu->GetItems(), "HoldingsRecordPopUpMenuItem",
                                          "Holdings Record", [this] { HoldingsRecordPopUpMenuItemClick(); });
    SetPopupMenu(RoutingPopupMenu);
    RoutingHalvexGrid->SetPopupMenu(RoutingPopupMenu);

    // The grid takes the spare width and the buttons stand in a column at its side. The stretch
    // before Close pushes it to the bottom, away from the buttons that change the list.
    auto& group = RoutingGroupBox->SetRowLayout();
    group.Add(RoutingHalvexGrid, 1);
    auto& column = SetColumnLayout();
    column.Add(header);
    column.Add(RoutingGroupBox, 1);
    auto& buttons = group.AddColumn();
    for (ui::TButton* b : {SaveBtn, AddPatronBtn, DeletePatronBtn, RefreshBtn, DeleteListBtn}) buttons.Add(b);
    buttons.AddStretch();
    buttons.Add(CloseBtn);
    SetMinSize(519, 341);

    // The state before a list has arrived: Save and the delete commands are off, Refresh is on.
    // ShowRoutingList sets both again for what it found.
    SetModified(false);
    SetDeleteButtons(false);
    OnCloseQuery = [this](ui::TObject*, bool& canClose) { canClose = FormCloseQuery(); };
    // alive_ is cleared first, so a reply that arrives between closing and the actual freeing is
    // ignored. The menu must leave the main window before the form that owns it goes, and
    // OnRoutingListClosed still gets a valid pointer because caFree takes effect after this
    // handler.
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        *alive_ = false;
        if (ui::TForm* main = ui::Application().GetMainForm(); main && main != this && main->GetMenu())
            main->GetMenu()->Unmerge(RoutingMainMenu);
        if (OnRoutingListClosed) OnRoutingListClosed(this);
        action = ui::TCloseAction::caFree;
    };
}

// Covers a window that is destroyed without having been closed, for instance together with its
// owner.
TSerialsRoutingForm::~TSerialsRoutingForm() { *alive_ = false; }

std::string TSerialsRoutingForm::UnitMessage(const std::string& key, const char* english) const
{
    return UnitText(kRoutingUnit, key, english);
}

// The window works on its own clone, so the caller may drop its holdings record afterwards. Null
// comes back without a connection, or when the window was closed again during opening. Otherwise
// the caller gets a window that frees itself on closing and must not be deleted by hand.
TSerialsRoutingForm* TSerialsRoutingForm::ShowForHoldings(TConnection* connection, const TMARCRec& holdings,
                                                          const std::string& bibIdText)
{
    if (!connection) return nullptr;
    auto* window = new TSerialsRoutingForm(&ui::Application());
    window->SetConnection(connection);
    window->OpenRoutingList(holdings.Clone(), bibIdText);
    return window->IsReleased() ? nullptr : window;
}

// -1 marks a control number that is no number. Adding a patron and saving both refuse any negative
// id.
int32_t TSerialsRoutingForm::HoldingsId() const
{
    return NumberOr(TMARCGeneralAdapter::GetControlNumber(holdings_.get()), -1);
}

// Serves the first opening and the refresh alike. A refresh passes no holdings, and the record
// already held, its bibId_ and the edit permission stay as they are; only the list is fetched
// again. With no record from either side the window reports it and closes.
void TSerialsRoutingForm::OpenRoutingList(TPartialPtr<TMARCRec> holdings, const std::string& bibIdText)
{
    if (!holdings && !holdings_) {
        ui::MessageDlg(UnitMessage("NilHoldingsRecord", "The holdings record is corrupt."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        Close();
        return;
    }
    // Blocks input while the list is being fetched, so that the user can't edit rows the reply is
    // about to replace.
    SetEnabled(false);
    if (holdings && holdings.get() != holdings_.get()) {
        holdings_ = std::move(holdings);
        bibId_ = NumberOr(bibIdText, -1);
        TConnection* connection = GetConnection();
        // Opening the holdings record needs a connection and the edit permission, so the entries
        // in both menus follow the same test.
        const bool editable = connection && !IsPermissionDenied("recordAccess.holdings.edit");
        HoldingsRecordMenuItem->SetEnabled(editable);
        HoldingsRecordPopUpMenuItem->SetEnabled(editable);
    }
    TConnection* connection = GetConnection();
    try {
        if (connection) {
            search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 1,
                                                   kUseRoutingList,
                                                   TMARCGeneralAdapter::GetControlNumber(holdings_.get()));
            // The search and the present request both ask for the routing list syntax, because
            // ShowRoutingList accepts a record of that type and treats anything else as no list.
            search_->GetSearchRequest().SetString(5, kSerialsRoutingListSyntax);
            search_->GetPresentRequest().SetPreferredRecordSyntax(kSerialsRoutingListSyntax);
            // The callback holds a weak pointer, so it doesn't keep the flag alive. A destroyed
            // window makes lock() fail, and a closed one that still waits to be freed leaves the
            // flag false; either way the reply is dropped.
            std::weak_ptr<bool> alive = alive_;
            search_->ExecuteAndNotify(
                [this, alive](TObject*, TObject*, TAPISearch* search) {
                    if (const auto flag = alive.lock(); flag && *flag) ShowRoutingList(search);
                },
                this);
        }
    } catch (const std::exception& e) {
        ui::MessageDlg("Exception " + ClassNameOf(e) + " has been raised.", ui::TMsgDlgType::mtError, ui::mbOK);
    }
    // Reached after an exception too, since the handler above only shows a message. A window
    // closed in the meantime is left alone.
    if (!IsReleased()) SetEnabled(true);
}

// Replaces whatever the window held by the first record of the reply. No search, no hits or a
// record of another type all lead to an empty list, so holdings without a routing list open in the
// same window, ready for the first patron.
void TSerialsRoutingForm::ShowRoutingList(TAPISearch* search)
{
    SetModified(false);
    list_.reset();
    auto* found = search && search->GetResultCount() >= 1
                      ? dynamic_cast<TXarRecSerialsRoutingList*>(search->FindRecord(1))
                      : nullptr;
    if (found) {
        // Built anew from the record's data, so that adding, moving and deleting rows work on the
        // window's own list and not on the record held by the search.
        list_ = std::make_unique<TXarRecSerialsRoutingList>(found->GetRecordSyntax(), found->GetData());
        ShowHeader();
    } else {
        CreateEmptyRoutingList();
    }
    const bool entries = list_->GetCount() > 0;
    SetDeleteButtons(entries);
    ShowRows();
    Show();
    // The keys start on the list.
    if (RoutingHalvexGrid->CanFocus()) RoutingHalvexGrid->SetFocus();
}

// Title, location and copy number come from the routing list, the two notes from the holdings
// record. A missing slot clears its label, so a refresh leaves no old value behind.
void TSerialsRoutingForm::ShowHeader()
{
    TitleInfoLabel->SetCaption(list_->GetTitle());
    const TBERValue& location = SlotOf(list_->GetData(), 2);
    std::string name;
    // The list carries the location as a number; its name comes from the connection's circulation
    // parameters. Without either the label stays blank.
    if (location.IsPresent())
        if (TConnection* connection = GetConnection())
            name = connection->GetCirculationParameters().GetLocationName(static_cast<int32_t>(location.GetInt()));
    LocationInfoLabel->SetCaption(name);
    const TBERValue& copy = SlotOf(list_->GetData(), 3);
    CopyNumberInfoLabel->SetCaption(copy.IsPresent() ? copy.GetText() : std::string());
    PublicNoteInfoLabel->SetCaption(GetHoldingsNote(holdings_.get(), '1'));
    NonPublicNoteInfoLabel->SetCaption(GetHoldingsNote(holdings_.get(), '2'));
}

void TSerialsRoutingForm::CreateEmptyRoutingList()
{
    // A holdings number that is no number gives 0 here; such a list is never
    // sent (Save refuses it).
    list_ = std::make_unique<TXarRecSerialsRoutingList>(std::max(HoldingsId(), 0), bibId_,
                                                        TitleInfoLabel->GetCaption());
}

// Save and Refresh exclude each other: once something has changed, Refresh is off, because
// fetching the list again would throw the changes away. Buttons and menu items are switched
// together.
void TSerialsRoutingForm::SetModified(bool value)
{
    modified_ = value;
    SaveBtn->SetEnabled(value);
    SaveMenuItem->SetEnabled(value);
    RefreshBtn->SetEnabled(!value);
    RefreshMenuItem->SetEnabled(!value);
}

// Callers pass whether the list has entries, and must call this again whenever the list becomes
// empty or gets its first patron.
void TSerialsRoutingForm::SetDeleteButtons(bool enabled)
{
    DeletePatronBtn->SetEnabled(enabled);
    DeleteListBtn->SetEnabled(enabled);
    DeletePatronMenuItem->SetEnabled(enabled);
    DeleteListMenuItem->SetEnabled(enabled);
}

// Sizes the grid to the list plus the heading: 3 patrons give 4 rows. An empty list still gets 2,
// and CellText leaves that one body row blank.
void TSerialsRoutingForm::ShowRows()
{
    const int count = list_ ? list_->GetCount() : 0;
    RoutingHalvexGrid->SetRowCount(count > 0 ? count + 1 : 2);
    RoutingHalvexGrid->Invalidate();
}

// Grid row 1 is item 0, as row 0 is the heading. Rows outside the list give empty text, which also
// covers the blank row of an empty list.
std::string TSerialsRoutingForm::CellText(int col, int row) const
{
    if (!list_ || row < 1 || row > list_->GetCount()) return {};
    const TXarSerialsRoutingListItem* entry = list_->GetItem(row - 1);
    switch (col) {
    // The priority is the row's position and isn't stored, so moving or deleting a patron
    // renumbers the rest by itself.
    case kPriority: return std::to_string(row);
    case kName: return entry->GetText(0);
    case kAddress: return entry->GetText(1);
    // The item keeps its texts as name, address, type, phone, while the grid shows the phone
    // before the type; hence index 3 here and 2 for the type.
    case kPhone: return entry->GetText(3);
    case kType: return entry->GetText(2);
    default: return {};
    }
}

// Repeats the grid's move in list_: row 3 dragged to row 1 becomes MoveItem(2, 0). Moves that
// touch the heading or the blank row of an empty list are ignored and don't count as a change.
void TSerialsRoutingForm::RoutingHalvexGridRowMoved(int from, int to)
{
    if (!list_ || from < 1 || to < 1 || from > list_->GetCount() || to > list_->GetCount()) return;
    list_->MoveItem(from - 1, to - 1);
    RoutingHalvexGrid->Invalidate();
    SetModified(true);
}

void TSerialsRoutingForm::AddPatronBtnClick()
{
    if (!holdings_) {
        ui::MessageDlg(UnitMessage("MissingHoldings", "The holdings record is missing."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        Close();
        return;
    }
    // Unlike a missing record, a control number that is no number leaves the window open, so the
    // list can still be looked at.
    if (HoldingsId() < 0) {
        ui::MessageDlg(UnitMessage("NilHoldingsRecord", "The holdings record is corrupt."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    // The dialog isn't modal; this method returns while it is open. It must be owned by this
    // window, because it casts its owner back to TSerialsRoutingForm to hand over the patron it
    // found.
    auto* dialog = new TSerialsAddPatronForm(this);
    dialog->SetConnection(GetConnection());
    dialog->SetHoldingsId(HoldingsId());
    dialog->Show();
    dialog->BarcodeEdit->SetFocus();
}

// Called by the add dialog with texts from the patron record. A patron may stand on the list once,
// compared by id and not by name; a second attempt gives a message and changes nothing. New
// patrons go to the end, that is, to the lowest priority.
void TSerialsRoutingForm::AddPatron(const std::string& patronIdText, const std::string& name,
                                    const std::string& address, const std::string& phone,
                                    const std::string& patronType)
{
    if (!list_) CreateEmptyRoutingList();
    const int32_t id = NumberOr(patronIdText, -1);
    for (int i = 0; i < list_->GetCount(); ++i)
        if (list_->GetItem(i)->GetPatronId() == id) {
            ui::MessageDlg(UnitMessage("PatronExists", "The patron already exists in the routing list."),
                           ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
    // AddItem takes the type before the phone, the reverse of this method's own parameters.
    list_->AddItem(id, name, address, patronType, phone);
    ShowRows();
    SetModified(true);
    SetDeleteButtons(true);
}

// Removes the selected patron from list_; the server hears of it on the next save. Row 0 is the
// heading and counts as no selection.
void TSerialsRoutingForm::DeletePatronBtnClick()
{
    const int row = RoutingHalvexGrid->GetRow();
    if (row < 1) {
        ui::MessageDlg(UnitMessage("SelectPatron", "You must first select a patron."), ui::TMsgDlgType::mtInformation,
                       ui::mbOK);
        return;
    }
    if (!holdings_) {
        ui::MessageDlg(UnitMessage("NilHoldingsRecord", "The holdings record is corrupt."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        Close();
        return;
    }
    // The blank row of an empty list can be selected, but there is no item behind it.
    if (!list_ || list_->GetCount() == 0 || row > list_->GetCount()) return;
    list_->DeleteItem(row - 1);
    ShowRows();
    SetModified(true);
    if (list_->GetCount() == 0) SetDeleteButtons(false);
}

// Empties the list in the window only. Save then sends a request without any patron ids, and until
// that is done the old list can be had back by closing without saving.
void TSerialsRoutingForm::DeleteListBtnClick()
{
    if (!list_ || list_->GetCount() == 0) return;
    list_->ClearItems();
    ShowRows();
    SetModified(true);
    SetDeleteButtons(false);
}

// Null means "keep the holdings record already held", so the id text passed along isn't read
// again.
void TSerialsRoutingForm::RefreshBtnClick() { OpenRoutingList(nullptr, std::to_string(bibId_)); }

void TSerialsRoutingForm::SaveBtnClick()
{
    // The button and the menu item are off without changes; this answers a call that comes some
    // other way.
    if (!modified_) {
        ui::MessageDlg(UnitMessage("NoChanges", "There are no changes to save."), ui::TMsgDlgType::mtInformation,
                       ui::mbOK);
        return;
    }
    SaveRoutingList();
}

// Sends the whole list and not the single changes. The result comes later in HandleSaveResponse,
// so modified_ stays set until the server has confirmed.
void TSerialsRoutingForm::SaveRoutingList()
{
    // A control number that is no number would name no holdings record.
    if (HoldingsId() < 0) {
        ui::MessageDlg(UnitMessage("NilHoldingsRecord", "The holdings record is corrupt."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        closeAfterSave_ = false;
        return;
    }
    TConnection* connection = GetConnection();
    if (!connection || !list_) return;
    try {
        TXarSerialsModifyRoutingListRequest request(connection);
        // The ids go out in list order, which is how the priorities travel; names and addresses
        // aren't sent.
        for (int i = 0; i < list_->GetCount(); ++i) request.AddPatronId(list_->GetItem(i)->GetPatronId());
        request.SetHoldingsId(HoldingsId());
        std::weak_ptr<bool> alive = alive_;
        // Set before sending, so that FormCloseQuery refuses to close while the reply is still
        // due. The handler below takes it back, since a request that failed to go out gets no
        // reply.
        saving_ = true;
        connection->SendAsync(request, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            if (const auto flag = alive.lock(); flag && *flag) HandleSaveResponse(std::move(reply));
        });
    } catch (const std::exception& e) {
        saving_ = false;
        closeAfterSave_ = false;
        ui::MessageDlg("Exception " + ClassNameOf(e) + " raised.", ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

// Sorts the reply into four cases: saved, refused by the server, an error message, or something
// unexpected. A null reply passes through the casts as null and ends in the last case as "nil". A
// diagnostic from the server takes the place of the standard text, even when the save succeeded.
void TSerialsRoutingForm::HandleSaveResponse(std::unique_ptr<TXarMessage> reply)
{
    saving_ = false;
    auto* response = dynamic_cast<TXarAddResponse*>(reply.get());
    bool saved = false;
    if (response && response->Succeeded()) {
        saved = true;
        // Must come before Close below, or FormCloseQuery would find the window still modified and
        // ask again.
        SetModified(false);
        // Shows the list as the server now has it. A window about to close doesn't need the extra
        // search.
        if (!closeAfterSave_) RefreshBtnClick();
        if (response->HasDiagnostic())
            ui::MessageDlg(response->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
        else
            ui::MessageDlg(UnitMessage("RoutingListSaved", "The routing list has been saved."),
                           ui::TMsgDlgType::mtInformation, ui::mbOK);
    } else if (response) {
        if (response->HasDiagnostic())
            ui::MessageDlg(response->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
        else
            ui::MessageDlg(UnitMessage("RoutingListNotModified", "The routing list was not modified."),
                           ui::TMsgDlgType::mtError, ui::mbOK);
    } else if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
        ui::MessageDlg(error->GetText(), ui::TMsgDlgType::mtError, ui::mbOK);
    } else {
        ui::MessageDlg(std::string("Serials Routing: internal error.  A ") +
                           (reply ? typeid(*reply).name() : "nil") + " PDU was received.  Please report this error.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
    }
    // Only a saved list lets a closing window go; otherwise the changes stay.
    const bool close = closeAfterSave_ && saved;
    // Cleared in every case, so that a failed save doesn't make some later, ordinary save close
    // the window.
    closeAfterSave_ = false;
    if (close) Close();
}

// Decides whether the window may close now. Without changes it may; during a save it may not.
// Otherwise the user is asked: any answer but Yes closes and drops the changes, while Yes starts
// the save and still refuses, as HandleSaveResponse closes the window once the list is stored.
bool TSerialsRoutingForm::FormCloseQuery()
{
    if (closeAfterSave_ && !modified_) return true;
    if (!modified_) return true;
    if (saving_) return false;
    if (ui::MessageDlg(UnitMessage("ConfirmSaveRoutingList", "Do you want to save the changes made to the routing list?"),
                       ui::TMsgDlgType::mtInformation, ui::mbYesNo) != ui::mrYes)
        return true;
    // Set before the call, because SaveRoutingList clears it again when it has to give up, and the
    // reply handler reads it to decide about closing.
    closeAfterSave_ = true;
    SaveRoutingList();
    return false;
}

// Also runs on a double click in the grid. The heading and the blank row of an empty list count as
// no selection; for a patron, the id from the list serves as the record number to show.
void TSerialsRoutingForm::ViewPatronPopUpMenuItemClick()
{
    if (!list_) return;
    const int row = RoutingHalvexGrid->GetRow();
    if (list_->GetCount() == 0 || row < 1) {
        ui::MessageDlg(UnitMessage("SelectPatron", "You must first select a patron."), ui::TMsgDlgType::mtInformation,
                       ui::mbOK);
        return;
    }
    if (row > list_->GetCount()) {
        ui::MessageDlg("Patron ID missing.", ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    GetOPACWindows().ShowPatronByRecordNumber(GetConnection(), std::to_string(list_->GetItem(row - 1)->GetPatronId()));
}

void TSerialsRoutingForm::HoldingsRecordPopUpMenuItemClick()
{
    TConnection* connection = GetConnection();
    if (!holdings_ || !connection) return;
    try {
        routing_parts::ShowHoldingsRecordOf(*connection, *holdings_);
    } catch (const std::exception& e) {
        ui::MessageDlg("Exception " + ClassNameOf(e) + " has been raised.", ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

// ---------------------------------------------------------------------------

TSerialsAddPatronForm::TSerialsAddPatronForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialsAddPatronForm");
    SetCaption("New Patron");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetPosition(ui::TPosition::poScreenCenter);
    BarcodeLabel = new ui::TLabel(this);
    BarcodeLabel->SetName("BarcodeLabel");
    BarcodeLabel->SetCaption("Patron Barcode:");
    BarcodeLabel->SetParent(this);
    BarcodeEdit = new ui::TEdit(this);
    BarcodeEdit->SetName("BarcodeEdit");
    BarcodeEdit->SetParent(this);
    BarcodeEdit->SetHelpContext(665);
    OKBtn = NewButton(this, this, "OKBtn", "&OK", 666, [this] { OKBtnClick(); });
    OKBtn->SetDefault(true);
    CancelBtn = NewButton(this, this, "CancelBtn", "&Cancel", 667, [this] { CancelBtnClick(); });
    CancelBtn->SetCancel(true);
    auto& column = SetColumnLayout();
    auto& line = column.AddRow();
    line.Add(BarcodeLabel);
    line.Add(BarcodeEdit, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    // AddPatronBtnClick creates the dialog with new and keeps no pointer to it, so it has to free
    // itself on closing.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

std::string TSerialsAddPatronForm::UnitMessage(const std::string& key, const char* english) const
{
    return UnitText(kAddPatronUnit, key, english);
}

// Looks the patron up by barcode; the answer is dealt with in HandleReply. An empty barcode leaves
// the dialog open for another try, while a missing holdings id can't be mended here and closes it.
void TSerialsAddPatronForm::OKBtnClick()
{
    if (holdingsId_ == -1) {
        ui::MessageDlg("The holdings ID is corrupt.", ui::TMsgDlgType::mtError, ui::mbOK);
        Close();
        return;
    }
    const std::string barcode = BarcodeEdit->GetText();
    if (barcode.empty()) {
        ui::MessageDlg(UnitMessage("InvalidBarcode", "The patron barcode is not valid."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    TConnection* connection = GetConnection();
    // Without a routing window as owner there would be nowhere to put the patron, so the search
    // isn't even started.
    if (!connection || !dynamic_cast<TSerialsRoutingForm*>(GetOwner())) return;
    search_ = TCirculationSearch::Create(SearchConnectionOf(*connection), kPatronInfoSuffix, barcode,
                                         kCircUsePatronBarcode, kCircPatronInfoSyntax);
    // Keeps a second OK from starting another search while this one runs. HandleReply enables the
    // dialog again.
    SetEnabled(false);
    search_->ExecuteAndNotify([this](TObject*, TObject*, TAPISearch* search) { HandleReply(search); }, this);
}

// One search, then the dialog closes, whether or not a patron was added; the next patron needs a
// new dialog. When ShowErrors reports true the search has shown its own errors, and no second
// message follows.
void TSerialsAddPatronForm::HandleReply(TAPISearch* search)
{
    SetEnabled(true);
    if (!search) {
        ui::MessageDlg("PDU nil unknown.  Patron record, not added.", ui::TMsgDlgType::mtError, ui::mbOK);
    } else if (!search->ShowErrors()) {
        if (const auto* iso = dynamic_cast<const TXarRecExt2709*>(search->FindRecord(1)))
            AddPatronFromRecord(iso->RecordData());
        else
            ui::MessageDlg(UnitMessage("PatronNotAdded", "The patron was not added."), ui::TMsgDlgType::mtError,
                           ui::mbOK);
    }
    Close();
}

// Reads the patron's fields from the record and passes them to the routing window, which checks
// for duplicates. A record that can't be read adds nothing.
void TSerialsAddPatronForm::AddPatronFromRecord(const std::string& isoData)
{
    TPartialPtr<TMARCRec> patron = TMARCRecFactory::CreateRecord(isoData, kMARC21RecordSyntax);
    auto* owner = dynamic_cast<TSerialsRoutingForm*>(GetOwner());
    if (!patron || !owner) return;
    // Subfield a of the first field with this tag, or empty text when the field is missing, so an
    // incomplete patron record still gives a row.
    const auto first = [&](int tag) -> std::string {
        TMARCTag* field = patron->FindTag(tag, 0);
        return field ? field->GetSubfield('a', 0) : std::string();
    };
    // The home address ("1") before another ("2"), else the first.
    TMARCTag* address = patron->FindTagByIndicator1(270, "1", 0);
    if (!address) address = patron->FindTagByIndicator1(270, "2", 0);
    if (!address) address = patron->FindTag(270, 0);
    const std::string street = address ? address->GetSubfield('a', 0) : std::string();
    // The phone comes from the same 270 field as the street, so the two belong together: if the
    // "2" address was chosen, its subfield k is used even when another address has a number too.
    const std::string phone =
        address ? TMARCPhoneNumberAdapter::FormatPhoneNumber(address->GetSubfield('k', 0), GetConnection())
                : std::string();
    // Field 100 gives the name and field 30 the patron type. All but the id are plain texts, so a
    // swapped pair would go unnoticed until it showed in the wrong column.
    owner->AddPatron(RoutingPatronIdText(patron.get()), first(100), street, phone, first(30));
}

// Any answer but Yes keeps the dialog open with the barcode typed so far.
void TSerialsAddPatronForm::CancelBtnClick()
{
    if (ui::MessageDlg(UnitText(kAddPatronUnit, "ConfirmCancel", "Do you really want to cancel?"),
                       ui::TMsgDlgType::mtInformation, ui::mbYesNo) == ui::mrYes)
        Close();
}

}  // namespace halvex
