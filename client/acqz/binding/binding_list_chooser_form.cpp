/*
 * Shows binding lists in a modal window and hands back the id of the one picked. Choose runs the
 * whole cycle: it builds the form, waits for it to close, copies the id out and frees the form.
 * The tree stores no texts; it asks RowText for each cell by row index, and OkButtonClick uses the
 * same method to read the id. The lists are held by reference, so the caller must keep them
 * unchanged while the window is open.
 */
#include "client/acqz/binding/binding_list_chooser_form.h"

#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_records.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

TBindingListChooserForm::TBindingListChooserForm(ui::TComponent* owner, const TBindingListResults& lists)
    : ui::TForm(owner), Lists(lists)
{
    SetName("BindingListChooserForm");
    SetCaption("Choose a Binding List - QEL");
    ListTree = new ui::TStringTree(this);
    ListTree->SetName("ListTree");
    ListTree->AddColumn("List ID", 160);
    ListTree->AddColumn("Status", 160);
    ListTree->SetRowSelect(true);
    ListTree->SetMinSize(340, 160);
    ListTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = node ? RowText(node->Index(), column) : std::string();
    };
    // A double click takes the same path as Ok.
    ListTree->OnDblClick = [this](ui::TObject*) { OkButtonClick(); };
    OkButton = new ui::TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("Ok");
    OkButton->SetDefault(true);
    OkButton->OnClick = [this](ui::TObject*) { OkButtonClick(); };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    column.Add(ListTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkButton);
    buttons.Add(CancelButton);
    SetMinSize(360, 240);
    // Node indexes match positions in Lists one to one, which RowText relies on.
    ListTree->SetRootNodeCount(static_cast<int>(Lists.size()));
    SetActiveControl(ListTree);
}

TBindingListChooserForm::~TBindingListChooserForm() = default;

// Column 0 is the list id and any other column the status text; a row out of range gives an empty
// text.
std::string TBindingListChooserForm::RowText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(Lists.size())) return "";
    const TQelBindingListRecord& list = *Lists[static_cast<size_t>(row)];
    return column == 0 ? list.GetListId() : BindingStatusText(list.GetStatus());
}

void TBindingListChooserForm::OkButtonClick()
{
    // Without a focused row the choice is empty, and the caller stops.
    if (ui::TVirtualNode* node = ListTree->GetFocusedNode()) ChosenListId = RowText(node->Index(), 0);
    SetModalResult(ui::mrOk);
}

std::string TBindingListChooserForm::Choose(const TBindingListResults& lists)
{
    auto* form = new TBindingListChooserForm(&ui::Application(), lists);
    const ui::TModalResult result = form->ShowModal();
    // The id is copied before Free, as it lives in the form.
    const std::string chosen = result == ui::mrOk ? form->GetChosenListId() : std::string();
    ui::TComponent::Free(form);
    return chosen;
}

}  // namespace halvex
