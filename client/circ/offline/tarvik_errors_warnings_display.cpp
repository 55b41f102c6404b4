/*
 * Shows the loaded errors or warnings in a sortable tree, with the messages of the focused entry
 * listed below, and passes the visible entries on for printing. The caller sets the connection and
 * the lists before showing the window, because the tree is filled when it is shown. Each tree node
 * carries a shared entry, and cell texts, sorting and output all work from that entry. Moving the
 * focus drives the lower list, and the radio buttons choose between the two lists, reloading them
 * if the login location has changed.
 */
#include "client/circ/offline/tarvik_errors_warnings_display.h"

#include "client/circ/offline/tarvik_export.h"
#include "client/output/record_output.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kCaption = "Tarvik Log Files";
// The order must match the cases in CellText, which is given the column index. The widths add up
// to 1012, which fits the initial form width of 1030.
const std::pair<const char*, int> kColumns[] = {
    {"Location", 200},     {"User ID", 100},    {"Timestamp", 165},   {"Patron Barcode", 120},
    {"Item Barcode", 120}, {"Trans Type", 150}, {"Amount Paid", 157},
};

}  // namespace

TTarvikErrorsWarningsDisplay::TTarvikErrorsWarningsDisplay(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("TarvikErrorsWarningsDisplay");
    SetCaption(kCaption);
    SetPosition(TPosition::poScreenCenter);

    AllLocationsString = new TMessageString(this, "AllLocationsString", "all locations");
    AndSubLocationsString = new TMessageString(this, "AndSubLocationsString", "and sublocations");

    PrintTree = new TStringTree(this);
    PrintTree->SetName("PrintTree");
    for (const auto& [text, width] : kColumns) PrintTree->AddColumn(text, width);
    PrintTree->SetRowSelect(true);

    DiagnosticsView = new TListView(this);
    DiagnosticsView->SetName("DiagnosticsView");
    // The narrow first column stays blank; ShowDetails puts each message into the first subitem,
    // which is the Data column.
    DiagnosticsView->AddColumn("Space", 1);
    DiagnosticsView->AddColumn("Data", 679);
    DiagnosticsView->SetShowColumnHeaders(false);
    DiagnosticsView->SetRowSelect(true);
    DiagnosticsView->SetReadOnly(true);

    ViewLoginLocationOnlyRadioButton = new TRadioButton(this);
    ViewLoginLocationOnlyRadioButton->SetName("ViewLoginLocationOnlyRadioButton");
    ViewLoginLocationOnlyRadioButton->SetCaption("View entries for &log-in location only");
    // Checked before the click handlers are attached below, so the library list is the initial
    // view and no toggle runs during construction.
    ViewLoginLocationOnlyRadioButton->SetChecked(true);
    ViewAllEntriesRadioButton = new TRadioButton(this);
    ViewAllEntriesRadioButton->SetName("ViewAllEntriesRadioButton");
    ViewAllEntriesRadioButton->SetCaption("View entries for &all locations");

    PrintAction = new TAction(this);
    PrintAction->SetName("PrintAction");
    PrintAction->SetCaption("&Print");
    PrintAction->OnExecute = [this](halvex::TObject*) { PrintActionExecute(); };
    // Uses the same condition as CanOutput, so the button is enabled just when there is something
    // to print.
    PrintAction->OnUpdate = [this](halvex::TObject*) { PrintAction->SetEnabled(PrintTree->GetTotalCount() > 0); };
    PrintButton = new TButton(this);
    PrintButton->SetName("PrintButton");
    PrintButton->SetAction(PrintAction);

    auto& grid = SetGridLayout();
    grid.Add(PrintTree, 0, 0);
    grid.Add(DiagnosticsView, 1, 0);
    auto& bottom = grid.AddRow(2, 0);
    bottom.Add(ViewLoginLocationOnlyRadioButton);
    bottom.Add(ViewAllEntriesRadioButton);
    bottom.AddStretch(1);
    bottom.Add(PrintButton);
    grid.SetRowStretch(0, 3);
    grid.SetRowStretch(1, 1);
    grid.SetColumnStretch(0, 1);
    SetWidth(1030);
    SetHeight(520);

    // The tree stores no texts; it asks for each cell, and the node's entry supplies it.
    PrintTree->OnGetText = [this](halvex::TObject*, TVirtualNode* node, int column, std::string& text) {
        if (const TTarvikEntryPtr entry = EntryOf(node)) text = CellText(*entry, column);
    };
    // Sorting compares the displayed texts character by character. A timestamp such as "2026-11-02
    // 09:15:00" therefore comes before "2026-12-16 10:02:13". A node without an entry counts as
    // equal.
    PrintTree->OnCompareNodes = [this](halvex::TObject*, TVirtualNode* a, TVirtualNode* b, int column) {
        const TTarvikEntryPtr left = EntryOf(a), right = EntryOf(b);
        if (!left || !right) return 0;
        return CellText(*left, column).compare(CellText(*right, column));
    };
    PrintTree->OnHeaderClick = [this](halvex::TObject*, int column) {
        // The direction is worked out before sortColumn_ changes, as it depends on the previous
        // column. Clicks on columns 2, 2 and 3 sort ascending, descending and ascending.
        descending_ = column == sortColumn_ ? !descending_ : false;
        sortColumn_ = column;
        PrintTree->SortTree(column, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
    };
    // A click and the arrow and page keys all move the focus.
    PrintTree->OnFocusChanged = [this](halvex::TObject*, TVirtualNode*) { ShowDetails(); };
    ViewLoginLocationOnlyRadioButton->OnClick = [this](halvex::TObject*) { ToggleRadioButtonClick(); };
    ViewAllEntriesRadioButton->OnClick = [this](halvex::TObject*) { ToggleRadioButtonClick(); };
    OnCreate = [this](halvex::TObject*) { SetMinSize(kMinWidth, 360); };
    OnShow = [this](halvex::TObject*) {
        // Remembers the location that the view starts from, so that ToggleRadioButtonClick can
        // tell whether it has changed since.
        location_ = LoginLocation();
        Fill();
        if (PrintTree->CanFocus()) PrintTree->SetFocus();
    };
}

// Takes both lists by value and keeps them. Setting haveMode_ is what lets the radio buttons act,
// as errors_ has a meaning only from here on.
void TTarvikErrorsWarningsDisplay::SetLists(TTarvikEntries all, TTarvikEntries library, bool errors)
{
    all_ = std::move(all);
    library_ = std::move(library);
    errors_ = errors;
    haveMode_ = true;
}

TTarvikEntryPtr TTarvikErrorsWarningsDisplay::EntryOf(const TVirtualNode* node)
{
    // The pointer form of any_cast returns nullptr for another type and does not throw. The type
    // must match exactly what Fill stores, so a change to TTarvikEntryPtr in one place has to be
    // made in both.
    const auto* entry = node ? std::any_cast<TTarvikEntryPtr>(&node->Data) : nullptr;
    return entry ? *entry : nullptr;
}

std::int32_t TTarvikErrorsWarningsDisplay::LoginLocation() const
{
    return Connection ? Connection->GetCirculationParameters().GetLocation() : 0;
}

const TUserParamList& TTarvikErrorsWarningsDisplay::Users() const
{
    // Built at first use and kept, since CellText asks for a user name for every cell of that
    // column and again while sorting. Fill drops it, so each refill starts with a new list.
    if (!users_) users_ = std::make_unique<TUserParamList>(Connection);
    return *users_;
}

// The single source of cell text for both display and comparison, so the sort order matches what
// the user sees.
std::string TTarvikErrorsWarningsDisplay::CellText(const TTarvikErrorsWarningsEntry& entry, int column) const
{
    switch (column) {
    case 0: return Connection ? Connection->GetCirculationParameters().GetLocationName(entry.GetLocation()) : "";
    case 1: return Users().GetUserDisplayName(entry.GetUser());
    case 2: return entry.GetTimestamp();
    case 3: return entry.GetPatronBarcode();
    case 4: return entry.GetItemBarcode();
    case 5: return TTarvikTransactionTypeTranslator::GetTypeText(entry.GetTransactionType());
    case 6: {
        const auto paid = entry.GetAmountPaid();
        // Blank when nothing was paid or when the data module that formats currency does not
        // exist.
        return paid && GeneralDataModule ? GeneralDataModule->FormatCurrencyUnit(*paid) : std::string();
    }
    default: return {};
    }
}

void TTarvikErrorsWarningsDisplay::Fill()
{
    users_.reset();
    PrintTree->BeginUpdate();
    PrintTree->Clear();
    // Cleared here because an empty list focuses no node, and the messages of the previous entry
    // would otherwise remain.
    DiagnosticsView->GetItems().Clear();
    for (const TTarvikEntryPtr& entry : ViewAllEntriesRadioButton->GetChecked() ? all_ : library_)
        PrintTree->AddChild(nullptr, entry);
    PrintTree->EndUpdate();
    // The nodes were just added in list order, so a sort chosen earlier is applied again. A
    // negative sortColumn_ means that no header has been clicked yet.
    if (sortColumn_ >= 0)
        PrintTree->SortTree(sortColumn_, descending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
    // Focusing the first node after the sort brings up its messages through OnFocusChanged.
    if (TVirtualNode* first = PrintTree->GetFirst()) PrintTree->SetFocusedNode(first);
}

void TTarvikErrorsWarningsDisplay::ShowDetails()
{
    // Clearing comes before the entry check, so losing the focused node leaves the list empty.
    DiagnosticsView->GetItems().Clear();
    const TTarvikEntryPtr entry = EntryOf(PrintTree->GetFocusedNode());
    if (!entry) return;
    for (const std::string& message : entry->GetMessages()) {
        TListItem* row = DiagnosticsView->GetItems().Add();
        row->GetSubItems().Add(message);
    }
}

void TTarvikErrorsWarningsDisplay::ToggleRadioButtonClick()
{
    // Without lists there is neither anything to show nor a known kind to reload.
    if (!haveMode_) return;
    PrintTree->Clear();
    DiagnosticsView->GetItems().Clear();
    // A reload only when the login location changed since the last look.
    if (const std::int32_t now = LoginLocation(); now != location_) {
        location_ = now;
        TTarvikErrorsWarningsManager manager(Connection);
        if (errors_) {
            // The first call loads and fills both lists of the manager; the second just reads the
            // library list from that same load.
            all_ = manager.GetErrors(true);
            library_ = manager.GetLibraryErrors(false);
        } else {
            all_ = manager.GetWarnings(true);
            library_ = manager.GetLibraryWarnings(false);
        }
    }
    Fill();
    Invalidate();
    if ((ViewAllEntriesRadioButton->GetChecked() ? all_ : library_).empty())
        MessageDlg(GetNewMessage(errors_ ? "TarvikNoErrors" : "TarvikNoWarnings"), TMsgDlgType::mtInformation, mbOK);
}

// Walks the tree, not the stored lists, so the output has the sort order and the location choice
// that are on screen.
TTarvikEntries TTarvikErrorsWarningsDisplay::EntriesInOrder() const
{
    TTarvikEntries entries;
    for (TVirtualNode* node = PrintTree->GetFirst(); node; node = PrintTree->GetNext(node))
        if (const TTarvikEntryPtr entry = EntryOf(node)) entries.push_back(entry);
    return entries;
}

std::string TTarvikErrorsWarningsDisplay::PrintTitle() const
{
    if (ViewAllEntriesRadioButton->GetChecked()) return GetFormMessage(this, AllLocationsString);
    // The title names the library, not the login location itself: a login at 10001 gives the name
    // of location 10000, followed by the sublocations text.
    const std::int32_t library = LibraryOfLocation(LoginLocation());
    const std::string name = Connection ? Connection->GetCirculationParameters().GetLocationName(library) : "";
    return name + " " + GetFormMessage(this, AndSubLocationsString);
}

// The kind set in SetLists picks the data set class. Either one receives the entries and the title
// as they are at the time of the call.
std::shared_ptr<TExportDataSet> TTarvikErrorsWarningsDisplay::MakeDataSet() const
{
    if (errors_) return std::make_shared<TTarvikErrorsExportDataSet>(EntriesInOrder(), PrintTitle(), Connection);
    return std::make_shared<TTarvikWarningsExportDataSet>(EntriesInOrder(), PrintTitle(), Connection);
}

bool TTarvikErrorsWarningsDisplay::CanOutput() { return PrintTree->GetTotalCount() > 0; }

void TTarvikErrorsWarningsDisplay::DoOutput(int command)
{
    // Checked here too, so that a command arriving with an empty tree, whatever its source,
    // outputs nothing.
    if (!CanOutput()) return;
    if (const auto output = GetRecordOutput()) output->Output(command, MakeDataSet());
}

void TTarvikErrorsWarningsDisplay::PrintActionExecute() { DoOutput(cmPrint); }

}  // namespace halvex
