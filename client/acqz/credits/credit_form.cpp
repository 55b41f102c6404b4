/*
 * Builds the window in which a single credit is entered, edited, viewed or deleted, and carries
 * the Credit record's values into its controls. FindOrCreate constructs the form, gives it a
 * connection and has InitializeWindow load the lists; fiscal years and accounts are filled later,
 * since they depend on the credit and the mode. FillEditControls then loads the editors and
 * ShowValues the read-only labels, both laying out the rows by credit type first. Mode, Credit,
 * ShownType and handlersBound_ are shared by these steps, and change handlers are detached while
 * code rather than the user sets a field.
 */
#include "client/acqz/credits/credit_form.h"
#include "client/acqz/credits/credit_form_internal.h"

#include <initializer_list>
#include <utility>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acqz_modules.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/orders/po_chooser_forms.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/shell/data_modules.h"
#include "client/organisation/institutions.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/whats_this.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/algorithms.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

// Named, not anonymous: the window's rooms share these helpers.
namespace credit_form_detail {

// The credit window's texts of the legacy message set; the joined name
// where the set has none.
std::string CreditText(const char* key, const char* english)
{
    // A lookup without a result can come back in three forms: empty, as the bare key, or as the
    // joined unit and key name. All three are treated alike, so a caller gets the English text and
    // a raw key never reaches the screen.
    const std::string text = GetUnitMessage(kCreditFormUnit, key);
    if (text.empty() || text == key || text == GetUnitMessageKey(kCreditFormUnit, key)) return english;
    return text;
}

void CreditBox(const std::string& text, TMsgDlgType type)
{
    MessageDlg(text, type, mbOK);
}

}  // namespace credit_form_detail

// Turns a credit type into its display name. Types 0 to 2 map to their own entry and whatever else
// gets past the first check maps to entry 3. With type 7, for example, the result is empty when
// otherAsInternalOrder is false and the Internal Order name when it is true. The English name is
// used when AcqModule is not there or has no text for the key.
std::string CreditTypeName(int32_t type, bool otherAsInternalOrder)
{
    static const char* const keys[] = {"CreditType0", "CreditType1", "CreditType2", "CreditType3"};
    static const char* const names[] = {"Internal", "Specific", "Prepaid", "Internal Order"};
    if (!otherAsInternalOrder && (type < 0 || type > 3)) return {};
    const int index = type >= 0 && type <= 2 ? type : 3;
    if (!AcqModule) return names[index];
    const std::string text = GetDataModuleMessage(AcqModule, keys[index]);
    return text.empty() || text == keys[index] ? names[index] : text;
}

