/*
 * Lets the user tick which fields of a record should become authority records. ListableHeadings
 * picks the candidates with the adapter rule that fits the record's format; FillHeadings shows
 * them and appends the ticked ones to the caller's vector. The check list and lines_ share their
 * order, so row i always stands for lines_[i].
 */
#include "client/cat/derive/create_auth_choices_dlg.h"

#include "client/cat/derive/bib_marc21_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/check_list_box.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

// The modal result decides what a click does: mrOk and mrCancel close the dialog, while mrNone
// leaves it open, as the two check buttons need.
TButton* MakeButton(TForm* form, const char* name, const char* caption, TModalResult result)
{
    auto* button = new TButton(form);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetModalResult(result);
    return button;
}

}  // namespace

TCreateAuthChoicesDlg::TCreateAuthChoicesDlg(TComponent* owner) : THalvexForm(owner)
{
    SetName("CreateAuthChoicesDlg");
    SetCaption("Create Authority Record(s)");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    HeadingsLabel = new TLabel(this);
    HeadingsLabel->SetName("HeadingsLabel");
    HeadingsLabel->SetCaption("Check the headings you want to use to create authority records:");
    HeadingsCheckListBox = new TCheckListBox(this);
    HeadingsCheckListBox->SetName("HeadingsCheckListBox");
    HeadingsCheckListBox->SetMinSize(480, 200);
    HeadingsLabel->SetFocusControl(HeadingsCheckListBox);
    OKButton = MakeButton(this, "OKButton", "OK", mrOk);
    OKButton->SetDefault(true);
    CancelButton = MakeButton(this, "CancelButton", "Cancel", mrCancel);
    CancelButton->SetCancel(true);
    CheckAllButton = MakeButton(this, "CheckAllButton", "Check All", mrNone);
    CheckAllButton->OnClick = [this](TObject*) { CheckAll(true); };
    UncheckAllButton = MakeButton(this, "UncheckAllButton", "Uncheck All", mrNone);
    UncheckAllButton->OnClick = [this](TObject*) { CheckAll(false); };

    auto& column = SetColumnLayout();
    column.Add(HeadingsLabel);
    // The weight of 1 gives the list the spare height when the dialog grows.
    column.Add(HeadingsCheckListBox, 1);
    auto& buttons = column.AddRow();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    buttons.AddStretch();
    buttons.Add(CheckAllButton);
    buttons.Add(UncheckAllButton);
}

// Returns the fields in record order. The pointers refer to the record's own fields, so they hold
// only as long as the record keeps those fields.
std::vector<TMARCTag*> TCreateAuthChoicesDlg::ListableHeadings(const TMARCRec& record)
{
    std::vector<TMARCTag*> headings;
    const int format = record.GetRecordFormat();
    const bool marc21 = format == kFormatMARC21 || format == kFormatMARC21ISSN;
    // The two format flags can't both be true, so at most one adapter rule applies to a field;
    // with any other format the result is empty.
    const bool unimarc = format == kFormatUNIMARCWithUNIMARCAuth;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        TMARCTag* field = record.GetTag(i);
        if ((marc21 && TBibMARC21Adapter::CanCreateAuthority(field)) ||
            (unimarc && TBibMARC21Adapter::CanCreateUNIMARCAuthority(field)))
            headings.push_back(field);
    }
    return headings;
}

// Appends to chosen without clearing it, so earlier entries stay. Cancelling adds nothing, and a
// null argument returns before the dialog is shown.
void TCreateAuthChoicesDlg::FillHeadings(TMARCRec* record, std::vector<TMARCTag*>* chosen)
{
    if (!record || !chosen) return;
    lines_ = ListableHeadings(*record);
    TStrings& items = HeadingsCheckListBox->GetItems();
    items.Clear();
    // One row per field, even when two fields read the same; they stay distinct because rows are
    // matched by position and not by text.
    for (TMARCTag* field : lines_) items.Add(field->GetTagCode() + " " + field->GetData());
    // Selects the first row for the keyboard without ticking it; an empty list has no row 0 to
    // select.
    if (!lines_.empty()) HeadingsCheckListBox->SetItemIndex(0);
    SetActiveControl(HeadingsCheckListBox);
    if (ShowModal() != mrOk) return;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (HeadingsCheckListBox->GetChecked(static_cast<int>(i))) chosen->push_back(lines_[i]);
}

// Sets every row to the same state, whatever it was before, and does nothing on an empty list.
void TCreateAuthChoicesDlg::CheckAll(bool checked)
{
    for (int i = 0; i < HeadingsCheckListBox->GetItems().GetCount(); ++i) HeadingsCheckListBox->SetChecked(i, checked);
}

}  // namespace halvex
