/*
 * Asks for one number in a modal window and hands it back through a field that the caller reads
 * after mrOk. BeforeShow puts the current quantity into the edit, or leaves it blank when no
 * positive number is required. The OK click parses the text back into that field and decides
 * whether the window may close.
 */
#include "client/acqz/orders/line/acq_line_quantity_form.h"

#include <charconv>
#include <string>

#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// The whole text has to be the number: "12" gives 12, while "3x", an empty text or a number too
// large for 32 bits gives -1. A minus sign is parsed, so "-2" comes back as -2.
int32_t WholeNumberOrMinusOne(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty() ? value : -1;
}

}  // namespace

TAcqLineQuantityForm::TAcqLineQuantityForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqLineQuantityForm");
    SetCaption("Line Quantity");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    QuantityLabel = new TLabel(this);
    QuantityLabel->SetName("QuantityLabel");
    QuantityLabel->SetCaption("Enter line quantity per volume:");
    LineQuantityEdit = new TEdit(this);
    LineQuantityEdit->SetName("LineQuantityEdit");
    QuantityLabel->SetFocusControl(LineQuantityEdit);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    EnterValidQty = new TMessageString(this, "EnterValidQty", "Please enter a valid quantity.");

    auto& column = SetColumnLayout();
    column.Add(QuantityLabel);
    column.Add(LineQuantityEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
}

void TAcqLineQuantityForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    LineQuantityEdit->SetText(requirePositive_ ? std::to_string(quantity_) : std::string());
    SetActiveControl(LineQuantityEdit);
    // Typing replaces the quantity shown.
    LineQuantityEdit->SelectAll();
}

void TAcqLineQuantityForm::OKButtonClick()
{
    // Stored before the test, so a refused entry also replaces the earlier quantity; the value
    // counts only after mrOk.
    quantity_ = WholeNumberOrMinusOne(LineQuantityEdit->GetText());
    if (requirePositive_ && quantity_ <= 0) {
        MessageDlg(GetFormMessage(this, EnterValidQty), TMsgDlgType::mtInformation, mbOK);
        // With the modal result left as it was, the window stays open for another try.
        return;
    }
    SetModalResult(mrOk);
}

}  // namespace halvex
