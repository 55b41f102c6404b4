// "Patron Information": the Account page. Fees by category on tabs, the
// totals, and the commands that pay, adjust, waive, dispute, reinstate and
// delete fees. Every account request goes over the window's own connection
// and its reply is handled before anything else is sent; amounts stay whole
// cents from the record to the request.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "client/circ/desk/circ_info_form.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/patron_info/circ_pat_info_texts.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/fee_receipt_file.h"
#include "client/circ/receipts/fine_receipt_formatter.h"
#include "client/circ/receipts/receipt_formatter.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/holdings/item_columns.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_account_rules.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/new_messages.h"
#include "client/views/patron_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "client/views/view_rows.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;

namespace {

// The section under which most of this page's texts are looked up. The column captions of the
// summary use "PatInfo" instead, so a text has to be sought in the section its own call names.
constexpr const char* kAccountSection = "TCircPatInfoForm";
// The view whose configured columns LoadItemColumns returns for the fee list on a category tab.
// The summary tab doesn't use it and has two fixed columns.
constexpr int kAccountView = 20019;
// The card terminal's payment method; its receipts print whatever the setting.
constexpr int kOctopusPayment = 6;

// The static is created on first use, so the dialogs can be set during program start whatever the
// order of initialization. The reference lets the setter below assign to it. It holds null until
// something is set, which is why the commands on this page test the pointer.
std::shared_ptr<IPatronAccountDialogs>& AccountDialogs()
{
    static std::shared_ptr<IPatronAccountDialogs> dialogs;
    return dialogs;
}

constexpr auto AccountText = patinfo_texts::UnitOrDefault;
constexpr auto NewText = patinfo_texts::NewOrDefault;

// A lookup that finds nothing may give back an empty text or the key itself, and either one is
// replaced by the fallback. The key is compared by its literal name, so this helper fits only the
// text of Diagnostic4106.
std::string NoDiagnosticText(const std::string& text, const char* fallback)
{
    return text.empty() || text == "Diagnostic4106" ? fallback : text;
}

// The 2 is the number of decimals: 1250 cents goes in as 1250 with two decimals, that is 12.50. No
// floating point is involved, so no cent is lost to rounding.
std::string Money(int64_t cents) { return FormatCurrencyAmount(TDecimalAmount{cents, 2}); }

// The account record's entries as the view combiner reads them.
class TAccountItems : public IPatronAccountItems {
public:
    // Accepts null, for a page drawn before an account record is there.
    explicit TAccountItems(TXarPatAccountRecord* record) : record_(record) {}
    std::vector<TXarTaggedElement*> GetItemsOfCategory(int category) override
    {
        // Without a record the list stays empty, so the combiner gets no fees to write instead of
        // a null to follow.
        std::vector<TXarTaggedElement*> elements;
        if (record_)
            for (TXarPatAccountItem* item : record_->GetItemsOfCategory(category))
                elements.push_back(item->GetElement());
        return elements;
    }

private:
    // Borrowed, not owned: the record belongs to the form's account_ and must outlive this
    // adapter. FinesTabClick keeps to that by making the adapter for a single Write.
    TXarPatAccountRecord* record_;
};

}  // namespace

void SetPatronAccountDialogs(std::shared_ptr<IPatronAccountDialogs> dialogs) { AccountDialogs() = std::move(dialogs); }
std::shared_ptr<IPatronAccountDialogs> GetPatronAccountDialogs() { return AccountDialogs(); }