namespace credit_form_detail {

// Adds b to a, or subtracts it when sign is -1, on whole digits at scale 4, so no floating-point
// rounding comes in. For 12.50 minus 2.25 the digits are 125000 - 22500 = 102500, which at scale 4
// is 10.25. Currencies are not looked at, so both amounts must already be in the same one.
TDecimalAmount CrSum(const TDecimalAmount& a, const TDecimalAmount& b, int sign)
{
    return TDecimalAmount{a.Rescaled(4).Digits + sign * b.Rescaled(4).Digits, 4};
}

// The drop-down list style takes no typed text, so the selected index tells the whole state of
// such a combo, with -1 for no choice. The owner passed in frees it.
TComboBox* CrCombo(TComponent* owner, const char* name)
{
    auto* combo = new TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

// In the order record's own syntax: the order desk has orders in no other.
void CrAskForOrders(TAPISearch& search)
{
    // The syntax is set on the search request and on the present request, because records can be
    // returned by either step and both have to arrive in the same form.
    search.GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
    search.GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
}

// Tests for actual notes: a null pointer and an attached but empty notes object both give false.
bool CrHasOwnNotes(const TXarAcqzAttachedNotes* notes) { return notes && notes->GetNotes().GetCount() > 0; }

}  // namespace credit_form_detail

using namespace credit_form_detail;

TAcqzCreditForm::TAcqzCreditForm(TComponent* owner) : THalvexForm(owner)
{
    // The controls are built here, but the lists stay empty until InitializeWindow runs, which
    // needs the connection that FindOrCreate sets after construction.
    SetUniqueName("AcqzCreditForm");
    SetCaption("Credit");
    BuildControls();
    DraftView = false;
    CloseAfterReply = true;
    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = true;
        // Has to be tested before the mode. Once closing_ is set the window may go even though
        // Mode and Credit still describe a held credit; otherwise the checks below would refuse
        // the close again.
        if (closing_) return;
        // A credit held for update or delete is given back first.
        if ((Mode == kUpdate || Mode == kDelete) && Credit) {
            // This close is refused and the cancel path is started in its place, so the window
            // does not disappear while the credit is still held.
            canClose = false;
            CancelBtnClick(true);
            return;
        }
        // So is another user's draft, fetched for update and only viewed.
        if (Mode == kView && DraftView && Credit) {
            canClose = false;
            CancelCredit();
        }
    };
    // Closing frees the form, so a pointer from FindOrCreate must not be kept past the close.
    // Fetch the window again instead.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

TAcqzCreditForm::~TAcqzCreditForm() = default;

TAcqzCreditForm* TAcqzCreditForm::FindOrCreate(TConnection* connection)
{
    // An open window is returned as it stands: the connection argument is not applied to it and
    // InitializeWindow does not run again, so its credit, mode and lists are kept. A caller must
    // therefore be ready for a window that is already in use.
    if (auto* open = dynamic_cast<TAcqzCreditForm*>(FindFormByClass("TAcqzCreditForm"))) return open;
    auto* form = Create<TAcqzCreditForm>(&Application());
    // The connection must be set before InitializeWindow, which reads the parameters and loads its
    // lists through GetConnection.
    form->SetConnection(connection);
    form->InitializeWindow();
    return form;
}

void TAcqzCreditForm::BuildControls()
{
    // The controls are created with this form as owner and are freed with it, so the members are
    // plain pointers that nothing here deletes. The method is meant to run once, from the
    // constructor, and sets no credit values.
    CreditPage = new TPageControl(this);
    CreditPage->SetName("CreditPage");
    InfoSheet = new TTabSheet(this);
    InfoSheet->SetName("InfoSheet");
    InfoSheet->SetCaption("Credit Information");
    InfoSheet->SetPageControl(CreditPage);
    OrderSheet = new TTabSheet(this);
    OrderSheet->SetName("OrderSheet");
    OrderSheet->SetCaption("Purchase Order Information");
    OrderSheet->SetPageControl(CreditPage);

    CreditLabel = acq_controls::Label(this, "CreditLabel", "");
    TypeLabel = acq_controls::Label(this, "TypeLabel", "");
    CurrencyCombo = CrCombo(this, "CurrencyCombo");
    CurrencyLabel = acq_controls::Label(this, "CurrencyLabel", "");
    AmountEdit = new TOvelCurrencyEdit(this);
    AmountEdit->SetName("AmountEdit");
    AmountEdit->SetController(GetSharedCurrencyController());
    AmountLabel = acq_controls::Label(this, "AmountLabel", "");
    FiscalYearCombo = CrCombo(this, "FiscalYearCombo");
    FiscalYearLabel = acq_controls::Label(this, "FiscalYearLabel", "");
    AccountCombo = CrCombo(this, "AccountCombo");
    AccountLabel = acq_controls::Label(this, "AccountLabel", "");
    StatusCombo = CrCombo(this, "StatusCombo");
    StatusLabel = acq_controls::Label(this, "StatusLabel", "");
    CreateDatePicker = new TDateTimePicker(this);
    CreateDatePicker->SetName("CreateDatePicker");
    CreateDateLabel = acq_controls::Label(this, "CreateDateLabel", "");
    ModifyDatePicker = new TDateTimePicker(this);
    ModifyDatePicker->SetName("ModifyDatePicker");
    // The modify date is display only. ShowEditControls leaves this picker out when it enables the
    // editors, so it stays disabled in the editing modes too.
    ModifyDatePicker->SetEnabled(false);
    ModifyDateLabel = acq_controls::Label(this, "ModifyDateLabel", "");
    ExpireDatePicker = new TDateTimePicker(this);
    ExpireDatePicker->SetName("ExpireDatePicker");
    // The checkbox is what tells a credit without an expiration date from one that has it, since
    // the picker itself always holds some date.
    ExpireDatePicker->SetShowCheckbox(true);
    ExpireDateLabel = acq_controls::Label(this, "ExpireDateLabel", "");
    VendorCombo = new TOvelComboBox(this);
    VendorCombo->SetName("VendorCombo");
    // Unlike the combos made by CrCombo, this one takes typed text. Its handler runs when the
    // field is left, so a half-typed name is not acted on, and BindChangeHandlers does not attach
    // or detach it.
    VendorCombo->SetStyle(TComboBoxStyle::csDropDown);
    VendorCombo->OnExit = [this](TObject*) { VendorComboExit(); };
    VendorLabel = acq_controls::Label(this, "VendorLabel", "");
    POIdEdit = new TEdit(this);
    POIdEdit->SetName("POIdEdit");
    POIdEdit->SetMaxLength(75);
    POIDLabel = acq_controls::Label(this, "POIDLabel", "");
    LineNumberEdit = new TEdit(this);
    LineNumberEdit->SetName("LineNumberEdit");
    // Nine digits reach at most 999999999, which still fits a signed 32-bit integer (2147483647);
    // a tenth digit could overflow one.
    LineNumberEdit->SetMaxLength(9);
    // Digits and backspace only.
    LineNumberEdit->OnKeyPress = [](TObject*, char32_t& key) {
        // Setting the key to 0 discards it before the edit control sees it.
        if (!(key >= U'0' && key <= U'9') && key != U'\b') key = 0;
    };
    LineNumberLabel = acq_controls::Label(this, "LineNumberLabel", "");
    CreditSAPCombo = CrCombo(this, "CreditSAPCombo");
    // This handler is not among those BindChangeHandlers switches, so it stays attached while that
    // method detaches the others.
    CreditSAPCombo->OnChange = [this](TObject*) { CreditSAPComboChange(); };
    CreditSAPLabel = acq_controls::Label(this, "CreditSAPLabel", "");

    // Describes one line of the information sheet: the caption, the label that shows the value
    // read-only, and the control that edits it. A null Editor marks a value that is never typed
    // in, here the credit number and the type.
    struct TRowDesign {
        TRowId Id;
        const char* Name;
        const char* Caption;
        TLabel* Value;
        TControl* Editor;
    };
    // The table copies the pointers held at this moment, so the labels and editors above must be
    // created before it. A new field needs its controls, a TRowId and an entry here, and a place
    // in the methods that show, hide or disable rows.
    const TRowDesign design[] = {
        {rwCredit, "CreditCaption", "Credit ID:", CreditLabel, nullptr},
        {rwType, "TypeCaption", "Credit Type:", TypeLabel, nullptr},
        {rwCurrency, "CurrencyCaption", "Currency:", CurrencyLabel, CurrencyCombo},
        {rwAmount, "AmountCaption", "Amount:", AmountLabel, AmountEdit},
        {rwFiscalYear, "FiscalYearCaption", "Fiscal Year:", FiscalYearLabel, FiscalYearCombo},
        {rwAccount, "AccountCaption", "Account:", AccountLabel, AccountCombo},
        {rwStatus, "StatusCaption", "Credit Status:", StatusLabel, StatusCombo},
        {rwCreateDate, "CreateDateCaption", "Create Date:", CreateDateLabel, CreateDatePicker},
        {rwModifyDate, "ModifyDateCaption", "Last Modified Date:", ModifyDateLabel, ModifyDatePicker},
        {rwExpireDate, "ExpireDateCaption", "Expiration Date:", ExpireDateLabel, ExpireDatePicker},
        {rwVendor, "VendorCaption", "Vendor:", VendorLabel, VendorCombo},
        {rwOrderNumber, "POIdCaption", "Order Number:", POIDLabel, POIdEdit},
        {rwLine, "LineNumberCaption", "Order Line Number:", LineNumberLabel, LineNumberEdit},
        {rwSAP, "CreditSAPCaption", "Credit SAP:", CreditSAPLabel, CreditSAPCombo},
    };
    // One grid row per field: hidden rows take no room.
    auto& grid = InfoSheet->SetGridLayout();
    // The row id doubles as the grid row, with the caption in column 0, the value label in column
    // 1 and the editor in column 2. Label and editor have separate cells, so the code that changes
    // modes must hide one of them or the value appears twice.
    for (const TRowDesign& row : design) {
        TLabel* caption = acq_controls::Label(this, row.Name, row.Caption);
        if (row.Editor) caption->SetFocusControl(dynamic_cast<TWinControl*>(row.Editor));
        Rows[row.Id] = {caption, row.Value, row.Editor};
        grid.Add(caption, row.Id, 0);
        grid.Add(row.Value, row.Id, 1);
        if (row.Editor) grid.Add(row.Editor, row.Id, 2);
    }
    grid.SetColumnStretch(2, 1);

    OrderIDEdit = new TEdit(this);
    OrderIDEdit->SetName("OrderIDEdit");
    OrderLineNumericEdit = new TEdit(this);
    OrderLineNumericEdit->SetName("OrderLineNumericEdit");
    OrderLineNumericEdit->OnKeyPress = [](TObject*, char32_t& key) {
        if (!(key >= U'0' && key <= U'9') && key != U'\b') key = 0;
    };
    POLineAmountCurrencyEdit = new TOvelCurrencyEdit(this);
    POLineAmountCurrencyEdit->SetName("POLineAmountCurrencyEdit");
    POLineAmountCurrencyEdit->SetController(GetSharedCurrencyController());
    AddButton = acq_controls::Button(this, "AddButton", "Add");
    AddButton->OnClick = [this](TObject*) { AddButtonClick(); };
    RemoveButton = acq_controls::Button(this, "RemoveButton", "Remove");
    RemoveButton->OnClick = [this](TObject*) { RemoveButtonClick(); };
    OrderPairTree = new TStringTree(this);
    OrderPairTree->SetName("OrderPairTree");
    OrderPairTree->SetRowSelect(true);
    OrderPairTree->SetMinSize(360, 100);
    OrderPairTree->AddColumn("Order ID", 140);
    OrderPairTree->AddColumn("Line Number", 90);
    OrderPairTree->AddColumn("Amount", 110);
    // The tree stores no text of its own and asks for it cell by cell. A node's index is the index
    // of the pair in EditedPairs, so the node count has to follow that list; RefreshPairTree keeps
    // the two in step.
    OrderPairTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = node ? PairCellText(node->Index(), column) : std::string();
    };
    {
        auto& column = OrderSheet->SetColumnLayout();
        auto& form = column.AddForm();
        form.AddRow(acq_controls::Label(this, "OrderIDCaption", "Order ID:"), OrderIDEdit);
        form.AddRow(acq_controls::Label(this, "OrderLineCaption", "Order Line Number:"), OrderLineNumericEdit);
        form.AddRow(acq_controls::Label(this, "LineAmountCaption", "Amount:"), POLineAmountCurrencyEdit);
        auto& buttons = column.AddRow();
        buttons.Add(AddButton);
        buttons.Add(RemoveButton);
        buttons.AddStretch();
        column.Add(OrderPairTree, 1);
    }

