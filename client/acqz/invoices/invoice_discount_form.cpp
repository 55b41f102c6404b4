/*
 * Runs the modal dialog in three steps: Create checks the owner, LoadDiscount fills the controls
 * and the starting results, and Post turns the controls into final results. The caller reads those
 * results through the getters once the modal result is mrOk. The SAP code follows its own path:
 * loading sets it and each change of the combo updates it, so Post doesn't touch it. Percent and
 * amount are read from their edits only when Post is clicked, and an unchecked box counts as zero.
 */
#include "client/acqz/invoices/invoice_discount_form.h"

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/algorithms.h"
#include "utilities/exceptions.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Without the program's shared controller: one for the process, as the
// edits outlive no controller then.
std::unique_ptr<TCurrencyController>& DiscountOwnCurrencies()
{
    // Starts empty and is handed out by reference, so that the callee can fill it; being static,
    // it outlives each form whose edit uses the controller.
    static std::unique_ptr<TCurrencyController> own;
    return own;
}

// Zero and negative values both count as no discount: 2.00 gives true, 0 and -1 give false.
bool DiscountAboveZero(const TDecimalAmount& value) { return TDecimalAmount{} < value; }

}  // namespace

// The check comes before construction, so a refused owner costs a message and no form. Callers
// must handle the nullptr.
TAcqzInvoiceDiscountForm* TAcqzInvoiceDiscountForm::Create(TComponent* owner)
{
    if (!dynamic_cast<IAcqzInvoiceWindow*>(owner)) {
        MessageDlg("Invalid calling window.", TMsgDlgType::mtError, mbOK);
        return nullptr;
    }
    return ui::Create<TAcqzInvoiceDiscountForm>(owner);
}