// Builds the controls of the Account page in code and wires their events. AccountTabSheet,
// AccountStateLabel and DepositAccountBalanceLabel must exist before the call, since the layout is
// measured from the first two and the third is moved into the row of totals.
void TCircPatInfoForm::BuildAccountControls()
{
    // A sheet that has not been laid out yet can report no width; 696 stands in for it, so the
    // list and tabs don't get a negative width.
    const int pageWidth = AccountTabSheet->GetClientWidth() > 0 ? AccountTabSheet->GetClientWidth() : 696;
    // The heights below are all taken from this value. With the label's top at 340 the page is 400
    // high: the list runs from 4 to 288, the tabs from 288 to 312, and the totals start at 316.
    const int pageHeight = AccountStateLabel->GetTop() + 60;
    AccountItems = new TMultiColumnListBox(this);
    AccountItems->SetName("AccountItems");
    AccountItems->SetParent(AccountTabSheet);
    AccountItems->SetBounds(4, 4, pageWidth - 8, pageHeight - 116);
    FinesTab = new TTabControl(this);
    FinesTab->SetName("FinesTab");
    FinesTab->SetParent(AccountTabSheet);
    FinesTab->SetBounds(4, pageHeight - 112, pageWidth - 8, 24);
    FinesTab->SetTabStop(false);
    auto label = [this](const char* name, int l, int t, int w) {
        auto* result = new TLabel(this);
        result->SetName(name);
        result->SetParent(AccountTabSheet);
        result->SetCaption("");
        result->SetShowAccelChar(false);
        result->SetBounds(l, t, w, 17);
        return result;
    };
    FinesTotalLabel = label("FinesTotalLabel", 6, pageHeight - 84, 220);
    PayableFinesLabel = label("PayableFinesLabel", 230, pageHeight - 84, 220);
    DepositAccountBalanceLabel->SetBounds(460, pageHeight - 84, 230, 17);

    // The order matters: a button's position here becomes its index in accountButtons_, and
    // GetAccountButton uses the command number as that index. A row moved or inserted without the
    // matching command number would tie commands to the wrong buttons.
    static const std::pair<const char*, const char*> kAccountCommands[] = {
        {"AccountInfoButton", "Info"},       {"AccountPaymentButton", "Payment"},
        {"AccountModifyButton", "Modify"},   {"AccountAddButton", "Add"},
        {"AccountWaiveButton", "Waive"},     {"AccountDeleteButton", "Delete"},
        {"AccountDisputeButton", "Dispute"}, {"AccountNotesButton", "Notes"},
        {"AccountReinstateButton", "Reinstate"}, {"AccountAdjustButton", "Adjust"},
        {"AccountDepositAccountButton", "Deposit Acct"}, {"AccountDamagedButton", "Damaged"},
        {"AccountLostButton", "Lost"},
    };
    for (const auto& [name, caption] : kAccountCommands) {
        auto* button = new TButton(this);
        button->SetName(name);
        button->SetParent(AccountTabSheet);
        button->SetCaption(caption);
        // Width grows with the caption but never drops below 60: "Info" gives 16 + 28 = 44 and
        // becomes 60, "Deposit Acct" gives 16 + 84 = 100. The position is left at 0,0 because
        // PlaceAccountButtons sets it, and the button stays hidden until then.
        button->SetBounds(0, 0, std::max(60, 16 + 7 * static_cast<int>(std::string(caption).size())), 25);
        button->Hide();
        accountButtons_.push_back(button);
    }
    // Placed before the window was first shown, the buttons went by a page
    // size the layout then changed: they follow the page.
    AccountTabSheet->OnResize = [this](TObject*) { PlaceAccountButtons(FinesTab->GetTabIndex()); };
    FinesTab->OnChange() = [this](TObject*) {
        const int index = FinesTab->GetTabIndex();
        // The category is remembered, not the tab index, because the tabs are rebuilt for each
        // record and the same index may then stand for another category. An index out of range
        // falls back to 0, the summary.
        rememberedAccountCategory_ =
            index >= 0 && index < static_cast<int>(accountTabs_.size()) ? accountTabs_[static_cast<size_t>(index)]->GetCategory() : 0;
        FinesTabClick(index);
    };
    AccountItems->GetList().OnClick = [this](TObject*) { AccountItemsClick(); };
    // The arrow keys move the selection without a click, so the buttons are brought up to date on
    // key up as well.
    AccountItems->GetList().OnKeyUp = [this](TObject*, TKey&, TShiftState) { AccountItemsClick(); };
    AccountItems->GetList().OnDblClick = [this](TObject*) { AccountItemsDblClick(); };
    AccountItems->GetList().OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Return) {
            AccountItemsDblClick();
            // Clearing the key marks it as handled, so Enter isn't processed a second time after
            // it has run the double click action.
            key = 0;
        }
    };
    // The event hands over the section, not its number, so the column is found again by comparing
    // header texts.
    AccountItems->OnSectionClick = [this](TObject*, THeaderSection& section) {
        for (int i = 0; i < AccountItems->GetSectionCount(); ++i)
            if (AccountItems->GetHeader().GetSection(i).Text == section.Text) {
                AccountItems->SetSortColumn(i);
                AccountItems->Sort();
            }
    };
    // How two cells compare depends on the element shown in the column, not on the column's
    // position, since the columns are configurable. On the summary accountColumnElements_ is
    // empty, the element is 0 and cells compare as plain text.
    AccountItems->OnSortCompare = [this](int column, TSortOrder, const std::string& a, const std::string& b) {
        const int element = column >= 0 && column < static_cast<int>(accountColumnElements_.size())
                                ? accountColumnElements_[static_cast<size_t>(column)]
                                : 0;
        // The sign is turned round, so this column runs opposite to the order CompareDateTimeTexts
        // defines.
        if (element == 23) return -TDateSorter::CompareDateTimeTexts(a, b);
        std::string x = a, y = b;
        if ((element == 27 || element == 32 || element == 52) && Connection) {
            // With a known location of another institution on either side,
            // the current institution's locations sort first.
            TCirculationParameters& parameters = Connection->GetCirculationParameters();
            // The institution is the location number without its last four digits: location 120034
            // belongs to institution 12.
            const int here = parameters.GetLocation() / 10000;
            // The cell holds only the location's name, so the number is searched for by name. A
            // name that matches no location gives -1, which counts neither as local nor as
            // foreign.
            auto institution = [&](const std::string& name) {
                for (int number : parameters.GetAllLocationNumbers())
                    if (parameters.GetLocationName(number) == name) return number / 10000;
                return -1;
            };
            const int ix = institution(x), iy = institution(y);
            const bool foreign = (ix >= 0 && ix != here) || (iy >= 0 && iy != here);
            // An emptied text sorts before any name. With here = 12, "Main" of institution 12
            // against "Annex" of institution 30 becomes "" against "Annex", and "Main" comes first
            // although A precedes M. When both are local, foreign is false and the names
            // themselves decide.
            if (foreign) {
                if (ix == here) x.clear();
                if (iy == here) y.clear();
            }
        }
        return x < y ? -1 : x > y ? 1 : 0;
    };
}

// Null when no account is loaded or when account_ holds another kind of record. Callers have to
// test the result.
TXarPatAccountRecord* TCircPatInfoForm::GetAccountRecord() const
{
    return dynamic_cast<TXarPatAccountRecord*>(account_.get());
}

