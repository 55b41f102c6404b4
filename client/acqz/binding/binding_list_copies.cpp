/*
 * Shows the copies of the current title and changes their status, one selection at a time or for
 * whole titles. A change runs upwards: the copy's status is set first, the title's status follows
 * from its copies, and the list's from its titles. BoundCopies is kept in step and holds the ids
 * of copies set to status 4. ListType 1 means serials and selects the serial tree and controls;
 * other types use the monograph ones.
 */
#include "client/acqz/binding/binding_list_form.h"


#include <algorithm>
#include <any>
#include <charconv>
#include <utility>

#include "client/acqz/binding/bind_confirmation_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_list_print.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_slip.h"
#include "client/acqz/binding/binding_window_links.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/receipt_barcode_builder.h"
#include "client/organisation/locations.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"

namespace halvex {

// The nodes hold plain pointers to the current title's copy records, so the tree has to be loaded
// again whenever CurrentTitle changes or its copies are replaced. Without a title it ends up
// empty.
void TBindingListForm::LoadCopies()
{
    ui::TStringTree* tree = CopyTree();
    tree->BeginUpdate();
    tree->Clear();
    if (CurrentTitle && TitleTree->GetFirst())
        for (auto copies = CurrentTitle->GetBoundCopies(); !copies->IsDone(); copies->Next()) {
            TQelBoundCopyRecord* copy = copies->Current();
            // Serial copies without issue ids are not shown.
            if (ListType == 1 && copy->GetIssueIdList().empty()) continue;
            tree->AddChild(nullptr, std::any(copy));
        }
    tree->EndUpdate();
    if (ui::TVirtualNode* first = tree->GetFirst()) tree->SetFocusedNode(first);
}

void TBindingListForm::ReloadCopyTree() { LoadCopies(); }

void TBindingListForm::CopyClick()
{
    UpdateButtons();
    ui::TStringTree* tree = CopyTree();
    const int32_t status = ListRecord ? ListRecord->GetStatus() : 0;
    TQelBoundCopyRecord* copy = binding_list_ui::CopyOfNode(tree->GetFocusedNode());
    ui::TButton* apply = ListType == 1 ? SerialApplyButton : MonographApplyButton;
    // Apply needs both a focused copy and a list whose status is above 1; a missing list record
    // counts as status 0.
    apply->SetEnabled(copy && status > 1);
    // From here on only the note button is at stake. For monographs, or a copy whose status is
    // above 2, it stays as UpdateButtons left it.
    if (ListType != 1 || !copy || !CurrentTitle || copy->GetCopyStatus() > 2) return;
    // A note only where the copy's side asks for note sheets.
    TQelBindingAttributeManager attributes(GetConnection());
    const auto named = [&](int32_t id) {
        std::string name;
        attributes.GetName(id, name);
        return name == "Note Sheet";
    };
    bool noteSheet = false;
    // Each side has its own attributes on the title: a copy at a customer location is judged by
    // GetQelAttributes, any other by GetParticipantAttributes.
    if (IsCustomerLocation(copy->GetLocation())) {
        for (auto a = CurrentTitle->GetQelAttributes(); !a->IsDone(); a->Next()) noteSheet |= named(a->GetAttribute());
    } else {
        for (auto a = CurrentTitle->GetParticipantAttributes(); !a->IsDone(); a->Next())
            noteSheet |= named(a->GetAttribute());
    }
    AddNoteButton->SetEnabled(noteSheet);
}

// An unknown location, or no location table at all, counts as not the customer's.
bool TBindingListForm::IsCustomerLocation(int32_t location) const
{
    const TLocationItem* item = Locations ? Locations->FindLocation(location) : nullptr;
    return item && item->CustomerFlag;
}

// The array follows the order of the entries in the status combos: entry 0 gives status 4 and
// entry 1 gives 3. With nothing chosen the index is out of range and the result is -1, which
// ApplyCopyStatus skips.
int32_t TBindingListForm::CopyStatusFromChoice(int index)
{
    static constexpr int32_t kStatuses[] = {4, 3, 5, 6};
    return index >= 0 && index < 4 ? kStatuses[index] : -1;
}

TDecimalAmount TBindingListForm::ChargeOfEdit(const TOvelCurrencyEdit& edit)
{
    return TDecimalAmount{edit.GetValue(), CurrencyAmountScale};
}

void TBindingListForm::ApplyCopyStatus()
{
    const bool serial = ListType == 1;
    ui::TComboBox* choice = serial ? SerialStatusCombo : MonographStatusCombo;
    TOvelCurrencyEdit* chargeEdit = serial ? SerialChargeEdit : MonographChargeEdit;
    const int32_t status = CopyStatusFromChoice(choice->GetItemIndex());
    const TDecimalAmount charge = ChargeOfEdit(*chargeEdit);
    ui::TStringTree* tree = CopyTree();
    for (ui::TVirtualNode* node : tree->GetSelectedNodes()) {
        TQelBoundCopyRecord* copy = binding_list_ui::CopyOfNode(node);
        if (!copy || status == -1) continue;
        copy->SetCopyStatus(status);
        // The title must be recomputed before the list, as the next line derives the list's status
        // from the titles.
        if (CurrentTitle) CurrentTitle->SetStatus(TitleStatusFromCopies());
        ListRecord->SetStatus(ListStatusFromTitles(ListRecord->GetStatus()));
        ShowStatus();
        // Every selected copy takes the charge; a copy without one gets it.
        if (status == 3) {
            TCurrencyUnit amount;
            amount.SetValue(charge);
            amount.SetCurrencyCode(ListRecord->GetCurrency());
            copy->SetCorrectionCharge(&amount);
        }
        // The four choices are all above 2, so applying one to a serial copy turns the note button
        // off, in line with the limit in CopyClick.
        if (serial) AddNoteButton->SetEnabled(status <= 2);
        // A copy moved away from status 4 has to leave BoundCopies again.
        if (status == 4) BoundCopies->AddCopy(copy->GetBoundCopyId());
        else BoundCopies->RemoveCopy(copy->GetBoundCopyId());
        tree->InvalidateNode(node);
    }
    // Cleared so that the next Apply doesn't charge the same amount again.
    chargeEdit->SetValue(0);
    TitleTree->Refresh();
}

// Sets copies of the selected titles to status 4. Side 2 takes every copy, side 1 those at
// customer locations, and any other value the rest.
void TBindingListForm::ReceiveCopies(int side)
{
    const std::vector<TQelBindingTitleRecord*> titles = SelectedTitles();
    if (titles.empty()) {
        binding_list_ui::Error(binding_list_ui::kSelectTitleMsg);
        return;
    }
    for (TQelBindingTitleRecord* title : titles) {
        int count = 0, total = 0;
        for (auto copies = title->GetBoundCopies(); !copies->IsDone(); copies->Next()) {
            TQelBoundCopyRecord* copy = copies->Current();
            ++total;
            const bool customer = IsCustomerLocation(copy->GetLocation());
            if (side == 2 || (side == 1) == customer) {
                copy->SetCopyStatus(4);
                BoundCopies->AddCopy(copy->GetBoundCopyId());
                ++count;
            } else if (copy->GetCopyStatus() == 4) {
                ++count;
            }
        }
        if (count == total) title->SetStatus(4);
        else if (count > 0) title->SetStatus(3);
    }
    ListRecord->SetStatus(ListStatusFromTitles(ListRecord->GetStatus()));
    ShowStatus();
    LoadCopies();
}

// The selection is only checked for being non-empty; the window opens for CurrentTitle.
void TBindingListForm::EditCopiesButtonClick()
{
    if (SelectedTitles().empty()) {
        binding_list_ui::Error(binding_list_ui::kSelectTitleMsg);
        return;
    }
    LoadCopies();
    if (CurrentTitle)
        if (IBindingWindowLinks* links = GetBindingWindowLinks())
            links->OpenEditCopies(*this, ListType, *CurrentTitle, Scope);
}

void TBindingListForm::AddNoteButtonClick()
{
    if (!ListRecord) return;
    // The cost is worked out anew before the note window opens, since that window is given this
    // form.
    if (CostCalculator)
        if (auto titles = ListRecord->GetTitles()) EstimatedCost = CostCalculator->CalculateListCost(*titles);
    TQelBoundCopyRecord* copy = ListType == 1 ? binding_list_ui::CopyOfNode(SerialCopyTree->GetFocusedNode()) : nullptr;
    if (copy)
        if (IBindingWindowLinks* links = GetBindingWindowLinks()) links->OpenNoteSheet(*this, *copy);
}

}  // namespace halvex
