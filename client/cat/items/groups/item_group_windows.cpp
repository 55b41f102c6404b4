/*
 * Builds the Create Group and Show Group windows over a shared item list and runs the flows that
 * open them from a record, a barcode or the item list. Both windows load their rows in OnShow
 * through the base's Fill, so the records, item source and group id must be set before ShowModal.
 * The checkboxes display group state, so the list's handlers correct them after user input.
 * Changes go through SaveItemGroup, with the primary's id to form a group and 0 to separate items.
 * The show-group manager first searches for the title, then hands its OPAC record to the window.
 */
#include "client/cat/items/groups/item_group_windows.h"

#include <algorithm>
#include <set>

#include "client/cat/items/item_group_creator.h"
#include "client/cat/items/item_record.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/views/view.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/singleton.h"

namespace halvex {

using namespace ui;

namespace {

// Creates a message window owned by the application; callers here hold just its reporter.
std::shared_ptr<IMessageReporter> NewMessages()
{
    return Create<TMsgDispForm>(&Application())->GetReporter();
}

// Gives 0 for a row without an item, which cannot match in Save because a primary id there is
// above 0.
int32_t IdOf(const TItemRecord* item) { return item ? item->GetItemID() : 0; }
// A group is named by the id of its primary item: item 11 in group 11 is the primary, item 12 in
// group 11 a mere member. Group 0 means no group, so an item whose id and group are both 0 is not
// taken for a primary.
bool IsPrimary(const TItemRecord* item) { return item && item->GetGroupID() != 0 && item->GetGroupID() == item->GetItemID(); }

}  // namespace

TItemGroupFormBase::TItemGroupFormBase(TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetPosition(TPosition::poScreenCenter);
    ItemList = new TItemListFrame(this);
    ItemList->SetName("ItemList");
    ItemList->SetMinSize(720, 360);
    ViewItemButton = new TButton(this);
    ViewItemButton->SetName("ViewItemButton");
    ViewItemButton->SetCaption("&View Item");
    ViewItemButton->OnClick = [this](TObject*) { ViewItem(); };
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    // As the cancel button it also answers Escape, and its modal result ends the window without
    // saving.
    CloseButton->SetCancel(true);
    CloseButton->SetModalResult(mrCancel);
    SetConnection(connection);
    HideFrameButtons();
    ItemList->ItemsListView->SetCheckboxes(true);
}

// These buttons belong to the general item list, and these windows supply their own. Hiding has to
// be repeated after each fill, and null entries are skipped.
void TItemGroupFormBase::HideFrameButtons()
{
    for (TControl* control : std::initializer_list<TControl*>{
             ItemList->ShowGroupBtn, ItemList->StackRequestButton, ItemList->ViewURLBtn, ItemList->ViewItemBtn,
             ItemList->DeleteItemButton, ItemList->ItemsRequestBtn, ItemList->ItemSelectionTextLabel,
             ItemList->ItemSelectionLabel})
        if (control) control->Hide();
}

// Loads the rows from the first source that fits: the OPAC record's items, then for Show Group its
// first holdings record, then the separate item source. Without a MARC record it returns at once
// and the list stays as it was. The filter is 1 for Create Group and the group id for Show Group.
void TItemGroupFormBase::Fill(int filter)
{
    if (!marc_) return;
    // Positions 6 and 7 of a MARC leader are the record type and bibliographic level. Each is
    // checked on its own and replaced by a blank when missing, so a leader of seven characters
    // still supplies the first.
    const std::string leader = marc_->GetLeader();
    // The window's own connection, not whichever is current now.
    view_ = TViewFactory::CreateView(Connection, 20009, leader.size() > 6 ? leader[6] : ' ',
                                     leader.size() > 7 ? leader[7] : ' ');
    // A null record or one of another class gives null here, which leaves the separate item source
    // as the one to use.
    auto* opac = dynamic_cast<IOPACRecord*>(record_);
    if (opac && opac->GetItemCount() > 0) {
        ItemList->LoadTitleItems(Connection, opac->GetItemIterator(), filter, marc_, view_, nullptr);
    } else if (showGroup_ && opac && opac->GetHoldingsCount() > 0) {
        auto holdings = opac->GetHoldingsIterator();
        // The iterator is placed on its first entry before it is read; further holdings records
        // are not loaded.
        holdings->First();
        ItemList->LoadHoldingsItems(Connection, holdings->CurrentHoldings(), filter, marc_, view_, nullptr);
    } else if (holdings_) {
        ItemList->LoadHoldingsItems(Connection, holdings_, filter, marc_, view_, nullptr);
    }
    ItemList->ShowBriefRecord(view_, marc_);
    // Filling shows the list's own buttons again.
    HideFrameButtons();
}

int TItemGroupFormBase::RowCount() const { return ItemList->ItemsListView->GetItems().GetCount(); }

TItemRecord* TItemGroupFormBase::RowItem(int row) const
{
    TListItem* item = ItemList->ItemsListView->GetItems().GetItem(row);
    // The row's data is an untyped pointer, read back as TObject and then checked by dynamic_cast.
    // Rows with no data or another class of object give null, so callers must test the result.
    return item ? dynamic_cast<TItemRecord*>(static_cast<TObject*>(item->GetData())) : nullptr;
}

std::vector<TItemRecord*> TItemGroupFormBase::RowItems() const
{
    std::vector<TItemRecord*> items;
    // Rows without an item are kept as null, so an index in the result equals the row number.
    for (int row = 0; row < RowCount(); ++row) items.push_back(RowItem(row));
    return items;
}

void TItemGroupFormBase::ViewItem() { ItemList->ViewItem(); }

// --- Create Group ----------------------------------------------------------

TCreateItemGroupForm::TCreateItemGroupForm(TComponent* owner, TConnection* connection)
    : TItemGroupFormBase(owner, connection)
{
    SetName("CreateItemGroupForm");
    SetCaption("Create Group");
    CloseButton->SetCaption("&Cancel");
    SetPrimaryButton = new TButton(this);
    SetPrimaryButton->SetName("SetPrimaryButton");
    SetPrimaryButton->SetCaption("Set as &Primary");
    SetPrimaryButton->OnClick = [this](TObject*) { SetAsPrimary(); };
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("&Save");
    SaveButton->OnClick = [this](TObject*) { Save(); };
    auto& column = SetColumnLayout();
    column.Add(ItemList, 1);
    auto& buttons = column.AddRow();
    buttons.Add(ViewItemButton);
    buttons.Add(SetPrimaryButton);
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CloseButton);
    TListView* list = ItemList->ItemsListView;
    // A click may both move the selection and toggle a checkbox, so the buttons and the checks are
    // brought up to date together.
    list->OnClick = [this](TObject*) {
        UpdateButtons();
        ClearUngroupedChecks();
    };
    list->OnSelectionChange = [this](TObject*) { UpdateButtons(); };
    list->OnItemChecked = [this](TObject*, TListItem*) { ClearUngroupedChecks(); };
    list->OnDblClick = [this](TObject*) {
        ViewItem();
        ClearUngroupedChecks();
    };
    // Loading waits for OnShow because the callers set the records after construction.
    OnShow = [this](TObject*) { FormShow(); };
}

