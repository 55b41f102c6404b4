/*
 * Shows a modal tree of the titles found for a participant and box type, and puts all copies of a
 * ticked title into the caller's box or takes those of an unticked one out. The box, its piece
 * count and the Add Box window's list of item ids are edited in place and have to change together,
 * since the id list decides which titles start ticked and which copies are already in. Open drives
 * the order: search, fill the tree, run modally, then refresh the caller. Unticking acts on the
 * box at once, while ticking waits for OK.
 */
#include "client/acqz/shipments/box_insert_title_form.h"

#include <charconv>
#include <initializer_list>
#include <utility>

#include "client/acqz/shipments/box_add_form.h"
#include "client/organisation/locations.h"
#include "client/shell/window_registry.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

TInsertBoxTitleForm::TInsertBoxTitleForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("InsertBoxTitleForm");
    SetCaption("Insert Box Title");
    SetHelpContext(3886);
    InsertBoxTitleTree = new ui::TStringTree(this);
    InsertBoxTitleTree->SetName("InsertBoxTitleTree");
    InsertBoxTitleTree->SetCheckboxes(true);
    InsertBoxTitleTree->SetRowSelect(true);
    InsertBoxTitleTree->SetMinSize(760, 220);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Selected", 58}, {"LCCN", 150}, {"Country", 100}, {"Title", 200}, {"Issue/Voume No", 200},
             {"Publisher", 200}, {"PO", 100}, {"Copies", 50}})
        InsertBoxTitleTree->AddColumn(caption, width);
    // Only root nodes are handled. A title starts ticked when at least one of its copies is in the
    // id list, not necessarily all of them.
    InsertBoxTitleTree->OnInitNode = [this](ui::TObject*, ui::TVirtualNode* parent, ui::TVirtualNode* node, bool&) {
        if (parent || !node) return;
        if (TInsertBoxTitleRecord* title = TitleAt(node->Index()); title && IsListed(*title))
            node->checkState = 1;
    };
    InsertBoxTitleTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        // Cleared first so that column 0, a child node or a row without a title shows blank.
        text.clear();
        TInsertBoxTitleRecord* title = node && !node->Parent ? TitleAt(node->Index()) : nullptr;
        if (!title) return;
        switch (column) {
        case 1: text = title->GetLCCN(); break;
        case 2: text = title->GetCountry(); break;
        case 3: text = title->GetTitle(); break;
        case 4: text = title->GetIssueVolume(); break;
        case 5: text = title->GetPublisher(); break;
        case 6: text = std::to_string(title->GetPurchaseOrder()); break;
        // The copies are counted by walking the iterator to its end, on each request for this
        // cell.
        case 7: {
            int copies = 0;
            for (auto c = title->GetCopies(); !c->IsDone(); c->Next()) ++copies;
            text = std::to_string(copies);
            break;
        }
        default: break;
        }
    };
    InsertBoxTitleTree->OnChecked = [this](ui::TObject*, ui::TVirtualNode* node) { InsertBoxTitleTreeChecked(node); };
    InsertBoxTitleTree->OnEnter = [this](ui::TObject*) {
        if (!InsertBoxTitleTree->GetFocusedNode() && InsertBoxTitleTree->GetFirst())
            InsertBoxTitleTree->SetFocusedNode(InsertBoxTitleTree->GetFirst());
    };
    OKBtn = new ui::TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](ui::TObject*) { OKBtnClick(); };
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    column.Add(InsertBoxTitleTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TInsertBoxTitleForm::~TInsertBoxTitleForm() = default;

// The caller keeps ownership of addBox, participant and box. The form holds plain pointers to
// them, so they must stay alive until ShowModal returns. A null box lets the titles be shown, but
// both passes then change nothing.
void TInsertBoxTitleForm::Open(TAddBoxForm* addBox, const TLocationItem* participant, TQelBoxRecord* box,
                               int32_t boxTypeId)
{
    // An earlier window of this class is closed before a new one is made.
    if (ui::TForm* open = FindOpenWindow("TInsertBoxTitleForm")) open->Close();
    auto* form = ui::Create<TInsertBoxTitleForm>(&ui::Application());
    form->addBox_ = addBox;
    form->participant_ = participant;
    form->box_ = box;
    form->boxTypeId_ = boxTypeId;
    if (addBox && addBox->GetConnection()) form->SetConnection(addBox->GetConnection());
    form->manager_ = std::make_shared<TQelBoxTitlesSearchManager>(form->GetConnection());
    // A failed search frees the form before it is shown, and the caller is not refreshed because
    // the box was not touched.
    if (!form->RunSearch()) {
        ui::TComponent::Free(form);
        return;
    }
    form->FormShow();
    form->ShowModal();
    // Whatever ended it, the Add Box window shows the box as it is now.
    if (addBox) addBox->Refresh();
    ui::TComponent::Free(form);
}

// Without a participant the search runs with id -1. titles_ points at the list held by manager_,
// so it is usable only while the manager lives, and it is set only when the search succeeds.
bool TInsertBoxTitleForm::RunSearch()
{
    if (!manager_) return false;
    manager_->Clear();
    manager_->SetBoxType(boxTypeId_);
    manager_->SetParticipant(participant_ ? participant_->Id : -1);
    const bool found = manager_->Execute();
    if (found) titles_ = &manager_->GetTitles();
    return found;
}

void TInsertBoxTitleForm::FormShow()
{
    SetCaption("Insert Box Title - " + (participant_ ? participant_->Name : std::string()));
    if (titles_ && !titles_->empty()) {
        InsertBoxTitleTree->Clear();
        // One root node is made per title, so a node's index is its row in titles_, which TitleAt
        // relies on.
        InsertBoxTitleTree->SetRootNodeCount(static_cast<int>(titles_->size()));
    }
}

TInsertBoxTitleRecord* TInsertBoxTitleForm::TitleAt(int row) const
{
    if (!titles_ || row < 0 || row >= static_cast<int>(titles_->size())) return nullptr;
    return (*titles_)[static_cast<size_t>(row)].get();
}

// Gives the index of an item id in the Add Box window's text list, or -1. The whole entry must
// parse as a number: with "17" and "42" listed, 42 gives 1, while an entry such as "42a" matches
// nothing.
int TInsertBoxTitleForm::ListedPosition(int32_t itemId) const
{
    if (!addBox_) return -1;
    const std::vector<std::string>& ids = addBox_->GetItemIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        int32_t value = 0;
        const auto [end, error] = std::from_chars(ids[i].data(), ids[i].data() + ids[i].size(), value);
        if (error == std::errc() && end == ids[i].data() + ids[i].size() && value == itemId) return static_cast<int>(i);
    }
    return -1;
}

