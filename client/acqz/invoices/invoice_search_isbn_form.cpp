/*
 * Builds a small modal prompt with one edit and hands the typed text back through Result. The OK
 * handler runs Accept, which stores the text before it ends the dialog with mrOk; Cancel ends it
 * with mrCancel and stores nothing.
 */
#include "client/acqz/invoices/invoice_search_isbn_form.h"

#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

TTAcqzInvoiceSearchISBNISSNForm::TTAcqzInvoiceSearchISBNISSNForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AcqzInvoiceSearchISBNISSNForm");
    SetCaption("Search ISBN/ISSN");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    ISBNLabel = new TLabel(this);
    ISBNLabel->SetName("ISBNLabel");
    ISBNLabel->SetCaption("Enter ISBN/ISSN:");
    ISBNEdit = new TEdit(this);
    ISBNEdit->SetName("ISBNEdit");
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->OnClick = [this](TObject*) { Accept(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(ISBNLabel);
    column.Add(ISBNEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetMinSize(280, 110);
}

void TTAcqzInvoiceSearchISBNISSNForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    // Text and result of an earlier showing are dropped here, so after Cancel a caller finds
    // Result empty and not the previous number.
    ISBNEdit->SetText("");
    Result.clear();
    SetActiveControl(ISBNEdit);
}

void TTAcqzInvoiceSearchISBNISSNForm::Accept()
{
    // The text is not checked or trimmed: an empty edit gives mrOk with an empty Result.
    Result = ISBNEdit->GetText();
    SetModalResult(mrOk);
}

}  // namespace halvex
