/*
 * Runs the window that looks up past deposit-account transactions. The search button turns the
 * shared frame's fields into arguments for the search manager; the records it returns are kept in
 * results_, and FillRows makes the list's rows from them. Selecting a row fills the details below,
 * and the popup menu opens the patron's windows or the audit trail for the selected row. Rows
 * carry raw pointers to records that results_ keeps alive, so the list has to be rebuilt whenever
 * results_ is replaced. ShowDepositAccountSearch prepares connection, manager, tab and dates in
 * that order before it fills in criteria and optionally searches.
 */
#include "client/circ/history/deposit_account_search_form.h"

#include <algorithm>

#include "client/circ/accounts/deposit_account_receipt_formatter.h"
#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_search_parameters_frame.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/circ/patron_acct_adjust_reasons.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Component name and native text of the form's messages. The constructor makes a TMessageString
// component of each pair, and Message() finds it again by the name, so a name changed here has to
// change at its Message() call too.
const std::pair<const char*, const char*> kMessages[] = {
    {"NoEntries", "No entries exist"},
    {"AcctAdjustmentLabel", "Account Adjustment Note: "},
    {"CreditTypeLabel", "Credit type: "},
    {"ReferenceNumberLabel", "Reference Number:"},
    {"HostnameLabel", "Machine Name: "},
    {"OperatorLabel", "Operator: "},
    {"TRNLabel", "Transaction Reference Number:"},
};

// A withdrawal's minus sign before the amount written as the others are.
std::string Money(const std::optional<int64_t>& cents)
{
    // An absent amount gives an empty cell, which keeps it apart from a real zero, which is
    // formatted like other amounts.
    if (!cents) return std::string();
    // The sign is taken off before formatting and put in front by hand: -250 becomes "-" followed
    // by FormatCents(250).
    return *cents < 0 ? "-" + FormatCents(-*cents) : FormatCents(*cents);
}

// Adds one line to the details. The caption belongs to the narrow first column and stays empty, so
// the label is subitem 0 and the value subitem 1; the keyboard test reads the value by that index.
void AddDetail(TListView& view, const std::string& label, const std::string& value)
{
    TListItem* row = view.GetItems().Add();
    row->SetCaption("");
    row->GetSubItems().Add(label);
    row->GetSubItems().Add(value);
}

}  // namespace

