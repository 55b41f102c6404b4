/*
 * Shows the accounts of one or more patrons in one window and sends payments, waivers,
 * reinstatements and deletions for them. RefreshButtonClick loads the records into accounts_; the
 * upper tabs choose a patron, the lower tabs one of that patron's categories, and GetCategory
 * condenses both into -1, 0 or a category number that steers list, totals, buttons and request. A
 * command goes through BuildRequest, a dialog and Send, and an accepted one ends in a reload that
 * replaces the records. Payments collect the server's answers in responses_ until PrintFeeReceipt
 * has used and cleared them.
 */
#include "client/circ/accounts/session_payment_form.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "client/circ/accounts/circ_pat_pay_dlg.h"
#include "client/circ/accounts/patron_account_dialogs.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/patron_info/circ_pat_info_texts.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/fee_receipt_file.h"
#include "client/circ/receipts/fine_receipt_formatter.h"
#include "client/circ/receipts/receipt_formatter.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/opac/holdings/item_columns.h"
#include "client/opac/opac_windows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_account_rules.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/new_messages.h"
#include "client/shell/msg_disp_form.h"
#include "client/views/patron_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "client/views/view_rows.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_fit.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kSpSection = "TCircSessionPaymentForm";
constexpr int kSpAccountView = 20019;
constexpr int kSpOctopus = 6;
constexpr int kSpWidth = 591, kSpHeight = 401;

// Holds the one open window, or null. The reference lets the constructor and destructor assign
// through it.
TCircSessionPaymentForm*& SpOpenForm()
{
    static TCircSessionPaymentForm* form = nullptr;
    return form;
}

std::string SpText(const char* name, const char* fallback)
{
    return patinfo_texts::UnitOrDefault(kSpSection, name, fallback);
}

std::string SpNewText(const char* name, const char* fallback) { return patinfo_texts::NewOrDefault(name, fallback); }

// The scale of 2 puts the point before the last two digits: 1250 cents are formatted as 12.50.
std::string SpMoney(int64_t cents) { return FormatCurrencyAmount(TDecimalAmount{cents, 2}); }

// Account totals are 64-bit while request amounts are passed as int. The largest amount that gets
// through is 2147483647 cents, that is 21474836.47; beyond it the function throws instead of
// wrapping to a wrong sum. AccountCommandButtonClick turns a throw from BuildRequest into a
// message.
int SpCents(int64_t value)
{
    if (value > INT32_MAX || value < INT32_MIN) throw ERangeError("amount beyond whole cents");
    return static_cast<int>(value);
}

TConnection* SpCurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

// Lends the record's entries of one category to the table writer in FinesTabClick. The record is
// not owned and must outlive this adapter; a null record gives an empty list.
class TSessionAccountItems : public IPatronAccountItems {
public:
    explicit TSessionAccountItems(TXarPatAccountRecord* record) : record_(record) {}
    std::vector<TXarTaggedElement*> GetItemsOfCategory(int category) override
    {
        std::vector<TXarTaggedElement*> elements;
        if (record_)
            for (TXarPatAccountItem* item : record_->GetItemsOfCategory(category)) elements.push_back(item->GetElement());
        return elements;
    }

private:
    TXarPatAccountRecord* record_;
};

}  // namespace

TCircSessionPaymentForm::TCircSessionPaymentForm(TComponent* owner) : THalvexForm(owner)
{
    // The accounts come as GRS-1 records of the account schema.
    static const bool registered = [] {
        // Runs once per process, when the first of these windows is made; later windows find the
        // static already set.
        RegisterGRS1RecordClass();
        return true;
    }();
    (void)registered;
    SetUniqueName("CircSessionPaymentForm");
    SetCaption("Session Payment");
    BuildControls();
    SetBounds(0, 0, kSpWidth, kSpHeight);
    SetMinSize(kSpWidth, kSpHeight);
    // Needed for the form's own OnKeyDown below, which steps the tabs while a child control has
    // the focus.
    SetKeyPreview(true);
    // Loaded before OnClick is attached, so setting the box here cannot write the option back.
    PrintReceiptCheckBox->SetChecked(TPrintOptions().GetPatronActivityRenewPrintOption());
    PrintReceiptCheckBox->OnClick = [this](TObject*) {
        TPrintOptions().SetPatronActivityRenewPrintOption(PrintReceiptCheckBox->GetChecked());
    };
    // Closing destroys the window, and the destructor then empties the open-window slot, so the
    // next ShowSessionPayment builds a fresh one.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    OnResize = [this](TObject*) { Arrange(); };
    // ShowSessionPayment fills the window before showing it, so layout and button states are
    // worked out once more at the size it really has.
    OnShow = [this](TObject*) {
        Arrange();
        EnableEntryButtons();
        UpdateMenu();
        SetActiveControl(&ItemsList->GetList());
    };
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { StepSessionTab(key, shift); };
    SpOpenForm() = this;
}

TCircSessionPaymentForm::~TCircSessionPaymentForm()
{
    // Clears the slot only if it names this window, so the entry of another instance is left
    // alone.
    if (SpOpenForm() == this) SpOpenForm() = nullptr;
}