    RescindApprovalButton = acq_controls::Button(this, "RescindApprovalButton", "Rescind Approval");
    RescindApprovalButton->OnClick = [this](TObject*) { RescindApprovalButtonClick(); };
    NotesBtn = acq_controls::Button(this, "NotesBtn", "Notes");
    NotesBtn->OnClick = [this](TObject*) { NotesBtnClick(); };
    OKBtn = acq_controls::Button(this, "OKBtn", "OK");
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel");
    CancelBtn->SetCancel(true);
    // Cancel, also reached by Escape, takes the same path as closing the window while a credit is
    // held for update or delete.
    CancelBtn->OnClick = [this](TObject*) { CancelBtnClick(true); };

    auto& column = SetColumnLayout();
    column.Add(CreditPage, 1);
    auto& buttons = column.AddRow();
    buttons.Add(RescindApprovalButton);
    buttons.AddStretch();
    buttons.Add(NotesBtn);
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetMinSize(480, 440);

    CreditPopupMenu = new TPopupMenu(this);
    CreditPopupMenu->SetName("CreditPopupMenu");
    AddWhatsThisItem(*CreditPopupMenu, this, "WhatsThisMenuItem");
    auto* separator = new TMenuItem(this);
    separator->SetCaption("-");
    CreditPopupMenu->GetItems()->Add(separator);
    ViewPurchaseOrderItem = new TMenuItem(this);
    ViewPurchaseOrderItem->SetName("ViewPurchaseOrderItem");
    ViewPurchaseOrderItem->SetCaption("View Purchase Order");
    ViewPurchaseOrderItem->OnClick = [this](TObject*) { ViewPurchaseOrderClick(); };
    CreditPopupMenu->GetItems()->Add(ViewPurchaseOrderItem);
    ViewBibRecordItem = new TMenuItem(this);
    ViewBibRecordItem->SetName("ViewBibRecordItem");
    ViewBibRecordItem->SetCaption("View Bibliographic Record");
    ViewBibRecordItem->OnClick = [this](TObject*) { ViewBibRecordClick(); };
    CreditPopupMenu->GetItems()->Add(ViewBibRecordItem);
    // The items are judged anew at each opening, because the focused pair and the credit change
    // while the window is open. The order can be viewed from a selected pair or from the credit's
    // own order number. The bibliographic record also needs a line number in the second case, as
    // an order alone does not tell which title is meant; -1 stands for no line.
    CreditPopupMenu->OnPopup = [this](TObject*) {
        const bool pair = SelectedPair() != nullptr;
        ViewPurchaseOrderItem->SetEnabled(pair || (Credit && !Credit->PONumber.empty()));
        ViewBibRecordItem->SetEnabled(pair || (Credit && !Credit->PONumber.empty() && Credit->POLineNumber != -1));
    };
    SetPopupMenu(CreditPopupMenu);
}

// --- creation and the lists ---------------------------------------------------

