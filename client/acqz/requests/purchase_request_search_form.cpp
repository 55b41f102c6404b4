/*
 * Builds the search window for purchase requests, loads its choice lists and turns what the user
 * picks into the criteria held in filters_. The constructor only makes and lays out the controls;
 * Open then sets the connection, loads the lists and sets the enabled states, in that order
 * because the lists are read over the connection. The Filters table ties a check box to its list
 * and its filter flag, so enabling, clearing and searching loop over it. A search first checks the
 * typed numbers, then rebuilds filters_ from the controls and hands it to the list window.
 */
#include "client/acqz/requests/purchase_request_search_form.h"

#include <algorithm>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/requests/purchase_request_lists.h"
#include "client/acqz/requests/purchase_request_management_form.h"
#include "client/acqz/shared/acq_kw_search.h"
#include "client/acqz/vendors.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/user_list.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// A row is a type combo and a term edit at the same index in KeywordTypeCombos and
// KeywordTermEdits.
constexpr int kKeywordRows = 5;
// The order is part of the search: the value sent is the list position plus one, so Book is 1 and
// Mixed is 7. Inserting a name shifts the values of all names after it.
const char* const kSearchMaterialNames[] = {"Book", "Audio-Visual", "Computer File", "Music", "Serial", "Video", "Mixed"};
// The item index goes to SetQuantity as the relation, so the order here carries meaning and not
// only looks.
const char* const kRelations[] = {"<", "<=", "=", ">=", ">", "<>"};
// Position of the equals sign in kRelations; it has to move if an entry is put in before it.
constexpr int kRelationEqual = 2;

