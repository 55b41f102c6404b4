/*
 * Drives a modal, page-by-page dialog from three values: Operation picks the list of pages in
 * Flow, Scope picks which balance caps the amount, and Request supplies the starting fields. The
 * constructor builds the controls, FormShow adapts them to the request, and the Next and Back
 * handlers step through Flow and call FixActivePage after each change of page. CheckEntry guards
 * the way out of the Entry page, and FillRequest runs on the click that closes the last page.
 * FixActivePage stores AmountDue along the way, and FillRequest needs it for the new balance, so
 * it must have run for the final operation and scope.
 */
#include "client/circ/accounts/fine_wiz_dlg.h"

#include <algorithm>
#include <climits>

#include "client/circ/accounts/circ_pat_pay_dlg.h"
#include "client/circ/circ_modules.h"
#include "client/circ/patron_info/circ_pat_info_texts.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/circ/fine_codes.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/connection/connection.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/print_options.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kWizSection = "TCircFineWizDlg";

// Captions are looked up under the wizard's own section, with the English text at the call site
// passed along as the fallback.
std::string WizText(const char* key, const char* fallback) { return patinfo_texts::UnitOrDefault(kWizSection, key, fallback); }
std::string WizNewText(const char* name, const char* fallback) { return patinfo_texts::NewOrDefault(name, fallback); }

TRadioButton* WizRadio(TComponent* owner, const char* name, const char* caption)
{
    auto* radio = new TRadioButton(owner);
    radio->SetName(name);
    radio->SetCaption(caption);
    return radio;
}

TLabel* WizLabel(TComponent* owner, const char* name, const std::string& caption)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    // Some labels show data such as a fee category name, so an ampersand has to print as itself
    // and not turn into an underlined shortcut letter.
    label->SetShowAccelChar(false);
    return label;
}

}  // namespace