// Builds the whole window in code: messages, popup menu, the two tabs, the search frame and the
// result lists. No connection is used here; the handlers read Connection when they run, so the
// form can be made before it is bound to one.
TDepositAccountSearchForm::TDepositAccountSearchForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("DepositAccountSearchForm");
    SetCaption("Deposit Account");
    SetHelpContext(2491);
    SetPosition(TPosition::poScreenCenter);
    SetMinSize(550, 368);
    // Wide enough as it opens for the list's amounts.
    SetBounds(GetLeft(), GetTop(), 700, 480);
    // The form is the owner of these components, which is what lets FindComponent in Message()
    // reach them by name.
    for (const auto& [name, text] : kMessages) new TMessageString(this, name, text);

    DepositAccountPopUpMenu = new TPopupMenu(this);
    DepositAccountPopUpMenu->SetName("DepositAccountPopUpMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*DepositAccountPopUpMenu, this, "WhatsThisMenuItem");
    // Makes a named item and appends it to the popup menu, so the order of the calls below is the
    // order of the menu.
    const auto entry = [this](const char* name, const char* caption) {
        auto* item = new TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        DepositAccountPopUpMenu->GetItems()->Add(item);
        return item;
    };
    AuditTrailAction = new TAction(this);
    AuditTrailAction->SetName("AuditTrailAction");
    AuditTrailAction->SetCaption("Related Audit Trail");
    AuditTrailAction->OnExecute = [this](halvex::TObject*) { AuditTrailActionExecute(); };
    AuditTrailAction->OnUpdate = [this](halvex::TObject*) { AuditTrailActionUpdate(); };
    AuditTrailMenuItem = entry("AuditTrailMenuItem", "Related Audit Trail");
    AuditTrailMenuItem->SetAction(AuditTrailAction);
    PatronAccountMenuItem = entry("PatronAccountMenuItem", "Patron Account");
    PatronActivityMenuItem = entry("PatronActivityMenuItem", "Patron Activity");
    PatronRecordMenuItem = entry("PatronRecordMenuItem", "Patron Record");
    // The patron handlers look up the selected row at the moment of the click and do nothing
    // without one.
    PatronRecordMenuItem->OnClick = [this](TObject*) {
        if (const auto* r = Focused()) TCircPatInfoForm::CreateFor(Connection)->ShowPatronRecord(r->GetPatronBarcode());
    };
    PatronActivityMenuItem->OnClick = [this](TObject*) {
        if (const auto* r = Focused())
            TCircPatInfoForm::CreateFor(Connection)->ShowPatronActivity(r->GetPatronBarcode());
    };
    PatronAccountMenuItem->OnClick = [this](TObject*) {
        if (const auto* r = Focused()) TCircPatInfoForm::CreateFor(Connection)->ShowPatronAccount(r->GetPatronBarcode(), false);
    };
    DepositAccountPopUpMenu->OnPopup = [this](TObject*) { DepositAccountPopUpMenuPopup(); };
    SetPopupMenu(DepositAccountPopUpMenu);

    DepositAccountSearchFormPageControl = new TPageControl(this);
    DepositAccountSearchFormPageControl->SetName("DepositAccountSearchFormPageControl");
    SearchCriteriaTabSheet = new TTabSheet(this);
    SearchCriteriaTabSheet->SetName("SearchCriteriaTabSheet");
    SearchCriteriaTabSheet->SetCaption("Search Criteria");
    SearchCriteriaTabSheet->SetPageControl(DepositAccountSearchFormPageControl);
    ResultsTabSheet = new TTabSheet(this);
    ResultsTabSheet->SetName("ResultsTabSheet");
    ResultsTabSheet->SetCaption("Results");
    ResultsTabSheet->SetPageControl(DepositAccountSearchFormPageControl);

    SearchParametersFrame = new TCircSearchParametersFrame(this);
    TCircSearchParametersFrame& f = *SearchParametersFrame;
    f.SetHelpContext(2291);
    f.TimeBegin->SetChecked(true);
    f.TimeEnd->SetChecked(true);
    const std::pair<TControl*, int> contexts[] = {
        {f.PatronBarcodeEdit, 2492},       {f.TransactionRefNumEdit, 2493}, {f.UseDateTimeCheckbox, 2494},
        {f.LocationCheckBox, 2495},        {f.InstitutionLocationSelection->LocationTree, 2293},
        {f.ReceiptNumberEdit, 2288},       {f.ETRNEdit, 2438},              {f.TimeBegin, 2079},
        {f.TimeEnd, 2080},                 {f.CloseBtn, 1000}};
    for (const auto& [control, context] : contexts) control->SetHelpContext(context);
    SearchCriteriaTabSheet->SetColumnLayout().Add(SearchParametersFrame, 1);
    f.SearchBtn->OnClick = [this](TObject*) { SearchParametersFrameSearchBtnClick(); };
    f.CloseBtn->OnClick = [this](TObject*) { Close(); };
    // Enter in one of these fields can start the search: the frame's key handler gets the search
    // as a callback and decides from the key whether to run it. The item barcode and receipt
    // fields are wired too, though this window hides them further down.
    for (TControl* edit : std::initializer_list<TControl*>{f.ItemBarcodeEdit, f.PatronBarcodeEdit,
                                                           f.ReceiptNumberEdit, f.TransactionRefNumEdit})
        edit->OnKeyPress = [this](TObject* sender, char32_t& key) {
            SearchParametersFrame->EditFieldKeyPress(sender, key, [this] { SearchParametersFrameSearchBtnClick(); });
        };

    SearchCriteria = new TMemo(this);
    SearchCriteria->SetName("SearchCriteria");
    SearchCriteria->SetHelpContext(2496);
    SearchCriteria->SetReadOnly(true);
    SearchCriteria->SetScrollBars(TScrollStyle::ssVertical);
    SearchCriteria->SetMinSize(0, 40);
    SearchCriteria->SetMaxSize(16777215, 56);
    SearchCriteria->SetPopupMenu(DepositAccountPopUpMenu);
    ResultTree = new TListView(this);
    ResultTree->SetName("ResultTree");
    ResultTree->SetHelpContext(2497);
    ResultTree->SetGridLines(true);
    ResultTree->SetRowSelect(true);
    ResultTree->SetReadOnly(true);
    // Narrow enough for the amounts to show in the window as it opens.
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Patron Barcode", 80}, {"Transaction Date", 140}, {"Location", 84}, {"Amount", 72},
             {"New Balance", 76}, {"Payment Method", 104}})
        ResultTree->AddColumn(caption, width,
                              std::string(caption) == "Amount" || std::string(caption) == "New Balance"
                                  ? TAlignment::taRightJustify
                                  : TAlignment::taLeftJustify);
    // The row the event names: the list marks it selected only after telling.
    ResultTree->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
        if (selected) ShowDetails(RecordOf(item));
    };
    // Selecting the row that is current already changes no current row.
    ResultTree->OnSelectionChange = [this](TObject*) {
        if (const IDepositAccountSearchRecord* r = Focused()) ShowDetails(r);
    };
    ResultTree->OnColumnClick = [this](TObject*, int column) { ResultTreeHeaderClick(column); };
    ResultTree->SetPopupMenu(DepositAccountPopUpMenu);
    DetailsView = new TListView(this);
    DetailsView->SetName("DetailsView");
    DetailsView->SetShowColumnHeaders(false);
    DetailsView->SetReadOnly(true);
    DetailsView->SetRowSelect(true);
    DetailsView->AddColumn("Space", 1);
    DetailsView->AddColumn("Label", 180);
    DetailsView->AddColumn("Data", 445);
    auto& results = ResultsTabSheet->SetColumnLayout();
    results.Add(SearchCriteria);
    results.Add(ResultTree, 3);
    results.Add(DetailsView, 2);
    SetColumnLayout().Add(DepositAccountSearchFormPageControl, 1);

    // The frame is initialized before the controls this window has no use for are hidden, so that
    // the hiding is the last word on their visibility.
    f.Initialize();
    for (TControl* control : std::initializer_list<TControl*>{f.DeniedCheckBox, f.PatronInitiatedCheckBox,
                                                              f.ItemBarcodeLabel, f.ItemBarcodeEdit,
                                                              f.ReceiptNumberLabel, f.ReceiptNumberEdit, f.ETRNLabel,
                                                              f.ETRNEdit})
        HideControl(control);
    // These controls get the form's menu set on them directly, so that a right click on the frame,
    // the location tree or the two visible edit fields opens the same menu as elsewhere in the
    // window.
    for (TControl* control : std::initializer_list<TControl*>{static_cast<TControl*>(&f),
                                                              f.InstitutionLocationSelection->LocationTree,
                                                              f.PatronBarcodeEdit, f.TransactionRefNumEdit})
        control->SetPopupMenu(DepositAccountPopUpMenu);

    // With key preview the form sees a key before the focused control does, so Escape closes the
    // window from the lists as well as from the edit fields. Zeroing the key keeps that control
    // from handling it again.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Escape) return;
        key = 0;
        Close();
    };
    // Closing frees the form, so a pointer got from ShowDepositAccountSearch must not be used once
    // the window has closed.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TDepositAccountSearchForm::~TDepositAccountSearchForm() = default;