bool TInsertBoxTitleForm::IsListed(TInsertBoxTitleRecord& title) const
{
    if (!addBox_ || addBox_->GetItemIds().empty()) return false;
    for (auto copies = title.GetCopies(); !copies->IsDone(); copies->Next())
        if (ListedPosition(copies->CurrentItem().GetItemId()) >= 0) return true;
    return false;
}

void TInsertBoxTitleForm::InsertBoxTitleTreeChecked(ui::TVirtualNode* node) { RemovalPass(node); }

// Takes the copies of an unticked title out of the box. A ticked node is left alone, and running
// it again is harmless, because copies already removed are no longer listed.
void TInsertBoxTitleForm::RemovalPass(ui::TVirtualNode* node)
{
    TInsertBoxTitleRecord* title = node ? TitleAt(node->Index()) : nullptr;
    if (!title || !box_ || !addBox_ || InsertBoxTitleTree->GetCheckState(node) == 1) return;
    for (auto copies = title->GetCopies(); !copies->IsDone(); copies->Next()) {
        const int32_t itemId = copies->CurrentItem().GetItemId();
        const int position = ListedPosition(itemId);
        if (position < 0) continue;
        // Piece count, item and listed id go together, and only when the box really holds the
        // item. The position found above is still right here, as the list has not changed since.
        // The loop stops after the deletion, so one item goes per listed id.
        for (auto items = box_->GetItems(); !items->IsDone(); items->Next()) {
            if (items->CurrentItem().GetItemId() != itemId) continue;
            box_->SetPieceCount(box_->GetPieceCount() - 1);
            items->DeleteCurrent();
            std::vector<std::string>& ids = addBox_->GetItemIds();
            ids.erase(ids.begin() + position);
            break;
        }
    }
}

// Adds the copies of a ticked title. Participant and box type are set on the box even when the
// title is already in it.
void TInsertBoxTitleForm::AddingPass(ui::TVirtualNode* node)
{
    TInsertBoxTitleRecord* title = node ? TitleAt(node->Index()) : nullptr;
    if (!title || !box_ || !addBox_ || InsertBoxTitleTree->GetCheckState(node) != 1) return;
    box_->SetParticipantId(title->GetParticipantId());
    box_->SetBoxTypeId(boxTypeId_);
    // One listed copy is enough to skip the whole title, which keeps OK from adding the copies of
    // an initially ticked title twice.
    if (IsListed(*title)) return;
    for (auto copies = title->GetCopies(); !copies->IsDone(); copies->Next()) {
        AddCopyToBox(*box_, *title, copies->CurrentItem());
        addBox_->GetItemIds().push_back(std::to_string(copies->CurrentItem().GetItemId()));
    }
}

// Appends one item built from the title's fields and the copy's own item id and barcode. The piece
// count rises by one per copy, so a title with three copies takes a box from 2 pieces to 5. The
// caller adds the matching entry to the id list.
void TInsertBoxTitleForm::AddCopyToBox(TQelBoxRecord& box, TInsertBoxTitleRecord& title, TInsertBoxCopyRecord& copy)
{
    box.SetPieceCount(box.GetPieceCount() + 1);
    std::unique_ptr<TQelBoxItemIterator> items = box.GetItems();
    items->Append();
    TQelBoxItemRecord& item = items->CurrentItem();
    item.SetTitleKey(title.GetTitleKey());
    item.SetItemId(copy.GetItemId());
    item.SetBarcode(copy.GetBarcode());
    item.SetTitle(title.GetTitle());
    item.SetIssueVolume(title.GetIssueVolume());
    item.SetLCCN(title.GetLCCN());
    item.SetCountry(title.GetCountry());
    item.SetPublisher(title.GetPublisher());
    item.SetPrice(&title.GetPrice());
    item.SetLanguage(title.GetLanguage());
    item.SetMaterialCode(title.GetMaterialCode());
    item.SetSecondAmount(&title.GetSecondAmount());
    item.SetDatePublished(title.GetDatePublished());
}

void TInsertBoxTitleForm::OKBtnClick()
{
    // Removal covers the whole tree before anything is added, so the listed check in AddingPass no
    // longer sees ids of unticked titles.
    for (ui::TVirtualNode* node = InsertBoxTitleTree->GetFirst(); node; node = InsertBoxTitleTree->GetNext(node))
        RemovalPass(node);
    for (ui::TVirtualNode* node = InsertBoxTitleTree->GetFirst(); node; node = InsertBoxTitleTree->GetNext(node))
        AddingPass(node);
    // Set last, so both passes have finished with the box before the modal loop ends and Open
    // refreshes the caller.
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
