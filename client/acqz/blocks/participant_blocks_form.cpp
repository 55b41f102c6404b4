/*
 * Runs the window that lists blocked order lines, narrows them by participant and date, deletes a
 * block or starts an order from it. A change of connection rebuilds the locations, the vendors and
 * the manager; RunSearch then turns the controls into filters, lets the manager search and gives
 * the tree one root node per block. Each node keeps its own block in Data, and cell texts,
 * comparisons and the two block buttons read it from there. The sort column and direction outlive
 * a search, so a refreshed list comes back in the order last chosen. FormCreate must have run
 * before a search can find anything, since without a manager RunSearch leaves the list empty.
 */
#include "client/acqz/blocks/participant_blocks_form.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/vendors.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kParticipantBlocksCaption = "Participant Blocks - QEL";

// The picker starts disabled to match the unticked date check box; UseDateCheckBoxClick enables
// both pickers together.
TDateTimePicker* BlockDatePicker(TComponent* owner, const char* name, int helpContext)
{
    auto* picker = new TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetDate(Date());
    picker->SetEnabled(false);
    picker->SetHelpContext(helpContext);
    return picker;
}

// Gives -1, 0 or 1 as the tree's compare event expects. Characters compare by code, so "Z" comes
// before "a".
int CompareBlockTexts(const std::string& a, const std::string& b) { return a < b ? -1 : b < a ? 1 : 0; }

// Compares rather than subtracts, so that large 64-bit amounts cannot overflow and dates a
// fraction of a day apart do not round to equal.
template <class T>
int CompareBlockValues(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Spaces around a currency code would keep it from matching a format's code, so PriceOf passes
// both its sources through here.
std::string TrimmedCode(const std::string& code) { return TStringWizard::TrimSpaces(code); }

}  // namespace