void TAcqzCreditForm::InitializeWindow()
{
    TConnection* connection = GetConnection();
    Mode = kNone;
    PendingMode = kNone;
    PendingType = -1;
    // SetTypeLayout returns early when the type equals ShownType. The value -1 matches none of the
    // credit types, so the first credit shown gets its rows laid out.
    ShownType = -1;
    Credit.reset();
    EditedPairs.reset();
    // The customer database mode of the window's own connection.
    CustomerMode = parameter_flags::ReadFlag(connection, 156);
    // InstitutionId must be read before the SAP setting, which is looked up by institution.
    // Further on, AccountListMode 1 limits accounts to those of the location, and SAPMode 1 turns
    // on the SAP row.
    if (connection) {
        LocationId = connection->GetCirculationParameters().GetLocation();
        InstitutionId = connection->GetCirculationParameters().GetInstitution();
        AccountListMode = connection->GetAcquisitionsParameters().GetParameter10062();
        SAPMode = connection->GetAcquisitionsParameters().GetMappedValue10058(InstitutionId);
    }
    FiscalYears = std::make_unique<TFiscalYearManager>(connection);
    AccountManager = TAcqzAccountFiscalYearFactory::GetManager();
    FiscalYearEntries = TStdTypedListFactory::CreateList<IAccountFiscalYear>();
    // Vendors: the institution's, inactive ones marked.
    VendorCombo->GetItems().Clear();
    // Without a connection the vendor list is empty rather than null, so the sort below and the
    // loop in ShowValues need no null check.
    Vendors = connection ? TVendorManagerFactory::GetManager(connection)->GetInstitutionVendors(InstitutionId)
                         : TStdTypedListFactory::CreateList<IVendor>();
    TVendorSortFormCompare compare;
    // Sorts the list itself before the combo is loaded from it. Later lookups go by vendor id and
    // not by position, so the order can change without upsetting them.
    Sort(Vendors->BeginIterator(), Vendors->EndIterator(), compare);
    TVendorSortManager sorter;
    sorter.LoadVendorChooser(Vendors, *VendorCombo, false);
    if (VendorCombo->GetItems().GetCount() > 0) VendorCombo->SetItemIndex(0);
    Statuses = std::make_unique<TAcqzStatuses>(connection, InstitutionId, kCreditStatusesParameter);
    StatusCombo->GetItems().Clear();
    Statuses->ListStatuses(StatusCombo->GetItems());
    // SAP codes: those the acquisitions parameters give credits.
    CreditSAPCombo->GetItems().Clear();
    // Each entry shows code and description and carries the SAP id as its object. Selections are
    // found by that id, so the displayed text may change freely. In other modes the combo stays
    // empty.
    if (SAPMode == 1 && connection) {
        SAPCodes = TAcqSAPManagerFactory::GetCreditSAPManager(connection)->GetInstitutionSAPCodes(InstitutionId);
        for (int i = 0; SAPCodes && i < SAPCodes->Count(); ++i)
            if (const auto code = Supports<IAcqSAP>(SAPCodes->GetItem(i)))
                CreditSAPCombo->GetItems().AddObject(code->GetCode() + " " + code->GetDescription(),
                                                     IdObject(code->GetId()));
    }
    CurrencyCombo->GetItems().Clear();
    if (TCurrencyController* controller = GetSharedCurrencyController()) {
        std::vector<std::string> codes;
        controller->GetCurrencyCodes(codes);
        for (const std::string& code : codes) CurrencyCombo->GetItems().Add(code);
    }
    // Keeps at least one currency to choose from when the controller is missing or has no codes.
    // USD is also what EditorAmount and ResetNewCredit fall back on, so the three must agree.
    if (CurrencyCombo->GetItems().GetCount() == 0) CurrencyCombo->GetItems().Add("USD");
    CreditPage->SetActivePage(InfoSheet);
}

void TAcqzCreditForm::ShowRow(TRowId row, bool show, bool editorToo)
{
    // Showing and hiding are not mirror images. Showing brings up the caption and, with editorToo,
    // the editor, as far as permitted, and leaves the value label as it was, so the caller decides
    // about that. Hiding takes away caption, label and editor, whatever editorToo says.
    TRow& r = Rows[row];
    if (show) {
        ShowControlIfPermitted(r.Caption);
        if (editorToo && r.Editor) ShowControlIfPermitted(r.Editor);
    } else {
        HideControl(r.Caption);
        HideControl(r.Value);
        if (r.Editor) HideControl(r.Editor);
    }
}

void TAcqzCreditForm::SetTypeLayout(int32_t type)
{
    // The caption is set before the early return, so the name is refreshed even when the type is
    // unchanged.
    TypeLabel->SetCaption(CreditTypeName(type));
    // The rows are laid out only on a change of type. Rows shown or hidden by other methods in the
    // meantime are not put back for the same type.
    if (type == ShownType) return;
    ShownType = type;
    // Specific credits get both the vendor and the account rows, prepaid ones only the vendor
    // rows, internal ones only the account rows. An internal order credit gets neither and has its
    // order page instead. ShowEditControls repeats these conditions, so change both together.
    const bool vendorRows = type == kCreditSpecific || type == kCreditPrepaid;
    for (TRowId row : {rwVendor, rwExpireDate, rwOrderNumber, rwLine}) ShowRow(row, vendorRows, false);
    const bool accountRows = type == kCreditInternal || type == kCreditSpecific;
    ShowRow(rwFiscalYear, accountRows, false);
    ShowRow(rwAccount, accountRows, false);
    OrderSheet->SetTabVisible(type == kCreditInternalOrder);
}

void TAcqzCreditForm::LockFrozenFields()
{
    // Internal credits stay editable even when frozen. For the other types the fields below are
    // locked, while status, create date, expiration date and SAP code are left as they are. Call
    // this after ShowEditControls, which enables these controls again, apart from the modify date.
    if (!Credit || !Credit->Frozen || Credit->CreditType == kCreditInternal) return;
    for (TControl* control : std::initializer_list<TControl*>{VendorCombo, AmountEdit, AccountCombo, CurrencyCombo,
                                                             FiscalYearCombo, ModifyDatePicker, POIdEdit,
                                                             LineNumberEdit})
        control->SetEnabled(false);
}

// The editor is hidden too despite the false, because editorToo counts only when a row is shown.
void TAcqzCreditForm::HideSAPCode() { ShowRow(rwSAP, false, false); }