// The positions given here are starting values; Arrange moves the lower controls and stretches
// list and tabs. The names matter too: PlaceButtons looks up a command button's caption by its
// name, so renaming a button changes which text it finds.
void TCircSessionPaymentForm::BuildControls()
{
    const int width = kSpWidth - 16;
    SessionTabControl = new TTabControl(this);
    SessionTabControl->SetName("SessionTabControl");
    SessionTabControl->SetParent(this);
    SessionTabControl->SetBounds(8, 8, width, 24);
    SessionTabControl->SetTabStop(false);
    SessionTabControl->OnChange() = [this](TObject*) { SessionTabControlChange(); };
    ItemsList = new TMultiColumnListBox(this);
    ItemsList->SetName("ItemsList");
    ItemsList->SetParent(this);
    ItemsList->SetBounds(8, 34, width, 222);
    FinesTab = new TTabControl(this);
    FinesTab->SetName("FinesTab");
    FinesTab->SetParent(this);
    FinesTab->SetBounds(8, 258, width, 24);
    FinesTab->SetTabStop(false);
    FinesTab->OnChange() = [this](TObject*) { FinesTabClick(); };
    auto label = [this](const char* name, int left) {
        auto* result = new TLabel(this);
        result->SetName(name);
        result->SetParent(this);
        result->SetCaption("");
        result->SetShowAccelChar(false);
        result->SetBounds(left, 288, 220, 17);
        return result;
    };
    FinesTotalLabel = label("FinesTotalLabel", 10);
    PayableFinesLabel = label("PayableFinesLabel", 240);
    PrintReceiptCheckBox = new TCheckBox(this);
    PrintReceiptCheckBox->SetName("PrintReceiptCheckBox");
    PrintReceiptCheckBox->SetParent(this);
    PrintReceiptCheckBox->SetCaption("Print Receipt");
    PrintReceiptCheckBox->SetBounds(10, 310, 120, 20);
    auto button = [this](const char* name, const char* caption) {
        auto* result = new TButton(this);
        result->SetName(name);
        result->SetParent(this);
        result->SetCaption(caption);
        result->SetBounds(0, 0, 75, 25);
        return result;
    };
    RefreshButton = button("RefreshButton", "Refresh");
    RefreshButton->SetBounds(10, 340, 75, 25);
    RefreshButton->OnClick = [this](TObject*) { RefreshButtonClick(); };
    CloseButton = button("CloseButton", "Close");
    CloseButton->SetBounds(93, 340, 75, 25);
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };
    AccountPaymentButton = button("AccountPaymentButton", "Payment");
    AccountInfoButton = button("AccountInfoButton", "Info");
    AccountAddButton = button("AccountAddButton", "Add");
    AccountNotesButton = button("AccountNotesButton", "Notes");
    AccountWaiveButton = button("AccountWaiveButton", "Waive");
    AccountReinstateButton = button("AccountReinstateButton", "Reinstate");
    AccountDeleteButton = button("AccountDeleteButton", "Delete");
    AccountModifyButton = button("AccountModifyButton", "Modify");
    // The command buttons start hidden and without a useful place, because which of them apply
    // depends on the page; PlaceButtons settles that.
    for (TButton* b : {AccountPaymentButton, AccountInfoButton, AccountAddButton, AccountNotesButton, AccountWaiveButton,
                       AccountReinstateButton, AccountDeleteButton, AccountModifyButton})
        b->Hide();

    ItemsList->GetList().OnClick = [this](TObject*) {
        EnableEntryButtons();
        UpdateMenu();
    };
    // Arrow keys move the selection without a click, so the key's release refreshes the same
    // states.
    ItemsList->GetList().OnKeyUp = [this](TObject*, TKey&, TShiftState) {
        EnableEntryButtons();
        UpdateMenu();
    };
    ItemsList->GetList().OnDblClick = [this](TObject*) { ItemsListDblClick(); };
    ItemsList->GetList().OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        StepSessionTab(key, shift);
        // If StepSessionTab has just taken the key, it is 0 here and the test fails. Return acts
        // like a double click and is then cleared as handled.
        if (key == vk::Return) {
            ItemsListDblClick();
            key = 0;
        }
    };

    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    SessionInformationMenu = MainMenu->GetItems()->AddItem("Session Information");
    SessionInformationMenu->SetName("SessionInformationMenu");
    ItemRecordMainMenuItem = SessionInformationMenu->AddItem("Item Record");
    ItemRecordMainMenuItem->SetName("ItemRecordMainMenuItem");
    AuditTrailMainMenuItem = SessionInformationMenu->AddItem("Audit Trail");
    AuditTrailMainMenuItem->SetName("AuditTrailMainMenuItem");
    SessionInformationMenu->OnClick = [this](TObject*) { UpdateMenu(); };
    ItemRecordMainMenuItem->OnClick = [this](TObject*) {
        if (TXarPatAccountItem* item = CurrentItem())
            GetOPACWindows().ShowItem(Connection, item->GetItemBarcode(), "127");
    };
    AuditTrailMainMenuItem->OnClick = [this](TObject*) {
        TXarPatAccountRecord* record = GetAccount(GetSessionAccount());
        if (!record) return;
        // The summary page lists categories and not entries, so no item is picked there: the item
        // barcode goes out empty and the patron's barcode alone selects the trail.
        TXarPatAccountItem* item = GetCategory() > 0 ? CurrentItem() : nullptr;
        if (auto links = GetPatronInfoLinks())
            links->ShowAuditTrail(Connection, item ? item->GetItemBarcode() : std::string(), record->GetPatronBarcode());
    };
    SetMenu(MainMenu);
}

