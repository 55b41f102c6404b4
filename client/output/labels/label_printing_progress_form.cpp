/*
 * Builds the progress window and keeps two flags, cancelled and finished, for the code that runs
 * the batch. Cancel stops nothing by itself: it sets a flag that the batch has to read through
 * IsCancelled between entries. The focus goes to Close once Cancel is off and Close is on; each
 * method that changes either button tests for this, so the calls may come in any order.
 */
#include "client/output/labels/label_printing_progress_form.h"

#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

TLabelPrintingProgressForm::TLabelPrintingProgressForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("LabelPrintingProgressForm");
    SetCaption("Label Printing Progress");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetFormStyle(TFormStyle::fsStayOnTop);

    ProcessingLabel = new TLabel(this);
    ProcessingLabel->SetName("ProcessingLabel");
    ProcessingLabel->SetCaption("Currently Processing:");
    CurrentCountLabel = new TLabel(this);
    CurrentCountLabel->SetName("CurrentCountLabel");
    CurrentCountLabel->SetCaption("0");
    CurrentCountLabel->SetAlignment(TAlignment::taRightJustify);
    // Right-justified in a minimum width, the count keeps its digits against the separator and the
    // row holds still while "9" becomes "10".
    CurrentCountLabel->SetMinSize(40, 0);
    SeparatorLabel = new TLabel(this);
    SeparatorLabel->SetName("SeparatorLabel");
    SeparatorLabel->SetCaption(" / ");
    TotalCountLabel = new TLabel(this);
    TotalCountLabel->SetName("TotalCountLabel");
    TotalCountLabel->SetCaption("0");
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->OnClick = [this](TObject* sender) { CancelButtonClick(sender); };
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->OnClick = [this](TObject* sender) { CloseButtonClick(sender); };
    CancelledProcessingString = new TMessageString(this, "CancelledProcessingString", "Cancelled Processing:");
    CompletedProcessingString = new TMessageString(this, "CompletedProcessingString", "Completed Processing:");

    auto& column = SetColumnLayout();
    auto& counts = column.AddRow();
    counts.Add(ProcessingLabel);
    counts.Add(CurrentCountLabel);
    counts.Add(SeparatorLabel);
    counts.Add(TotalCountLabel);
    // The stretch comes last here and first in the button row, so the counts sit at the left and
    // the buttons at the right.
    counts.AddStretch();
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CancelButton);
    buttons.Add(CloseButton);
    SetActiveControl(CancelButton);

    // The form is freed after closing, so a pointer kept to it must not be used from then on.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

void TLabelPrintingProgressForm::SetTotal(int total) { TotalCountLabel->SetCaption(std::to_string(total)); }

void TLabelPrintingProgressForm::SetCurrent(int current) { CurrentCountLabel->SetCaption(std::to_string(current)); }

void TLabelPrintingProgressForm::SetCloseEnabled(bool enabled)
{
    CloseButton->SetEnabled(enabled);
    if (enabled && !CancelButton->GetEnabled()) SetActiveControl(CloseButton);
}

void TLabelPrintingProgressForm::SetCompleted(bool finished)
{
    finished_ = finished;
    CancelButton->SetEnabled(!finished);
    // Set whatever the argument is, so it also replaces "Cancelled Processing:" after a cancelled
    // batch; cancelled_ still tells the two apart.
    ProcessingLabel->SetCaption(GetFormMessage(this, CompletedProcessingString));
    if (finished && CloseButton->GetEnabled()) SetActiveControl(CloseButton);
}

void TLabelPrintingProgressForm::CancelButtonClick(TObject*)
{
    // Nothing here sets the flag back, not even SetCompleted(false), which enables Cancel again.
    cancelled_ = true;
    CancelButton->SetEnabled(false);
    ProcessingLabel->SetCaption(GetFormMessage(this, CancelledProcessingString));
    // While an entry runs Close is off, and the focus moves later, in SetCloseEnabled(true).
    if (CloseButton->GetEnabled()) SetActiveControl(CloseButton);
}

void TLabelPrintingProgressForm::CloseButtonClick(TObject*) { Close(); }

}  // namespace halvex