void TAcqzCreditForm::BindChangeHandlers(bool on)
{
    // Remembers the state for methods such as SetAmountShown and FillFiscalYears, which detach a
    // single handler for a moment and must not attach it again if it was off before.
    handlersBound_ = on;
    if (!on) {
        AmountEdit->OnChange = nullptr;
        AccountCombo->OnChange = nullptr;
        FiscalYearCombo->OnChange = nullptr;
        StatusCombo->OnChange = nullptr;
        ExpireDatePicker->OnChange = nullptr;
        CreateDatePicker->OnChange = nullptr;
        POIdEdit->OnChange = nullptr;
        LineNumberEdit->OnChange = nullptr;
        CurrencyCombo->OnChange = nullptr;
        return;
    }
    // A field whose handler is attached here must be cleared in the block above as well, or it
    // would go on reacting while the code fills it.
    AmountEdit->OnChange = [this](TObject*) { AmountEditChange(); };
    AccountCombo->OnChange = [this](TObject*) { AccountComboChange(); };
    FiscalYearCombo->OnChange = [this](TObject*) { FiscalYearComboChange(); };
    StatusCombo->OnChange = [this](TObject*) { StatusComboChange(); };
    ExpireDatePicker->OnChange = [this](TObject*) { ExpireDatePickerChange(); };
    CreateDatePicker->OnChange = [this](TObject*) { CreateDatePickerChange(); };
    POIdEdit->OnChange = [this](TObject*) { POIdEditChange(); };
    LineNumberEdit->OnChange = [this](TObject*) { LineNumberEditChange(); };
    CurrencyCombo->OnChange = [this](TObject*) { CurrencyComboChange(); };
}

void TAcqzCreditForm::ShowEditControls()
{
    // Each value label is hidden right after its row is shown, because label and editor would
    // otherwise both display the field.
    for (TRowId row : {rwAmount, rwStatus, rwCreateDate, rwModifyDate, rwCurrency}) {
        ShowRow(row, true, true);
        HideControl(Rows[row].Value);
    }
    OrderSheet->SetTabVisible(false);
    // Without a credit the type last laid out decides which rows appear.
    const int32_t type = Credit ? Credit->CreditType : ShownType;
    const bool vendorRows = type == kCreditSpecific || type == kCreditPrepaid;
    for (TRowId row : {rwExpireDate, rwVendor, rwOrderNumber, rwLine}) {
        ShowRow(row, vendorRows, true);
        HideControl(Rows[row].Value);
    }
    const bool accountRows = type == kCreditInternal || type == kCreditSpecific;
    for (TRowId row : {rwFiscalYear, rwAccount}) {
        ShowRow(row, accountRows, true);
        HideControl(Rows[row].Value);
    }
    // Only shows the SAP row. Where SAP codes are not in use, hiding it is left to HideSAPCode.
    if (SAPMode == 1) {
        ShowRow(rwSAP, true, true);
        HideControl(CreditSAPLabel);
    }
    // Hidden first, so that the label is visible afterwards only if ShowControlIfPermitted brings
    // it back.
    HideControl(CreditLabel);
    ShowControlIfPermitted(CreditLabel);
    ShowControlIfPermitted(TypeLabel);
    if (type == kCreditInternalOrder) OrderSheet->SetTabVisible(true);
    // Undoes what LockFrozenFields and DisableForDelete may have disabled for an earlier credit.
    // Either of them therefore has to be called after this method, not before it.
    for (TControl* control : std::initializer_list<TControl*>{AmountEdit, AccountCombo, FiscalYearCombo, StatusCombo,
                                                             CreateDatePicker, ExpireDatePicker, VendorCombo, POIdEdit,
                                                             LineNumberEdit, CurrencyCombo, CreditSAPCombo, OrderIDEdit,
                                                             OrderLineNumericEdit, POLineAmountCurrencyEdit, AddButton,
                                                             RemoveButton})
        control->SetEnabled(true);
}

void TAcqzCreditForm::HideEditControls()
{
    // Hides the editors only; captions and value labels remain for viewing. The credit number and
    // type rows are not listed, as they have no editor.
    for (TRowId row : {rwAmount, rwAccount, rwFiscalYear, rwStatus, rwCreateDate, rwModifyDate, rwExpireDate,
                       rwVendor, rwOrderNumber, rwLine, rwCurrency, rwSAP})
        HideControl(Rows[row].Editor);
}

void TAcqzCreditForm::DisableForDelete()
{
    // The fields are disabled and not hidden, so the user still sees what is about to be deleted.
    // The buttons at the foot of the window are not touched.
    for (TControl* control : std::initializer_list<TControl*>{AmountEdit, AccountCombo, FiscalYearCombo, StatusCombo,
                                                             CreateDatePicker, ModifyDatePicker, CreditSAPCombo,
                                                             CurrencyCombo})
        control->SetEnabled(false);
    // An internal credit has no vendor or order fields on screen, as SetTypeLayout hides those
    // rows for it.
    if (Credit && Credit->CreditType != kCreditInternal)
        for (TControl* control :
             std::initializer_list<TControl*>{ExpireDatePicker, VendorCombo, POIdEdit, LineNumberEdit})
            control->SetEnabled(false);
    for (TControl* control :
         std::initializer_list<TControl*>{OrderIDEdit, OrderLineNumericEdit, POLineAmountCurrencyEdit, AddButton,
                                          RemoveButton})
        control->SetEnabled(false);
}

// Puts an amount into the editor without it counting as a user's change. The editor takes whole
// ten-thousandths, so 12.50 is set as 125000. The handler comes back only if handlers were bound
// on entry; attaching it regardless would switch it on in the middle of a fill that had turned all
// of them off.
void TAcqzCreditForm::SetAmountShown(const TCurrencyUnit& amount)
{
    const bool bound = handlersBound_;
    if (bound) AmountEdit->OnChange = nullptr;
    AmountEdit->SetCurrencyCode(amount.GetCurrencyCode());
    AmountEdit->SetValue(amount.GetValue().Rescaled(4).Digits);
    if (bound) AmountEdit->OnChange = [this](TObject*) { AmountEditChange(); };
}

std::unique_ptr<TCurrencyUnit> TAcqzCreditForm::EditorAmount(TOvelCurrencyEdit* edit) const
{
    // The reverse of SetAmountShown: the editor's 125000 is read as digits at scale 4, which is
    // 12.50. The caller owns the new amount, and changing it does not alter the editor or the
    // credit. USD stands in when the editor has no currency code.
    std::unique_ptr<TCurrencyUnit> amount = TCurrencyUnit::CreateFrom(nullptr);
    amount->SetValue(TDecimalAmount{edit->GetValue(), 4});
    amount->SetCurrencyCode(edit->GetCurrencyCode().empty() ? "USD" : edit->GetCurrencyCode());
    return amount;
}