// False for an empty string, for a sign or a space, and for more than maxLength characters. With a
// limit of 9 the largest value is 999999999, which fits a signed 32-bit integer, while ten digits
// can go past it.
bool AllDigits(const std::string& text, size_t maxLength)
{
    return !text.empty() && text.size() <= maxLength && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Adds only the fixed items, the relations and the keyword indexes; the other lists stay empty
// until FillLists runs.
TPurchaseRequestSearchForm::TPurchaseRequestSearchForm(TComponent* owner) : THalvexForm(owner)
{
    SetCaption("Purchase Request Search");
    NonRequestAlone = new TMessageString(this, "NonRequestAlone",
                                         "You must set a bibliographic filter when using the non-purchase request filter");
    RequestIdTerm = new TMessageString(this, "RequestIdTerm",
                                       "For a purchase request ID search, the term must be a string of 9 digits or less.");
    QuantityDigits = new TMessageString(this, "QuantityDigits", "Quantity must be a string of 9 digits or less.");

    // Makes one filter: the check box, its multiple-choice list and the table entry that joins
    // them. box and list are references to the member pointers, so the named members and the
    // Filters entry point to the same controls.
    auto row = [this](const char* boxName, const char* caption, const char* listName, TCheckBox*& box, TListBox*& list,
                      TPRSearchFiltersManager::TFilter filter) {
        box = new TCheckBox(this);
        box->SetName(boxName);
        box->SetCaption(caption);
        box->OnClick = [this](TObject*) { CheckBoxClick(); };
        list = new TListBox(this);
        list->SetName(listName);
        list->SetMultiSelect(true);
        // The order of the calls below decides the place of a filter in the grid and the order in
        // which Search collects them.
        Filters.push_back({box, list, filter});
    };
    row("LocationCheckBox", "Location", "LocationList", LocationCheckBox, LocationList, TPRSearchFiltersManager::pfLocation);
    row("VendorCheckBox", "Vendor", "VendorList", VendorCheckBox, VendorList, TPRSearchFiltersManager::pfVendor);
    row("StatusCheckBox", "Request Status", "StatusList", StatusCheckBox, StatusList, TPRSearchFiltersManager::pfStatus);
    row("CategoryCheckBox", "Category", "CategoryList", CategoryCheckBox, CategoryList,
        TPRSearchFiltersManager::pfCategory);
    row("MaterialCheckBox", "Material Type", "MaterialList", MaterialCheckBox, MaterialList,
        TPRSearchFiltersManager::pfMaterial);
    row("StaffRequestorCheckBox", "Staff Requestor", "StaffRequestorList", StaffRequestorCheckBox, StaffRequestorList,
        TPRSearchFiltersManager::pfStaffRequestor);
    row("GroupCheckBox", "Purchase Request Group ", "GroupList", GroupCheckBox, GroupList,
        TPRSearchFiltersManager::pfGroup);
    row("SourceCheckBox", "Source of Selection:", "SourceList", SourceCheckBox, SourceList,
        TPRSearchFiltersManager::pfSource);
    row("SuggestionStatusCheckBox", "Reader Suggested Status:", "SuggestionStatusList", SuggestionStatusCheckBox,
        SuggestionStatusList, TPRSearchFiltersManager::pfSuggestionStatus);

    // Accounts stay out of the Filters table because they are chosen with two dependent combos
    // instead of a list; CheckBoxClick and SearchButtonClick handle them apart.
    AccountGroupBox = new TGroupBox(this);
    AccountGroupBox->SetName("AccountGroupBox");
    UseAccountsCheckBox = new TCheckBox(this);
    UseAccountsCheckBox->SetName("UseAccountsCheckBox");
    UseAccountsCheckBox->SetCaption("Use Accounts");
    UseAccountsCheckBox->OnClick = [this](TObject*) { CheckBoxClick(); };
    FiscalYearCombo = new TComboBox(this);
    FiscalYearCombo->SetName("FiscalYearCombo");
    FiscalYearCombo->SetStyle(TComboBoxStyle::csDropDownList);
    FiscalYearCombo->OnChange = [this](TObject*) { FiscalYearComboChange(); };
    AccountCombo = new TComboBox(this);
    AccountCombo->SetName("AccountCombo");
    AccountCombo->SetStyle(TComboBoxStyle::csDropDownList);
    auto& accounts = AccountGroupBox->SetColumnLayout();
    accounts.Add(UseAccountsCheckBox);
    auto& accountRow = accounts.AddRow();
    auto* yearLabel = new TLabel(this);
    yearLabel->SetCaption("Fiscal Year:");
    yearLabel->SetFocusControl(FiscalYearCombo);
    accountRow.Add(yearLabel);
    accountRow.Add(FiscalYearCombo, 1);
    auto* accountLabel = new TLabel(this);
    accountLabel->SetCaption("Account:");
    accountLabel->SetFocusControl(AccountCombo);
    accountRow.Add(accountLabel);
    accountRow.Add(AccountCombo, 1);

    // The picker's own check box tells whether the date counts. Both start unchecked, and Search
    // then passes 0 for them.
    StartDatePicker = new TDateTimePicker(this);
    StartDatePicker->SetName("StartDatePicker");
    StartDatePicker->SetShowCheckbox(true);
    StartDatePicker->SetChecked(false);
    EndDatePicker = new TDateTimePicker(this);
    EndDatePicker->SetName("EndDatePicker");
    EndDatePicker->SetShowCheckbox(true);
    EndDatePicker->SetChecked(false);
    QuantityCheckBox = new TCheckBox(this);
    QuantityCheckBox->SetName("QuantityCheckBox");
    QuantityCheckBox->SetCaption("Quantity");
    QuantityCheckBox->OnClick = [this](TObject*) { CheckBoxClick(); };
    QuantityRelationCombo = new TComboBox(this);
    QuantityRelationCombo->SetName("QuantityRelationCombo");
    QuantityRelationCombo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* relation : kRelations) QuantityRelationCombo->GetItems().Add(relation);
    QuantityRelationCombo->SetItemIndex(kRelationEqual);
    QuantityEdit = new TEdit(this);
    QuantityEdit->SetName("QuantityEdit");
    // Limits typing to the length Search accepts, but not to digits; AllDigits checks those on
    // Search.
    QuantityEdit->SetMaxLength(9);
    NonRequestCheckBox = new TCheckBox(this);
    NonRequestCheckBox->SetName("NonRequestCheckBox");
    NonRequestCheckBox->SetCaption("Include non-purchase request bibliographic records");
    for (int i = 0; i < kKeywordRows; ++i) {
        auto* type = new TComboBox(this);
        type->SetName("KeywordTypeCombo" + std::to_string(i + 1));
        type->SetStyle(TComboBoxStyle::csDropDownList);
        // The object behind an item identifies the index, and Search reads it back with ObjectId.
        TAcqKWSearchLoader::CreatePurchaseRequestIndexes()->FillStrings(type->GetItems());
        KeywordTypeCombos.push_back(type);
        auto* term = new TEdit(this);
        term->SetName("KeywordTermEdit" + std::to_string(i + 1));
        KeywordTermEdits.push_back(term);
    }
    SearchButton = new TButton(this);
    SearchButton->SetName("SearchButton");
    SearchButton->SetCaption("Search");
    SearchButton->SetDefault(true);
    SearchButton->OnClick = [this](TObject*) { SearchButtonClick(); };
    ClearButton = new TButton(this);
    ClearButton->SetName("ClearButton");
    ClearButton->SetCaption("Clear");
    ClearButton->OnClick = [this](TObject*) { ClearButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject*) { Close(); };

    auto& column = SetColumnLayout();
    auto& grid = column.AddGrid();
    // Four filters to a row: index 7 lands in row 1, column 3, and index 8 starts row 2.
    for (size_t i = 0; i < Filters.size(); ++i) {
        auto* cell = new TPanel(this);
        auto& box = cell->SetColumnLayout();
        box.Add(Filters[i].Box);
        box.Add(Filters[i].List, 1);
        grid.Add(cell, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    column.Add(AccountGroupBox);
    auto& dates = column.AddRow();
    auto* start = new TLabel(this);
    start->SetCaption("Start Date");
    start->SetFocusControl(StartDatePicker);
    dates.Add(start);
    dates.Add(StartDatePicker);
    auto* end = new TLabel(this);
    end->SetCaption("End Date");
    end->SetFocusControl(EndDatePicker);
    dates.Add(end);
    dates.Add(EndDatePicker);
    dates.Add(QuantityCheckBox);
    dates.Add(QuantityRelationCombo);
    dates.Add(QuantityEdit);
    dates.AddStretch();
    column.Add(NonRequestCheckBox);
    for (int i = 0; i < kKeywordRows; ++i) {
        auto& keyword = column.AddRow();
        keyword.Add(KeywordTypeCombos[static_cast<size_t>(i)]);
        keyword.Add(KeywordTermEdits[static_cast<size_t>(i)], 1);
    }
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SearchButton);
    buttons.Add(ClearButton);
    buttons.Add(CancelButton);
    // Closing frees the form, so a pointer returned by Open must not be used after that.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    SetWidth(820);
    SetHeight(640);
    // Has to be settled before FillLists and CheckBoxClick run, since both treat the vendor filter
    // differently for a supplier.
    supplierMode_ = TQelSupplier::TryGetSupplierId(supplierId_);
}

// Defined here because the header only forward-declares the classes behind the unique_ptr members,
// and a unique_ptr needs the complete type to delete its object.
TPurchaseRequestSearchForm::~TPurchaseRequestSearchForm() = default;

// A null connection leaves the form on the one it already has. CheckBoxClick follows FillLists
// because it looks at the chosen fiscal year and sets the controls to match the boxes.
TPurchaseRequestSearchForm* TPurchaseRequestSearchForm::Open(TConnection* connection)
{
    auto* form = Create<TPurchaseRequestSearchForm>(&Application());
    if (connection && connection != form->GetConnection()) form->SetConnection(connection);
    form->FillLists();
    form->CheckBoxClick();
    form->Show();
    if (form->LocationCheckBox->CanFocus()) form->LocationCheckBox->SetFocus();
    return form;
}

void TPurchaseRequestSearchForm::RegisterWindow()
{
    // The component handed to the factory is not used, as Open makes the application the owner.
    RegisterWindowFactory("TPurchaseRequestSearchForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        return Open(request.Connection);
    });
}