void TCircSessionPaymentForm::Arrange()
{
    // The list takes what the window gains; the rest keeps to the bottom.
    const int width = GetClientWidth(), height = GetClientHeight();
    if (width <= 0 || height <= 0) return;
    // Worked from the bottom edge upwards, a row from the one below it, so the order of these
    // statements matters. Unscaled, with a client height of 380 and 25 pixel buttons, the buttons
    // go to 347, the check box to 317, the totals to 295 and the category tabs to 265. A list
    // whose top is at 34 then gets 229 pixels and ends 2 above the tabs.
    const int buttons = height - ScaleValue(8) - RefreshButton->GetHeight();
    RefreshButton->SetTop(buttons);
    CloseButton->SetTop(buttons);
    PrintReceiptCheckBox->SetTop(buttons - ScaleValue(30));
    FinesTotalLabel->SetTop(PrintReceiptCheckBox->GetTop() - ScaleValue(22));
    PayableFinesLabel->SetTop(FinesTotalLabel->GetTop());
    FinesTab->SetBounds(8, FinesTotalLabel->GetTop() - ScaleValue(30), width - 16, FinesTab->GetHeight());
    SessionTabControl->SetWidth(width - 16);
    // The floor of 40 keeps the height positive when the window is very low.
    ItemsList->SetBounds(8, ItemsList->GetTop(), width - 16, std::max(40, FinesTab->GetTop() - 2 - ItemsList->GetTop()));
    PlaceButtons(GetCategory());
}

void TCircSessionPaymentForm::StepSessionTab(TKey& key, TShiftState shift)
{
    // Ctrl+PgDn and Ctrl+PgUp step through the session's tabs.
    if (!(shift & ssCtrl) || (key != vk::Next && key != vk::Prior)) return;
    const int count = SessionTabControl->GetTabCount();
    if (count < 2) return;
    // Going back is written as count - 1 steps forward, so the remainder cannot turn negative:
    // with 3 tabs, back from tab 0 gives (0 + 2) % 3 = 2, the last tab.
    const int step = key == vk::Next ? 1 : count - 1;
    SelectSessionTab((SessionTabControl->GetTabIndex() + step) % count);
    // The list's handler and the form's handler both call this; a zeroed key fails the test at the
    // top, so one press does not step twice.
    key = 0;
}

TCircSessionPaymentForm* TCircSessionPaymentForm::OpenWindow() { return SpOpenForm(); }

// There is one such window at a time. If it is open, it is brought forward as it stands and the
// barcodes passed in are not used. Otherwise connection and barcodes are set before
// RefreshButtonClick, which needs both.
TCircSessionPaymentForm* TCircSessionPaymentForm::ShowSessionPayment(const std::vector<std::string>& barcodes)
{
    if (TCircSessionPaymentForm* open = SpOpenForm()) {
        open->Show();
        open->BringToFront();
        return open;
    }
    auto* form = new TCircSessionPaymentForm(&Application());
    form->SetConnection(SpCurrentConnection());
    form->SessionBarcodes = barcodes;
    form->RefreshButtonClick();
    form->Show();
    return form;
}

// Null for an index outside accounts_, which includes the -1 that GetSessionAccount gives on the
// Accounts page. Callers that pass the current tab have to check for it.
TXarPatAccountRecord* TCircSessionPaymentForm::GetAccount(int index) const
{
    if (index < 0 || index >= static_cast<int>(accounts_.size())) return nullptr;
    return dynamic_cast<TXarPatAccountRecord*>(accounts_[static_cast<size_t>(index)].get());
}

// Tab 0 is the Accounts page and tab n + 1 belongs to accounts_[n], so the Accounts page gives -1.
int TCircSessionPaymentForm::GetSessionAccount() const { return SessionTabControl->GetTabIndex() - 1; }

// -1 stands for the Accounts page, 0 for a patron's summary, and a positive number for that fee
// category. A lower tab index outside categories_ falls back to 0.
int TCircSessionPaymentForm::GetCategory() const
{
    if (GetSessionAccount() < 0) return -1;
    const int index = FinesTab->GetTabIndex();
    if (index < 0 || index >= static_cast<int>(categories_.size())) return 0;
    return categories_[static_cast<size_t>(index)]->GetCategory();
}

TButton* TCircSessionPaymentForm::GetCommandButton(int command) const
{
    switch (command) {
    case adInfo: return AccountInfoButton;
    case adPayment: return AccountPaymentButton;
    case adModify: return AccountModifyButton;
    case adAdd: return AccountAddButton;
    case adWaive: return AccountWaiveButton;
    case adDelete: return AccountDeleteButton;
    case adNotes: return AccountNotesButton;
    case adReinstate: return AccountReinstateButton;
    default: return nullptr;
    }
}

// Without a connection the default-constructed institution comes back, so callers can use the
// result without a check of their own.
TAccountInstitution TCircSessionPaymentForm::Institution() const
{
    TAccountInstitution institution;
    if (!Connection) return institution;
    institution.Accounting = Connection->GetGeneralParameters().IsInstitutionAccounting();
    institution.CurrentLocation = Connection->GetCirculationParameters().GetLocation();
    return institution;
}