// Three kinds of answer: -1 when no tab is selected, 0 for the summary, and a positive number for
// a fee category. Callers tell them apart by comparing with 0.
int TCircPatInfoForm::GetAccountCategory() const
{
    const int index = FinesTab->GetTabIndex();
    if (index < 0 || index >= static_cast<int>(accountTabs_.size())) return -1;
    return accountTabs_[static_cast<size_t>(index)]->GetCategory();
}

// Null for a command beyond the table in BuildAccountControls or before the buttons are built, so
// callers can pass any command number and test the pointer.
TButton* TCircPatInfoForm::GetAccountButton(int command) const
{
    return command >= 0 && command < static_cast<int>(accountButtons_.size()) ? accountButtons_[static_cast<size_t>(command)]
                                                                              : nullptr;
}

// Without a connection the flag can't be read and the answer is no, which also leaves the deposit
// balance label blank.
bool TCircPatInfoForm::DepositAccountsEnabled() const
{
    return Connection && parameter_flags::ReadFlag(Connection, 179);
}

// Tells the payable totals and the button states whose fees count. Without a connection the
// structure keeps its default values.
TAccountInstitution TCircPatInfoForm::Institution() const
{
    TAccountInstitution institution;
    if (!Connection) return institution;
    institution.Accounting = Connection->GetGeneralParameters().IsInstitutionAccounting();
    institution.CurrentLocation = Connection->GetCirculationParameters().GetLocation();
    return institution;
}

// Rebuilds the tabs from the current record and opens one of them. With newest set, NewestFeeTab
// picks the tab; otherwise the remembered category is opened again, so a reload after a command
// returns to the tab the user was on.
void TCircPatInfoForm::ShowAccountRecord(bool newest)
{
    TXarPatAccountRecord* record = GetAccountRecord();
    // The tab control holds plain pointers to the objects in accountTabs_, so its tabs go first
    // and the objects after them. The other way round it would for a moment point at freed
    // objects.
    FinesTab->ClearTabs();
    accountTabs_.clear();
    if (!record) {
        AccountItems->Clear();
        return;
    }
    // A name already known to the window is kept; the record only fills in a missing one.
    if (name_.empty()) name_ = record->GetPatronName();
    const bool deposits = DepositAccountsEnabled();
    auto add = [&](int category) {
        // A category that already has a tab is skipped, so a repeated category or a 0 in the
        // record can't produce a second tab.
        for (const auto& tab : accountTabs_)
            if (tab->GetCategory() == category) return;
        accountTabs_.push_back(std::make_unique<TAcctCategInfo>(Connection, category, deposits));
        // Tab and entry are added together, which keeps tab index i and accountTabs_[i] in step;
        // the other methods rely on that. The pointer stays valid while the vector grows because
        // each object is held by its own unique_ptr.
        FinesTab->AddTabObject(accountTabs_.back()->GetTabName(), accountTabs_.back().get());
    };
    // The summary is added first and so is always tab 0, the one opened when nothing else matches.
    add(0);
    for (int i = 0; i < record->GetCategoryCount(); ++i) add(record->GetCategory(i));
    int index = 0;
    if (newest) {
        std::vector<int> categories;
        for (const auto& tab : accountTabs_) categories.push_back(tab->GetCategory());
        index = NewestFeeTab(*record, categories);
    } else {
        // The remembered category may be gone from the new record, for instance after its last fee
        // was paid. No tab matches then and index stays 0, the summary.
        for (size_t i = 0; i < accountTabs_.size(); ++i)
            if (accountTabs_[i]->GetCategory() == rememberedAccountCategory_) index = static_cast<int>(i);
    }
    FinesTab->SetTabIndex(index);
    FinesTabClick(index);
}

// Lays out the commands of one tab and records them in placedAccount_, whose first button is the
// one a double click runs. It is called on each tab change and each resize; a resize before any
// tab exists ends at the range check.
void TCircPatInfoForm::PlaceAccountButtons(int tabIndex)
{
    if (tabIndex < 0 || tabIndex >= static_cast<int>(accountTabs_.size())) return;
    TCategInfo::TButtonSource source;
    source.GetCommandButton = [this](int command) { return GetAccountButton(command); };
    source.IsPermitted = [this](TButton* button) { return IsPermitted(button); };
    source.Caption = [this](int, TButton* button) { return GetText("", button->GetName(), "Caption"); };
    source.Scale = [this](int value) { return ScaleValue(value); };
    accountTabs_[static_cast<size_t>(tabIndex)]->PlaceCommandButtons(
        *AccountTabSheet, placedAccount_, source, [this](TButton* button) { AccountCommandButtonClick(button); });
}

