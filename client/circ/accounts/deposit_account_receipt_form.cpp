/*
 * Builds the setup window for the deposit receipt in code and moves its values to and from the
 * stored settings. The constructor creates the controls and wires two events: showing the window
 * loads the settings into the fields, and OK checks the copies and then stores everything. Loading
 * and storing walk the same table of label fields, so a field can't be read under one name and
 * written under another. The window closes with mrOk only when storing succeeded.
 */
#include "client/circ/accounts/deposit_account_receipt_form.h"

#include <utility>
#include <vector>

#include "client/circ/accounts/deposit_account_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// The label edits with their values, in the window's order.
std::vector<std::pair<TEdit*, const char*>> LabelEdits(TDepositAccountReceiptSetupForm& form)
{
    // The names on the right are the settings' own, and the receipt formatter reads its labels
    // under the same ones, so renaming one here alone would cut the field off from the receipt.
    // They don't always follow the edit's name: PatronIdEdit holds "PatronBarcode". The edits must
    // already exist, so this may only be called after the constructor has made them.
    return {{form.PatronNameEdit, "PatronName"},
            {form.PatronIdEdit, "PatronBarcode"},
            {form.TransactionTypeEdit, "TransactionType"},
            {form.TransactionDateEdit, "TransactionDate"},
            {form.PaymentMethodEdit, "PaymentMethod"},
            {form.AmountEdit, "TransactionAmount"},
            {form.NewBalanceEdit, "NewBalance"},
            {form.WithdrawalReasonEdit, "WithdrawalReason"},
            {form.TransRefNumEdit, "TransactionReferenceNumber"}};
}

}  // namespace

// Creation order matters in places: the popup menu comes first because the fields below are given
// it, and the page control must exist before its sheets are attached to it.
TDepositAccountReceiptSetupForm::TDepositAccountReceiptSetupForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("DepositAccountReceiptSetupForm");
    SetCaption("Deposit Account Receipt Setup");
    SetHelpContext(2498);
    SetPosition(TPosition::poScreenCenter);
    SetMinSize(640, 492);

    // Kept as a named component of the form, because OKButtonClick() fetches the text through
    // GetFormMessage().
    BadCopiesToPrintMessageString = new TMessageString(this, "BadCopiesToPrintMessageString",
                                                       "You must correctly specify the number of copies to print.");
    ReceiptPopUpMenu = new TPopupMenu(this);
    ReceiptPopUpMenu->SetName("ReceiptPopUpMenu");
    WhatsThisMenuItem = AddWhatsThisItem(*ReceiptPopUpMenu, this, "WhatsThisMenuItem");
    SetPopupMenu(ReceiptPopUpMenu);

    ReceiptPageControl = new TPageControl(this);
    ReceiptPageControl->SetName("ReceiptPageControl");
    TextsTabSheet = new TTabSheet(this);
    TextsTabSheet->SetName("TextsTabSheet");
    TextsTabSheet->SetCaption("Starting/EndingText");
    TextsTabSheet->SetPageControl(ReceiptPageControl);
    LabelsTabSheet = new TTabSheet(this);
    LabelsTabSheet->SetName("LabelsTabSheet");
    LabelsTabSheet->SetCaption("Field Labels");
    LabelsTabSheet->SetPageControl(ReceiptPageControl);

    auto& texts = TextsTabSheet->SetColumnLayout();
    // Makes a memo with its caption, names the caption after the memo plus "Label", and ties the
    // two so that the caption leads the focus to its box.
    const auto memo = [&](const char* name, const char* caption) {
        auto* label = new TLabel(this);
        label->SetName(std::string(name) + "Label");
        label->SetCaption(caption);
        auto* box = new TMemo(this);
        box->SetName(name);
        // Without wrapping, a line seen in the box is a line of the text, so the user can judge
        // how the receipt's lines will break.
        box->SetWordWrap(false);
        box->SetScrollBars(TScrollStyle::ssBoth);
        box->SetMinSize(260, 110);
        box->SetPopupMenu(ReceiptPopUpMenu);
        label->SetFocusControl(box);
        texts.Add(label);
        texts.Add(box, 1);
        return box;
    };
    StartingTextMemo = memo("StartingTextMemo", "Starting Text:");
    EndingTextMemo = memo("EndingTextMemo", "Ending Text:");

    FieldLabelsGroupBox = new TGroupBox(this);
    FieldLabelsGroupBox->SetName("FieldLabelsGroupBox");
    FieldLabelsGroupBox->SetCaption("Field Labels:");
    FieldLabelsGroupBox->SetPopupMenu(ReceiptPopUpMenu);
    auto& columns = FieldLabelsGroupBox->SetColumnLayout();
    auto& twoColumns = columns.AddRow();
    TFormLayout& left = twoColumns.AddForm();
    TFormLayout& right = twoColumns.AddForm();
    // Counts the label edits as they are made: the first five go to the left column and the rest
    // to the right. The order of the calls below therefore decides the layout, with Payment Method
    // as the fifth and last on the left and Amount as the first on the right.
    int placed = 0;
    const auto edit = [&](const char* name, const char* caption) {
        auto* label = new TLabel(this);
        label->SetName(std::string(name) + "Label");
        label->SetCaption(caption);
        auto* box = new TEdit(this);
        box->SetName(name);
        box->SetMinSize(150, 0);
        box->SetPopupMenu(ReceiptPopUpMenu);
        label->SetFocusControl(box);
        (placed++ < 5 ? left : right).AddRow(label, box);
        return box;
    };
    PatronNameEdit = edit("PatronNameEdit", "Patron Name:");
    PatronIdEdit = edit("PatronIdEdit", "Patron Barcode:");
    TransactionTypeEdit = edit("TransactionTypeEdit", "Transaction Type:");
    TransactionDateEdit = edit("TransactionDateEdit", "Transaction Date:");
    PaymentTimeCheckBox = new TCheckBox(this);
    PaymentTimeCheckBox->SetName("PaymentTimeCheckBox");
    PaymentTimeCheckBox->SetCaption("Include Time");
    PaymentTimeCheckBox->SetPopupMenu(ReceiptPopUpMenu);
    // Added to the left column directly, so it isn't counted among the five. It sits under the
    // transaction date because it is added between that edit and the next.
    left.AddRow(PaymentTimeCheckBox);
    PaymentMethodEdit = edit("PaymentMethodEdit", "Payment Method:");
    AmountEdit = edit("AmountEdit", "Amount:");
    NewBalanceEdit = edit("NewBalanceEdit", "New Balance:");
    WithdrawalReasonEdit = edit("WithdrawalReasonEdit", "Withdrawal Reason:");
    TransRefNumEdit = edit("TransRefNumEdit", "Transaction Reference Number:");
    NoteLabel = new TLabel(this);
    NoteLabel->SetName("NoteLabel");
    NoteLabel->SetCaption("(Only labeled fields will be printed on slip.)");
    columns.Add(NoteLabel);
    LabelsTabSheet->SetColumnLayout().Add(FieldLabelsGroupBox, 1);

    auto* copiesLabel = new TLabel(this);
    copiesLabel->SetName("CopiesToPrintLabel");
    copiesLabel->SetCaption("Copies to Print:");
    CopiesToPrintEdit = new TEdit(this);
    CopiesToPrintEdit->SetName("CopiesToPrintEdit");
    CopiesToPrintEdit->SetWidth(50);
    CopiesToPrintEdit->SetPopupMenu(ReceiptPopUpMenu);
    copiesLabel->SetFocusControl(CopiesToPrintEdit);

    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    // Cancel closes the window through its modal result alone. OK is given none, since a fixed
    // result would close the window even when the copies are refused.
    CancelButton->SetModalResult(mrCancel);

    auto& grid = SetGridLayout();
    grid.Add(ReceiptPageControl, 0, 0);
    auto& buttons = grid.AddRow(1, 0);
    buttons.Add(copiesLabel);
    buttons.Add(CopiesToPrintEdit);
    buttons.AddStretch(1);
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    grid.SetRowStretch(0, 1);
    grid.SetColumnStretch(0, 1);

    // The window closes only on true; after a refusal no modal result is set and the user can
    // correct the entry.
    OKButton->OnClick = [this](halvex::TObject*) {
        if (OKButtonClick()) SetModalResult(mrOk);
    };
    OnShow = [this](halvex::TObject*) { FormShow(); };
}