void TCircSessionPaymentForm::RefreshButtonClick()
{
    // Read before the tabs are rebuilt below. What is kept is the position of the tab, not the
    // patron.
    const int remembered = SessionTabControl->GetTabCount() > 0 ? SessionTabControl->GetTabIndex() : 0;
    accounts_.clear();
    categories_.clear();
    if (!Connection) {
        MessageDlg("You must open a connection first", TMsgDlgType::mtError, mbOK);
        return;
    }
    // One search after another, each answered before the next goes out.
    for (size_t i = 0; i < SessionBarcodes.size(); ++i) {
        const std::string& barcode = SessionBarcodes[i];
        // Searches the barcodes before position i and skips this one if it is already there. For
        // A, B, A the range before index 2 holds A, so A is loaded once; a second copy would also
        // be counted twice in the totals and paid twice by PayAll.
        if (std::find(SessionBarcodes.begin(), SessionBarcodes.begin() + static_cast<std::ptrdiff_t>(i), barcode) !=
            SessionBarcodes.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        // The window is disabled while the search is out, so the user cannot start another command
        // on accounts that are half loaded.
        SetEnabled(false);
        TAPISearchPtr search =
            TCirculationSearch::Create(SearchConnectionOf(*Connection), ":PATACCT", barcode, 126, "1.2.840.10003.5.105");
        search->Execute();
        SetEnabled(true);
        // A failed search costs that one account; the loop goes on and the others still load.
        if (search->ShowErrors()) continue;
        TPartialPtr<TXarRecord> record = search->GetResultCount() > 0 ? search->ExtractRecord(1) : nullptr;
        if (!record) {
            MessageDlg(SpText("NoAvailableRecordString", "No records available"), TMsgDlgType::mtError, mbOK);
        } else if (!dynamic_cast<TXarPatAccountRecord*>(record.get())) {
            MessageDlg(SpText("UnsupportedRecordClassString", "Unsupported record class"), TMsgDlgType::mtError, mbOK);
        } else {
            // Only account records get in here. That is why the loops over accounts_ use
            // GetAccount(i) without a null check.
            accounts_.push_back(std::move(record));
        }
    }
    SessionTabControl->ClearTabs();
    if (accounts_.empty()) {
        // Nothing found: an empty "Accounts" page.
        SessionTabControl->AddTab(SpText("Accounts", "Accounts"));
        SessionTabControl->SetTabIndex(0);
        ShowAccountsPage();
        return;
    }
    SessionTabControl->AddTab(SpText("Accounts", "Accounts"));
    for (size_t i = 0; i < accounts_.size(); ++i) SessionTabControl->AddTab(GetAccount(static_cast<int>(i))->GetPatronName());
    // Goes back to the remembered position if the new set of tabs still has it, otherwise to the
    // Accounts page.
    SelectSessionTab(remembered >= 0 && remembered < SessionTabControl->GetTabCount() ? remembered : 0);
}

// Sets the tab and then runs the same handler as a click on it, so the page is filled for tab
// changes made by code too.
void TCircSessionPaymentForm::SelectSessionTab(int index)
{
    SessionTabControl->SetTabIndex(index);
    SessionTabControlChange();
}

void TCircSessionPaymentForm::SessionTabControlChange()
{
    if (GetSessionAccount() < 0) ShowAccountsPage();
    else ShowPatronPage();
    UpdateMenu();
}

void TCircSessionPaymentForm::ShowAccountsPage()
{
    categories_.clear();
    FinesTab->ClearTabs();
    FinesTab->Hide();
    ItemsList->Clear();
    ItemsList->GetHeader().ClearSections();
    // For a list 575 pixels wide this leaves 571 to share: 85 for the amount and 486 for the name.
    const int width = ItemsList->GetWidth() - 4;
    ItemsList->AddSection(SpText("SummaryNameString", "Name"), width - 85);
    ItemsList->AddSection(SpText("SummaryAmountString", "Amount"), 85);
    // Sorting stays off so that row n remains accounts_[n]; ItemsListDblClick opens tab row + 1 on
    // that ground.
    ItemsList->SetSorted(false);
    for (size_t i = 0; i < accounts_.size(); ++i) {
        TXarPatAccountRecord* record = GetAccount(static_cast<int>(i));
        ItemsList->GetItems().Add(record->GetPatronName() + "\t" + SpMoney(record->GetTotal()));
    }
    if (ItemsList->GetItems().GetCount() > 0) ItemsList->SetItemIndex(0);
    UpdateTotals();
    PlaceButtons(-1);
    EnableEntryButtons();
}

void TCircSessionPaymentForm::ShowPatronPage()
{
    TXarPatAccountRecord* record = GetAccount(GetSessionAccount());
    categories_.clear();
    FinesTab->ClearTabs();
    FinesTab->Show();
    if (!record) return;
    // The leading entry with category 0 is the summary tab, so categories_[n + 1] belongs to the
    // record's category n. A double click in the summary list counts on that shift.
    categories_.push_back(std::make_unique<TAcctSessionCategInfo>(Connection, 0));
    for (int i = 0; i < record->GetCategoryCount(); ++i)
        categories_.push_back(std::make_unique<TAcctSessionCategInfo>(Connection, record->GetCategory(i)));
    // The tabs get plain pointers while categories_ keeps the ownership, so the two have to be
    // emptied and filled together.
    for (const auto& tab : categories_) FinesTab->AddTabObject(tab->GetTabName(), tab.get());
    FinesTab->SetTabIndex(0);
    FinesTabClick();
}

// Matches the category number, not the tab position. False means the page shown has no such tab
// and stays as it is; on the Accounts page categories_ is empty, so the answer there is false as
// well.
bool TCircSessionPaymentForm::SelectCategory(int category)
{
    for (size_t i = 0; i < categories_.size(); ++i)
        if (categories_[i]->GetCategory() == category) {
            FinesTab->SetTabIndex(static_cast<int>(i));
            FinesTabClick();
            return true;
        }
    return false;
}

// A short-lived TAcctSessionCategInfo for the page's category lays out the buttons and leaves them
// in placed_. The order in placed_ has a meaning: its front button is the one a double click on an
// entry triggers.
void TCircSessionPaymentForm::PlaceButtons(int category)
{
    TCategInfo::TButtonSource source;
    source.GetCommandButton = [this](int command) { return GetCommandButton(command); };
    source.IsPermitted = [this](TButton* button) { return IsPermitted(button); };
    source.Caption = [this](int, TButton* button) { return GetText("", button->GetName(), "Caption"); };
    source.Scale = [this](int value) { return ScaleValue(value); };
    TAcctSessionCategInfo(Connection, category)
        .PlaceCommandButtons(*this, placed_, source, [this](TButton* button) { AccountCommandButtonClick(button); });
    // Tab runs from the list to the commands, then the rest of the window.
    std::vector<TControl*> order{&ItemsList->GetList()};
    // placed_ is walked backwards, so the button placed last is the first one reached after the
    // list.
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) order.push_back(*it);
    order.push_back(PrintReceiptCheckBox);
    order.push_back(RefreshButton);
    order.push_back(CloseButton);
    SetTabOrder(order);
}