// Runs on opening and again on Clear, where loading the lists anew is what drops the selections.
// The statuses, users, groups and sources stay in members because Search later reads the objects
// behind their list entries.
void TPurchaseRequestSearchForm::FillLists()
{
    TConnection* connection = GetConnection();
    int32_t institution = -1;
    // The institution stays -1 without a connection or when reading it throws, and the window
    // still opens. With -1 the fiscal years below are not narrowed to one institution.
    try {
        if (connection) institution = TCirculationParameters(connection).GetInstitution();
    } catch (const std::exception&) {
    }
    // The lists are emptied before the members below are replaced, so no entry is left referring
    // to an object of a list that is about to go.
    for (const TFilterRow& filter : Filters) filter.List->GetItems().Clear();
    TLocationList(connection, institution).ListAll(LocationList->GetItems());
    if (const IListPtr vendors = TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(institution))
        ForEach(vendors->BeginIterator(), vendors->EndIterator(), std::make_shared<TVendorLoader>(VendorList->GetItems()));
    // The loop runs from the end because Delete moves later entries down; counting up would skip
    // the entry after each deleted one. What remains is the supplier's own entry, if the list has
    // it.
    if (supplierMode_) {
        // A supplier searches its own requests only.
        for (int i = VendorList->GetItems().GetCount() - 1; i >= 0; --i)
            if (ObjectId(VendorList->GetItems().GetObject(i)) != supplierId_) VendorList->GetItems().Delete(i);
        // Checked and disabled belong together: the user can't take the filter off, and Clear
        // passes over disabled boxes.
        VendorCheckBox->SetChecked(true);
        VendorCheckBox->SetEnabled(false);
        if (VendorList->GetItems().GetCount() > 0) VendorList->SetSelected(0, true);
    }
    statuses_ = std::make_unique<TPurchaseRequestStatuses>(connection);
    statuses_->FillStrings(StatusList->GetItems());
    if (connection) {
        TAcquisitionsParameters acquisitions(connection);
        // Categories are added as text alone. Search gets the code from the list position, so the
        // entries must keep the order of GetCategoryNames.
        if (const TParameterStrings* names = acquisitions.GetCategoryNames())
            for (int i = 0; i < names->GetCount(); ++i) CategoryList->GetItems().Add(names->Get(i));
    }
    for (const char* name : kSearchMaterialNames) MaterialList->GetItems().Add(name);
    // The staff as "Last, First", sorted.
    users_ = std::make_unique<TUserParamList>(connection);
    std::vector<TUserEntry> users;
    users_->FillStrings(users);
    // A plain string comparison, so capitals sort before small letters; users with equal text keep
    // the order they came in.
    std::stable_sort(users.begin(), users.end(), [](const TUserEntry& a, const TUserEntry& b) { return a.Text < b.Text; });
    // AddObject takes a non-const pointer, hence the cast; Search casts back to const and only
    // reads the user number.
    for (const TUserEntry& user : users)
        StaffRequestorList->GetItems().AddObject(user.Text, const_cast<TUserParam*>(user.User));
    groups_ = std::make_unique<TPurchaseRequestGroups>(connection);
    groups_->FillStrings(GroupList->GetItems());
    sources_ = std::make_unique<TSourceOfSelectionList>(connection);
    sources_->ListForInstitution(SourceList->GetItems(), institution);
    fiscalYears_ = std::make_unique<TFiscalYearManager>(connection);
    FiscalYearCombo->GetItems().Clear();
    // The accounts belong to the chosen year, so they go when the years are loaded again.
    AccountCombo->GetItems().Clear();
    for (int i = 0; i < fiscalYears_->GetCount(); ++i) {
        const TAcqzFiscalYear& year = fiscalYears_->GetItem(i);
        if (institution == -1 || year.Institution == institution)
            FiscalYearCombo->GetItems().AddObject(year.Name, IdObject(year.Id));
    }
    if (const IListPtr statuses =
            TReaderSuggestionStatusManagerFactory::GetManager(connection)->GetActiveStatuses(institution))
        ForEach(statuses->BeginIterator(), statuses->EndIterator(),
                std::make_shared<TReaderSuggestionStatusLoader>(SuggestionStatusList->GetItems()));
}