// Fills the whole page for one tab: buttons, columns, rows, totals and selection. It reads the
// record afresh and sends nothing, so it can be called again at any time to redraw.
void TCircPatInfoForm::FinesTabClick(int tabIndex)
{
    if (tabIndex < 0 || tabIndex >= static_cast<int>(accountTabs_.size())) return;
    const TAcctCategInfo& tab = *accountTabs_[static_cast<size_t>(tabIndex)];
    const int category = tab.GetCategory();
    PlaceAccountButtons(tabIndex);

    TXarPatAccountRecord* record = GetAccountRecord();
    AccountItems->Clear();
    AccountItems->GetHeader().ClearSections();
    // The sort comparison reads this list, so it is emptied with the old columns. Left over
    // elements would make the new columns sort by the rules of the previous tab.
    accountColumnElements_.clear();
    accountLocationColumn_ = -1;
    // The 4 leaves room for the list's border, so the columns together fit without running past
    // the edge.
    const int width = AccountItems->GetWidth() - 4;
    const TAccountInstitution institution = Institution();
    if (category == 0) {
        AccountItems->AddSection(AccountText("PatInfo", "Category", "Category"), width - 85);
        AccountItems->AddSection(AccountText("PatInfo", "Amount", "Amount"), 85);
        // The summary must keep the record's order: double click, payment and request building use
        // the row number directly as the index of the category.
        AccountItems->SetSorted(false);
        for (size_t i = 0; record && i < record->GetSummaries().size(); ++i) {
            std::vector<std::string> cells;
            // GetTableInfo has to deliver at least two cells, name and amount; at() throws if one
            // is missing.
            record->GetSummaries()[i]->GetTableInfo(cells);
            AccountItems->GetItems().AddObject(cells.at(0) + "\t" + cells.at(1),
                                               reinterpret_cast<TObject*>(static_cast<intptr_t>(i)));
        }
        // On the summary both totals cover the whole account. accountPayable_ also takes the
        // institution into account and can therefore be lower than the total beside it.
        accountTotal_ = record ? record->GetTotal() : 0;
        accountPayable_ = record ? record->GetOutstandingTotal(institution) : 0;
    } else {
        TItemColumns columns;
        LoadItemColumns(kAccountView, Connection, columns);
        int total = 0;
        // A column configured with width 0 counts as 1, here and in the division below, so the
        // total can't be 0 while there are columns and each column gets a share.
        for (const TItemColumnInfo& column : columns) total += std::max(1, column.Width);
        auto list = std::make_shared<TInterfaceList>();
        for (const TItemColumnInfo& column : columns) {
            // The size before the push is the index this column is about to get. It stays -1 when
            // the view has no such column, which switches off the sort by location further down.
            if (column.Element == 27) accountLocationColumn_ = static_cast<int>(accountColumnElements_.size());
            accountColumnElements_.push_back(column.Element);
            list->push_back(std::static_pointer_cast<IViewGRS1Column>(
                std::make_shared<TViewGRS1Column>(column.Caption, column.Element, column.Width)));
        }
        if (auto presentation = TViewPresentationFactory::CreatePresentation(AccountItems, 0))
            TViewGRS1PatronAccountCombiner(std::make_shared<TViewGRS1ColumnIterator>(list), presentation, category,
                                           std::make_shared<TAccountItems>(record))
                .Write(0);
        // Configured widths are shares, not pixels. Widths 10, 30 and 60 in a list 596 wide become
        // 60, 179 and 358 after rounding.
        for (int c = 0; c < AccountItems->GetSectionCount() && c < static_cast<int>(columns.size()); ++c)
            AccountItems->GetHeader().GetSection(c).Width = static_cast<int>(
                std::lround(double(std::max(1, columns[static_cast<size_t>(c)].Width)) / total * width));
        AccountItems->GetHeader().UpdateSections();
        // Row n is fee n of the category, and keeps that number when sorted.
        for (int i = 0; i < AccountItems->GetItems().GetCount(); ++i)
            AccountItems->GetItems().PutObject(i, reinterpret_cast<TObject*>(static_cast<intptr_t>(i)));
        // Sorting has to come after the numbering above. Done earlier, the numbers would follow
        // the sorted rows and CurrentAccountItem would pick the wrong fee.
        if (accountLocationColumn_ >= 0 && TCIRCRegistryInterface().GetSortPatronAccount()) {
            AccountItems->SetSortColumn(accountLocationColumn_);
            AccountItems->Sort();
        }
        accountTotal_ = record ? record->GetTotalOfCategory(category) : 0;
        accountPayable_ = record ? record->GetOutstandingTotalOfCategory(category, institution) : 0;
    }
    FinesTotalLabel->SetCaption(AccountText(kAccountSection, "AccountTotal", "Total:") + " " + Money(accountTotal_));
    PayableFinesLabel->SetCaption(AccountText(kAccountSection, "AccountPayableTotal", "Total Payable:") + " " +
                                  Money(accountPayable_));
    // The label is blanked instead of skipped, so a balance from an earlier record doesn't stay on
    // show.
    DepositAccountBalanceLabel->SetCaption(
        DepositAccountsEnabled() && record
            ? AccountText(kAccountSection, "DepositAccountBalance", "Deposit Account Balance:") + " " +
                  Money(record->GetDepositAccountBalanceCents())
            : std::string());
    // selectNewestFee_ works once: it selects the last row instead of the first and is then
    // cleared, so later tab changes start at the top again.
    const int rows = AccountItems->GetItems().GetCount();
    if (rows > 0) AccountItems->SetItemIndex(selectNewestFee_ ? rows - 1 : 0);
    selectNewestFee_ = false;
    // Selecting a row in code doesn't replace this call: the enabled state of the buttons has to
    // be worked out for the new tab and row.
    AccountItemsClick();
}

// Goes from the selected row to its fee by the number stored with the row, not by the row itself.
// After a sort row 0 may carry the number 3, and the result is then the fourth fee of the
// category. Null on the summary, without a selection or without a record. The pointer is borrowed
// from the record, so don't keep it across SendAccountRequest, which loads the account again.
TXarPatAccountItem* TCircPatInfoForm::CurrentAccountItem() const
{
    TXarPatAccountRecord* record = GetAccountRecord();
    const int category = GetAccountCategory();
    const int row = AccountItems->GetItemIndex();
    if (!record || category <= 0 || row < 0 || row >= AccountItems->GetItems().GetCount()) return nullptr;
    const auto index = static_cast<size_t>(reinterpret_cast<intptr_t>(AccountItems->GetItems().GetObject(row)));
    const auto items = record->GetItemsOfCategory(category);
    return index < items.size() ? items[index] : nullptr;
}

