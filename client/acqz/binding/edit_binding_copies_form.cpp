/*
 * Lets the user tick the copies of one title that are to be bound and rewrites the title's bound
 * copies to match. Open builds the modal form, Prepare fills the tree, and OKButtonClick runs
 * Removals, Additions and Renumber in that order. Tree rows carry raw pointers to the title's
 * eligible records, so the title has to outlive the window. The ticks reach the records' selected
 * flags on OK, and those flags then drive the counting in both passes.
 */
#include "client/acqz/binding/edit_binding_copies_form.h"

#include <algorithm>
#include <any>
#include <vector>

#include "client/acqz/binding/binding_insert.h"
#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/locations.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

namespace {

TQelEligibleCopyRecord* EcCopy(const ui::TVirtualNode* node)
{
    if (!node) return nullptr;
    if (const auto* copy = std::any_cast<TQelEligibleCopyRecord*>(&node->Data)) return *copy;
    return nullptr;
}

// The key that pairs copies: the volume copy key when the volume text that
// decides is not empty, else the copy key.
int32_t EcKey(const TQelEligibleCopyRecord& copy, const std::string& volume)
{
    // The volume is passed apart from the record so that a caller can let one record's volume
    // choose the key for both sides of a comparison, as Removals does with the unticked row's.
    return volume.empty() ? copy.GetCopyKey() : copy.GetVolumeCopyKey();
}
int32_t EcKey(const TQelBoundCopyRecord& copy, const std::string& volume)
{
    return volume.empty() ? copy.GetCopyKey() : copy.GetVolumeCopyKey();
}

// Copies the pointers out first, so that callers can change the title while they walk the result.
// A record deleted meanwhile must not be reached through it again.
std::vector<TQelBoundCopyRecord*> EcBound(TQelBindingTitleRecord& title)
{
    std::vector<TQelBoundCopyRecord*> copies;
    for (auto it = title.GetBoundCopies(); !it->IsDone(); it->Next()) copies.push_back(it->Current());
    return copies;
}

std::vector<TQelEligibleCopyRecord*> EcEligible(TQelBindingTitleRecord& title)
{
    std::vector<TQelEligibleCopyRecord*> copies;
    for (auto it = title.GetEligibleCopies(); !it->IsDone(); it->Next()) copies.push_back(it->Current());
    return copies;
}

}  // namespace