void TCreateItemGroupForm::FormShow()
{
    Fill(1);
    UpdateButtons();
    // Focus moves to the list just when there is a row to stand on and the control can take it.
    if (RowCount() > 0 && ItemList->ItemsListView->CanFocus()) ItemList->ItemsListView->SetFocus();
}

void TCreateItemGroupForm::UpdateButtons()
{
    const bool one = ItemList->GetSelectedItem(true) != nullptr;
    ViewItemButton->SetEnabled(one);
    SetPrimaryButton->SetEnabled(one);
    // Save needs rows, not a selection, to be enabled; Save itself does nothing until a primary
    // has been set.
    SaveButton->SetEnabled(RowCount() > 0);
}

void TCreateItemGroupForm::ClearUngroupedChecks()
{
    for (int row = 0; row < RowCount(); ++row) {
        TListItem* item = ItemList->ItemsListView->GetItems().GetItem(row);
        const TItemRecord* record = RowItem(row);
        // A check mark on an item with group 0 is removed. Clearing it could raise OnItemChecked
        // and lead back here, but the row is then unchecked and fails the condition, so the
        // recursion ends.
        if (item->GetChecked() && record && record->GetGroupID() == 0) item->SetChecked(false);
    }
}

void TCreateItemGroupForm::SetAsPrimary()
{
    TItemRecord* item = ItemList->GetSelectedItem(true);
    if (!item) return;
    // Making the item its own group's id is what IsPrimary recognises. The id is also kept in
    // primary_, which Save requires; SaveItemGroup itself is not called until then.
    item->SetGroupID(item->GetItemID());
    primary_ = item->GetItemID();
    for (int row = 0; row < RowCount(); ++row) {
        TListItem* entry = ItemList->ItemsListView->GetItems().GetItem(row);
        // The checks mirror the current selection, previewing which items would be grouped.
        entry->SetChecked(entry->GetSelected());
    }
}