// Rebuilds the list for the current lower tab: category totals on the summary tab, single entries
// on the others. Code that changes the tab index calls this itself afterwards, as SelectCategory
// does.
void TCircSessionPaymentForm::FinesTabClick()
{
    TXarPatAccountRecord* record = GetAccount(GetSessionAccount());
    const int category = GetCategory();
    PlaceButtons(category);
    ItemsList->Clear();
    ItemsList->GetHeader().ClearSections();
    const int width = ItemsList->GetWidth() - 4;
    if (category == 0) {
        ItemsList->AddSection(SpText("AccountCategoryString", "Category"), width - 85);
        ItemsList->AddSection(SpText("AccountAmountString", "Amount"), 85);
        // Unsorted on purpose: BuildRequest and Pay use the row number directly as the index of
        // the summary or category.
        ItemsList->SetSorted(false);
        for (size_t i = 0; record && i < record->GetSummaries().size(); ++i) {
            std::vector<std::string> cells;
            record->GetSummaries()[i]->GetTableInfo(cells);
            ItemsList->GetItems().Add(cells.at(0) + "\t" + cells.at(1));
        }
    } else {
        TItemColumns columns;
        LoadItemColumns(kSpAccountView, Connection, columns);
        int total = 0;
        int locationColumn = -1;
        for (const TItemColumnInfo& column : columns) total += std::max(1, column.Width);
        auto list = std::make_shared<TInterfaceList>();
        for (size_t c = 0; c < columns.size(); ++c) {
            // Remembers where the location column ended up, since the loaded columns decide its
            // position; -1 means the view has none and the sort below is skipped.
            if (columns[c].Element == 27) locationColumn = static_cast<int>(c);
            list->push_back(std::static_pointer_cast<IViewGRS1Column>(
                std::make_shared<TViewGRS1Column>(columns[c].Caption, columns[c].Element, columns[c].Width)));
        }
        // With no presentation the list simply stays without rows, and the steps below cope with a
        // count of 0.
        if (auto presentation = TViewPresentationFactory::CreatePresentation(ItemsList, 0))
            TViewGRS1PatronAccountCombiner(std::make_shared<TViewGRS1ColumnIterator>(list), presentation, category,
                                           std::make_shared<TSessionAccountItems>(record))
                .Write(0);
        // The stored widths serve as proportions of the real width: 30 and 10 in a space of 400
        // give 30 / 40 * 400 = 300 and 100. A width below 1 counts as 1 both in the sum and here,
        // which keeps the divisor above zero.
        for (int c = 0; c < ItemsList->GetSectionCount() && c < static_cast<int>(columns.size()); ++c)
            ItemsList->GetHeader().GetSection(c).Width =
                static_cast<int>(std::lround(double(std::max(1, columns[static_cast<size_t>(c)].Width)) / total * width));
        ItemsList->GetHeader().UpdateSections();
        // Row n is entry n of the category, whatever the sorting does.
        for (int i = 0; i < ItemsList->GetItems().GetCount(); ++i)
            ItemsList->GetItems().PutObject(i, reinterpret_cast<TObject*>(static_cast<intptr_t>(i)));
        // Sorting has to come after the rows were numbered, otherwise the numbers would describe
        // the sorted order and CurrentItem would pick the wrong entry.
        if (locationColumn >= 0 && TCIRCRegistryInterface().GetSortPatronAccount()) {
            ItemsList->SetSortColumn(locationColumn);
            ItemsList->Sort();
        }
    }
    UpdateTotals();
    // Selected after the sort, so the selection is the top row as the user sees it.
    if (ItemsList->GetItems().GetCount() > 0) ItemsList->SetItemIndex(0);
    EnableEntryButtons();
    UpdateMenu();
}

// Adds up what the page covers: the loaded accounts together, one patron, or one category.
// payableAmount_ counts what is outstanding for this institution and may differ from the total;
// Pay later hands it to the dialog as the sum due, so it must match the page shown.
void TCircSessionPaymentForm::UpdateTotals()
{
    const TAccountInstitution institution = Institution();
    totalAmount_ = payableAmount_ = 0;
    const int category = GetCategory();
    if (category < 0) {
        for (size_t i = 0; i < accounts_.size(); ++i) {
            totalAmount_ += GetAccount(static_cast<int>(i))->GetTotal();
            payableAmount_ += GetAccount(static_cast<int>(i))->GetOutstandingTotal(institution);
        }
    } else if (TXarPatAccountRecord* record = GetAccount(GetSessionAccount())) {
        totalAmount_ = category == 0 ? record->GetTotal() : record->GetTotalOfCategory(category);
        payableAmount_ = category == 0 ? record->GetOutstandingTotal(institution)
                                       : record->GetOutstandingTotalOfCategory(category, institution);
    }
    FinesTotalLabel->SetCaption(SpText("AccountTotal", "Total:") + " " + SpMoney(totalAmount_));
    PayableFinesLabel->SetCaption(SpText("AccountPayableTotal", "Total Payable:") + " " + SpMoney(payableAmount_));
}

// Null unless a category page is open with a row selected, which lets callers use it as the test
// for a single entry.
TXarPatAccountItem* TCircSessionPaymentForm::CurrentItem() const
{
    TXarPatAccountRecord* record = GetAccount(GetSessionAccount());
    const int category = GetCategory();
    const int row = ItemsList->GetItemIndex();
    if (!record || category <= 0 || row < 0 || row >= ItemsList->GetItems().GetCount()) return nullptr;
    // The row's object is not a pointer to anything but the entry number put there by
    // FinesTabClick, and must not be followed. If entry 2 was sorted to row 0, this still reads 2
    // and returns items[2].
    const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(ItemsList->GetItems().GetObject(row)));
    const auto items = record->GetItemsOfCategory(category);
    return index < items.size() ? items[index] : nullptr;
}