void TAcqzCreditForm::FillEditControls()
{
    if (!Credit) return;
    const bool bound = handlersBound_;
    // Detached for the whole fill, so that setting one field does not run a change handler while
    // the others still show the previous credit.
    BindChangeHandlers(false);
    CreditLabel->SetCaption(Credit->CreditNumber);
    SetTypeLayout(Credit->CreditType);
    const std::string code = Credit->Amount->GetCurrencyCode();
    SetAmountShown(*Credit->Amount);
    CurrencyCombo->SetItemIndex(CurrencyCombo->GetItems().IndexOf(code));
    POLineAmountCurrencyEdit->SetCurrencyCode(code);
    // An id of -1 means that the credit has no fiscal year. Otherwise the accounts of that year
    // must be listed before one can be selected, and FillAccounts does both. The year itself is
    // found only if FillFiscalYears has filled the combo beforehand.
    if (Credit->FiscalYearId != -1) {
        FiscalYearCombo->SetItemIndex(FiscalYearCombo->GetItems().IndexOfObject(IdObject(Credit->FiscalYearId)));
        FillAccounts(Credit->FiscalYearId);
    } else {
        FiscalYearCombo->SetItemIndex(-1);
        AccountCombo->SetItemIndex(-1);
    }
    VendorCombo->SetItemIndex(VendorCombo->GetItems().IndexOfObject(IdObject(Credit->VendorId)));
    StatusCombo->SetItemIndex(Statuses->IndexOfStatus(Credit->StatusId));
    ShownStatusId = Credit->StatusId;
    if (SAPMode == 1)
        CreditSAPCombo->SetItemIndex(CreditSAPCombo->GetItems().IndexOfObject(IdObject(Credit->SAPCodeId)));
    else
        HideSAPCode();
    // A stored date of 0 means not set. A picker cannot be blank, so it shows today instead; for
    // the expiration date the cleared checkbox marks the date as missing. An expiration of 0 thus
    // appears as today's date, unchecked.
    CreateDatePicker->SetDate(Credit->CreateDate != 0 ? Credit->CreateDate : Date());
    ExpireDatePicker->SetDate(Credit->ExpirationDate != 0 ? Credit->ExpirationDate : Date());
    ExpireDatePicker->SetChecked(Credit->ExpirationDate != 0);
    ModifyDatePicker->SetDate(Credit->ModifyDate != 0 ? Credit->ModifyDate : Date());
    // The order number is preferred, then the order's id, then an empty text. With no number and
    // id 512 the field reads 512.
    POIdEdit->SetText(!Credit->PONumber.empty() ? Credit->PONumber
                      : Credit->POId != -1      ? std::to_string(Credit->POId)
                                                : std::string());
    LineNumberEdit->SetText(Credit->POLineNumber != -1 ? std::to_string(Credit->POLineNumber) : std::string());
    (void)bound;
    // The handlers are attached at the end even if they were off on entry. A caller that wants
    // them off must detach them after this call.
    BindChangeHandlers(true);
}

void TAcqzCreditForm::ResetNewCredit()
{
    CreditLabel->SetCaption(Credit ? Credit->CreditNumber : std::string());
    SetTypeLayout(Credit ? Credit->CreditType : ShownType);
    // The controller's default currency wins; USD is kept when there is no controller or it names
    // no default.
    std::string code = "USD";
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (!controller->GetDefaultCurrency().empty()) code = controller->GetDefaultCurrency();
    if (Credit) {
        // The amount is cleared in the record first and then shown from it, so record and editor
        // start out equal in value and currency.
        Credit->Amount->SetValue(TDecimalAmount{});
        Credit->Amount->SetCurrencyCode(code);
        SetAmountShown(*Credit->Amount);
    }
    CurrencyCombo->SetItemIndex(CurrencyCombo->GetItems().IndexOf(code));
    POLineAmountCurrencyEdit->SetCurrencyCode(code);
    // An internal credit starts with the first listed account, so the account list must be filled
    // before this call. The handler is called directly, so the choice is processed whether or not
    // handlers are bound. Other types start with neither account nor year.
    if (Credit && Credit->CreditType == kCreditInternal && AccountCombo->GetItems().GetCount() > 0) {
        AccountCombo->SetItemIndex(0);
        AccountComboChange();
    } else {
        AccountCombo->SetItemIndex(-1);
        FiscalYearCombo->SetItemIndex(-1);
    }
    if (VendorCombo->GetItems().GetCount() > 0) VendorCombo->SetItemIndex(0);
    StatusCombo->SetItemIndex(StatusCombo->GetItems().GetCount() > 0 ? 0 : -1);
    CreateDatePicker->SetDate(Date());
    ExpireDatePicker->SetDate(Date());
    ExpireDatePicker->SetChecked(false);
    POIdEdit->SetText("");
    LineNumberEdit->SetText("");
}