TEditBindingCopiesForm::TEditBindingCopiesForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("EditBindingCopiesForm");
    SetCaption("Edit Copies - QEL");
    CopyTree = new ui::TStringTree(this);
    CopyTree->SetName("CopyTree");
    CopyTree->AddColumn("Selected", 70);
    CopyTree->AddColumn("Issue", 160);
    CopyTree->AddColumn("Participant", 200);
    CopyTree->AddColumn("Volume", 120);
    CopyTree->AddColumn("Copy", 60);
    CopyTree->SetCheckboxes(true);
    CopyTree->SetCheckColumn(0);
    CopyTree->SetRowSelect(true);
    CopyTree->SetMinSize(620, 220);
    CopyTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = RowText(node, column);
    };
    CopyTree->OnCompareNodes = [this](ui::TObject*, ui::TVirtualNode* a, ui::TVirtualNode* b, int column) {
        if (column == 4) {
            // Copy numbers are compared as numbers, because as text 10 would sort before 9. A row
            // without a record counts as 0.
            const int32_t x = EcCopy(a) ? EcCopy(a)->GetCopyNumber() : 0, y = EcCopy(b) ? EcCopy(b)->GetCopyNumber() : 0;
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        const std::string ta = RowText(a, column), tb = RowText(b, column);
        return ta.compare(tb) < 0 ? -1 : (tb.compare(ta) < 0 ? 1 : 0);
    };
    CopyTree->OnHeaderClick = [this](ui::TObject*, int column) { HeaderClick(column); };
    OKButton = new ui::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->OnClick = [this](ui::TObject*) { OKButtonClick(); };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    column.Add(CopyTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetMinSize(660, 320);
}

TEditBindingCopiesForm::~TEditBindingCopiesForm() = default;

ui::TModalResult TEditBindingCopiesForm::Open(TBindingListForm& window, int32_t listType,
                                              TQelBindingTitleRecord& title, int32_t scope)
{
    auto* form = new TEditBindingCopiesForm(&ui::Application());
    form->SetConnection(window.GetConnection());
    ui::TModalResult result = ui::mrNone;
    // When Prepare fails the window is not shown and the result stays mrNone. The form is freed by
    // hand on both paths.
    if (form->Prepare(window, listType, title, scope)) {
        form->SetActiveControl(form->CopyTree);
        result = form->ShowModal();
    }
    ui::TComponent::Free(form);
    return result;
}

bool TEditBindingCopiesForm::Prepare(TBindingListForm& window, int32_t listType, TQelBindingTitleRecord& title,
                                     int32_t scope)
{
    // The window's own name, whatever the connection added.
    SetCaption("Edit Copies - QEL");
    ListWindow = &window;
    ListType = listType;
    Title = &title;
    Locations = std::make_unique<TLocationList>(GetConnection(), -1);
    // Copies already in the title are shown with the ticks they carry, without asking the server
    // again.
    if (title.GetEligibleCopies()->GetCount() == 0) {
        if (!SearchManager) SearchManager = std::make_shared<TQelEligibleCopySearchManager>(GetConnection());
        SearchManager->Clear();
        SearchManager->SetTitleId(title.GetEligibleCopyKey());
        SearchManager->SetScope(scope);
        if (!SearchManager->Execute()) return false;
        SearchManager->LoadInto(title);
    }
    // A serial's copies are issues, a monograph's volumes.
    const int hidden = ListType == 1 ? 3 : 1;
    // The Participant column takes over the hidden column's width before that is set to 0: 200 +
    // 120 = 320 for list type 1, 200 + 160 = 360 otherwise.
    CopyTree->GetColumn(2).Width += CopyTree->GetColumn(hidden).Width;
    CopyTree->GetColumn(hidden).Width = 0;
    CopyTree->UpdateColumns();
    CopyTree->BeginUpdate();
    CopyTree->Clear();
    for (TQelEligibleCopyRecord* copy : EcEligible(title)) {
        ui::TVirtualNode* node = CopyTree->AddChild(nullptr, std::any(copy));
        CopyTree->SetCheckState(node, copy->IsSelected() ? 1 : 0);
    }
    CopyTree->EndUpdate();
    CopyTree->SetFocusedNode(CopyTree->GetFirst());
    return true;
}

std::string TEditBindingCopiesForm::RowText(const ui::TVirtualNode* node, int column) const
{
    const TQelEligibleCopyRecord* copy = EcCopy(node);
    if (!copy) return "";
    switch (column) {
    case 1: return copy->GetIssue();
    case 2: {
        const TLocationItem* item = Locations ? Locations->FindLocation(copy->GetLocation()) : nullptr;
        return item ? item->Name : std::string();
    }
    case 3: return copy->GetVolume();
    case 4: return std::to_string(copy->GetCopyNumber());
    default: return "";
    }
}

void TEditBindingCopiesForm::HeaderClick(int column)
{
    // A click on the column already sorted by turns the direction round, and another column starts
    // ascending. The old sort column has to be read before SortTree runs.
    descending_ = column == CopyTree->GetSortColumn() && !descending_;
    CopyTree->SortTree(column, descending_ ? ui::TSortDirection::sdDescending : ui::TSortDirection::sdAscending);
}

bool TEditBindingCopiesForm::IsQelLocation(int32_t location) const
{
    const TLocationItem* item = Locations ? Locations->FindLocation(location) : nullptr;
    return item && item->CustomerFlag;
}

// The count is lowered while the record still exists, since its location decides which count is
// meant. The record is found by address because location and key can repeat among bound copies.
void TEditBindingCopiesForm::RemoveBoundCopy(TQelBoundCopyRecord* copy)
{
    if (IsQelLocation(copy->GetLocation())) Title->SetQelCopies(Title->GetQelCopies() - 1);
    else Title->SetParticipantCopies(Title->GetParticipantCopies() - 1);
    for (auto it = Title->GetBoundCopies(); !it->IsDone(); it->Next())
        if (it->Current() == copy) {
            it->DeleteCurrent();
            return;
        }
}

// Raises the count that RemoveBoundCopy would lower. A serial copy starts with a single issue;
// later ticked issues can join it through the room search in Additions.
TQelBoundCopyRecord* TEditBindingCopiesForm::NewBoundCopy(TQelEligibleCopyRecord& e)
{
    auto copies = Title->GetBoundCopies();
    copies->Append();
    TQelBoundCopyRecord* copy = copies->Current();
    copy->SetLocation(e.GetLocation());
    copy->SetVolume(e.GetVolume());
    copy->SetCopyKey(e.GetCopyKey());
    if (e.GetVolumeCopyKey() != 0) copy->SetVolumeCopyKey(e.GetVolumeCopyKey());
    copy->SetCopyStatus(0);
    // Both charges start at 0 in the binder's invoice currency, or in USD when no binder is at
    // hand.
    TCurrencyUnit zero;
    const TVendorRecord* binder = ListWindow ? ListWindow->GetBinder() : nullptr;
    zero.SetCurrencyCode(binder ? binder->GetInvoiceCurrency() : std::string("USD"));
    zero.SetValue(TDecimalAmount{0, 2});
    copy->SetNoteSheetCost(&zero);
    copy->SetCorrectionCharge(&zero);
    copy->SetIssueCapacity(e.GetIssueCapacity());
    copy->SetCopyNumber(0);
    if (ListType == 1) {
        auto ids = copy->GetIssueIds();
        ids->Append();
        ids->SetIssueId(e.GetIssueId());
        copy->SetSerialCopyKey(e.GetSerialCopyKey());
        copy->DetermineIssues();
    }
    if (IsQelLocation(e.GetLocation())) Title->SetQelCopies(Title->GetQelCopies() + 1);
    else Title->SetParticipantCopies(Title->GetParticipantCopies() + 1);
    return copy;
}

// Rows further down still carry their old flags while a row is handled. Take two volumes of one
// key, both bound and ticked before, now both unticked: the first row counts j = 1 and i = 2 and
// removes one, the second counts j = 0 and i = 1 and removes the other.
void TEditBindingCopiesForm::Removals()
{
    const bool serial = ListType == 1;
    for (ui::TVirtualNode* node = CopyTree->GetFirst(); node; node = CopyTree->GetNext(node)) {
        TQelEligibleCopyRecord* e = EcCopy(node);
        if (!e) continue;
        e->SetSelected(CopyTree->GetCheckState(node) == 1);
        if (e->IsSelected()) continue;
        const std::vector<TQelEligibleCopyRecord*> eligible = EcEligible(*Title);
        const std::string volume = e->GetVolume();
        const int32_t key = EcKey(*e, volume);
        // k counts chosen copies on the same order line, j chosen copies with this location and
        // key, i bound copies with that location and key.
        int k = 0, j = 0, i = 0;
        for (TQelEligibleCopyRecord* other : eligible) {
            if (!other->IsSelected()) continue;
            if (binding_order_lines::Same(other->GetOrderLine(), e->GetOrderLine())) ++k;
            if (other->GetLocation() == e->GetLocation() && EcKey(*other, volume) == key) ++j;
        }
        for (TQelBoundCopyRecord* bound : EcBound(*Title))
            if (bound->GetLocation() == e->GetLocation() && EcKey(*bound, volume) == key) ++i;
        for (TQelBoundCopyRecord* bound : EcBound(*Title)) {
            if (bound->GetLocation() != e->GetLocation()) continue;
            if (serial) {
                // A serial loses the one issue, and its bound copy goes only once no issue is left
                // in it. FindIssueId has to come first, as DeleteCurrent acts on the entry it
                // found.
                if (bound->GetSerialCopyKey() != e->GetSerialCopyKey()) continue;
                auto ids = bound->GetIssueIds();
                if (!ids->FindIssueId(e->GetIssueId())) continue;
                ids->DeleteCurrent();
                bound->DetermineIssues();
                if (bound->GetIssueIds()->GetCount() == 0) RemoveBoundCopy(bound);
                // Leaving the loop here keeps a removed bound copy from being reached through the
                // list again.
                break;
            }
            // A bound copy goes only while more are bound than chosen. A row never ticked, beside
            // one ticked and bound copy of the same key, gives j = 1 and i = 1 and removes
            // nothing.
            if (EcKey(*bound, volume) == key && j < i) {
                RemoveBoundCopy(bound);
                break;
            }
        }
        // A line none of the chosen copies belongs to leaves the title.
        if (k == 0) Title->SetOrderLines(binding_order_lines::Removed(Title->GetOrderLines(), e->GetOrderLine()));
    }
}

// Runs after Removals, so the flags already match the ticks and i counts the final choice. With
// two ticked volumes of one key and one bound, the first row finds i = 2 and j = 1 and adds a
// copy; the second finds j = 2 and is covered.
void TEditBindingCopiesForm::Additions()
{
    const bool serial = ListType == 1;
    for (ui::TVirtualNode* node = CopyTree->GetFirst(); node; node = CopyTree->GetNext(node)) {
        TQelEligibleCopyRecord* e = EcCopy(node);
        if (!e) continue;
        e->SetSelected(CopyTree->GetCheckState(node) == 1);
        if (!e->IsSelected()) continue;
        const std::string volume = e->GetVolume();
        const int32_t key = EcKey(*e, volume);
        int i = 0, j = 0;
        if (!serial) {
            for (TQelEligibleCopyRecord* other : EcEligible(*Title))
                if (other->IsSelected() && other->GetLocation() == e->GetLocation() && EcKey(*other, volume) == key) ++i;
            for (TQelBoundCopyRecord* bound : EcBound(*Title))
                if (bound->GetLocation() == e->GetLocation() && EcKey(*bound, bound->GetVolume()) == key) ++j;
        }
        bool covered = false;
        for (TQelBoundCopyRecord* bound : EcBound(*Title)) {
            if (bound->GetLocation() != e->GetLocation()) continue;
            if (serial ? bound->GetSerialCopyKey() == e->GetSerialCopyKey() && bound->GetIssueIds()->FindIssueId(e->GetIssueId())
                       : EcKey(*bound, bound->GetVolume()) == key && j >= i)
                covered = true;
            if (covered) break;
        }
        if (covered) continue;
        // An issue first looks for a bound copy of the same serial copy and capacity with a free
        // place. At a capacity of 4, a copy holding 3 issues takes one more and is then full. A
        // capacity of 0 leaves no room, so a new copy is made.
        TQelBoundCopyRecord* room = nullptr;
        if (serial)
            for (TQelBoundCopyRecord* bound : EcBound(*Title))
                if (bound->GetLocation() == e->GetLocation() && bound->GetSerialCopyKey() == e->GetSerialCopyKey() &&
                    bound->GetIssueCapacity() == e->GetIssueCapacity() &&
                    bound->GetIssueIds()->GetCount() < bound->GetIssueCapacity()) {
                    room = bound;
                    break;
                }
        if (room) {
            auto ids = room->GetIssueIds();
            ids->Append();
            ids->SetIssueId(e->GetIssueId());
            room->DetermineIssues();
        } else {
            NewBoundCopy(*e);
        }
        Title->SetOrderLines(binding_order_lines::Added(Title->GetOrderLines(), e->GetOrderLine()));
    }
}

void TEditBindingCopiesForm::Renumber()
{
    const std::vector<TQelBoundCopyRecord*> copies = EcBound(*Title);
    // The old numbers are cleared first, since they would otherwise raise the largest one found.
    // Numbers then follow the order of the bound list: volumes A, A, B at one location become 1,
    // 2, 1, while list type 1 ignores the volume and gives 1, 2, 3.
    for (TQelBoundCopyRecord* copy : copies) copy->SetCopyNumber(0);
    for (TQelBoundCopyRecord* copy : copies) {
        int32_t largest = 0;
        for (TQelBoundCopyRecord* other : copies)
            if (other->GetLocation() == copy->GetLocation() && (ListType == 1 || other->GetVolume() == copy->GetVolume()))
                largest = std::max(largest, other->GetCopyNumber());
        copy->SetCopyNumber(largest + 1);
    }
}

void TEditBindingCopiesForm::OKButtonClick()
{
    if (!Title) return;
    // The order matters: removing first frees places in bound copies that Additions can fill, and
    // Renumber has to see the copies that Additions made, which still have number 0.
    Removals();
    Additions();
    Renumber();
    if (ListWindow) {
        ListWindow->ReloadCopyTree();
        ListWindow->ReloadTitles();
    }
    // Closing a modal window would answer Cancel.
    SetModalResult(ui::mrOk);
    if (!IsModal()) Close();
}

}  // namespace halvex