void TCircSessionPaymentForm::EnableEntryButtons()
{
    // The Accounts and summary pages have no single entry to judge, so their buttons are left as
    // PlaceButtons set them.
    if (GetCategory() <= 0) return;
    TXarPatAccountItem* item = CurrentItem();
    // Changing an entry requires that the institution holds its location; the Info button below
    // needs no more than a selected entry.
    const bool here = item && Institution().Holds(item->GetLocation());
    for (TButton* button : {AccountDeleteButton, AccountWaiveButton, AccountReinstateButton, AccountModifyButton})
        button->SetEnabled(here);
    AccountInfoButton->SetEnabled(item != nullptr);
}

void TCircSessionPaymentForm::UpdateMenu()
{
    // The trail needs a patron's page, a connection and a nonzero audit trail option; no entry has
    // to be selected.
    AuditTrailMainMenuItem->SetEnabled(GetSessionAccount() >= 0 && Connection &&
                                       Connection->GetCirculationParameters().GetAuditTrailOption() != 0);
    TXarPatAccountItem* item = CurrentItem();
    ItemRecordMainMenuItem->SetEnabled(item && !item->GetItemBarcode().empty());
}

// On the two overview levels a double click goes one level down; on an entry it runs the first
// placed command, provided that button is enabled.
void TCircSessionPaymentForm::ItemsListDblClick()
{
    if (ItemsList->GetItems().GetCount() < 1) return;
    const int row = ItemsList->GetItemIndex();
    const int category = GetCategory();
    if (category < 0) {
        if (row >= 0 && row < static_cast<int>(accounts_.size())) SelectSessionTab(row + 1);
        return;
    }
    if (category == 0) {
        // The summary tab takes position 0, so row n opens tab n + 1 and the last valid row is two
        // below the number of tabs.
        if (row >= 0 && row + 1 < static_cast<int>(categories_.size())) {
            FinesTab->SetTabIndex(row + 1);
            FinesTabClick();
        }
        return;
    }
    if (!placed_.empty() && placed_.front()->GetEnabled()) AccountCommandButtonClick(placed_.front());
}

// Fills the request from the page and the selected row. Fields and texts are numbered separately:
// text 3 is the patron's barcode, field 3 the category. Field 7 is 1 on a category page and 0 on
// the other two. Throws ERangeError when the amount does not fit.
std::unique_ptr<TXarPatAcctRequest> TCircSessionPaymentForm::BuildRequest(int command)
{
    auto request = std::make_unique<TXarPatAcctRequest>(Connection);
    TXarPatAccountRecord* record = GetAccount(GetSessionAccount());
    request->SetText(3, record ? record->GetPatronBarcode() : std::string());
    request->SetField(4, command);
    request->SetField(7, 1);
    const int category = GetCategory();
    const int row = ItemsList->GetItemIndex();
    if (category < 0) {
        // No record is selected on this page, so barcode and amount stay open here; PayAll fills
        // them in for one account after another.
        request->SetField(7, 0);
    } else if (category == 0) {
        request->SetField(7, 0);
        if (record && row >= 0 && row < record->GetCategoryCount()) {
            const auto& summary = record->GetSummaries()[static_cast<size_t>(row)];
            request->SetField(3, summary->GetCategory());
            request->SetField(5, SpCents(summary->GetTotalCents()));
        }
    } else {
        // A waiver goes out under its own category code in place of the entry's category.
        request->SetField(3, command == adWaive ? fcWaive : category);
        if (TXarPatAccountItem* item = CurrentItem()) {
            request->SetField(2, item->GetFineRecordId());
            request->SetText(2, item->GetItemBarcode());
            request->SetField(5, SpCents(item->GetBalanceCents()));
        }
    }
    return request;
}