void TAcqzCreditForm::ShowValues()
{
    if (!Credit) return;
    // Handlers are left detached on return, as a viewed credit takes no edits. FillEditControls
    // attaches them again.
    BindChangeHandlers(false);
    CreditLabel->SetCaption(Credit->CreditNumber);
    SetTypeLayout(Credit->CreditType);
    const std::string code = Credit->Amount->GetCurrencyCode();
    // Plain two-decimal text is the fallback. The controller formats the amount only if it knows
    // the currency, and it takes digits at scale 4: 12.50 is passed as 125000.
    std::string amountText = Credit->Amount->GetValue().Rescaled(2).ToString();
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (controller->FindFormat(code))
            amountText = controller->FormatAmount(code, Credit->Amount->GetValue().Rescaled(4).Digits);
    AmountLabel->SetCaption(amountText);
    CurrencyCombo->SetItemIndex(CurrencyCombo->GetItems().IndexOf(code));
    CurrencyLabel->SetCaption(code);
    FiscalYearLabel->SetCaption(Credit->FiscalYearId != -1 ? FiscalYears->GetFiscalYearName(Credit->FiscalYearId)
                                                           : std::string());
    std::string account;
    // The account is looked up by fiscal year and account id together. If it is not found the
    // label stays blank.
    if (Credit->AccountId != -1)
        if (const IAccountPtr found = AccountManager->FindAccount(Credit->FiscalYearId, Credit->AccountId, GetConnection()))
            account = found->GetName();
    AccountLabel->SetCaption(account);
    StatusLabel->SetCaption(Statuses->FindStatus(Credit->StatusId).Name);
    // Here an unset date gives an empty label, unlike in the editors, where the picker has to show
    // today.
    CreateDateLabel->SetCaption(Credit->CreateDate != 0 ? FormatDateTime("ddddd", Credit->CreateDate) : "");
    ModifyDateLabel->SetCaption(Credit->ModifyDate != 0 ? FormatDateTime("ddddd", Credit->ModifyDate) : "");
    ExpireDateLabel->SetCaption(Credit->ExpirationDate != 0 ? FormatDateTime("ddddd", Credit->ExpirationDate) : "");
    std::string vendor;
    // The name comes from the institution's vendor list, so a vendor outside that list leaves the
    // label blank.
    for (int i = 0; Credit->VendorId != -1 && i < Vendors->Count(); ++i)
        if (const auto v = Supports<IVendor>(Vendors->GetItem(i)); v && v->GetId() == Credit->VendorId)
            vendor = v->GetName();
    VendorLabel->SetCaption(vendor);
    POIDLabel->SetCaption(!Credit->PONumber.empty() ? Credit->PONumber
                          : Credit->POId != -1      ? std::to_string(Credit->POId)
                                                    : std::string());
    LineNumberLabel->SetCaption(Credit->POLineNumber != -1 ? std::to_string(Credit->POLineNumber) : "");
    HideControl(CreditSAPCombo);
    if (SAPMode == 1) {
        std::string sap;
        for (int i = 0; SAPCodes && i < SAPCodes->Count(); ++i)
            if (const auto code2 = Supports<IAcqSAP>(SAPCodes->GetItem(i)); code2 && code2->GetId() == Credit->SAPCodeId)
                sap = code2->GetCode() + "  " + code2->GetDescription();
        CreditSAPLabel->SetCaption(sap);
    } else {
        HideSAPCode();
    }
    // The attached notes object alone decides whether the button shows, even if it holds no notes.
    if (Credit->Notes)
        ShowControlIfPermitted(NotesBtn);
    else
        HideControl(NotesBtn);
}

void TAcqzCreditForm::FillFiscalYears()
{
    // Mode and Credit must be set before this call, since both decide which years are listed.
    // Clearing the items also drops the selection, so the year has to be selected again
    // afterwards.
    const bool bound = handlersBound_;
    FiscalYearCombo->OnChange = nullptr;
    FiscalYearCombo->GetItems().Clear();
    TConnection* connection = GetConnection();
    // A disabled year stays listed for the credit that uses it (told once).
    bool withDisabled = Mode == kView;
    // While viewing, disabled years are always included, so an old credit can still show its year.
    // In update mode they are added only when the credit's own year is disabled; without them that
    // year would be absent from the list and the credit would appear to have none.
    if (Mode == kUpdate && Credit && Credit->FiscalYearId != -1)
        if (const TAcqzFiscalYear* year = FiscalYears->FindFiscalYear(Credit->FiscalYearId); year && year->Disabled) {
            withDisabled = true;
            // The list can be filled more than once for the same window, and the flag keeps the
            // message from coming up each time.
            if (!disabledYearShown_) {
                disabledYearShown_ = true;
                CreditBox(CreditText("DisabledFYInUse",
                                     "An account being used for this line item is associated with a disabled fiscal "
                                     "year. Please select a different account."),
                          TMsgDlgType::mtInformation);
            }
        }
    // The source depends on the user and the setting: a super user gets the years of all
    // accessible institutions whatever AccountListMode says, others get those of their location in
    // mode 1 and those of their institution otherwise.
    const bool superUser = TAcqSuperUserFlag::IsSet(connection);
    IListPtr entries;
    if (superUser) {
        // Every accessible institution's years, each labelled in a consortium.
        entries = TStdTypedListFactory::CreateList<IAccountFiscalYear>();
        const IListPtr institutions = AccessibleLocationInstitutions(connection);
        for (int i = 0; institutions && i < institutions->Count(); ++i)
            if (const auto institution = Supports<IInstitution>(institutions->GetItem(i))) {
                const IListPtr own =
                    withDisabled ? AccountManager->GetInstitutionAccountFiscalYears(institution->GetId(), connection, -1)
                                 : AccountManager->GetEnabledInstitutionAccountFiscalYears(institution->GetId(),
                                                                                           connection, -1);
                for (int j = 0; own && j < own->Count(); ++j) entries->Append(own->GetItem(j));
            }
    } else if (AccountListMode == 1) {
        entries = withDisabled ? AccountManager->GetLocationAccountFiscalYears(LocationId, connection, -1)
                               : AccountManager->GetEnabledLocationAccountFiscalYears(LocationId, connection, -1);
    } else {
        entries = withDisabled ? AccountManager->GetInstitutionAccountFiscalYears(InstitutionId, connection, -1)
                               : AccountManager->GetEnabledInstitutionAccountFiscalYears(InstitutionId, connection, -1);
    }
    // A null result becomes an empty list, so the loop below needs no null check.
    FiscalYearEntries = entries ? entries : TStdTypedListFactory::CreateList<IAccountFiscalYear>();
    const bool consortium = superUser && connection && connection->GetGeneralParameters().IsConsortium();
    for (int i = 0; i < FiscalYearEntries->Count(); ++i)
        if (const auto entry = Supports<IAccountFiscalYear>(FiscalYearEntries->GetItem(i))) {
            // A year that cannot be found is listed under its number, so id 412 appears as 412
            // rather than vanishing. In a consortium a super user sees the institution's label
            // instead, as years of different institutions may share a name.
            const TAcqzFiscalYear* year = FiscalYears->FindFiscalYear(entry->GetFiscalYearId());
            std::string name = year ? year->Name : std::to_string(entry->GetFiscalYearId());
            if (consortium && year) name = FiscalYears->GetInstitutionLabel(*year);
            FiscalYearCombo->GetItems().AddObject(name, IdObject(entry->GetFiscalYearId()));
        }
    const int32_t type = Credit ? Credit->CreditType : ShownType;
    // Only specific credits may go without a fiscal year. The entry is added without an object, so
    // it carries no year id and must be recognised in another way than by id.
    if (type == kCreditSpecific) FiscalYearCombo->GetItems().Add(kNoFiscalYearEntry);
    if (bound) FiscalYearCombo->OnChange = [this](TObject*) { FiscalYearComboChange(); };
}