// Builds the controls, handlers and layout without touching a connection. The lists and the
// manager come later, from ConnectionChanged through FormCreate, so every handler has to cope with
// their absence.
TParticipantBlocksForm::TParticipantBlocksForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ParticipantBlocksForm");
    SetCaption(kParticipantBlocksCaption);
    SetHelpContext(3720);
    Inactive = new TMessageString(this, "Inactive", "Inactive");
    FundsDepleted = new TMessageString(this, "FundsDepleted", "Funds Depleted");
    SelectLine = new TMessageString(this, "SelectLine", "Please select line.");

    // Made in the order of the tabs.
    FiltersGroupBox = new TGroupBox(this);
    FiltersGroupBox->SetName("FiltersGroupBox");
    FiltersGroupBox->SetCaption("Filters");
    DateRangeGroupBox = new TGroupBox(this);
    DateRangeGroupBox->SetName("DateRangeGroupBox");
    DateRangeGroupBox->SetCaption("");
    UseDateCheckBox = new TCheckBox(this);
    UseDateCheckBox->SetName("UseDateCheckBox");
    UseDateCheckBox->SetCaption("Date Transaction was Blocked");
    UseDateCheckBox->SetHelpContext(3723);
    UseDateCheckBox->OnClick = [this](TObject*) { UseDateCheckBoxClick(); };
    StartDateLabel = new TLabel(this);
    StartDateLabel->SetName("StartDateLabel");
    StartDateLabel->SetCaption("Start Date");
    StartDateTimePicker = BlockDatePicker(this, "StartDateTimePicker", 3724);
    StopDateLabel = new TLabel(this);
    StopDateLabel->SetName("StopDateLabel");
    StopDateLabel->SetCaption("Stop Date");
    StopDateTimePicker = BlockDatePicker(this, "StopDateTimePicker", 3725);
    ParticipantsCheckBox = new TCheckBox(this);
    ParticipantsCheckBox->SetName("ParticipantsCheckBox");
    ParticipantsCheckBox->SetCaption("Participants");
    ParticipantsCheckBox->SetHelpContext(3721);
    ParticipantsCheckBox->OnClick = [this](TObject*) { ParticipantsCheckBoxClick(); };
    ParticipantsListBox = new TListBox(this);
    ParticipantsListBox->SetName("ParticipantsListBox");
    ParticipantsListBox->SetMultiSelect(true);
    // Space picks each participant in turn; moving keeps the others.
    ParticipantsListBox->SetExtendedSelect(false);
    ParticipantsListBox->SetEnabled(false);
    ParticipantsListBox->SetHelpContext(3722);
    ParticipantsListBox->SetMinSize(220, 90);
    SearchBtn = acq_controls::Button(this, "SearchBtn", "Search", 3726);
    SearchBtn->OnClick = [this](TObject*) { SearchBtnClick(); };

    ParticipantBlocksTree = new TStringTree(this);
    ParticipantBlocksTree->SetName("ParticipantBlocksTree");
    ParticipantBlocksTree->SetRowSelect(true);
    ParticipantBlocksTree->SetHelpContext(3727);
    ParticipantBlocksTree->SetMinSize(640, 200);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Participant", 150}, {"Qty Ordered", 80}, {"Title", 160}, {"Reason", 140}, {"Vendor", 140},
             {"Price", 100}, {"Order Number", 120}, {"Date", 75}})
        ParticipantBlocksTree->AddColumn(caption, width);
    // Ties a root node to its block by position when the node is initialised. Sorting may move the
    // node afterwards, but the block travels with it in Data. The stored type must stay exactly
    // the pointer type that BlockOf casts to, or the row turns blank.
    ParticipantBlocksTree->OnInitNode = [this](TObject*, TVirtualNode* parent, TVirtualNode* node, bool&) {
        if (parent || !node) return;
        const auto index = static_cast<size_t>(node->Index());
        if (index < blocks_.size()) node->Data = blocks_[index];
    };
    ParticipantBlocksTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const IParticipantBlocksResponsePtr block = node && !node->Parent ? BlockOf(node) : nullptr;
        text = block ? CellText(*block, column) : std::string();
    };
    // A node without a block counts as equal to any other, so the comparison never dereferences a
    // null block.
    ParticipantBlocksTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        const IParticipantBlocksResponsePtr first = BlockOf(a);
        const IParticipantBlocksResponsePtr second = BlockOf(b);
        return first && second ? CompareBlocks(*first, *second, column) : 0;
    };
    ParticipantBlocksTree->OnHeaderClick = [this](TObject*, int column) { HeaderClick(column); };
    // Moving the focus also selects the row, because Delete Block and Create Order act on the
    // selection and not on the focus.
    ParticipantBlocksTree->OnFocusChanged = [this](TObject*, TVirtualNode* node) {
        if (node && !ParticipantBlocksTree->GetSelected(node)) ParticipantBlocksTree->SetSelected(node, true);
    };
    // Entering the tree with no focused row goes to the first one, so the arrow keys have a place
    // to start. An empty tree is left alone.
    ParticipantBlocksTree->OnEnter = [this](TObject*) {
        if (!ParticipantBlocksTree->GetFocusedNode() && ParticipantBlocksTree->GetFirst())
            ParticipantBlocksTree->SetFocusedNode(ParticipantBlocksTree->GetFirst());
    };
    DeleteBlockBtn = acq_controls::Button(this, "DeleteBlockBtn", "Delete Block", 3728);
    DeleteBlockBtn->OnClick = [this](TObject*) { DeleteBlockBtnClick(); };
    CreateOrderBtn = acq_controls::Button(this, "CreateOrderBtn", "Create Order", 3729);
    CreateOrderBtn->OnClick = [this](TObject*) { CreateOrderBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel", 59);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](TObject*) { Close(); };

    {
        // The arguments of Add are row, column and then the spans. The check box covers both
        // columns above the labels and pickers, and the empty row 3 takes the spare height so that
        // the rows above stay together.
        auto& dates = DateRangeGroupBox->SetGridLayout();
        dates.Add(UseDateCheckBox, 0, 0, 1, 2);
        dates.Add(StartDateLabel, 1, 0);
        dates.Add(StartDateTimePicker, 1, 1);
        dates.Add(StopDateLabel, 2, 0);
        dates.Add(StopDateTimePicker, 2, 1);
        dates.SetRowStretch(3, 1);
        auto& filters = FiltersGroupBox->SetGridLayout();
        filters.Add(DateRangeGroupBox, 0, 0, 2, 1);
        filters.Add(ParticipantsCheckBox, 0, 1);
        filters.Add(ParticipantsListBox, 1, 1);
        filters.SetColumnStretch(1, 1);
    }
    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(FiltersGroupBox, 1);
    auto& side = top.AddColumn();
    side.AddStretch();
    side.Add(SearchBtn);
    column.Add(ParticipantBlocksTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(DeleteBlockBtn);
    buttons.Add(CreateOrderBtn);
    buttons.Add(CancelBtn);
    SetMinSize(1000, 480);
    // Closing frees the form instead of hiding it, so the next OpenBlocks builds a new window with
    // its filters and sort order reset.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TParticipantBlocksForm::~TParticipantBlocksForm() = default;

// The factory ignores the owner it is handed: OpenBlocks may return a window that is already open,
// and a new one belongs to the application.
void TParticipantBlocksForm::RegisterWindow()
{
    RegisterWindowFactory("TParticipantBlocksForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return OpenBlocks(request.Connection);
    });
}

// A window that is already open keeps its own connection and filters; the argument counts only for
// a new one. There the connection is set before Show, so the window appears with its participants
// listed.
TParticipantBlocksForm* TParticipantBlocksForm::OpenBlocks(TConnection* connection)
{
    if (auto* open = dynamic_cast<TParticipantBlocksForm*>(FindFormByClass("TParticipantBlocksForm"))) {
        open->Show();
        open->BringToFront();
        return open;
    }
    auto* form = Create<TParticipantBlocksForm>(&Application());
    if (connection) form->SetConnection(connection);
    form->Show();
    form->UseDateCheckBox->SetFocus();
    return form;
}

// The base class goes first, because the caption set here has to replace the one it may have
// given. FormCreate comes last and drops whatever belonged to the former connection.
void TParticipantBlocksForm::ConnectionChanged()
{
    THalvexForm::ConnectionChanged();
    // The connection's name follows the customer's suffix, which the shell's own caption rule would cut.
    SetCaption(std::string(kParticipantBlocksCaption) +
               (GetConnection() ? " - " + GetConnection()->GetInfo() : std::string()));
    FormCreate();
}

// Resets everything that depends on the connection: the dates go back to today, the lists are read
// again and the old rows vanish. The locations must be made before FillParticipantList, which
// lists them. Without a connection the institution is -1 and the vendor list is an empty one
// rather than null, so VendorName can still search it. The check boxes and the sort order stay as
// they are.
void TParticipantBlocksForm::FormCreate()
{
    TConnection* connection = GetConnection();
    StartDateTimePicker->SetDate(Date());
    StopDateTimePicker->SetDate(Date());
    const int32_t institution = connection ? connection->GetCirculationParameters().GetInstitution() : -1;
    locations_ = std::make_unique<TLocationList>(connection, connection ? institution : -1);
    FillParticipantList();
    vendors_ = connection ? TVendorManagerFactory::GetManager(connection)->GetVendors()
                          : TStdTypedListFactory::CreateList<IVendor>();
    // The search and the deletion go on this window's connection.
    manager_ = TParticipantBlocksManager::Create(connection);
    blocks_.clear();
    ParticipantBlocksTree->Clear();
}

// Refilling drops the selection, so each click on the Participants check box starts the choice
// afresh. The list can be used only while the box is ticked.
void TParticipantBlocksForm::FillParticipantList()
{
    ParticipantsListBox->Clear();
    if (locations_) locations_->ListEntries(ParticipantsListBox->GetItems());
    ParticipantsListBox->SetEnabled(ParticipantsCheckBox->GetChecked());
}

// The flag given to the manager here is provisional: RunSearch sets it again from the participants
// really chosen.
void TParticipantBlocksForm::ParticipantsCheckBoxClick()
{
    if (manager_) manager_->SetUseParticipants(ParticipantsCheckBox->GetChecked());
    FillParticipantList();
}

void TParticipantBlocksForm::UseDateCheckBoxClick()
{
    StartDateTimePicker->SetEnabled(UseDateCheckBox->GetChecked());
    StopDateTimePicker->SetEnabled(UseDateCheckBox->GetChecked());
}

void TParticipantBlocksForm::SearchBtnClick() { RunSearch(); }

// Passes every filter to the manager anew on each search, so nothing is left over from the one
// before. The old rows go first, and they stay gone when there is no manager.
void TParticipantBlocksForm::RunSearch()
{
    ParticipantBlocksTree->Clear();
    blocks_.clear();
    if (!manager_) return;
    TParticipantList participants;
    // The loop ends at once when the box is unticked. Entries whose object is not a location are
    // skipped.
    for (int i = 0; ParticipantsCheckBox->GetChecked() && i < ParticipantsListBox->GetItems().GetCount(); ++i) {
        if (!ParticipantsListBox->GetSelected(i)) continue;
        if (const auto* entry = dynamic_cast<const TLocationItem*>(ParticipantsListBox->GetItems().GetObject(i)))
            participants.push_back(TLocationFactory::CreateLocation(entry->Id, entry->Name, entry->InstitutionId));
    }
    // The chosen entries decide, not the check box: with the box ticked and nothing selected, the
    // search runs without a participant filter.
    const bool useParticipants = !participants.empty();
    manager_->SetUseParticipants(useParticipants);
    if (useParticipants) manager_->SetParticipants(std::move(participants));
    const bool useDate = UseDateCheckBox->GetChecked();
    manager_->SetUseDate(useDate);
    // The whole part of a TDateTime is the day and the fraction the time, so floor makes the
    // limits whole days: 15 November at 18:00 (x.75) becomes x.
    manager_->SetStartDate(useDate ? std::floor(StartDateTimePicker->GetDate()) : 0);
    manager_->SetStopDate(useDate ? std::floor(StopDateTimePicker->GetDate()) : 0);
    // Either filter is enough to ask for a filtered search; with neither, the manager asks for all
    // blocks.
    manager_->Search(useParticipants || useDate);
    blocks_ = manager_->GetBlocks();
    ParticipantBlocksTree->SetRootNodeCount(static_cast<int>(blocks_.size()));
    // Sorting has to follow SetRootNodeCount, as there are no nodes to sort before it. The column
    // is -1 until a header has been clicked, and the rows then keep the server's order.
    if (sortColumn_ >= 0)
        ParticipantBlocksTree->SortTree(sortColumn_, sortAscending_ ? TSortDirection::sdAscending
                                                                    : TSortDirection::sdDescending);
}

// A click on the current sort column reverses it, and another column starts ascending: clicking 5,
// 5, 1 gives price ascending, price descending, quantity ascending. The choice is stored even when
// the list is empty, ready for the next search.
void TParticipantBlocksForm::HeaderClick(int column)
{
    if (column < 0 || column >= ParticipantBlocksTree->GetColumnCount()) return;
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    ParticipantBlocksTree->SortTree(column, sortAscending_ ? TSortDirection::sdAscending : TSortDirection::sdDescending);
}

// The pointer form of any_cast gives nullptr when Data is empty or holds another type, where the
// reference form would throw.
IParticipantBlocksResponsePtr TParticipantBlocksForm::BlockOf(const TVirtualNode* node)
{
    if (!node) return nullptr;
    const auto* block = std::any_cast<IParticipantBlocksResponsePtr>(&node->Data);
    return block ? *block : nullptr;
}

// When several rows are selected, the first in the tree's list stands for them all.
IParticipantBlocksResponsePtr TParticipantBlocksForm::SelectedBlock() const
{
    const std::vector<TVirtualNode*> selected = ParticipantBlocksTree->GetSelectedNodes();
    return selected.empty() ? nullptr : BlockOf(selected.front());
}

// Deletes without asking. DeleteBlock reports its own outcome, so the search is repeated after a
// failure as well and the list shows what the server holds now.
void TParticipantBlocksForm::DeleteBlockBtnClick()
{
    const IParticipantBlocksResponsePtr block = SelectedBlock();
    if (!block) return;
    TQelParticipantBlock(GetConnection()).DeleteBlock(block->GetBlockId());
    RunSearch();
}

// An empty selection gets a message, while a selected row without a block, or a window without a
// connection, ends quietly. The request window receives the blocked order's number, vendor,
// participant and quantity.
void TParticipantBlocksForm::CreateOrderBtnClick()
{
    if (ParticipantBlocksTree->GetSelectedNodes().empty()) {
        MessageDlg(GetFormMessage(this, SelectLine), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const IParticipantBlocksResponsePtr block = SelectedBlock();
    if (!block || !GetConnection()) return;
    TAcqzPORequestForm* request = TAcqzPORequestForm::Create(GetConnection());
    if (!request) return;
    request->SetCopy(true);
    request->SetMode(0);
    request->OpenBlockedParticipantRequest(block->GetOrderNumber(), block->GetVendorId(), block->GetParticipantId(),
                                           block->GetQuantityOrdered());
}

// Searches the vendors read when the connection was set; an id that is not among them gives an
// empty cell.
std::string TParticipantBlocksForm::VendorName(int32_t vendorId) const
{
    TVendorMatch match(vendorId);
    const auto vendor = FirstMatch<IVendor>(vendors_, match);
    return vendor ? vendor->GetName() : std::string();
}

// Reasons other than 0 and 1 show as an empty cell.
std::string TParticipantBlocksForm::ReasonText(int32_t reason) const
{
    if (reason == 0) return GetFormMessage(this, Inactive);
    if (reason == 1) return GetFormMessage(this, FundsDepleted);
    return {};
}

void TParticipantBlocksForm::PriceOf(const IParticipantBlocksResponse& block, std::string& currency,
                                     int64_t& amount) const
{
    if (const std::unique_ptr<TCurrencyUnit> price = block.GetPrice()) {
        currency = TrimmedCode(price->GetCurrencyCode());
        amount = price->GetValue().Rescaled(4).Digits;
        return;
    }
    // With no shared controller there is no default currency to ask for, so USD stands in.
    const TCurrencyController* controller = GetSharedCurrencyController();
    currency = TrimmedCode(controller ? controller->GetDefaultCurrency() : std::string("USD"));
    amount = 0;
}

// The case numbers follow the order of the AddColumn calls in the constructor; moving a column
// means changing them here and in CompareBlocks.
std::string TParticipantBlocksForm::CellText(const IParticipantBlocksResponse& block, int column) const
{
    switch (column) {
    case 0: {
        const TLocationItem* location =
            block.GetParticipantId() == -1 || !locations_ ? nullptr : locations_->FindLocation(block.GetParticipantId());
        return location ? location->Name : std::string();
    }
    case 1: return std::to_string(block.GetQuantityOrdered());
    case 2: return block.GetTitle();
    case 3: return ReasonText(block.GetReason());
    case 4: return VendorName(block.GetVendorId());
    case 5: {
        std::string currency;
        int64_t amount = 0;
        PriceOf(block, currency, amount);
        TCurrencyController* controller = GetSharedCurrencyController();
        // A currency without a known format falls back to two decimals and the code: 199000 in EUR
        // becomes "19.90 EUR".
        if (controller && controller->FindFormat(currency)) return controller->FormatAmount(currency, amount);
        return TDecimalAmount{amount, 4}.Rescaled(2).ToString() + " " + currency;
    }
    case 6: return block.GetOrderNumber();
    // A date of 0 means none and leaves the cell empty; "ddddd" is the short date format.
    case 7: return block.GetBlockDate() > 0 ? FormatDateTime("ddddd", block.GetBlockDate()) : std::string();
    default: return {};
    }
}

// Quantity, price and date compare by value, because their texts would sort wrongly: "10" comes
// before "9" as text. The other columns sort by what the cell shows, so vendors go by name and not
// by id.
int TParticipantBlocksForm::CompareBlocks(const IParticipantBlocksResponse& a, const IParticipantBlocksResponse& b,
                                          int column) const
{
    switch (column) {
    case 1: return CompareBlockValues(a.GetQuantityOrdered(), b.GetQuantityOrdered());
    case 5: {
        std::string currency;
        int64_t first = 0, second = 0;
        PriceOf(a, currency, first);
        // The second call overwrites the currency, which plays no part: amounts compare without
        // conversion, so 19.90 EUR falls between 15.00 USD and 24.50 USD.
        PriceOf(b, currency, second);
        return CompareBlockValues(first, second);
    }
    case 7: return CompareBlockValues(a.GetBlockDate(), b.GetBlockDate());
    default: return CompareBlockTexts(CellText(a, column), CellText(b, column));
    }
}

}  // namespace halvex