// Text of a message component, taken through GetFormMessage so that the form's language applies;
// native is the fallback when no component has that name.
std::string TDepositAccountSearchForm::Message(const char* name, const char* native) const
{
    auto* message = dynamic_cast<TMessageString*>(FindComponent(name));
    return message ? GetFormMessage(this, message) : native;
}

// The entry point for callers. The form belongs to the application and frees itself on closing, so
// the caller does not delete the returned pointer.
TDepositAccountSearchForm* TDepositAccountSearchForm::ShowDepositAccountSearch(TConnection* connection, bool searchNow,
                                                                               const std::string& patronBarcode,
                                                                               int transactionRefNum)
{
    auto* form = Create<TDepositAccountSearchForm>(&Application());
    form->SetConnection(connection);
    form->manager_ = std::make_unique<TDepositAccountSearchManager>(connection);
    // Has to be set before FormShow, which picks the opening tab from it.
    form->searchNow_ = searchNow;
    form->FormShow();
    form->Show();
    // The criteria are filled in after FormShow has set the dates and before the search below
    // reads the fields. A reference number of -1 stands for none and leaves its field alone.
    form->SearchParametersFrame->SetPatronBarcode(patronBarcode);
    if (transactionRefNum != -1) form->SearchParametersFrame->SetTransactionRefNum(transactionRefNum);
    if (searchNow) form->SearchParametersFrameSearchBtnClick();
    return form;
}