// The request may be null; the other methods then skip it or count its balance as 0. It is kept as
// a raw pointer and written to as late as FillRequest, so it has to outlive the dialog.
TCircFineWizDlg::TCircFineWizDlg(TComponent* owner, TXarPatAcctRequest* request) : THalvexForm(owner), Request(request)
{
    SetUniqueName("CircFineWizDlg");
    SetCaption("Fine Adjustment Wizard");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetKeyPreview(true);
    // The cast leaves Connection null when the request's connection is of another type; the fee
    // category list below then uses the current parameter connection.
    if (request) Connection = dynamic_cast<TConnection*>(request->GetConnection());
    AdjustmentLabel = WizLabel(this, "AdjustmentLabel", "");
    ForLabel = WizLabel(this, "ForLabel", "");
    CurrentCategoryLabel = WizLabel(this, "CurrentCategoryLabel", "");
    WizardBook = new TPageControl(this);
    WizardBook->SetName("WizardBook");
    static const char* const kPageNames[] = {"ChoiceTab", "PaymentTab", "MethodTab", "EntryTab",
                                             "ResolveTab", "NotesTab", "FinishTab"};
    static const char* const kPageCaptions[] = {"Choice", "Payment", "Method", "Entry", "Resolve", "Notes", "Finish"};
    // The loop index is the TPage value, so both name arrays must keep the order of the enum. The
    // tabs are hidden so that the user moves through Next and Back, which check the entry and
    // refresh the labels.
    for (int i = 0; i < 7; ++i) {
        Pages[i] = new TTabSheet(this);
        Pages[i]->SetName(kPageNames[i]);
        Pages[i]->SetCaption(kPageCaptions[i]);
        Pages[i]->SetPageControl(WizardBook);
        Pages[i]->SetTabVisible(false);
    }

    auto* types = new TGroupBox(this);
    types->SetName("AdjustmentTypesGroup");
    types->SetCaption("Adjustment Types");
    AcceptRadio = WizRadio(this, "AcceptRadio", "&Accept a payment");
    AddNewRadio = WizRadio(this, "AddNewRadio", "Add &new charge");
    ModifyRadio = WizRadio(this, "ModifyRadio", "&Modify a charge");
    ResolveRadio = WizRadio(this, "ResolveRadio", "&Resolve a fee");
    // Agrees with the initial Operation of opAdd. The dialog acts on Operation, which the click
    // handlers below set, and not on the state of these radios.
    AddNewRadio->SetChecked(true);
    const std::pair<TRadioButton*, int> operations[] = {
        {AddNewRadio, opAdd}, {AcceptRadio, opPayment}, {ModifyRadio, opModify}, {ResolveRadio, opResolve}};
    auto& typeColumn = types->SetColumnLayout();
    for (TRadioButton* radio : {AcceptRadio, AddNewRadio, ModifyRadio, ResolveRadio}) typeColumn.Add(radio);
    // The init-capture copies op into the handler: a structured binding cannot be captured by name
    // before C++20, and a reference would dangle once the constructor returns.
    for (const auto& [radio, op] : operations) radio->OnClick = [this, op = op](TObject*) { Operation = op; };
    Pages[pgChoice]->SetColumnLayout().Add(types);

    auto* scopes = new TGroupBox(this);
    scopes->SetName("PaymentChoicesGroup");
    scopes->SetCaption("Payment choices");
    SelectItemRadio = WizRadio(this, "SelectItemRadio", "For the selected &item");
    SelectCategoryRadio = WizRadio(this, "SelectCategoryRadio", "For the selected fee &category");
    SelectAccountRadio = WizRadio(this, "SelectAccountRadio", "For the &whole account");
    SelectItemRadio->SetChecked(true);
    auto& scopeColumn = scopes->SetColumnLayout();
    // The counter relies on TScope running item, category, account in the same order as the
    // radios. Each handler copies the value before the increment, so the second radio sets Scope
    // to 1, scCategory.
    int scope = scItem;
    for (TRadioButton* radio : {SelectItemRadio, SelectCategoryRadio, SelectAccountRadio}) {
        scopeColumn.Add(radio);
        radio->OnClick = [this, scope](TObject*) { Scope = scope; };
        ++scope;
    }
    Pages[pgPayment]->SetColumnLayout().Add(scopes);

    MethodRadio = new TRadioGroup(this);
    MethodRadio->SetName("MethodRadio");
    MethodRadio->SetCaption("Payment method");
    // The codes are not the row positions, so methodCodes_ records them in the order the rows are
    // added. Row 4, Other, has code 0, and the optional deposit row 5 has code 8. A row added
    // without its code would make GetPaymentMethod return the wrong code for the rows after it.
    const std::pair<const char*, int> methods[] = {
        {"Cash", 1}, {"Check", 2}, {"Debit Card", 3}, {"Credit Card", 4}, {"Other", 0}};
    for (const auto& [name, code] : methods) {
        MethodRadio->GetItems().Add(name);
        methodCodes_.push_back(code);
    }
    if (TPatronDepositAccountsFlag::IsSet()) {
        MethodRadio->GetItems().Add(WizNewText("PaymentMethodDepositAccount", "Deposit Account"));
        methodCodes_.push_back(8);
    }
    MethodRadio->SetItemIndex(0);
    Pages[pgMethod]->SetColumnLayout().Add(MethodRadio);

    ItemNumberEdit = new TEdit(this);
    ItemNumberEdit->SetName("ItemNumberEdit");
    ItemNumberData = WizLabel(this, "ItemNumberData", "");
    ItemNumberLabel = WizLabel(this, "ItemNumberLabel", "Item Barcode:");
    TrackNumberEdit = new TEdit(this);
    TrackNumberEdit->SetName("TrackNumberEdit");
    TrackNumberData = WizLabel(this, "TrackNumberData", "");
    TrackNumberLabel = WizLabel(this, "TrackNumberLabel", "Tracking Number:");
    CategoryCombo = new TComboBox(this);
    CategoryCombo->SetName("CategoryCombo");
    CategoryCombo->SetStyle(TComboBoxStyle::csDropDownList);
    CategoryCombo->SetSorted(true);
    CategoryData = WizLabel(this, "CategoryData", "");
    CategoryLabel = WizLabel(this, "CategoryLabel", "Fee Category:");
    CurrencyEdit = new TOvelCurrencyEdit(this);
    CurrencyEdit->SetName("CurrencyEdit");
    CurrencyEdit->SetController(&Controller());
    CurrencyEdit->SetMaxLength(14);
    AmountLabel = WizLabel(this, "AmountLabel", "Fee Amount:");
    TenderedEdit = new TOvelCurrencyEdit(this);
    TenderedEdit->SetName("TenderedEdit");
    TenderedEdit->SetController(&Controller());
    // Keeps HasTendered current while the user types, before CheckEntry reads the field again.
    TenderedEdit->OnChange = [this](TObject*) { Tendered = Cents(TenderedEdit); };
    // CurrencyEdit gets no such filter, because CheckEntry accepts a negative amount for opModify.
    RefuseMinusKey(*TenderedEdit);
    TenderedLabel = WizLabel(this, "TenderedLabel", "Tendered Amount:");
    auto& entry = Pages[pgEntry]->SetFormLayout();
    auto& item = entry.AddBoxRow(ItemNumberLabel);
    item.Add(ItemNumberData);
    item.Add(ItemNumberEdit, 1);
    auto& track = entry.AddBoxRow(TrackNumberLabel);
    track.Add(TrackNumberData);
    track.Add(TrackNumberEdit, 1);
    auto& category = entry.AddBoxRow(CategoryLabel);
    category.Add(CategoryData);
    category.Add(CategoryCombo, 1);
    entry.AddRow(AmountLabel, CurrencyEdit);
    entry.AddRow(TenderedLabel, TenderedEdit);
    // Hidden until FormShow finds a tracking number in the request.
    for (TControl* control : std::initializer_list<TControl*>{TrackNumberLabel, TrackNumberData, TrackNumberEdit})
        control->SetVisible(false);

    ResolveRadioGroup = new TRadioGroup(this);
    ResolveRadioGroup->SetName("ResolveRadioGroup");
    ResolveRadioGroup->SetCaption("Resolve options");
    ResolveRadioGroup->GetItems().Add("Waive fee");
    ResolveRadioGroup->GetItems().Add("Delete fee");
    ResolveRadioGroup->SetItemIndex(0);
    Pages[pgResolve]->SetColumnLayout().Add(ResolveRadioGroup);

    auto* notes = new TMemo(this);
    notes->SetName("NotesMemo");
    notes->SetText("Not implemented!");
    notes->SetEnabled(false);
    Pages[pgNotes]->SetColumnLayout().Add(notes);

    ReceiptCheck = new TCheckBox(this);
    ReceiptCheck->SetName("ReceiptCheck");
    ReceiptCheck->SetCaption("&Print Receipt");
    ReceiptCheck->SetChecked(TPrintOptions().GetPatronAccountReceiptOption());
    // The choice is stored at the click, so it becomes the next default even if the dialog is then
    // cancelled.
    ReceiptCheck->OnClick = [this](TObject*) { TPrintOptions().SetPatronAccountReceiptOption(ReceiptCheck->GetChecked()); };
    auto& finish = Pages[pgFinish]->SetColumnLayout();
    finish.Add(WizLabel(this, "CompletedLabel", "Completed !!!"));
    finish.Add(ReceiptCheck);
    finish.AddStretch();

    BackBtn = new TButton(this);
    BackBtn->SetName("BackBtn");
    BackBtn->SetCaption("<   &Back");
    // Choice is the first page of each flow, so there is nothing to go back to yet.
    BackBtn->SetEnabled(false);
    BackBtn->OnClick = [this](TObject*) { BackBtnClick(); };
    NextBtn = new TButton(this);
    NextBtn->SetName("NextBtn");
    NextBtn->SetCaption("Next   >");
    NextBtn->SetDefault(true);
    NextBtn->SetHelpContext(530);
    NextBtn->OnClick = [this](TObject*) { NextBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(AdjustmentLabel);
    column.Add(ForLabel);
    column.Add(CurrentCategoryLabel);
    column.Add(WizardBook, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(BackBtn);
    buttons.Add(NextBtn);
    buttons.Add(CancelBtn);
    SetMinSize(460, 340);

    IParameterSource* source = Connection;
    if (!source) source = GetCurrentParameterConnection();
    // The combo is sorted, so a row's position says nothing about its fee code. The code sits in
    // the row's object slot as an integer cast to a pointer; it must never be dereferenced or
    // freed, and SelectedCategory casts it back.
    for (const TFineCode& code : TFineCodeList(source).GetStrings(true))
        CategoryCombo->GetItems().AddObject(code.Name, reinterpret_cast<TObject*>(static_cast<intptr_t>(code.Code)));
    WizardBook->SetActivePageIndex(pgChoice);
    SetActiveControl(AddNewRadio);
    // The request is read when the dialog is shown, so that what the opener sets after
    // construction, such as NoPaymentMode, is taken into account.
    OnShow = [this](TObject*) { FormShow(); };
}

// Defined here because the header only forward-declares TCurrencyController, and the unique_ptr
// member cannot delete an incomplete type.
TCircFineWizDlg::~TCircFineWizDlg() = default;

// Prefers the shared controller and otherwise makes a private one on first use, which both amount
// fields then share. The fields are given its address, so ownController_ must not be reset while
// they are in use.
TCurrencyController& TCircFineWizDlg::Controller()
{
    EnsureCurrencyFormatsLoaded();
    if (TCurrencyController* shared = GetSharedCurrencyController()) return *shared;
    if (!ownController_) ownController_ = std::make_unique<TCurrencyController>();
    return *ownController_;
}

// Divides the edit's value by 100 and rounds halves away from zero: 12345 gives 123, 12350 gives
// 124 and -12350 gives -124. Negative values are mirrored first, because integer division cuts
// toward zero and -12350 + 50 would end up as -123.
int64_t TCircFineWizDlg::Cents(const TOvelCurrencyEdit* edit) const
{
    const int64_t value = edit->GetValue();
    return value >= 0 ? (value + 50) / 100 : -((-value + 50) / 100);
}

int TCircFineWizDlg::GetActivePage() const { return WizardBook->GetActivePageIndex(); }

int TCircFineWizDlg::GetPaymentMethod() const
{
    const int index = MethodRadio->GetItemIndex();
    // The bounds check also turns a row without a recorded code into -1 instead of reading past
    // the vector.
    return index >= 0 && index < static_cast<int>(methodCodes_.size()) ? methodCodes_[static_cast<size_t>(index)] : -1;
}

// Undoes the cast made when the list was filled; -1 means that no row is selected.
int TCircFineWizDlg::SelectedCategory() const
{
    const int index = CategoryCombo->GetItemIndex();
    return index < 0 ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(CategoryCombo->GetItems().GetObject(index)));
}

// Sets captions, allowed scopes and allowed operations from the request. Without a request the
// constructor's defaults stand.
void TCircFineWizDlg::FormShow()
{
    if (!Request) return;
    ItemNumberData->SetCaption(Request->GetText(2));
    // Here -1 means no tracking number. FixActivePage does not touch this row, so its visibility
    // is settled here for the whole run.
    const int tracking = Request->GetField(1);
    for (TControl* control : std::initializer_list<TControl*>{TrackNumberLabel, TrackNumberData, TrackNumberEdit})
        control->SetVisible(tracking != -1);
    if (tracking != -1) TrackNumberData->SetCaption(std::to_string(tracking));
    const int category = Request->GetField(3);
    if (category == -1) {
        CategoryData->SetCaption("");
        if (CategoryCombo->GetItems().GetCount() > 0) CategoryCombo->SetItemIndex(0);
    } else {
        const std::string name = GetFineCodeName(category);
        CategoryData->SetCaption(name);
        // A name that is not in the list leaves the combo without a selection, which CheckEntry
        // refuses for a new charge.
        CategoryCombo->SetItemIndex(CategoryCombo->GetItems().IndexOf(name));
    }
    // A nonzero field 7 leaves item and category scope open and shuts the whole account. With 0
    // the item choice is shut and the dialog starts at category; Scope is assigned directly, so it
    // matches the radio even if SetChecked raises no click.
    if (Request->GetField(7) != 0) {
        SelectAccountRadio->SetEnabled(false);
    } else {
        SelectItemRadio->SetEnabled(false);
        SelectCategoryRadio->SetChecked(true);
        Scope = scCategory;
    }
    // Without a category, or in NoPaymentMode, adding a charge is the one operation left, and its
    // radio is already checked.
    if (category == -1 || NoPaymentMode)
        for (TRadioButton* radio : {AcceptRadio, ModifyRadio, ResolveRadio}) radio->SetEnabled(false);
    FixActivePage(pgChoice);
    SetActiveControl(AddNewRadio);
}

// Each list starts with Choice and ends with Finish. Resolving has no Entry page, so CheckEntry
// does not run for it, and the Method page belongs to payments alone.
std::vector<int> TCircFineWizDlg::Flow() const
{
    switch (Operation) {
    case opPayment: return {pgChoice, pgPayment, pgMethod, pgEntry, pgFinish};
    case opModify: return {pgChoice, pgPayment, pgEntry, pgFinish};
    case opResolve: return {pgChoice, pgPayment, pgResolve, pgFinish};
    default: return {pgChoice, pgEntry, pgFinish};
    }
}

// Refreshes the heading labels and AmountDue for the current operation and scope, then arranges
// the Entry page if that is the page given. It does not switch pages; the callers do that first.
void TCircFineWizDlg::FixActivePage(int page)
{
    static const char* const kOperationKeys[] = {"Add", "Payment", "Modify", "Resolve"};
    static const char* const kScopeKeys[] = {"Item", "Category", "Account"};
    // Clamping keeps a value outside the enums from indexing past the two key arrays.
    const size_t op = static_cast<size_t>(std::clamp(Operation, 0, 3));
    const size_t scope = static_cast<size_t>(std::clamp(Scope, 0, 2));
    AdjustmentLabel->SetCaption(WizText("Adjust", "Adjust:") + " \t\t\t" + WizText(kOperationKeys[op], kOperationKeys[op]));
    const int64_t field5 = Request ? Request->GetField(5) : 0;
    const bool entryRequest = Request && Request->GetField(7) != 0;
    if (Operation != opAdd) {
        std::string text = WizText("For", "For:") + " \t\t\t" + WizText(kScopeKeys[scope], kScopeKeys[scope]) + ": ";
        // Field 5 is the default balance; PayableTotal replaces it for the account, and for a
        // category when field 7 is nonzero. With field 7 nonzero, field 5 at 500 and PayableTotal
        // at 1800, item scope shows and stores 500 and category scope 1800. CheckEntry caps
        // payments by the same figures, so the two must change together.
        AmountDue = field5;
        if (Scope == scItem) {
            text += FormatCents(field5);
        } else if (Scope == scCategory) {
            if (entryRequest) {
                text += FormatCents(PayableTotal);
                AmountDue = PayableTotal;
            } else {
                text += FormatCents(field5);
            }
        } else {
            AmountDue = PayableTotal;
            text += FormatCents(PayableTotal);
        }
        ForLabel->SetCaption(text);
    }
    AdjustmentLabel->SetVisible(page == pgPayment || page == pgMethod || page == pgEntry);
    ForLabel->SetVisible(Operation != opAdd && (page == pgMethod || page == pgResolve || page == pgEntry));
    if (page != pgEntry) return;
    const bool add = Operation == opAdd;
    const bool payment = Operation == opPayment;
    // A new charge gets an editable item number, item scope shows the known one as text, and the
    // wider scopes hide the row.
    const bool itemVisible = add || Scope == scItem;
    ItemNumberLabel->SetVisible(itemVisible);
    ItemNumberEdit->SetVisible(add);
    ItemNumberData->SetVisible(itemVisible && !add);
    const bool categoryVisible = add || Scope != scAccount;
    // The combo serves new charges, and item scope outside payments; in the other cases that show
    // a category, the name is plain text. CheckEntry asks whether the combo is visible, so this
    // must have run before it.
    const bool categoryAsCombo = add || (Scope == scItem && !payment);
    CategoryLabel->SetVisible(categoryVisible);
    CategoryCombo->SetVisible(categoryVisible && categoryAsCombo);
    CategoryData->SetVisible(categoryVisible && !categoryAsCombo);
    TenderedLabel->SetVisible(payment);
    TenderedEdit->SetVisible(payment);
    SetActiveControl(add ? static_cast<TControl*>(ItemNumberEdit) : CurrencyEdit);
}

// Returns false in every case, so a check can show its message, move the focus and leave in one
// return statement. A null focus leaves the focus where it is.
bool TCircFineWizDlg::Fail(const std::string& text, TControl* focus)
{
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
    if (focus) SetActiveControl(focus);
    return false;
}

bool TCircFineWizDlg::CheckEntry()
{
    const int64_t amount = Cents(CurrencyEdit);
    const int64_t field5 = Request ? Request->GetField(5) : 0;
    const bool entryRequest = Request && Request->GetField(7) != 0;
    // Read afresh, so the comparison below does not depend on the last change event.
    Tendered = Cents(TenderedEdit);
    if (Operation == opModify && Scope == scItem && amount == 0 && Request && SelectedCategory() == Request->GetField(3))
        return Fail(WizText("NoModAmount", "Enter a modification amount before proceeding"), CurrencyEdit);
    // FillRequest casts the amount to int, so a value outside 32 bits has to stop here. The upper
    // limit is 2147483647 cents, or 21474836.47.
    if (amount > INT32_MAX || amount < INT32_MIN) return Fail("Please enter a valid amount.", CurrencyEdit);
    // A No to the threshold question is kept in ok and returned at the end, so the remaining
    // checks still run. With a threshold of 50, an amount of 5000 cents passes unasked and 5001
    // brings up the question.
    bool ok = true;
    // The threshold is in whole currency units.
    if (amount > static_cast<int64_t>(TPriceThreshold::GetValue()) * 100) {
        const std::string text = GetCircModuleText("CircPriceThresholdViolated");
        // A text equal to its own key counts as not found and is replaced by the built-in wording.
        if (MessageDlg(text.empty() || text == "CircPriceThresholdViolated"
                           ? "The amount entered is greater than the price threshold set in the Wemble. Are you sure "
                             "you want to continue?"
                           : text,
                       TMsgDlgType::mtWarning, mbYesNo) != mrYes)
            ok = false;
    }
    if (amount == 0) return Fail(WizText("NoAmount", "Enter an amount before proceeding"), CurrencyEdit);
    if (amount < 0 && Operation != opModify)
        return Fail(WizText("AmountTooSmall", "Enter an amount that is greater than 0 before proceeding"), CurrencyEdit);
    const std::string tooBig = WizText("AmountTooBig", "Enter an amount that is not greater than the actual balance before proceeding");
    if (Operation == opPayment) {
        // Item scope with field 7 nonzero and category scope with field 7 at 0 are capped by field
        // 5, the next pair by PayableTotal. Paying exactly the balance passes.
        if ((Scope == scItem && entryRequest) || (Scope == scCategory && !entryRequest)) {
            if (amount > field5) return Fail(tooBig, CurrencyEdit);
        } else if ((Scope == scCategory && entryRequest) || (Scope == scAccount && !entryRequest)) {
            if (amount > PayableTotal) return Fail(tooBig, CurrencyEdit);
        }
        // Zero counts as nothing entered and is let through. For a payment of 1250, a tendered
        // 1200 is refused, while 1250 and 2000 pass.
        if (Tendered > 0 && Tendered < amount)
            return Fail(WizNewText("TenderedAmountTooLittle", "The tendered amount is too little."), TenderedEdit);
    }
    if (Operation == opAdd && CategoryCombo->GetVisible() && CategoryCombo->GetItemIndex() < 0)
        return Fail(WizNewText("NoFeeCategory", "Please select a fee category."), CategoryCombo);
    return ok;
}

// Field 5 holds the balance on opening and is overwritten here with the entered amount, so this
// has to run last, after FixActivePage and CheckEntry have read it.
void TCircFineWizDlg::FillRequest()
{
    if (!Request) return;
    const int64_t amount = Cents(CurrencyEdit);
    switch (Operation) {
    case opAdd: Request->SetField(4, 3); break;
    case opPayment:
        Request->SetField(4, 1);
        Request->SetField(6, GetPaymentMethod());
        // With AmountDue 3000, an amount of 1250 and Tendered 2000, ChangeDue is 750 and
        // NewBalance 1750. With nothing tendered ChangeDue comes out as -1250, so it means
        // something only when HasTendered is true.
        ChangeDue = Tendered - amount;
        NewBalance = AmountDue - amount;
        break;
    case opModify: Request->SetField(4, 2); break;
    // Row 1, Delete fee, gives 5; Waive fee gives 4, and so does no selection.
    default: Request->SetField(4, ResolveRadioGroup->GetItemIndex() == 1 ? 5 : 4); break;
    }
    // Blanks what ties the request to one item, with -1 as the empty value of the number fields.
    const auto clearEntry = [this] {
        Request->SetText(2, "");
        Request->SetField(1, -1);
        Request->SetField(2, -1);
    };
    if (Scope == scCategory) clearEntry();
    if (Scope == scAccount) {
        clearEntry();
        Request->SetField(3, -1);
    }
    // Resolving takes no amount, so field 5 keeps the value the request came with.
    if (Operation == opResolve) return;
    Request->SetField(5, static_cast<int>(amount));
    // Has to follow the scope block, which may have set field 3 to -1. The entry the dialog was
    // opened on is cleared before the typed values go in, so a new charge does not inherit its
    // item.
    if (Operation == opAdd) {
        Request->SetField(3, SelectedCategory());
        clearEntry();
        const std::string barcode = ItemNumberEdit->GetText();
        if (!barcode.empty()) Request->SetText(2, barcode);
        const std::string tracking = TrackNumberEdit->GetText();
        if (!tracking.empty()) {
            try {
                // Text that does not start with a number, or a number too large for int, throws,
                // and field 1 stays at the -1 from clearEntry.
                Request->SetField(1, std::stoi(tracking));
            } catch (const std::exception&) {
            }
        }
    }
}

void TCircFineWizDlg::NextBtnClick()
{
    const int page = GetActivePage();
    // The request is first written at this click, so Cancel on the Finish page still leaves it as
    // it came.
    if (page == pgFinish) {
        FillRequest();
        SetModalResult(mrOk);
        return;
    }
    if (page == pgEntry && !CheckEntry()) return;
    if (page == pgChoice) ReceiptCheck->SetVisible(Operation != opAdd && Operation != opResolve);
    // The flow is rebuilt from the current Operation on each click. For opModify on the Payment
    // page, at position 1, the next page is Entry at position 2. A page that is not in the flow,
    // or has no successor, leaves the dialog as it is.
    const std::vector<int> flow = Flow();
    const auto at = std::find(flow.begin(), flow.end(), page);
    if (at == flow.end() || at + 1 == flow.end()) return;
    const int next = *(at + 1);
    WizardBook->SetActivePageIndex(next);
    FixActivePage(next);
    BackBtn->SetEnabled(true);
    if (next == pgFinish) {
        // With Back shut, the checked values cannot be changed before FillRequest reads them.
        BackBtn->SetEnabled(false);
        NextBtn->SetCaption(WizText("Finish", "Finish"));
        NextBtn->SetHelpContext(531);
        SetActiveControl(NextBtn);
    } else if (next != pgEntry) {
        // Entry is left out because FixActivePage has already put the focus into one of its input
        // fields.
        SetActiveControl(NextBtn);
    }
}

void TCircFineWizDlg::BackBtnClick()
{
    const int page = GetActivePage();
    const std::vector<int> flow = Flow();
    const auto at = std::find(flow.begin(), flow.end(), page);
    // Without the test for the first position, the step back below would leave the list.
    if (at == flow.end() || at == flow.begin()) return;
    const int previous = *(at - 1);
    WizardBook->SetActivePageIndex(previous);
    FixActivePage(previous);
    NextBtn->SetCaption("Next   >");
    NextBtn->SetHelpContext(530);
    if (previous == pgChoice) {
        BackBtn->SetEnabled(false);
        SetActiveControl(AddNewRadio->GetChecked() ? static_cast<TControl*>(AddNewRadio) : NextBtn);
    }
}

}  // namespace halvex