// Besides the clicks on the boxes, Open, Clear and a change of fiscal year call this, as each of
// them can alter what should be enabled.
void TPurchaseRequestSearchForm::CheckBoxClick()
{
    for (const TFilterRow& filter : Filters) {
        // In supplier mode the vendor box is checked, so without the second test its list would
        // open up and the fixed choice could be changed.
        filter.List->SetEnabled(filter.Box->GetChecked() && !(supplierMode_ && filter.List == VendorList));
        // These flags are provisional: Search resets filters_ and sets them again together with
        // their values.
        filters_->SetFlag(filter.Filter, filter.Box->GetChecked());
    }
    FiscalYearCombo->SetEnabled(UseAccountsCheckBox->GetChecked());
    AccountCombo->SetEnabled(UseAccountsCheckBox->GetChecked() && FiscalYearCombo->GetItemIndex() >= 0);
    filters_->SetFlag(TPRSearchFiltersManager::pfAccount, UseAccountsCheckBox->GetChecked());
    QuantityRelationCombo->SetEnabled(QuantityCheckBox->GetChecked());
    QuantityEdit->SetEnabled(QuantityCheckBox->GetChecked());
}

// Resets the single controls by hand and leaves the list selections and the accounts to FillLists.
void TPurchaseRequestSearchForm::ClearButtonClick()
{
    // The vendor box is disabled for a supplier and so keeps its tick here.
    for (const TFilterRow& filter : Filters)
        if (filter.Box->GetEnabled()) filter.Box->SetChecked(false);
    QuantityCheckBox->SetChecked(false);
    NonRequestCheckBox->SetChecked(false);
    UseAccountsCheckBox->SetChecked(false);
    FiscalYearCombo->SetItemIndex(-1);
    QuantityEdit->SetText("");
    QuantityRelationCombo->SetItemIndex(kRelationEqual);
    for (size_t i = 0; i < KeywordTermEdits.size(); ++i) {
        KeywordTermEdits[i]->SetText("");
        KeywordTypeCombos[i]->SetItemIndex(-1);
    }
    FillLists();
    // Reset comes before CheckBoxClick, which sets the flags again from the boxes. The other way
    // round, a supplier's vendor flag would be lost.
    filters_->Reset();
    CheckBoxClick();
}