// Chooses the opening tab: the results when a search follows at once, otherwise the criteria with
// the cursor in the patron barcode. Both dates start as today, so a period covers the current day
// until the user changes it.
void TDepositAccountSearchForm::FormShow()
{
    if (searchNow_) {
        DepositAccountSearchFormPageControl->SetActivePage(ResultsTabSheet);
    } else {
        DepositAccountSearchFormPageControl->SetActivePage(SearchCriteriaTabSheet);
        SetActiveControl(SearchParametersFrame->PatronBarcodeEdit);
    }
    SearchParametersFrame->SetBeginDate(Date());
    SearchParametersFrame->SetEndDate(Date());
}

// Reads the frame, writes the same criteria as readable lines for the results tab, and runs the
// search. Invalid fields or a failed search end it early with the previous rows still listed.
void TDepositAccountSearchForm::SearchParametersFrameSearchBtnClick()
{
    TCircSearchParametersFrame& f = *SearchParametersFrame;
    // The frame's own handler goes first because SearchParametersValid is read straight after it.
    f.SearchBtnClick(nullptr);
    if (!f.SearchParametersValid) return;
    // ShowDepositAccountSearch has made the manager already; a form made through the constructor
    // alone gets one at its first search.
    if (!manager_) manager_ = std::make_unique<TDepositAccountSearchManager>(Connection);
    criteria_.clear();
    const std::string barcode = f.GetPatronBarcode();
    if (!barcode.empty()) criteria_.push_back(f.PatronBarcodeLabel->GetCaption() + " " + barcode);
    std::string reference;
    // The frame reports an empty reference field as -1, which goes to the search as an empty
    // string; 8123 goes as "8123".
    if (const int number = f.GetTransactionRefNum(); number != -1) {
        reference = std::to_string(number);
        criteria_.push_back(f.TransRefNumberLabel->GetCaption() + " " + reference);
    }
    // Both ends stay 0 when the period is not in use.
    TDateTime from = 0, to = 0;
    if (f.UseDates()) {
        from = f.GetBeginDate();
        // A date-time counts days, with the time of day as the fraction. The whole part comes from
        // the date field and the fraction from the time field: date 45000 and a time value of
        // 12.75 give 45000.75, whatever day the time field itself carries.
        if (f.UseBeginTime()) from = static_cast<int>(from) + (f.GetBeginTime() - static_cast<int>(f.GetBeginTime()));
        to = f.GetEndDate();
        if (f.UseEndTime()) to = static_cast<int>(to) + (f.GetEndTime() - static_cast<int>(f.GetEndTime()));
        const auto when = [](TDateTime value, bool time) {
            return TStringWizard::FormatDateTimeUTF8(time ? "ddddd tt" : "ddddd", value);
        };
        criteria_.push_back(f.UseDateTimeCheckbox->GetCaption() + " " + f.FromDateLabel->GetCaption() + " " +
                            when(from, f.UseBeginTime()) + " " + f.ToDateLabel->GetCaption() + " " +
                            when(to, f.UseEndTime()) + " ");
    }
    const IListPtr locations = f.GetSelectedLocations();
    if (f.FilterByLocation()) {
        std::string names;
        // A null location list adds no names, and an item that is not an ILocation is passed over.
        for (int i = 0; locations && i < locations->Count(); ++i) {
            const auto location = std::dynamic_pointer_cast<ILocation>(locations->GetItem(i));
            if (!location) continue;
            if (!names.empty()) names += ", ";
            names += location->GetName();
        }
        criteria_.push_back(f.LocationCheckBox->GetCaption() + " " + names + " ");
    }
    // The window takes no input while the search runs. It is enabled again before the result is
    // looked at, so a failed search leaves it usable, and a disabled window is not asked to take
    // the focus below.
    SetEnabled(false);
    const bool found = manager_->Search(barcode, reference, locations, from, to);
    SetEnabled(true);
    if (!found) return;
    results_ = manager_->GetResults();
    FillRows();
    // FillRows has run by now, so an empty result has already cleared the old rows and details
    // before the message appears. The tab is left as it is.
    if (results_.empty()) {
        MessageDlg(Message("NoEntries", "No entries exist"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Positions past the fetch limit are not listed; the criteria say so.
    if (manager_->GetLeftOut() > 0)
        criteria_.push_back(std::to_string(manager_->GetLeftOut()) + " more transactions were found but not listed");
    SearchCriteria->SetText(f.JoinSearchTerms(criteria_));
    DepositAccountSearchFormPageControl->SetActivePage(ResultsTabSheet);
    // Focus goes to the list so that the arrow keys walk the rows at once; a window not yet
    // visible is not given a focus.
    if (GetVisible()) SetActiveControl(ResultTree);
}

// Text of one cell, by the column order set up in the constructor. Filling the rows and sorting
// the text columns both go through here, so those columns sort by what the user sees.
std::string TDepositAccountSearchForm::CellText(const IDepositAccountSearchRecord& r, int column) const
{
    switch (column) {
    case 0: return r.GetPatronBarcode();
    case 1: return TStringWizard::FormatDateTimeUTF8("ddddd tt", r.GetTransactionDate());
    case 2: {
        std::string name = Connection ? Connection->GetCirculationParameters().GetLocationName(r.GetLocation()) : "";
        // A location without a known name, or a form without a connection, shows the number
        // instead: location 12 appears as "12".
        return name.empty() ? std::to_string(r.GetLocation()) : name;
    }
    case 3: return Money(r.GetAmount());
    case 4: return Money(r.GetNewBalance());
    case 5: return TDepositAccountReceiptFormatter::PaymentMethodText(r.GetPaymentMethod());
    default: return "";
    }
}

// Rebuilds the list from results_ and empties the details, which belonged to a row that is now
// gone. The update bracket spares the list a repaint for every added row.
void TDepositAccountSearchForm::FillRows()
{
    ResultTree->GetItems().BeginUpdate();
    ResultTree->GetItems().Clear();
    DetailsView->GetItems().Clear();
    for (const IDepositAccountSearchRecordPtr& record : results_) {
        TListItem* row = ResultTree->GetItems().Add();
        row->SetCaption(CellText(*record, 0));
        for (int column = 1; column < 6; ++column) row->GetSubItems().Add(CellText(*record, column));
        // The row borrows the record and results_ keeps it alive. RecordOf casts this pointer back
        // to the same type, so nothing else may be stored as a row's data.
        row->SetData(record.get());
    }
    ResultTree->GetItems().EndUpdate();
}

const IDepositAccountSearchRecord* TDepositAccountSearchForm::RecordOf(const TListItem* item) const
{
    return item ? static_cast<const IDepositAccountSearchRecord*>(item->GetData()) : nullptr;
}

const IDepositAccountSearchRecord* TDepositAccountSearchForm::Focused() const { return RecordOf(ResultTree->GetSelected()); }

// Rewrites the details for one record; nullptr just empties them. Fields with no text get no line,
// while the operator and the transaction reference number are listed for each record.
void TDepositAccountSearchForm::ShowDetails(const IDepositAccountSearchRecord* r)
{
    DetailsView->GetItems().Clear();
    if (!r) return;
    // A reason number of -1 means the reason is the record's own text; other numbers are looked up
    // in the adjustment reasons of the connection.
    const std::string reason = r->GetReasonNumber() == -1
                                   ? r->GetReasonText()
                                   : TPatronAcctAdjustReasons(Connection).GetReasonText(r->GetReasonNumber());
    if (!reason.empty())
        AddDetail(*DetailsView, Message("AcctAdjustmentLabel", ""), TStringWizard::LineBreaksToSpaces(reason));
    if (!r->GetCreditType().empty()) AddDetail(*DetailsView, Message("CreditTypeLabel", ""), r->GetCreditType());
    if (!r->GetReferenceNumber().empty())
        AddDetail(*DetailsView, Message("ReferenceNumberLabel", ""), r->GetReferenceNumber());
    if (!r->GetMachineName().empty()) AddDetail(*DetailsView, Message("HostnameLabel", ""), r->GetMachineName());
    AddDetail(*DetailsView, Message("OperatorLabel", ""), TUserParamList(Connection).GetUserDisplayName(r->GetOperator()));
    // The keyboard test takes the last details line for this number, so a new detail belongs above
    // it.
    AddDetail(*DetailsView, Message("TRNLabel", ""), std::to_string(r->GetTransactionRefNum()));
}

// Sorts by the clicked column. From the start, a click on column 3 sorts ascending, a second click
// on it descending, and a click on column 1 then ascending again.
void TDepositAccountSearchForm::ResultTreeHeaderClick(int column)
{
    // Compares with the previous column, so sortColumn_ may be updated only afterwards.
    descending_ = column == sortColumn_ ? !descending_ : false;
    sortColumn_ = column;
    const auto compare = [this, column](const TListItem* a, const TListItem* b) {
        const IDepositAccountSearchRecord* x = RecordOf(a);
        const IDepositAccountSearchRecord* y = RecordOf(b);
        int order = 0;
        // Dates and amounts are compared by value, since their text would order differently: 900
        // cents come before 1000, though as text a leading 9 follows a leading 1.
        if (column == 1) order = x->GetTransactionDate() < y->GetTransactionDate() ? -1 : x->GetTransactionDate() > y->GetTransactionDate();
        else if (column == 3 || column == 4) {
            // A missing amount counts as the smallest possible value, so such rows come first when
            // ascending and last when descending.
            const int64_t p = (column == 3 ? x->GetAmount() : x->GetNewBalance()).value_or(INT64_MIN);
            const int64_t q = (column == 3 ? y->GetAmount() : y->GetNewBalance()).value_or(INT64_MIN);
            order = p < q ? -1 : p > q;
        } else order = CellText(*x, column).compare(CellText(*y, column));
        return descending_ ? -order : order;
    };
    ResultTree->CustomSort(compare);
}

// Sets the menu for the row selected as it opens. The patron entries are hidden first and shown
// again only with a row and the permission, so nothing carries over from the previous opening.
void TDepositAccountSearchForm::DepositAccountPopUpMenuPopup()
{
    const bool row = Focused() != nullptr;
    for (TMenuItem* item : {PatronActivityMenuItem, PatronAccountMenuItem, PatronRecordMenuItem}) {
        HideMenuItem(item);
        if (row) ShowMenuItemIfPermitted(item);
    }
    AuditTrailActionUpdate();
}

// Runs both as the action's update handler and when the menu opens. The audit trail is offered for
// a selected record that has one, if the user is permitted the entry.
void TDepositAccountSearchForm::AuditTrailActionUpdate()
{
    const IDepositAccountSearchRecord* r = Focused();
    // The entry runs the action, which refuses while hidden: both follow.
    const bool shown = r && r->HasAuditTrail() && IsPermitted(AuditTrailMenuItem);
    AuditTrailAction->SetVisible(shown);
    AuditTrailMenuItem->SetVisible(shown);
}

// Opens the audit trail by the transaction reference number alone; the text arguments stay empty.
void TDepositAccountSearchForm::AuditTrailActionExecute()
{
    if (const IDepositAccountSearchRecord* r = Focused())
        TCircAuditForm::ShowAuditTrail("", "", Connection, true, "", r->GetTransactionRefNum());
}

void InstallDepositAccountSearchWindow()
{
    RegisterWindowFactory("TDepositAccountSearchForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        TConnection* connection = request.Connection;
        if (!connection) {
            // A request without its own connection falls back to the handler's current one; with
            // neither, no window is made.
            if (TConnectionHandler* handler = GetConnectionHandler()) connection = handler->GetCurrentConnection();
        }
        if (!connection) return nullptr;
        // The first mark is the patron barcode and also what makes the search run at once. Without
        // marks the window opens empty on its criteria. The factory returns nullptr even then, as
        // the window has already been shown by the call below.
        const bool patron = !request.Marks.empty();
        TDepositAccountSearchForm::ShowDepositAccountSearch(connection, patron, patron ? request.Marks.front() : "", -1);
        return nullptr;
    });
}

}  // namespace halvex