// Works out which commands the current tab and row allow. It runs after each selection change and
// at the end of FinesTabClick, because accountPayable_ must already hold the total of the tab
// being shown.
void TCircPatInfoForm::AccountItemsClick()
{
    const int category = GetAccountCategory();
    // With no tab the summary's rules apply, since AccountButtonStates is not given a negative
    // category.
    const TAccountButtons state =
        AccountButtonStates(category < 0 ? 0 : category, CurrentAccountItem(), accountPayable_, SelfCheckPasses(),
                            Institution());
    auto enable = [this](int command, bool on) {
        if (TButton* button = GetAccountButton(command)) button->SetEnabled(on);
    };
    enable(adAdjust, state.Adjust);
    enable(adPayment, state.Payment);
    // These four act on a single fee, so their state is set only on a category tab.
    if (category > 0) {
        enable(adDelete, state.Delete);
        enable(adWaive, state.Waive);
        enable(adReinstate, state.Reinstate);
        enable(adDispute, state.Dispute);
    }
    enable(adInfo, category > 0 && CurrentAccountItem() != nullptr);
    // Two buttons outside the page's own commands follow the same state as Adjust.
    UpdateButton->SetEnabled(state.Adjust);
    RenewAllButton->SetEnabled(state.Adjust);
}

// On the summary a double click opens the tab of the row's category; on a category tab it runs the
// first command placed there.
void TCircPatInfoForm::AccountItemsDblClick()
{
    if (AccountItems->GetItems().GetCount() < 1) return;
    const int category = GetAccountCategory();
    TXarPatAccountRecord* record = GetAccountRecord();
    if (category == 0) {
        const int row = AccountItems->GetItemIndex();
        if (!record || row < 0 || row >= record->GetCategoryCount()) return;
        const int wanted = record->GetCategory(row);
        for (size_t i = 0; i < accountTabs_.size(); ++i)
            if (accountTabs_[i]->GetCategory() == wanted) {
                FinesTab->SetTabIndex(static_cast<int>(i));
                // The category is stored here just as the tab's change handler does, so a later
                // reload comes back to this tab.
                rememberedAccountCategory_ = wanted;
                FinesTabClick(static_cast<int>(i));
                return;
            }
        return;
    }
    // A disabled first button does nothing here, so a double click can't get round the states set
    // by AccountItemsClick.
    if (!placedAccount_.empty() && placedAccount_.front()->GetEnabled()) AccountCommandButtonClick(placedAccount_.front());
}

// Prepares the request from what is selected at this moment. Field 4 carries the command and field
// 7 the scope, 0 for a summary row and 1 for a single fee. The dialogs may still change it before
// it is sent.
std::unique_ptr<TXarPatAcctRequest> TCircPatInfoForm::BuildAccountRequest(int command)
{
    auto request = std::make_unique<TXarPatAcctRequest>(Connection);
    request->SetText(3, barcode_);
    request->SetField(4, command);
    // The record counts in 64 bits, the request field in 32. The largest amount that fits is
    // 2147483647 cents, or 21,474,836.47; beyond that the exception stops the command instead of
    // sending a truncated amount. AccountCommandButtonClick turns it into a message.
    const auto cents = [](int64_t value) {
        if (value > INT32_MAX || value < INT32_MIN) throw ERangeError("amount beyond whole cents");
        return static_cast<int>(value);
    };
    const int category = GetAccountCategory();
    TXarPatAccountRecord* record = GetAccountRecord();
    if (category <= 0) {
        request->SetField(7, 0);
        const int row = AccountItems->GetItemIndex();
        // Without a selected row the request goes without category and amount.
        if (record && row >= 0 && row < record->GetCategoryCount()) {
            const auto& summary = record->GetSummaries()[static_cast<size_t>(row)];
            request->SetField(3, summary->GetCategory());
            request->SetField(5, cents(summary->GetTotalCents()));
        }
    } else {
        request->SetField(7, 1);
        // Waiving and disputing send a category of their own in place of the tab's; the fee itself
        // is identified by its record number below.
        request->SetField(3, command == adWaive ? fcWaive : command == adDispute ? fcDispute : category);
        if (TXarPatAccountItem* item = CurrentAccountItem()) {
            request->SetField(2, item->GetFineRecordId());
            request->SetText(2, item->GetItemBarcode());
            request->SetField(5, cents(item->GetBalanceCents()));
        }
    }
    return request;
}