void TCircSessionPaymentForm::AccountCommandButtonClick(TButton* button)
{
    if (!button) return;
    const int command = static_cast<int>(button->GetTag());
    if (command == adInfo) return ShowInfo();
    std::unique_ptr<TXarPatAcctRequest> request;
    // The request is built before any dialog opens, so an amount that is too large is reported
    // before the user has entered anything.
    try {
        request = BuildRequest(command);
    } catch (const ERangeError&) {
        MessageDlg(SpText("AmountTooLarge", "Amount is too large.  Please try your transaction on the item or category."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    auto dialogs = GetPatronAccountDialogs();
    switch (command) {
    case adPayment: Pay(*request); break;
    case adDelete:
        // A confirmed deletion runs on into the next cases, so it is asked for a reason as well.
        if (MessageDlg(patinfo_texts::OldOrDefault("ConfirmDeleteLink", "Deleting will terminate the link between the item and the patron. Continue?"),
                       TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            break;
        [[fallthrough]];
    case adWaive:
    case adReinstate:
        // If no dialogs are installed, the reason is skipped and the request goes out as built.
        if (dialogs && !dialogs->AskReason(*request)) break;
        // Reloading destroys the records in accounts_, so no record or entry pointer may be used
        // after it. After a refusal the window keeps what it shows.
        if (Send(*request)) RefreshButtonClick();
        break;
    default: break;
    }
}

void TCircSessionPaymentForm::ShowInfo()
{
    TXarPatAccountItem* item = CurrentItem();
    if (!item) return;
    TItemDataList lines;
    const int index = FinesTab->GetTabIndex();
    // The entry's category is named by the caption of the open tab; the entry itself adds the
    // remaining lines.
    lines.push_back(std::make_unique<TItemData>(SpText("FeeTypeString", "Fee Type"),
                                                index >= 0 ? FinesTab->GetTabCaption(index) : std::string()));
    item->GetMoreInfo(lines);
    TCircInfoForm* info = SharedCircInfoForm(&Application());
    info->SetSubject(SpText("PatronAccountString", "Patron Account"));
    info->SetItems(lines);
    info->LayOut();
    info->Show();
    info->BringToFront();
}

// Null means the command did not go through. Except for a missing connection, the user has been
// told why by then, so callers add no message of their own.
std::unique_ptr<TXarPatAcctResponse> TCircSessionPaymentForm::Send(TXarPatAcctRequest& request)
{
    if (!Connection) return nullptr;
    // Blocks the window while the request is out, so a second click cannot send the same command
    // again. Both ways out of the call enable it before a message appears.
    SetEnabled(false);
    std::unique_ptr<TXarMessage> reply;
    try {
        reply = Connection->SendRequest(request);
    } catch (const Exception& e) {
        SetEnabled(true);
        MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
        return nullptr;
    }
    SetEnabled(true);
    auto* response = dynamic_cast<TXarPatAcctResponse*>(reply.get());
    if (!response) {
        MessageDlg("PDU " + std::string(reply ? reply->ClassName() : "nil") + " is unknown.", TMsgDlgType::mtError,
                   mbOK);
        return nullptr;
    }
    if (response->ReportFailure(SpText("UnsuccessfulAccountResponseString", "Unsuccessful account response"))) return nullptr;
    // Until here reply owns the message, so the early returns free it. Ownership passes to the
    // typed pointer without a copy; releasing any earlier would leak a refused answer.
    reply.release();
    return std::unique_ptr<TXarPatAcctResponse>(response);
}

void TCircSessionPaymentForm::Pay(TXarPatAcctRequest& request)
{
    if (payableAmount_ == 0) {
        MessageDlg(SpText("NoPayableFeesString", "There are no fees to pay"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (ItemsList->GetItems().GetCount() < 1) return;
    const int category = GetCategory();
    TXarPatAccountRecord* record = GetAccount(GetSessionAccount());
    // On the summary page the selected row is a whole category, and the one for overdue items
    // still checked out is turned away before the payment dialog opens.
    if (category == 0 && record) {
        const int row = ItemsList->GetItemIndex();
        if (row >= 0 && row < record->GetCategoryCount() && record->GetCategory(row) == fcCheckedOutOverdue) {
            const std::string text = GetDiagnosticMessage("Diagnostic4106");
            // A lookup that returns its own key counts as not found, and the built-in text is
            // used.
            MessageDlg(text.empty() || text == "Diagnostic4106" ? "Fines on checked out items cannot be modified or paid."
                                                                 : text,
                       TMsgDlgType::mtInformation, mbOK);
            return;
        }
    }
    auto* dialog = new TCircPatPayDlg(&Application(), &request);
    dialog->PayableTotal = payableAmount_;
    const bool payAll = category < 0;
    // From the Accounts page record is still null. With one account loaded it is set here, so the
    // dialog gets that patron's data; with several the dialog opens without a record.
    if (payAll) {
        dialog->SetCaption(SpText("SessionPaymentString", "Pay All Accounts"));
        dialog->MultiAccountPayment = accounts_.size() > 1;
        if (accounts_.size() == 1) {
            dialog->SingleAccountPayAll = true;
            record = GetAccount(0);
        }
    } else {
        dialog->SetCaption(SpText("AccountPaymentString", "Account Payment for:") + " " +
                           (record ? record->GetPatronBarcode() : std::string()));
        if (accounts_.size() == 1) {
            dialog->SummaryTabPayment = category == 0;
            dialog->CategoryTabPayment = category > 0;
        }
    }
    if (record) {
        dialog->Record = record;
        dialog->PatronBarcode = record->GetPatronBarcode();
        dialog->PatronId = record->GetPatronId();
    }
    TAccountPaymentResult result;
    const bool ok = dialog->ShowModal() == mrOk;
    // The values are copied out before the dialog is freed, as nothing of it can be read
    // afterwards.
    if (ok) ReadPaymentResult(*dialog, result);
    TComponent::Free(dialog);
    if (!ok) return;
    if (result.Method >= 0) request.SetField(6, result.Method);
    lastPaymentMethod_ = result.Method;
    if (result.Method == kSpOctopus) {
        int64_t card = 0;
        const auto [end, error] =
            std::from_chars(result.CardNumber.data(), result.CardNumber.data() + result.CardNumber.size(), card);
        // The card number must be a whole 64-bit decimal. For 12a the parse stops at the letter,
        // end is not the end of the text, and the payment is given up before a request is sent.
        if (result.CardNumber.empty() || error != std::errc() || end != result.CardNumber.data() + result.CardNumber.size()) {
            paymentTaken_ = false;
            MessageDlg(SpNewText("BadOctopusData",
                               "Invalid data was received from the Octopus software, the payment cannot be processed."),
                       TMsgDlgType::mtError, mbOK);
            return;
        }
        request.SetText(5, result.CardDeviceId);
        request.SetCardNumber(card);
        request.SetText(6, result.CardReceiptNumber);
    }
    paymentTaken_ = true;
    cardReceipt_ = result.CardReceiptBody;
    // Must be empty before sending: PayAll takes the front element as the first answer of this
    // run, and PrintFeeReceipt prints what is in the list.
    responses_.clear();
    if (payAll) return PayAll(request, result);
    // An amount that rounds to nothing is not sent.
    if (request.GetField(5) < 1) return;
    if (std::unique_ptr<TXarPatAcctResponse> response = Send(request)) {
        responses_.push_back(std::move(response));
        if (result.TenderedCents > 0) ShowPaymentSummary(this, result);
        // The receipt comes before the reload because it uses up responses_; the reload comes last
        // because it destroys the record that was paid.
        PrintFeeReceipt();
        RefreshButtonClick();
    }
}

// Pays the accounts one by one with a single tender from the dialog. Accounts that owe nothing are
// passed over, and the first refusal stops further sending while the loop goes on to collect the
// names of those left unpaid.
void TCircSessionPaymentForm::PayAll(TXarPatAcctRequest& first, const TAccountPaymentResult& result)
{
    const TAccountInstitution institution = Institution();
    std::vector<std::string> unpaid;
    bool refused = false;
    for (size_t i = 0; i < accounts_.size(); ++i) {
        TXarPatAccountRecord* record = GetAccount(static_cast<int>(i));
        TXarPatAcctRequest next(Connection);
        // The first account uses the request the dialog worked on, with the method and card data
        // already in it; the others get a new one, which is why the method is set again below.
        TXarPatAcctRequest& request = i == 0 ? first : next;
        request.SetText(3, record->GetPatronBarcode());
        request.SetField(4, adPayment);
        request.SetField(7, 0);
        // The same outstanding total that UpdateTotals added up for the dialog, so the single
        // amounts make up the sum the user agreed to.
        request.SetField(5, SpCents(record->GetOutstandingTotal(institution)));
        if (i > 0 && lastPaymentMethod_ >= 0) request.SetField(6, lastPaymentMethod_);
        if (refused) {
            // With 500, 300, 0 and 200 owed and the second refused, the second and fourth are
            // listed as unpaid; the third owes nothing and is left out.
            if (request.GetField(5) >= 1) unpaid.push_back(record->GetPatronName() + " (" + record->GetPatronBarcode() + ")");
            continue;
        }
        // Nothing owed here: the run goes on without a request.
        if (request.GetField(5) < 1) continue;
        // The server's run number and text of the run's first answer chain the others to it.
        if (!responses_.empty()) {
            // With 0, 500 and 300 owed, the first account sends nothing, the second opens the run
            // without these values, and the third carries field 6 and text 5 of the second's
            // answer.
            request.SetField(9, responses_.front()->GetField(6));
            request.SetText(4, responses_.front()->GetText(5));
        }
        if (std::unique_ptr<TXarPatAcctResponse> response = Send(request)) {
            responses_.push_back(std::move(response));
        } else {
            // A refusal ends the run; what was paid still gets its receipt.
            refused = true;
            unpaid.push_back(record->GetPatronName() + " (" + record->GetPatronBarcode() + ")");
        }
    }
    // Tendered amount and change refer to the whole sum, so the summary is left out when part of
    // it was refused.
    if (!responses_.empty() && result.TenderedCents > 0 && !refused) ShowPaymentSummary(this, result);
    PrintFeeReceipt();
    if (!unpaid.empty()) {
        TMsgDispForm* form = ui::Create<TMsgDispForm>(this);
        form->AddMessage(SpText("NotPaidString", "These accounts were not paid:"));
        for (const std::string& line : unpaid) form->AddMessage(line);
        form->KeepOnClose();
        form->ShowModal();
        TComponent::Free(form);
    }
    RefreshButtonClick();
}

// Prints what responses_ and cardReceipt_ hold and then resets both, whether or not anything was
// printed. Pay and PayAll must therefore have finished collecting before they call it.
void TCircSessionPaymentForm::PrintFeeReceipt()
{
    const bool octopus = lastPaymentMethod_ == kSpOctopus;
    // A receipt needs a completed payment with at least one accepted answer. The user's print
    // option then decides, except for card payments, which are printed regardless of it.
    const bool wanted = paymentTaken_ && !responses_.empty() &&
                        (TPrintOptions().GetPatronAccountReceiptOption() || octopus);
    if (wanted) {
        const ICircPrintoutConfigPtr config =
            TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetFineReceiptConfig();
        TReceiptLines header, body, footer;
        TFineReceiptFormatter::AddStartingText(header, Connection);
        TFineReceiptFormatter::AddTextAfterHeading(header, config.get());
        // The body made from the terminal's answer takes the place of the payment lines; without
        // one, a card payment falls back to the lines built from the server's answers.
        if (octopus && !cardReceipt_.empty()) {
            for (const std::string& line : cardReceipt_) body.push_back(line);
        } else {
            std::vector<const TObject*> list;
            // The list borrows the answers from responses_, so that may be cleared only after the
            // body is built.
            for (const auto& response : responses_) list.push_back(response.get());
            TFineReceiptFormatter::AddPaymentListLines(Connection ? &Connection->GetCirculationParameters() : nullptr,
                                                       list, config.get(), body);
        }
        TFineReceiptFormatter::AddTextBeforeEnding(footer, config.get());
        TFineReceiptFormatter::AddEndingText(footer, config.get());
        StoreFeeReceipt(
            FeeReceiptFileText(octopus, TFineReceiptFormatter::GetReprintText(config.get()), header, body, footer));
        ApplyReceiptPrinterSettings();
        TReceiptBuffer buffer;
        buffer.PrintReceipt(body, header, footer, TFineReceiptFormatter::GetCopiesToPrint(), octopus);
    }
    // lastPaymentMethod_ keeps its value, so clearing these three is what stops a later call from
    // printing this payment again.
    responses_.clear();
    cardReceipt_.clear();
    paymentTaken_ = false;
}

void TSessionPayment::ShowSessionPayment(const std::vector<std::string>& patronBarcodes)
{
    TCircSessionPaymentForm::ShowSessionPayment(patronBarcodes);
}

}  // namespace halvex