void TAcqzCreditForm::SelectDefaultFiscalYear()
{
    // Prefers the current year of the user's institution. If there is none or it is not listed,
    // the first entry is taken, and an empty list leaves index -1.
    const TAcqzFiscalYear* current = FiscalYears->FindCurrentFiscalYear(InstitutionId);
    int index = current ? FiscalYearCombo->GetItems().IndexOfObject(IdObject(current->Id)) : -1;
    if (index < 0 && FiscalYearCombo->GetItems().GetCount() > 0) index = 0;
    const bool bound = handlersBound_;
    // The handler is detached for the selection and then called by hand, so the year is processed
    // once and also when handlers are not bound.
    FiscalYearCombo->OnChange = nullptr;
    FiscalYearCombo->SetItemIndex(index);
    if (bound) FiscalYearCombo->OnChange = [this](TObject*) { FiscalYearComboChange(); };
    FiscalYearComboChange();
    // Looked at only after the year has been handled, because the accounts on offer depend on the
    // year.
    if (AccountCombo->GetItems().GetCount() > 0) {
        AccountCombo->SetItemIndex(0);
        AccountComboChange();
    }
}

void TAcqzCreditForm::SelectDefaultSAPCode()
{
    if (SAPMode != 1) {
        HideSAPCode();
        return;
    }
    ShowRow(rwSAP, true, true);
    HideControl(CreditSAPLabel);
    CreditSAPCombo->SetEnabled(true);
    // The first entry is the fallback; the first code marked as default replaces it.
    int index = CreditSAPCombo->GetItems().GetCount() > 0 ? 0 : -1;
    for (int i = 0; SAPCodes && i < SAPCodes->Count(); ++i)
        if (const auto code = Supports<IAcqSAP>(SAPCodes->GetItem(i)); code && code->IsDefault()) {
            // The combo position is looked up by id, because the loop index counts list items and
            // the combo may have left some of them out.
            index = CreditSAPCombo->GetItems().IndexOfObject(IdObject(code->GetId()));
            break;
        }
    CreditSAPCombo->SetItemIndex(index);
    // Called directly so that the default is processed like a choice made by the user.
    CreditSAPComboChange();
}

void TAcqzCreditForm::FillAccounts(int32_t fiscalYearId)
{
    // Whatever handler was attached, even none, is set aside and put back at the end, so this
    // works without consulting handlersBound_. Clearing the items must not pass for a choice of
    // account.
    const auto change = std::move(AccountCombo->OnChange);
    AccountCombo->OnChange = nullptr;
    AccountCombo->GetItems().Clear();
    TConnection* connection = GetConnection();
    // Accounts are limited to the location only in mode 1 and only for ordinary users; a super
    // user in mode 1 still gets the full list of the year. The entry is kept in SelectedYearEntry
    // and so always belongs to the year listed last.
    SelectedYearEntry = AccountListMode != 1 || TAcqSuperUserFlag::IsSet(connection)
                            ? AccountManager->GetFiscalYearAccounts(fiscalYearId, connection)
                            : AccountManager->GetFiscalYearLocationAccounts(fiscalYearId, LocationId, connection);
    const IListPtr accounts = SelectedYearEntry ? SelectedYearEntry->GetAccounts() : nullptr;
    for (int i = 0; accounts && i < accounts->Count(); ++i)
        if (const auto account = Supports<IAccount>(accounts->GetItem(i)))
            AccountCombo->GetItems().AddObject(account->GetName(), IdObject(account->GetId()));
    // Selects the credit's account when it is in this year's list. After a switch to a year
    // without that account nothing is selected.
    if (Credit) AccountCombo->SetItemIndex(AccountCombo->GetItems().IndexOfObject(IdObject(Credit->AccountId)));
    AccountCombo->OnChange = change;
}

bool TAcqzCreditForm::HasChoiceLists() const
{
    // Reads the combos themselves, so it is meaningful only after InitializeWindow has loaded the
    // vendors and FillFiscalYears the years.
    return FiscalYearCombo->GetItems().GetCount() > 0 && VendorCombo->GetItems().GetCount() > 0;
}

void TAcqzCreditForm::RefreshPairTree()
{
    // Has to be called after each change to EditedPairs. The tree is cleared before the new count
    // is set, so the nodes are created afresh and their texts asked for again; without a pair list
    // there are no rows.
    OrderPairTree->Clear();
    OrderPairTree->SetRootNodeCount(EditedPairs ? EditedPairs->Count() : 0);
    if (GetWindowState() == TWindowState::wsMinimized) SetWindowState(TWindowState::wsNormal);
}

std::string TAcqzCreditForm::PairCellText(int row, int column) const
{
    // The tree asks for text whenever it paints, so a row beyond the present list gives an empty
    // text instead of reading outside it. The column numbers follow the order of the AddColumn
    // calls in BuildControls.
    if (!EditedPairs || row < 0 || row >= EditedPairs->Count()) return {};
    const TXarPOOrderLinePairsRecord& pair = EditedPairs->GetPair(row);
    switch (column) {
    case 0: return pair.GetPONumber();
    case 1: return std::to_string(pair.GetLineNumber());
    case 2: {
        const std::string code = pair.GetAmount().GetCurrencyCode();
        // Formatted in the same way as the amount in ShowValues, so credit and line amounts look
        // alike.
        if (TCurrencyController* controller = GetSharedCurrencyController())
            if (controller->FindFormat(code))
                return controller->FormatAmount(code, pair.GetAmount().GetValue().Rescaled(4).Digits);
        return pair.GetAmount().GetValue().Rescaled(2).ToString();
    }
    default: return {};
    }
}

const TXarPOOrderLinePairsRecord* TAcqzCreditForm::SelectedPair() const
{
    // Returns the pair under the focused node, or null when there is no focus, no list or the
    // index is out of range. The pointer leads into EditedPairs, so use it before that list is
    // changed or replaced.
    TVirtualNode* node = OrderPairTree->GetFocusedNode();
    if (!node || !EditedPairs || node->Index() < 0 || node->Index() >= EditedPairs->Count()) return nullptr;
    return &EditedPairs->GetPair(node->Index());
}

}  // namespace halvex