void TCreateItemGroupForm::Save()
{
    // With no primary or no selected row it leaves without a modal result, so the window stays
    // open.
    if (primary_ <= 0 || ItemList->GetSelectedItems().empty()) return;
    // The primary must be among the saved items even if the user has since deselected it. With
    // primary 11 and rows 12 and 13 selected, this adds row 11, and the keys cover all three.
    for (int row = 0; row < RowCount(); ++row)
        if (IdOf(RowItem(row)) == primary_) ItemList->ItemsListView->GetItems().GetItem(row)->SetSelected(true);
    std::vector<TGroupItemKey> keys;
    for (TItemRecord* item : ItemList->GetSelectedItems()) keys.push_back({item->GetItemID(), ""});
    SaveItemGroup(Connection, NewMessages(), keys, primary_);
    ItemList->NotifyItemsChanged();
    SetModalResult(mrOk);
}

// --- Show Group ------------------------------------------------------------

TShowItemGroupForm::TShowItemGroupForm(TComponent* owner, TConnection* connection)
    : TItemGroupFormBase(owner, connection)
{
    SetName("ShowItemGroupForm");
    SetCaption("Show Group");
    // Allows Fill to fall back on the record's first holdings when the record has no items of its
    // own.
    showGroup_ = true;
    CloseButton->SetCaption("&Close");
    SeparateButton = new TButton(this);
    SeparateButton->SetName("SeparateButton");
    SeparateButton->SetCaption("&Separate Item");
    SeparateButton->OnClick = [this](TObject*) { SeparateItems(); };
    auto& column = SetColumnLayout();
    column.Add(ItemList, 1);
    auto& buttons = column.AddRow();
    buttons.Add(ViewItemButton);
    buttons.Add(SeparateButton);
    buttons.AddStretch();
    buttons.Add(CloseButton);
    TListView* list = ItemList->ItemsListView;
    list->OnClick = [this](TObject*) {
        UpdateButtons();
        MarkPrimaries();
    };
    list->OnSelectionChange = [this](TObject*) { UpdateButtons(); };
    list->OnItemChecked = [this](TObject*, TListItem*) { MarkPrimaries(); };
    list->OnDblClick = [this](TObject*) {
        ViewItem();
        MarkPrimaries();
    };
    OnShow = [this](TObject*) { FormShow(); };
}

void TShowItemGroupForm::SetOPACRecord(TObject* record)
{
    record_ = record;
    // The MARC record is replaced just when the object is an OPAC record; otherwise the one set
    // earlier, if any, remains.
    if (auto* opac = dynamic_cast<IOPACRecord*>(record)) marc_ = opac->GetMARCRecord();
}