// Sends one command, prints its receipt if one is due, and loads the account again. True means the
// server accepted the command; false means the user has already been shown a message.
bool TCircPatInfoForm::SendAccountRequest(TXarPatAcctRequest& request)
{
    if (!Connection) return false;
    // The window is disabled while the request is under way, so no second command can be started
    // from it before the reply is handled.
    SetEnabled(false);
    std::unique_ptr<TXarMessage> reply;
    try {
        reply = Connection->SendRequest(request);
    } catch (const Exception& e) {
        // Enabled again before the message, so the window isn't left dead once the message is
        // closed.
        SetEnabled(true);
        MessageDlg("PatInfo: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        return false;
    }
    // A failed command leaves the window usable.
    SetEnabled(true);
    // A null reply and a reply of another type both give null here, and the message below names
    // which it was.
    auto* response = dynamic_cast<TXarPatAcctResponse*>(reply.get());
    if (!response) {
        MessageDlg("PatInfo: protocol error: received unknown PDU " + std::string(reply ? reply->ClassName() : "nil"),
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (response->ReportFailure(
            AccountText(kAccountSection, "UnsuccessfulAccountResponse", "Unsuccessful patron account response!"))) {
        // The wish for a receipt ends with the refused command; otherwise the next successful one,
        // perhaps a waiver, would print it.
        receiptWanted_ = false;
        return false;
    }
    // The receipt is made from this reply, before the search below brings a new record and redraws
    // the page.
    PrintFeeReceipt(*response);
    accountLoaded_ = false;
    // Copied into a string first, because the search may replace the record it comes from. The
    // barcode of the window is used when there is no record or it names no patron.
    const std::string patron = GetAccountRecord() ? GetAccountRecord()->GetPatronBarcode() : barcode_;
    RunCirculationSearch(":PATACCT", "1.2.840.10003.5.105", 126, patron.empty() ? barcode_ : patron);
    return true;
}

// Prints the receipt of a successful command, if the caller asked for one through receiptWanted_.
// Called only from SendAccountRequest.
void TCircPatInfoForm::PrintFeeReceipt(const TXarPatAcctResponse& response)
{
    // The wishes are copied and reset before anything can return, so they hold for this reply
    // alone.
    const bool wanted = receiptWanted_;
    const bool octopus = paymentMethod_ == kOctopusPayment;
    receiptWanted_ = false;
    paymentMethod_ = -1;
    // Two conditions: the command wanted a receipt, and either the print option is on or the
    // payment came from the card terminal.
    if (!wanted || !(TPrintOptions().GetPatronAccountReceiptOption() || octopus)) return;
    const ICircPrintoutConfigPtr config = TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetFineReceiptConfig();
    TReceiptLines header, body, footer;
    TFineReceiptFormatter::AddStartingText(header, Connection);
    TFineReceiptFormatter::AddTextAfterHeading(header, config.get());
    // The terminal's own lines take the place of the payment lines. If the terminal gave none, the
    // body is built from the reply as for other methods.
    if (octopus && !cardReceipt_.empty())
        for (const std::string& line : cardReceipt_) body.push_back(line);
    else
        TFineReceiptFormatter::AddPaymentLines(Connection ? &Connection->GetCirculationParameters() : nullptr,
                                               response, config.get(), body);
    cardReceipt_.clear();
    TFineReceiptFormatter::AddTextBeforeEnding(footer, config.get());
    TFineReceiptFormatter::AddEndingText(footer, config.get());
    // The copy for "Reprint Fine Receipt"; a receipt that cannot be kept still prints.
    StoreFeeReceipt(FeeReceiptFileText(octopus, TFineReceiptFormatter::GetReprintText(config.get()), header, body,
                                       footer));
    // The printer settings must be in place before PrintReceipt starts the job.
    ApplyReceiptPrinterSettings();
    TReceiptBuffer buffer;
    buffer.PrintReceipt(body, header, footer, TFineReceiptFormatter::GetCopiesToPrint(), octopus);
}

// Takes a payment for the selection: rules out what can't be paid, lets the dialog complete the
// request, checks the card data, then sends. Returning early sends nothing to the server.
void TCircPatInfoForm::TakePayment(TXarPatAcctRequest& request)
{
    if (accountPayable_ == 0) {
        MessageDlg(AccountText(kAccountSection, "NoPayableFee", "There are no fees to pay."),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TXarPatAccountRecord* record = GetAccountRecord();
    // The summary lists this category too, and its payable total may be above 0 because of other
    // categories, so the selected row is checked separately.
    if (GetAccountCategory() == 0 && record) {
        const int row = AccountItems->GetItemIndex();
        if (row >= 0 && row < record->GetCategoryCount() && record->GetCategory(row) == fcCheckedOutOverdue) {
            MessageDlg(NoDiagnosticText(GetDiagnosticMessage("Diagnostic4106"), "Fines on checked out items cannot be modified or paid."),
                       TMsgDlgType::mtInformation, mbOK);
            return;
        }
    }
    auto dialogs = GetPatronAccountDialogs();
    if (!dialogs || !record) return;
    TAccountPaymentResult result;
    const std::string caption = AccountText(kAccountSection, "AccountPayment", "Account Payment for:") + barcode_;
    // False means the dialog was not completed, and the request is dropped.
    if (!dialogs->TakePayment(request, *record, caption, accountPayable_, result)) return;
    // A negative method means none was chosen, and field 6 is then left unset.
    if (result.Method >= 0) request.SetField(6, result.Method);
    if (result.Method == kOctopusPayment) {
        int64_t card = 0;
        double balance = 0;
        // from_chars reports errors without throwing and stops at the first character that doesn't
        // fit. So the end is compared as well: "12345678" is accepted, while "1234 5" stops at the
        // blank and is refused.
        const auto [end, error] = std::from_chars(result.CardNumber.data(),
                                                  result.CardNumber.data() + result.CardNumber.size(), card);
        // The balance is parsed only to check that the terminal's data is well formed; the number
        // itself isn't sent.
        const auto [balanceEnd, balanceError] = std::from_chars(
            result.CardBalance.data(), result.CardBalance.data() + result.CardBalance.size(), balance);
        if (result.CardNumber.empty() || error != std::errc() || end != result.CardNumber.data() + result.CardNumber.size() ||
            result.CardBalance.empty() || balanceError != std::errc() ||
            balanceEnd != result.CardBalance.data() + result.CardBalance.size()) {
            MessageDlg(NewText("BadOctopusData",
                               "Invalid data was received from the Octopus software, the payment cannot be processed."),
                       TMsgDlgType::mtError, mbOK);
            return;
        }
        request.SetText(5, result.CardDeviceId);
        request.SetCardNumber(card);
        request.SetText(6, result.CardReceiptNumber);
    }
    for (;;) {
        // Set again on each pass, because SendAccountRequest uses up these values: a refusal
        // clears receiptWanted_, and printing clears all three.
        paymentMethod_ = result.Method;
        cardReceipt_ = result.CardReceiptBody;
        receiptWanted_ = true;
        if (SendAccountRequest(request)) {
            // Shown only when money was tendered, where there is change and a new balance to
            // report.
            if (result.TenderedCents > 0) ShowPaymentSummary(this, result);
            return;
        }
        // Other methods get one attempt; the user can simply start the command again.
        if (result.Method != kOctopusPayment) return;
        // The card has paid already: only the server's part may be tried again.
        const std::string text = "The card terminal took " + result.CardAmount + " (receipt " +
                                 result.CardReceiptNumber + ", device " + result.CardDeviceId +
                                 ") but the server did not record the payment.";
        // Logged before the question, so the receipt and device numbers are kept even if the user
        // answers No.
        GetLogger().Log("%s\n", text.c_str());
        if (MessageDlg(text + " Send the payment to the server again?", TMsgDlgType::mtError, mbYesNo) != mrYes)
            return;
    }
}

// Handles the adjustment dialog, which can turn into a payment or a modification. The name is only
// for display; the category that counts is already in the request.
void TCircPatInfoForm::AdjustFees(TXarPatAcctRequest& request, const std::string& categoryName)
{
    auto dialogs = GetPatronAccountDialogs();
    if (!dialogs) return;
    const int category = GetAccountCategory();
    TXarPatAccountRecord* record = GetAccountRecord();
    // Passed to the dialog to limit what it offers. It stays false while the list is empty.
    bool restricted = false;
    if (AccountItems->GetItems().GetCount() > 0) {
        if (category > 0) {
            const TXarPatAccountItem* item = CurrentAccountItem();
            // A single fee is restricted when it belongs to the overdue category of items still
            // checked out, or when its location isn't one the institution holds.
            restricted = category == fcCheckedOutOverdue || (item && !Institution().Holds(item->GetLocation()));
        } else {
            const int row = AccountItems->GetItemIndex();
            // For a summary row the category decides, and a tab with nothing payable is restricted
            // as well.
            restricted = (record && row >= 0 && record->GetCategory(row) == fcCheckedOutOverdue) || accountPayable_ <= 0;
        }
    }
    // A reason is asked for before the dialog opens, except for a payment; declining it ends the
    // command.
    if (request.GetField(4) != adPayment && !dialogs->AskReason(request)) return;
    TAccountPaymentResult result;
    const std::string caption = AccountText(kAccountSection, "FineAdjustment", "Fine Adjustment for:") + " " + barcode_;
    const std::string categoryLabel =
        AccountText(kAccountSection, "CurrentCategory", "Current Category:") + " \t" + categoryName;
    if (!dialogs->AdjustFees(request, accountPayable_, restricted, caption, categoryLabel, result)) return;
    // Read again after the dialog, which may have replaced the command in field 4. The value from
    // before would decide wrongly about the receipt.
    const int command = request.GetField(4);
    receiptWanted_ = command == adPayment || command == adModify;
    // The order of the conditions matters: the request is sent first, and the summary appears only
    // once the server has accepted a payment.
    if (SendAccountRequest(request) && result.AcceptPayment && result.TenderedCents > 0)
        ShowPaymentSummary(this, result);
}

// Shows what was due, tendered, returned and left after a payment, and waits until it is closed.
void ShowPaymentSummary(ui::TComponent* owner, const TAccountPaymentResult& result)
{
    // The four tables run in parallel, indexed by the scope: 0 for an item, 1 for a category, 2
    // for the account. A new scope needs an entry in each of them and a higher limit in the clamp.
    static const char* const kDue[] = {"ItemBalanceDue", "CategoryBalanceDue", "AccountBalanceDue"};
    static const char* const kDueText[] = {"Item Balance Due:", "Category Balance Due:", "Account Balance Due:"};
    static const char* const kNew[] = {"NewItemBalance", "NewCategoryBalance", "NewAccountBalance"};
    static const char* const kNewText[] = {"New Item Balance:", "New Category Balance:", "New Account Balance:"};
    // Keeps the index inside the tables: a scope of -1 is shown as 0, a scope of 5 as 2.
    const size_t scope = static_cast<size_t>(std::clamp(result.Scope, 0, 2));
    TPaymentSummary summary{NewText(kDue[scope], kDueText[scope]), NewText(kNew[scope], kNewText[scope]),
                            result.BalanceDueCents, result.TenderedCents, result.ChangeCents, result.NewBalanceCents};
    TMsgDispForm* form = ui::Create<TMsgDispForm>(owner);
    TFont font = form->MessageMemo->GetFont();
    // A font of fixed width, so that amounts padded with blanks line up under each other.
    font.Name = "Lucida Console";
    font.Size = 12;
    form->MessageMemo->SetFont(font);
    form->AddMessages(PaymentSummaryLines(summary));
    // The summary is read and dismissed, Esc as well as Enter: Close has the
    // focus, the read-only memo would keep Enter for itself.
    form->CloseBtn->SetCancel(true);
    form->OnShow = [form](TObject*) { form->SetActiveControl(form->CloseBtn); };
    // Closing must not destroy the form, because it is freed explicitly after ShowModal returns.
    form->KeepOnClose();
    form->ShowModal();
    TComponent::Free(form);
}

// Collects the details of the selected fee and shows them in the shared information window. Does
// nothing on the summary, where there is no single fee.
void TCircPatInfoForm::ShowAccountInfo()
{
    TXarPatAccountItem* item = CurrentAccountItem();
    if (!item) return;
    TItemDataList lines;
    // The fee type comes from the tab and is put first; the fee adds its own lines after it.
    lines.push_back(std::make_unique<TItemData>(AccountText(kAccountSection, "FeeType", "Fee Type:"),
                                                GetFineCodeName(GetAccountCategory())));
    item->GetMoreInfo(lines);
    TCircInfoForm* info = SharedCircInfoForm(&Application());
    info->SetSubject(AccountText(kAccountSection, "PatronAccount", "Patron Account"));
    info->SetItems(lines);
    info->LayOut();
    // The shared window isn't modal and may already be open behind others from an earlier call, so
    // it is shown and then brought to the front.
    info->Show();
    info->BringToFront();
}

// Sets up the context menu each time it opens. The items start disabled and are enabled one by
// one, so the early return without a tab leaves them all off.
void TCircPatInfoForm::AccountMenuPopup()
{
    ShowMenuItemIfPermitted(ItemSeparator);
    for (TMenuItem* item : {ItemRecordMenuItem, AuditTrailMenuItem, LostDamagedNoteMenuItem}) {
        ShowMenuItemIfPermitted(item);
        item->SetEnabled(false);
    }
    const int category = GetAccountCategory();
    if (category < 0) return;
    AuditTrailMenuItem->SetEnabled(Connection && Connection->GetCirculationParameters().GetAuditTrailOption() != 0);
    const TXarPatAccountItem* item = category > 0 ? CurrentAccountItem() : nullptr;
    ItemRecordMenuItem->SetEnabled(item && !item->GetItemBarcode().empty());
    // Only the category is tested here, not the row; ShowLostDamagedNote itself returns when no
    // fee is selected.
    LostDamagedNoteMenuItem->SetEnabled(category == 18 || category == 23);
}

void TCircPatInfoForm::ShowLostDamagedNote()
{
    const TXarPatAccountItem* item = CurrentAccountItem();
    if (!item) return;
    TMsgDispForm* form = ui::Create<TMsgDispForm>(this);
    form->AddMessages({AccountText(kAccountSection, "LostDamagedItemBarcode", "Lost/Damaged Notes for Item barcode: ") +
                           item->GetItemBarcode(),
                       item->GetLostDamagedNote()});
    form->KeepOnClose();
    form->ShowModal();
    TComponent::Free(form);
}

// The common entry for the buttons of the page and for a double click on a fee. It builds the
// request, asks what the command needs and sends it.
void TCircPatInfoForm::AccountCommandButtonClick(TButton* button)
{
    if (!button) return;
    // The command travels in the button's tag, so one handler serves all the buttons.
    const int command = static_cast<int>(button->GetTag());
    std::unique_ptr<TXarPatAcctRequest> request;
    // These three commands send no account request, so request stays null for them and their cases
    // must not use it.
    if (command != adInfo && command != adNotes && command != adDepositAccount) {
        try {
            request = BuildAccountRequest(command);
        } catch (const ERangeError&) {
            MessageDlg(AccountText(kAccountSection, "AmountTooLarge",
                                   "Amount is too large.  Please try your transaction on the item or category."),
                       TMsgDlgType::mtError, mbOK);
            return;
        }
    }
    auto dialogs = GetPatronAccountDialogs();
    switch (command) {
    case adPayment: TakePayment(*request); break;
    case adDelete:
        // Any answer but Yes, closing the box included, leaves the fee alone.
        if (MessageDlg(AccountText(kAccountSection, "ConfirmDeleteLink",
                                   "Deleting will terminate the link between the item and the patron. Continue?"),
                       TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            break;
        // A confirmed deletion goes on like the commands below: it asks for a reason, then sends.
        [[fallthrough]];
    case adWaive:
    case adDispute:
    case adReinstate:
        // A declined reason cancels the command. Where no dialogs are set, the request goes out
        // without asking.
        if (dialogs && !dialogs->AskReason(*request)) break;
        SendAccountRequest(*request);
        break;
    case adNotes: MessageDlg("Notes are not implemented.", TMsgDlgType::mtInformation, mbOK); break;
    case adAdjust: {
        // The tab's name is the starting value; it stays in use on a category tab and on a summary
        // without a valid row.
        const int index = FinesTab->GetTabIndex();
        std::string name = index >= 0 && index < static_cast<int>(accountTabs_.size())
                               ? accountTabs_[static_cast<size_t>(index)]->GetTabName()
                               : std::string();
        // On the summary a row is a category: the adjustment is that category's.
        const int row = AccountItems->GetItemIndex();
        if (GetAccountCategory() == 0 && GetAccountRecord() && row >= 0 && row < GetAccountRecord()->GetCategoryCount())
            name = GetFineCodeName(GetAccountRecord()->GetCategory(row));
        AdjustFees(*request, name);
        break;
    }
    case adDepositAccount:
        if (dialogs && GetAccountRecord())
            dialogs->ShowDepositAccount(Connection, GetAccountRecord()->GetPatronName(),
                                        GetAccountRecord()->GetPatronId(), *this);
        break;
    // Info has no case of its own and arrives here.
    default: ShowAccountInfo(); break;
    }
}

}  // namespace halvex