// The result amount starts as a zero in USD, so GetResultAmount has an object to refer to even
// before LoadDiscount replaces it with one in the invoice's currency.
TAcqzInvoiceDiscountForm::TAcqzInvoiceDiscountForm(TComponent* owner)
    : THalvexForm(owner), resultAmount_(invoice_money::Zero("USD"))
{
    SetUniqueName("AcqzInvoiceDiscountForm");
    SetCaption("Invoice Discounts");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    DiscountPercentCheckBox = new TCheckBox(this);
    DiscountPercentCheckBox->SetName("DiscountPercentCheckBox");
    DiscountPercentCheckBox->SetCaption("Discount Percent");
    PercentEdit = new TEdit(this);
    PercentEdit->SetName("PercentEdit");
    PercentEdit->SetMinSize(120, 0);
    DiscountAmountCheckBox = new TCheckBox(this);
    DiscountAmountCheckBox->SetName("DiscountAmountCheckBox");
    DiscountAmountCheckBox->SetCaption("Discount Amount");
    DiscountAmountEdit = new TOvelCurrencyEdit(this);
    DiscountAmountEdit->SetName("DiscountAmountEdit");
    DiscountAmountEdit->SetController(&AccountCurrencyController(DiscountOwnCurrencies()));
    DiscountAmountEdit->SetPrecision(10);
    DiscountAmountEdit->SetMinSize(120, 0);
    DiscountSAPLabel = new TLabel(this);
    DiscountSAPLabel->SetName("DiscountSAPLabel");
    DiscountSAPLabel->SetCaption("Discount SAP:");
    DiscountSAPCombo = new TComboBox(this);
    DiscountSAPCombo->SetName("DiscountSAPCombo");
    DiscountSAPCombo->SetStyle(TComboBoxStyle::csDropDownList);
    DiscountSAPCombo->SetMinSize(220, 0);
    DiscountSAPLabel->SetFocusControl(DiscountSAPCombo);
    PostButton = new TButton(this);
    PostButton->SetName("PostButton");
    PostButton->SetCaption("Post");
    // Unlike Cancel, Post gets no modal result of its own: its handler must check the percent
    // first and sets mrOk itself.
    PostButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    InvalidPercent = new TMessageString(this, "InvalidPercent", "Invalid percent was entered.");

    // The boxes only enable their edits.
    DiscountPercentCheckBox->OnClick = [this](TObject*) {
        PercentEdit->SetEnabled(DiscountPercentCheckBox->GetChecked());
    };
    DiscountAmountCheckBox->OnClick = [this](TObject*) {
        DiscountAmountEdit->SetEnabled(DiscountAmountCheckBox->GetChecked());
    };
    DiscountSAPCombo->OnChange = [this](TObject*) { SAPComboChange(); };
    PostButton->OnClick = [this](TObject*) { PostButtonClick(); };

    auto& column = SetColumnLayout();
    auto& percentRow = column.AddRow();
    percentRow.Add(DiscountPercentCheckBox);
    percentRow.AddStretch();
    percentRow.Add(PercentEdit);
    auto& amountRow = column.AddRow();
    amountRow.Add(DiscountAmountCheckBox);
    amountRow.AddStretch();
    amountRow.Add(DiscountAmountEdit);
    column.Add(DiscountSAPLabel);
    column.Add(DiscountSAPCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(PostButton);
    buttons.Add(CancelButton);
}

TAcqzInvoiceDiscountForm::~TAcqzInvoiceDiscountForm() = default;

// May be called again on the same form. Each call replaces the result amount object, so a
// reference taken earlier from GetResultAmount is no longer valid afterwards.
void TAcqzInvoiceDiscountForm::LoadDiscount(const std::string& currencyCode, const TCurrencyUnit* discountAmount,
                                            int32_t institution, int32_t mode, int32_t discountSAPCode,
                                            const TDecimalAmount& discountPercent)
{
    if (auto* window = dynamic_cast<IAcqzInvoiceWindow*>(GetOwner())) connection_ = window->GetInvoiceConnection();
    institution_ = institution;
    PostButton->SetEnabled(mode != 1);
    // A null discountAmount is treated like an amount of zero: box unchecked, edit disabled.
    const TDecimalAmount amount = discountAmount ? discountAmount->GetValue() : TDecimalAmount{};
    const bool hasAmount = DiscountAboveZero(amount);
    DiscountAmountCheckBox->SetChecked(hasAmount);
    // Set directly rather than left to the box's click handler, so the edit matches the box
    // whatever state the box was in before the load.
    DiscountAmountEdit->SetEnabled(hasAmount);
    ShowAmount(DiscountAmountEdit, hasAmount ? amount : TDecimalAmount{}, currencyCode);
    const bool hasPercent = DiscountAboveZero(discountPercent);
    DiscountPercentCheckBox->SetChecked(hasPercent);
    PercentEdit->SetEnabled(hasPercent);
    // Normalizing drops trailing zeros, so 7.50 is shown as 7.5.
    PercentEdit->SetText(discountPercent.Normalized().ToString());
    // The loaded amount lives only in the edit until Post copies it; until then the result is
    // zero. The SAP code, in contrast, is a valid result from here on.
    resultAmount_ = invoice_money::Zero(currencyCode);
    resultSAPCode_ = discountSAPCode;

    // The null test comes first, so without a connection SAP codes count as off and the branch
    // below can rely on having one.
    sapEnabled_ = connection_ && TAcquisitionsParameters(connection_).GetMappedValue10058(institution) == 1;
    DiscountSAPCombo->GetItems().Clear();
    if (sapEnabled_) {
        const IListPtr codes = TAcqSAPManagerFactory::GetManager(connection_)->GetInstitutionSAPCodes(institution);
        ForEach(codes->BeginIterator(), codes->EndIterator(),
                std::make_shared<TAcqSAPLoader>(DiscountSAPCombo->GetItems()));
        // Only -1 asks for a default. The search falls back to the first code when none is marked
        // as default, and with an empty list the result stays -1.
        if (resultSAPCode_ == -1 && codes->Count() > 0) {
            TAcqSAPDefault isDefault;
            const IStdIteratorPtr found = FindIf(codes->BeginIterator(), codes->EndIterator(), isDefault);
            const IStdIteratorPtr chosen = found->IsEqual(codes->EndIterator()) ? codes->BeginIterator() : found;
            resultSAPCode_ = Supports<IAcqSAP>(chosen->GetValue())->GetId();
        }
        TStrings& items = DiscountSAPCombo->GetItems();
        // Selects by the id stored with each item, not by position. If no item carries the code,
        // nothing is selected here and the result still keeps that code.
        for (int i = 0; i < items.GetCount(); ++i)
            if (ObjectId(items.GetObject(i)) == resultSAPCode_) DiscountSAPCombo->SetItemIndex(i);
    } else if (!sapHidden_) {
        // Remembered so that a second load without SAP codes doesn't shrink the form again by the
        // combo's height plus 4.
        sapHidden_ = true;
        DiscountSAPLabel->Hide();
        DiscountSAPCombo->Hide();
        SetHeight(GetHeight() - DiscountSAPCombo->GetHeight() - 4);
    }
    SetActiveControl(DiscountPercentCheckBox);
}

void TAcqzInvoiceDiscountForm::SAPComboChange()
{
    const int index = DiscountSAPCombo->GetItemIndex();
    // No selection maps back to -1, the same value that LoadDiscount takes as "no code yet".
    resultSAPCode_ = index < 0 ? -1 : ObjectId(DiscountSAPCombo->GetItems().GetObject(index));
}

void TAcqzInvoiceDiscountForm::PostButtonClick()
{
    bool valid = true;
    // Cleared on each click, so a percent from an earlier refused attempt can't survive when the
    // box is then unchecked or the text doesn't parse.
    resultPercent_ = {};
    if (DiscountPercentCheckBox->GetChecked()) {
        try {
            resultPercent_ = TDecimalAmount::Parse(PercentEdit->GetText());
        } catch (const EConvertError&) {
            valid = false;
        }
    }
    resultAmount_->SetValue(DiscountAmountCheckBox->GetChecked() ? EditAmount(DiscountAmountEdit) : TDecimalAmount{});
    resultAmount_->SetCurrencyCode(DiscountAmountEdit->GetCurrencyCode());
    // The limit itself is allowed: 100 < 100 is false and passes, 100 < 100.5 is true and is
    // refused. With the box unchecked the percent is 0, so text left in the disabled edit can't
    // block Post.
    if (!valid || TDecimalAmount{100, 0} < resultPercent_) {
        MessageDlg(GetFormMessage(this, InvalidPercent), TMsgDlgType::mtInformation, mbOK);
        PercentEdit->SetFocus();
        // Returning without a modal result keeps the dialog open for a correction. The result
        // amount has already been overwritten by then, which is why results count only after mrOk.
        return;
    }
    SetModalResult(mrOk);
}

}  // namespace halvex