void TShowItemGroupForm::FormShow()
{
    Fill(groupId_);
    // Sorting precedes the loop, which works by row number. Primaries are then checked and
    // selected, while other rows lose their check mark but not their selection.
    ItemList->SortByGroups();
    for (int row = 0; row < RowCount(); ++row) {
        const bool primary = IsPrimary(RowItem(row));
        TListItem* entry = ItemList->ItemsListView->GetItems().GetItem(row);
        entry->SetChecked(primary);
        if (primary) entry->SetSelected(true);
    }
    // A negative group id stands for all groups. The caption then comes from the message lookup,
    // with a built-in text when the lookup gives an empty one.
    if (groupId_ < 0) {
        SetCaption(GetText("", "ShowAllGroupsCaption", "Caption").empty()
                       ? "Show All Groups"
                       : GetText("", "ShowAllGroupsCaption", "Caption"));
        SetHelpContext(3651);
        ItemList->ItemsListView->SetHelpContext(3652);
    } else {
        SetCaption("Show Group");
        // Separating is offered in the view of all groups alone.
        SeparateButton->Hide();
    }
    UpdateCaption();
    UpdateButtons();
    if (RowCount() > 0 && ItemList->ItemsListView->CanFocus()) ItemList->ItemsListView->SetFocus();
}

void TShowItemGroupForm::UpdateButtons()
{
    SeparateButton->SetEnabled(RowCount() > 0);
    ViewItemButton->SetEnabled(ItemList->GetSelectedItem(true) != nullptr);
}

void TShowItemGroupForm::MarkPrimaries()
{
    for (int row = 0; row < RowCount(); ++row) {
        TListItem* entry = ItemList->ItemsListView->GetItems().GetItem(row);
        const bool primary = IsPrimary(RowItem(row));
        // A check mark is written just where it differs. SetChecked can raise OnItemChecked, which
        // calls this again, and that pass finds the row already right, so it comes to an end.
        if (entry->GetChecked() != primary) entry->SetChecked(primary);
    }
}

void TShowItemGroupForm::SeparateItems()
{
    const std::vector<TItemRecord*> selected = ItemList->GetSelectedItems();
    if (selected.empty()) return;
    // Selected primaries are gathered first because separating one affects its whole group, which
    // also changes the question asked.
    std::set<int32_t> primaries;
    for (TItemRecord* item : selected)
        if (IsPrimary(item)) primaries.insert(item->GetItemID());
    const bool yes =
        MessageDlg(primaries.empty() ? ConfirmSeparationMessage : ConfirmPrimarySeparationMessage,
                   TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
    if (yes) {
        std::vector<TGroupItemKey> keys;
        for (int row = 0; row < RowCount(); ++row) {
            const TItemRecord* item = RowItem(row);
            TListItem* entry = ItemList->ItemsListView->GetItems().GetItem(row);
            // Takes the selected rows and the members of any group whose primary is selected. With
            // 11 and 12 in group 11, selecting 11 sends both, while selecting 12 sends 12 alone.
            // Ungrouped rows are not drawn in, since 0 never enters the set of primaries.
            if (item && (entry->GetSelected() || primaries.count(item->GetGroupID())))
                keys.push_back({item->GetItemID(), ""});
        }
        // A primary id of 0 is what makes this call separate the items, where Save passes a real
        // id.
        SaveItemGroup(Connection, NewMessages(), keys, 0);
        ItemList->NotifyItemsChanged();
    }
    // Either answer closes the window; No just reports mrCancel.
    SetModalResult(yes ? mrOk : mrCancel);
}

// --- Show-group manager ----------------------------------------------------

TShowGroupManager::TShowGroupManager(TOpenConnection open, TCloseConnection close)
    : open_(std::move(open)), close_(std::move(close))
{
    // The caller may supply its own way to open and close a connection; the defaults use the
    // connection manager for an extra one.
    if (!open_) open_ = [] { return TSingleton<TConnectionManager>::Instance().OpenExtraConnection(); };
    if (!close_) close_ = [](TConnection* connection) { TSingleton<TConnectionManager>::Instance().Disconnect(connection); };
}

void TShowGroupManager::Search(TConnection* connection, int use, const std::string& term)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 5, use, term);
    // The display text, caption and term, is set before the search is moved into the titles
    // manager, as the local pointer is empty afterwards.
    search->SetQueryText(GetSearchAttributeCaption(std::to_string(use), 2) + ": " + term);
    search_ = TTitlesSearchManager::Create(std::move(search), false, -1);
}

void TShowGroupManager::ShowGroupOfRecord(int64_t recordId)
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    // With no handler or no current connection there is nothing to search on, and the call ends
    // quietly.
    if (!connection) return;
    Search(connection, 12101, std::to_string(recordId));
    Show(connection);
}