// Overwrites each field from the settings, so edits abandoned with Cancel don't reappear on a
// later showing.
void TDepositAccountReceiptSetupForm::FormShow()
{
    const TDepositAccountReceiptRegistryInterface settings;
    StartingTextMemo->SetText(settings.GetString("StartingText"));
    EndingTextMemo->SetText(settings.GetString("EndingText"));
    for (const auto& [box, value] : LabelEdits(*this)) box->SetText(settings.GetString(value));
    PaymentTimeCheckBox->SetChecked(settings.GetTransactionTime());
    CopiesToPrintEdit->SetText(std::to_string(settings.GetCopiesToPrint()));
    // The first page is brought forward before the focus is set, because the memo that receives it
    // lies on that page.
    ReceiptPageControl->SetActivePage(TextsTabSheet);
    SetActiveControl(StartingTextMemo);
}

// The copies are checked before the first setting is written, so a refusal can't leave half of the
// window's values stored.
bool TDepositAccountReceiptSetupForm::OKButtonClick()
{
    const std::string copies = CopiesToPrintEdit->GetText();
    if (copies.empty() || !TStringWizard::IsNumeric(copies)) {
        MessageDlg(GetFormMessage(this, BadCopiesToPrintMessageString), TMsgDlgType::mtError, mbOK);
        // The focus goes to the faulty field, but only if it can take it, since the method can
        // also be called while the window isn't on screen.
        if (CopiesToPrintEdit->CanFocus()) CopiesToPrintEdit->SetFocus();
        return false;
    }
    TDepositAccountReceiptRegistryInterface settings;
    settings.SetString("StartingText", StartingTextMemo->GetText());
    settings.SetString("EndingText", EndingTextMemo->GetText());
    for (const auto& [box, value] : LabelEdits(*this)) settings.SetString(value, box->GetText());
    settings.SetTransactionTime(PaymentTimeCheckBox->GetChecked());
    // Text that passes the check above may still not fit an int: for 99999999999 std::stoi throws,
    // and one copy is stored in its place.
    int count = 1;
    try {
        count = std::stoi(copies);
    } catch (const std::exception&) {
        count = 1;
    }
    settings.SetCopiesToPrint(count);
    return true;
}

// The modal result isn't looked at, as OK has already stored the settings by the time ShowModal()
// returns.
void ShowDepositAccountReceiptSetup()
{
    auto* form = Create<TDepositAccountReceiptSetupForm>(&Application());
    form->ShowModal();
    TComponent::Free(form);
}

}  // namespace halvex