// Checks the typed numbers first: a failed check puts the focus in the field concerned and returns
// before filters_ is touched.
void TPurchaseRequestSearchForm::SearchButtonClick()
{
    for (size_t i = 0; i < KeywordTypeCombos.size(); ++i) {
        TComboBox* type = KeywordTypeCombos[i];
        const std::string term = KeywordTermEdits[i]->GetText();
        // A row counts only with both an index and a term.
        if (type->GetItemIndex() < 0 || term.empty()) continue;
        // Only the request id is held to digits: 123456789 passes, 1234567890 and 12a do not.
        // Terms for other indexes go on as typed.
        if (ObjectId(type->GetItems().GetObject(type->GetItemIndex())) == kPRUseRequestId && !AllDigits(term, 9)) {
            if (KeywordTermEdits[i]->CanFocus()) KeywordTermEdits[i]->SetFocus();
            MessageDlg(GetFormMessage(this, RequestIdTerm), TMsgDlgType::mtError, mbOK);
            return;
        }
    }
    // A checked box needs a number, since AllDigits also rejects the empty string.
    if (QuantityCheckBox->GetChecked() && !AllDigits(QuantityEdit->GetText(), 9)) {
        if (QuantityEdit->CanFocus()) QuantityEdit->SetFocus();
        MessageDlg(GetFormMessage(this, QuantityDigits), TMsgDlgType::mtError, mbOK);
        return;
    }
    SetEnabled(false);
    // Starts afresh, so neither the criteria of an earlier search nor the flags from CheckBoxClick
    // carry over. Use Accounts, for example, counts again only if an account is chosen.
    filters_->Reset();
    TAcquisitionsParameters acquisitions(GetConnection());
    for (const TFilterRow& filter : Filters) {
        if (!filter.Box->GetChecked()) continue;
        std::vector<int32_t> values;
        for (int i = 0; i < filter.List->GetItems().GetCount(); ++i) {
            if (!filter.List->GetSelected(i)) continue;
            // What an entry carries depends on its list: an object of the list's own class, a bare
            // id, or nothing, in which case the position gives the value. The casts rely on
            // FillLists having put just that class into the list.
            TObject* object = filter.List->GetItems().GetObject(i);
            if (filter.List == StatusList) values.push_back(static_cast<const TPurchaseRequestStatus*>(object)->Id);
            else if (filter.List == GroupList) values.push_back(static_cast<const TPurchaseRequestGroup*>(object)->Id);
            else if (filter.List == SourceList) values.push_back(static_cast<const TSourceOfSelection*>(object)->Id);
            else if (filter.List == StaffRequestorList) values.push_back(static_cast<const TUserParam*>(object)->UserNumber);
            else if (filter.List == CategoryList) values.push_back(acquisitions.GetCategoryCode(i));
            else if (filter.List == MaterialList) values.push_back(i + 1);
            else values.push_back(ObjectId(object));
        }
        // The reader-suggestion statuses only with a choice.
        if (filter.List == SuggestionStatusList && values.empty()) continue;
        // For the other lists a checked box without a choice still sets its flag, with an empty
        // set of values.
        filters_->SetFlag(filter.Filter, true);
        filters_->SetValues(filter.Filter, std::move(values));
    }
    filters_->SetFlag(TPRSearchFiltersManager::pfNonRequestRecords, NonRequestCheckBox->GetChecked());
    // The account combo may be empty, as when no year is chosen; the account filter then stays
    // off.
    if (UseAccountsCheckBox->GetChecked() && AccountCombo->GetItemIndex() >= 0) {
        filters_->SetFlag(TPRSearchFiltersManager::pfAccount, true);
        filters_->SetAccountId(ObjectId(AccountCombo->GetItems().GetObject(AccountCombo->GetItemIndex())));
    }
    filters_->SetStartDate(StartDatePicker->GetChecked() ? StartDatePicker->GetDate() : 0);
    filters_->SetEndDate(EndDatePicker->GetChecked() ? EndDatePicker->GetDate() : 0);
    if (QuantityCheckBox->GetChecked()) {
        filters_->SetFlag(TPRSearchFiltersManager::pfQuantity, true);
        // The text is known to be one to nine digits by now. The relation is the position in
        // kRelations, so 4 means greater than.
        filters_->SetQuantity(QuantityEdit->GetText(), QuantityRelationCombo->GetItemIndex());
    }
    for (size_t i = 0; i < KeywordTypeCombos.size(); ++i) {
        TComboBox* type = KeywordTypeCombos[i];
        const std::string term = KeywordTermEdits[i]->GetText();
        // The first incomplete row ends the list: with rows 1 and 3 filled and row 2 empty, only
        // row 1 is sent.
        if (type->GetItemIndex() < 0 || term.empty()) break;
        // The last argument joins the row to those before it. The first row has nothing before it
        // and passes -1; later rows pass 0, which narrows the result as AND.
        filters_->AddKeywordEntry(ObjectId(type->GetItems().GetObject(type->GetItemIndex())), term, i == 0 ? -1 : 0);
    }
    SetEnabled(true);
    // The form is enabled again before this message, so the user can add a filter and search once
    // more.
    if (filters_->HasFilters() && filters_->HasOnlyNonPRFilter()) {
        MessageDlg(GetFormMessage(this, NonRequestAlone), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // A null pointer stands for no criteria, and the list window then shows every request.
    TPurchaseRequestManagementForm::ShowSearchResults(GetConnection(), filters_->HasFilters() ? filters_ : nullptr);
}

// The old accounts go first, so the combo ends up empty when no year is chosen.
void TPurchaseRequestSearchForm::FiscalYearComboChange()
{
    AccountCombo->GetItems().Clear();
    const int index = FiscalYearCombo->GetItemIndex();
    if (index >= 0)
        AddFiscalYearAccounts(AccountCombo->GetItems(), ObjectId(FiscalYearCombo->GetItems().GetObject(index)),
                              GetConnection());
    if (AccountCombo->GetItems().GetCount() > 0) AccountCombo->SetItemIndex(0);
    // Comes last because the account combo is enabled only once a year is chosen.
    CheckBoxClick();
}

}  // namespace halvex