void TShowGroupManager::ShowGroupOfBarcode(const std::string& barcode)
{
    // A connection of its own: the item is opened and the title searched
    // without touching the caller's connection; it goes when done.
    TConnection* connection = open_();
    if (!connection) return;
    // Releases on each way out, including the early return and an exception. The search goes
    // before the connection it runs on. Being declared ahead of the messages and the record
    // manager, this object is destroyed after them, so the manager is gone before the connection
    // closes.
    struct TRelease {
        TShowGroupManager* Manager;
        TConnection* Connection;
        ~TRelease()
        {
            Manager->search_.reset();
            Manager->close_(Connection);
        }
    } release{this, connection};
    auto messages = NewMessages();
    auto item = MakePartial<TItemRecord>();
    // The new item carries nothing but the barcode, which is what the record manager has to open
    // it by.
    item->SetBarcode(barcode);
    TRecordManager manager(SearchConnectionOf(*connection), std::move(item), messages);
    manager.OpenRecord();
    auto* opened = dynamic_cast<TItemRecord*>(manager.GetRecord());
    // An unknown barcode finds no item: nothing to show.
    if (manager.GetState() != rsOpen || !opened) {
        messages->ShowIfNotEmpty();
        return;
    }
    // An ungrouped item gives 0 here, which Show turns into the view of all groups.
    groupId_ = opened->GetGroupID();
    const int type = opened->GetParentRecordType();
    // The parent's type decides which use its id is searched under: 104 gives 12104, and 101 gives
    // 12101, the same as ShowGroupOfRecord.
    const int use = type == 104 ? 12104 : type == 101 ? 12101 : -1;
    Search(connection, use, std::to_string(opened->GetParentRecordID()));
    Show(connection);
}

void TShowGroupManager::Show(TConnection* connection)
{
    if (!search_) return;
    IOPACRecord* first = search_->GetOPACRecord(-1);
    auto* form = Create<TShowItemGroupForm>(&Application(), connection);
    form->SetOPACRecord(dynamic_cast<TObject*>(first));
    // Positive ids pass unchanged, so 11 shows group 11; 0 becomes -1, the value the window reads
    // as all groups.
    form->SetGroupID(groupId_ > 0 ? groupId_ : -1);
    // The hook runs after the window has its data and before it is shown, but the rows are not
    // loaded yet at that point.
    if (OnShow) OnShow(*form);
    form->ShowModal();
    delete form;
}

// --- The item list's operations -------------------------------------------

void TItemGroupWindows::CreateItemGroup(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings)
{
    // The setters come before ShowModal, since the window loads its rows as it is shown. It is
    // deleted here when closed, although the application is its owner.
    auto* form = Create<TCreateItemGroupForm>(&Application(), connection_);
    form->SetMARCRecord(bib);
    form->SetRecord(groupOwner);
    form->SetItemSource(std::move(holdings));
    form->ShowModal();
    delete form;
}

void TItemGroupWindows::ShowItemGroups(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings,
                                       int32_t groupId)
{
    auto* form = Create<TShowItemGroupForm>(&Application(), connection_);
    form->SetMARCRecord(bib);
    form->SetRecord(groupOwner);
    form->SetItemSource(std::move(holdings));
    // The group id is passed on unchanged, so a caller wanting all groups has to give a negative
    // one.
    form->SetGroupID(groupId);
    form->ShowModal();
    delete form;
}

int TItemGroupWindows::CreateGroups(int kind, TObject* groupOwner)
{
    auto messages = NewMessages();
    std::unique_ptr<TItemGroupCreator> creator;
    // Kind 0 selects the book creator and any other value the AV creator. Both share the message
    // reporter, whose text is shown after the run if there is any.
    if (kind == 0) creator = std::make_unique<TItemBookGroupCreator>(connection_, messages);
    else
        creator = std::make_unique<TItemAVGroupCreator>(connection_, messages);
    creator->CreateGroups(groupOwner);
    messages->ShowIfNotEmpty();
    return creator->GetGroupCount();
}

}  // namespace halvex
