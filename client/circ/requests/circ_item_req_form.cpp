/*
 * Shows the queue of requests of a title, an item or a holding and sends each change of it to the
 * server. OpenRequests creates the window and Search fills it: requests_ owns the entries, and the
 * list rows point at them in the same order. Add, Modify, Delete and the moves each prepare a
 * request for Send, which locks the window until HandleReply unlocks it. A successful reply runs
 * Search again, so the rows change only by what the server returns, and selectedRequestNumber_
 * carries the selection across that reload. At the end the window is hooked into the services of
 * the desk.
 */
#include "client/circ/requests/circ_item_req_form.h"

#include <algorithm>
#include <map>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/requests/circ_new_req_dlg.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/requests/hrlp_utils.h"
#include "client/circ/requests/reorder_request_form.h"
#include "client/circ/requests/requests_export_data_set.h"
#include "client/output/record_output.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/user_list.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/window_registry.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/list_view_drag.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kCannotMoveRequest =
    "Sorry, the selected request cannot be moved to that position. A request can only be moved within its group. "
    "Request queue priorities are set in the Wemble.";

// The English texts that Text() hands to RequestWindowText as defaults, by key. The map is built
// on the first call and kept, so the reference stays valid.
const std::map<std::string, std::string>& FormDefaults()
{
    static const std::map<std::string, std::string> texts = {
        {"ViewRequestsFor", "View Requests for:"},
        {"ViewRequestsForBib", "View Requests for Bib:"},
        {"ViewRequestsForItem", "View Requests for Item:"},
        {"CurrentSelection", "Current Selection:"},
        {"ConfirmDelete", "Are you sure you want to delete this request?"},
        {"UnsuccessfulHRLP", "Unsuccessful HRLP response!"},
    };
    return texts;
}

TButton* NewButton(TComponent* owner, const char* name, const char* caption)
{
    return NewRequestControl<TButton>(owner, name, caption);
}

// The owner, not the menu, is passed as the item's component owner; the menu only lists it. A
// caption of "-" makes a separator.
TMenuItem* NewMenuItem(TPopupMenu* menu, TComponent* owner, const char* name, const char* caption)
{
    auto* item = NewRequestControl<TMenuItem>(owner, name, caption);
    menu->GetItems()->Add(item);
    return item;
}

// The main form owns the request windows when there is one, otherwise the application, so a window
// can also be opened by a program without a main form. The casts give both branches of the
// conditional the same type.
TComponent* RequestWindowOwner()
{
    TForm* main = Application().GetMainForm();
    return main ? static_cast<TComponent*>(main) : static_cast<TComponent*>(&Application());
}

// Connection and volume choice have to be set before Search, which gives up without a connection.
// After a failed search the caller gets nullptr and must not expect a window: Search has taken
// care of releasing the form it could not show.
TCircItemReqForm* OpenRequests(TConnection* connection, int target, const std::string& identifier, bool volumeChoice)
{
    if (!connection) return nullptr;
    auto* form = Create<TCircItemReqForm>(RequestWindowOwner());
    form->SetConnection(connection);
    form->SetVolumeChoice(volumeChoice);
    return form->Search(target, identifier) ? form : nullptr;
}

}  // namespace

// The priority that puts a request between two neighbours: 10000 and 20000 give 15000. A missing
// previous one counts as 0, so a move to the top before 10000 gives 5000. A missing next one
// counts as low + 20000, so a move to the end after 30000 gives 40000. With neither, the result is
// 10000. Halving the difference rather than the sum keeps large priorities from overflowing.
int64_t RequestMidpointPriority(bool hasPrev, int64_t prev, bool hasNext, int64_t next)
{
    const int64_t low = hasPrev ? prev : 0;
    const int64_t high = hasNext ? next : low + 20000;
    return low + (high - low) / 2;
}

// Builds the controls and their handlers but loads nothing. The connection is set only afterwards,
// so the handlers read Connection when they run instead of capturing its value here.
TCircItemReqForm::TCircItemReqForm(TComponent* owner) : THalvexForm(owner), alive_(std::make_shared<bool>(true))
{
    SetUniqueName("CircItemReqForm");
    SetCaption("View Requests");

    AuthorLabel = new TLabel(this);
    AuthorLabel->SetName("AuthorLabel");
    AuthorLabel->SetCaption("Author:");
    AuthorData = new TLabel(this);
    AuthorData->SetName("AuthorData");
    TitleLabel = new TLabel(this);
    TitleLabel->SetName("TitleLabel");
    TitleLabel->SetCaption("Title:");
    TitleData = new TLabel(this);
    TitleData->SetName("TitleData");
    // An ampersand in a title, as in "Salt & Pepper", is text to show and not the mark of a
    // shortcut letter.
    TitleData->SetShowAccelChar(false);

    RequestsView = new TListView(this);
    RequestsView->SetName("RequestsView");
    RequestsView->SetRowSelect(true);
    RequestsView->SetReadOnly(true);
    RequestsView->AddColumn("Type", 80);
    RequestsView->AddColumn("Status", 80);
    RequestsView->AddColumn("Level", 80);
    RequestsView->AddColumn("Patron Barcode", 150);
    RequestsView->AddColumn("Patron Name", 200);
    RequestsView->AddColumn("Active Status", 80);
    RequestsView->SetMinSize(560, 160);
    RequestsView->OnSelectItem = [this](TObject*, TListItem* item, bool selected) { RowSelected(item, selected); };
    RequestsView->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        // Without Ctrl the arrow keys keep their usual work of moving the selection.
        if (!(shift & ssCtrl)) return;
        if (key == vk::Up) {
            UpButtonClick(this);
            // Clearing the key marks it as handled, so the list does not also move its selection.
            // This happens even when the request could not be moved.
            key = 0;
        } else if (key == vk::Down) {
            DownButtonClick(this);
            key = 0;
        }
    };
    // The first function decides whether a row may be dropped on another, the second carries out
    // the drop. Both capture this window, which is why the destructor switches the dragging off.
    EnableListViewRowDrag(
        RequestsView, [this](TListItem* dragged, TListItem* over) { return CanDrop(dragged, over); },
        [this](TListItem* dragged, TListItem* over) { DropRow(dragged, over); });

    UpButton = NewButton(this, "UpButton", "Up");
    UpButton->OnClick = [this](TObject* s) { UpButtonClick(s); };
    UpButton->SetTabStop(false);
    DownButton = NewButton(this, "DownButton", "Down");
    DownButton->OnClick = [this](TObject* s) { DownButtonClick(s); };
    DownButton->SetTabStop(false);
    SelectionLabel = new TLabel(this);
    SelectionLabel->SetName("SelectionLabel");
    SelectionLabel->SetCaption("Selection");
    InfoScroll = new TScrollBox(this);
    InfoScroll->SetName("InfoScroll");
    InfoScroll->SetEnabled(false);
    InfoScroll->SetMinSize(560, 150);
    InfoLines = new TPanel(this);
    InfoLines->SetName("InfoLines");
    InfoLines->SetBevelOuter(TBevelCut::bvNone);
    {
        // The lines keep their own height at the top; the stretch below them takes up what is left
        // of the box.
        auto& scroll = InfoScroll->SetColumnLayout();
        scroll.Add(InfoLines);
        scroll.AddStretch();
    }
    AddBtn = NewButton(this, "AddBtn", "Add");
    AddBtn->SetDefault(true);
    AddBtn->OnClick = [this](TObject* s) { AddBtnClick(s); };
    ModifyBtn = NewButton(this, "ModifyBtn", "Modify");
    ModifyBtn->OnClick = [this](TObject* s) { ModifyBtnClick(s); };
    DeleteBtn = NewButton(this, "DeleteBtn", "Delete");
    DeleteBtn->OnClick = [this](TObject* s) { DeleteBtnClick(s); };
    CloseButton = NewButton(this, "CloseButton", "Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };

    ReorderRequestAction = new TAction(this);
    ReorderRequestAction->SetName("ReorderRequestAction");
    ReorderRequestAction->SetCaption("Reorder Request");
    ReorderRequestAction->OnExecute = [this](TObject* s) { ReorderRequestActionExecute(s); };
    // The menu entry gets its enabled state from this action, so it is off for a request that
    // cannot be moved and while a reply is awaited.
    ReorderRequestAction->OnUpdate = [this](TObject*) {
        TXarViewReqData* request = RequestOf(RequestsView->GetSelected());
        ReorderRequestAction->SetEnabled(request && Movable(*request) && !underWay_);
    };
    ViewReqMenu = new TPopupMenu(this);
    ViewReqMenu->SetName("ViewReqMenu");
    PatronRecordItemMenu = NewMenuItem(ViewReqMenu, this, "PatronRecordItemMenu", "Patron Record");
    PatronActivityItemMenu = NewMenuItem(ViewReqMenu, this, "PatronActivityItemMenu", "Patron Activity");
    PatronAccountItemMenu = NewMenuItem(ViewReqMenu, this, "PatronAccountItemMenu", "Patron Account");
    auto* itemSeparator = NewMenuItem(ViewReqMenu, this, "ItemMenuSeparator", "-");
    ItemRecordItemMenu = NewMenuItem(ViewReqMenu, this, "ItemRecordItemMenu", "Item Record");
    BibliographicRecordMenuItem = NewMenuItem(ViewReqMenu, this, "BibliographicRecordMenuItem", "Bibliographic Record");
    NewMenuItem(ViewReqMenu, this, "PrintSaveEmailSeparator", "-");
    PrintMenuItem = NewMenuItem(ViewReqMenu, this, "PrintMenuItem", "Print...");
    SaveMenuItem = NewMenuItem(ViewReqMenu, this, "SaveMenuItem", "Save...");
    EmailMenuItem = NewMenuItem(ViewReqMenu, this, "EmailMenuItem", "E-mail...");
    NewMenuItem(ViewReqMenu, this, "Separator", "-");
    ReorderMenuItem = NewMenuItem(ViewReqMenu, this, "ReorderMenuItem", "Reorder Request");
    ReorderMenuItem->SetAction(ReorderRequestAction);
    RequestsView->SetPopupMenu(ViewReqMenu);
    // The entries depend on what the selected request carries: no patron barcode hides the three
    // patron entries, no item barcode the item entry. The separator shows only with entries on
    // both sides of it. Without a selection all five entries are hidden.
    ViewReqMenu->OnPopup = [this, itemSeparator](TObject*) {
        TXarViewReqData* request = RequestOf(RequestsView->GetSelected());
        const bool patron = request && !request->PatronBarcode.empty();
        const bool item = request && !request->ItemBarcode.empty();
        for (TMenuItem* entry : {PatronRecordItemMenu, PatronActivityItemMenu, PatronAccountItemMenu})
            entry->SetVisible(patron);
        itemSeparator->SetVisible(item && patron);
        ItemRecordItemMenu->SetVisible(item);
        BibliographicRecordMenuItem->SetVisible(request != nullptr);
    };
    // Opens the patron window through the registry, so this code needs no direct call to it; the
    // page travels as Kind and the barcode as the only mark. If no such window is registered the
    // click does nothing.
    const auto patronPage = [this](int page) {
        TXarViewReqData* request = RequestOf(RequestsView->GetSelected());
        if (!request) return;
        TWindowRequest open;
        open.ClassName = "TCircPatInfoForm";
        open.Kind = page;
        open.Connection = Connection;
        open.Marks = {request->PatronBarcode};
        if (IsWindowRegistered(open.ClassName)) OpenModuleWindow(open);
    };
    PatronRecordItemMenu->OnClick = [patronPage](TObject*) { patronPage(1); };
    PatronActivityItemMenu->OnClick = [patronPage](TObject*) { patronPage(2); };
    PatronAccountItemMenu->OnClick = [patronPage](TObject*) { patronPage(3); };
    ItemRecordItemMenu->OnClick = [this](TObject*) {
        TXarViewReqData* request = RequestOf(RequestsView->GetSelected());
        if (!request) return;
        // Without an installed item window service the click has no effect.
        if (auto service = GetItemWindowService())
            service->ShowItem(request->ItemBarcode, "127", nullptr, nullptr, Connection, nullptr);
    };
    BibliographicRecordMenuItem->OnClick = [this](TObject*) {
        TXarViewReqData* request = RequestOf(RequestsView->GetSelected());
        if (!request || !Connection) return;
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 5, 12101,
                                                            std::to_string(request->BibId));
        TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
    };
    PrintMenuItem->OnClick = [this](TObject*) { DoOutput(cmPrint); };
    SaveMenuItem->OnClick = [this](TObject*) { DoOutput(cmSave); };
    EmailMenuItem->OnClick = [this](TObject*) { DoOutput(cmEmail); };

    auto& layout = SetColumnLayout();
    auto& heading = layout.AddForm();
    heading.AddRow(AuthorLabel, AuthorData);
    heading.AddRow(TitleLabel, TitleData);
    auto& list = layout.AddRow();
    list.Add(RequestsView, 1);
    auto& arrows = list.AddColumn();
    arrows.AddStretch();
    arrows.Add(UpButton);
    arrows.Add(DownButton);
    arrows.AddStretch();
    layout.Add(SelectionLabel);
    layout.Add(InfoScroll, 1);
    auto& buttons = layout.AddRow();
    buttons.AddStretch();
    buttons.Add(AddBtn);
    buttons.Add(ModifyBtn);
    buttons.Add(DeleteBtn);
    buttons.Add(CloseButton);

    // Closing frees the form instead of merely hiding it. Search relies on this when it closes an
    // older window for the same requests.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    if (!TPatronEditorParameters::IsEnabled()) {
        // The "Active Status" column goes when the patron editor is off.
        RequestsView->GetColumn(5).Width = 0;
        // The column keeps its place at width 0, so FillList can go on adding its texts in the
        // same order whether or not the column shows.
        RequestsView->UpdateColumns();
    }
}

TCircItemReqForm::~TCircItemReqForm()
{
    *alive_ = false;
    // The "New Request" dialog is given this window as its callback; that pointer must be dropped
    // before the window is gone.
    TCircNewReqDlg::ForgetCallback(this);
    // The drag functions capture this window as well and must not be called after it.
    DisableListViewRowDrag(RequestsView);
}

std::string TCircItemReqForm::Text(const std::string& key) const
{
    return RequestWindowText("TCircItemReqForm", key, FormDefaults());
}

// A row carries a bare pointer to an entry of requests_. It holds only until the next Search
// replaces the entries, so it must not be kept across a reload.
TXarViewReqData* TCircItemReqForm::RequestOf(const TListItem* item) const
{
    return item ? static_cast<TXarViewReqData*>(item->GetData()) : nullptr;
}

// Loads or reloads the window: runs the search, takes over the entries of the single record, fills
// the list and shows the window if it is not yet visible. It is used for the first opening and
// again after each successful change. False means that nothing usable came back; a window that was
// never shown is then released, while after an unreadable record a visible one stays open.
bool TCircItemReqForm::Search(int target, const std::string& identifier)
{
    if (!Connection) return false;
    target_ = target;
    identifier_ = identifier;
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), ":VIEWREQ", identifier_,
                                                      target_, kCircViewReqSyntax);
    // The code below goes straight on to the result, so the search has to be complete when this
    // returns.
    search->Execute();
    SetControlsEnabled(true);
    // A failed search releases the form even when it is already visible.
    if (search->Failed()) {
        Release();
        return false;
    }
    try {
        // The answer is one record holding the whole queue, not one record per request, so any
        // other count is an error.
        if (search->GetResultCount() != 1)
            throw Exception("Incorrect number of records were found=" + std::to_string(search->GetResultCount()));
        auto* record = dynamic_cast<TXarRecCircViewReq*>(search->FindRecord(1));
        if (!record) throw Exception("Invalid ViewReq record syntax!");
        // The server's own identifier and target replace the ones asked for. The comparison with
        // other windows, the caption and later requests and reloads all use these values.
        identifier_ = record->GetText(3);
        target_ = record->GetField(1);
        // One window per target and identifier: the newest stays.
        for (TForm* form : Screen().GetForms()) {
            auto* other = dynamic_cast<TCircItemReqForm*>(form);
            // Without the test for this window a reload would close the window being reloaded.
            if (other && other != this && other->target_ == target_ && other->identifier_ == identifier_)
                other->Close();
        }
        std::string caption;
        // The target tells what the identifier names: 101 a bibliographic record, 127 an item, 104
        // a holding. Anything else gets the general caption.
        if (target_ == 101) caption = Text("ViewRequestsForBib");
        else if (target_ == 127) caption = Text("ViewRequestsForItem");
        else if (target_ == 104) caption = "View Requests For Holding";
        else caption = Text("ViewRequestsFor");
        SetCaption(caption + " " + identifier_);
        UpdateCaption();
        AuthorData->SetCaption(record->GetText(1));
        TitleData->SetCaption(record->GetText(2));
        // Replacing requests_ drops the old entries the rows still point at, so FillList has to
        // follow before any row's data is read.
        requests_ = record->TakeEntries(Connection);
        if (GetVisible()) FillList();
        else {
            FillList();
            Show();
        }
        // Shown after the list is filled, so the user reads the messages with the requests already
        // in the window.
        if (record->GetField(2) > 0) ShowCirculationMessages(Connection, MessageRefsOf(record->Messages()), false);
        UpdateButtons();
        SelectRequest(selectedRequestNumber_);
    } catch (const std::exception& e) {
        // Errors end here as a message and a false result; callers need not catch anything thrown
        // while the record is read.
        MessageDlg("ViewReq: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        if (!GetVisible()) Release();
        return false;
    }
    return true;
}

// Rebuilds the rows from requests_ in the same order, so row i always stands for requests_[i];
// MoveRow depends on that. The caption is the first column and the sub-items follow in the order
// in which the constructor added the columns.
void TCircItemReqForm::FillList()
{
    TListItems& items = RequestsView->GetItems();
    items.BeginUpdate();
    items.Clear();
    for (const auto& request : requests_) {
        TListItem* row = items.Add();
        row->SetData(request.get());
        row->SetCaption(RequestTypeText(*request));
        row->GetSubItems().Add(RequestStatusText(*request));
        row->GetSubItems().Add(RequestLevelText(*request));
        row->GetSubItems().Add(request->PatronBarcode);
        row->GetSubItems().Add(request->PatronName);
        // Only an inactive request gets a text here; an active one leaves the column blank.
        row->GetSubItems().Add(request->Active ? std::string() : CircObjText(CircRequestActivityKey(false)));
    }
    items.EndUpdate();
    SelectRequest(selectedRequestNumber_);
    // The remembered request may be gone, for example after a delete, or none was remembered yet.
    // Then the first row is selected and remembered instead. An empty list is left without a
    // selection.
    if (!RequestsView->GetSelected() && items.GetCount() > 0) {
        RequestsView->SetSelected(items.GetItem(0));
        selectedRequestNumber_ = RequestOf(items.GetItem(0))->RequestNumber;
        if (RequestsView->CanFocus()) SetActiveControl(RequestsView);
    }
    // Called directly so that the details are filled even if selecting the row raised no event.
    if (TListItem* selected = RequestsView->GetSelected()) ShowDetails(selected);
    UpdateButtons();
}

// Finds the row by request number, since positions change with every reload. If no row has the
// number, the selection and the details stay as they are.
void TCircItemReqForm::SelectRequest(int requestNumber)
{
    TListItems& items = RequestsView->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (RequestOf(items.GetItem(i))->RequestNumber == requestNumber) {
            RequestsView->SetSelected(items.GetItem(i));
            items.GetItem(i)->MakeVisible();
            ShowDetails(items.GetItem(i));
            return;
        }
}

// Keeps details, buttons and the remembered number in step with the list. A change of selection
// may report the row that is left as well as the new one, so the details are cleared only when no
// row is selected at all.
void TCircItemReqForm::RowSelected(TListItem* item, bool selected)
{
    // While a reply is awaited the remembered number must stay, because it finds the row again
    // after the reload.
    if (underWay_) return;
    UpdateButtons();
    if (selected && item) {
        ShowDetails(item);
        selectedRequestNumber_ = RequestOf(item)->RequestNumber;
    } else if (!RequestsView->GetSelected()) {
        // An empty set of lines clears the details, and the label reads, say, "0/12". The
        // remembered number is kept.
        TItemDataList none;
        LayOutInfoLines(*InfoLines, none, InfoScroll->GetWidth());
        SelectionLabel->SetCaption(Text("CurrentSelection") + " 0/" + std::to_string(requests_.size()));
    }
}

void TCircItemReqForm::ShowDetails(TListItem* item)
{
    TXarViewReqData* request = RequestOf(item);
    if (!request) return;
    TItemDataList lines;
    request->GetInfoLines(lines);
    TInfoLayoutOptions options;
    options.AtLeastMinimum = false;
    options.CaptionPrefix = "Label";
    options.ValuePrefix = "Data";
    // The layout returns the height it used, which becomes the panel's minimum height inside the
    // scroll box.
    const int height = LayOutInfoLines(*InfoLines, lines, InfoScroll->GetWidth(), options);
    InfoLines->SetMinSize(0, height);
    // Rows count from 0 and the label from 1: the third of twelve requests reads "3/12".
    SelectionLabel->SetCaption(Text("CurrentSelection") + " " + std::to_string(item->GetIndex() + 1) + "/" +
                               std::to_string(requests_.size()));
}

// Modify, Delete and the details need a selected row and no request under way, so both conditions
// are folded into one flag.
void TCircItemReqForm::UpdateButtons()
{
    const bool selected = RequestsView->GetSelected() != nullptr && !underWay_;
    ModifyBtn->SetEnabled(selected);
    DeleteBtn->SetEnabled(selected);
    InfoScroll->SetEnabled(selected);
    // The flag is also false during a send, hence the second test: the focus goes to Add only when
    // really no row is selected, not each time a request is sent.
    if (!selected && !underWay_ && AddBtn->CanFocus()) SetActiveControl(AddBtn);
}

// Locks the window during a send and unlocks it afterwards. Modify, Delete and the details are not
// in the list below because they also depend on the selection; UpdateButtons sets them.
void TCircItemReqForm::SetControlsEnabled(bool enabled)
{
    // Set before UpdateButtons runs, which reads it.
    underWay_ = !enabled;
    for (TControl* control : std::initializer_list<TControl*>{AddBtn, CloseButton, RequestsView, UpButton, DownButton})
        control->SetEnabled(enabled);
    UpdateButtons();
}

// The one rule on status for the Up and Down buttons and for the reorder command, asked of both
// the request and the one whose place it takes.
bool TCircItemReqForm::Movable(const TXarViewReqData& request) const
{
    return request.Status == 1 || request.Status == 5;
}

// Starts a request for an existing entry with the values it has now, so that a modify or move
// carries them along. The caller adds what its action needs besides: Modify the group and fee
// exemption, a move the new priority in field 8. Field 6 holds the action.
std::unique_ptr<TXarHRLPRequest> TCircItemReqForm::RequestFor(const TXarViewReqData& request, int action)
{
    auto made = std::make_unique<TXarHRLPRequest>(Connection);
    made->SetField(2, target_);
    made->SetText(2, identifier_);
    made->SetField(7, request.RequestNumber);
    made->SetText(1, request.PatronBarcode);
    made->SetField(1, request.Level);
    made->SetField(3, request.RequestType);
    made->SetExpireDate(request.ExpireDateTime);
    made->SetField(4, request.MinPeriod);
    made->SetField(5, request.PickupLocation);
    made->SetField(6, action);
    return made;
}

// The dialog gets this window as its callback. It hands the finished request to SubmitRequest, so
// the answer comes back here and the list is reloaded.
void TCircItemReqForm::AddBtnClick(TObject*)
{
    if (underWay_) return;
    try {
        auto request = std::make_unique<TXarHRLPRequest>(Connection);
        request->SetField(2, target_);
        request->SetText(2, identifier_);
        request->SetField(6, haPlace);
        // Field 1 is the level, the same field RequestFor fills from an entry: 1 when the window
        // shows a bibliographic record, 2 for an item or a holding.
        request->SetField(1, target_ == 101 ? 1 : 2);
        ShowNewRequestDialog(Connection, std::move(request), false, this);
    } catch (const std::exception& e) {
        MessageDlg("ViewReq: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

// Opens the same dialog as Add, filled from the selected entry. Nothing is sent until the dialog
// calls SubmitRequest.
void TCircItemReqForm::ModifyBtnClick(TObject*)
{
    TXarViewReqData* selected = RequestOf(RequestsView->GetSelected());
    if (!selected || underWay_) return;
    try {
        auto request = RequestFor(*selected, haModify);
        request->SetField(9, selected->RequestGroup);
        request->SetFeeExempt(selected->FeeExempt != 0);
        ShowNewRequestDialog(Connection, std::move(request), volumeChoice_, this);
    } catch (const std::exception& e) {
        MessageDlg("ViewReq: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

// Sends the delete directly, without the dialog, once the user has confirmed it. Any answer but
// Yes leaves the request alone.
void TCircItemReqForm::DeleteBtnClick(TObject*)
{
    TXarViewReqData* selected = RequestOf(RequestsView->GetSelected());
    if (!selected || underWay_) return;
    if (MessageDlg(Text("ConfirmDelete"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    try {
        // Target, identifier and request number are enough to name the request, so the patron and
        // the other values are not filled in.
        auto request = std::make_unique<TXarHRLPRequest>(Connection);
        request->SetField(2, target_);
        request->SetText(2, identifier_);
        request->SetField(7, selected->RequestNumber);
        request->SetField(6, haDelete);
        Send(std::move(request));
    } catch (const std::exception& e) {
        MessageDlg("ViewReq: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

// The request belongs to the caller and comes only as a reference. Send needs one it can keep
// until the reply, so a copy is made.
void TCircItemReqForm::SubmitRequest(TXarHRLPRequest& request)
{
    auto copy = std::make_unique<TXarHRLPRequest>(Connection);
    copy->CopyFrom(request);
    Send(std::move(copy));
}

// The single way out for each change made in this window. It takes over the request, locks the
// controls and returns without waiting; HandleReply goes on when the answer arrives. Without a
// connection the request is dropped and the window stays usable.
void TCircItemReqForm::Send(std::unique_ptr<TXarHRLPRequest> request)
{
    if (!Connection) return;
    SetControlsEnabled(false);
    // Kept in a member, so the message lives on after this function has returned.
    pending_ = std::move(request);
    // The reply can arrive after the window was closed. The callback holds only a weak pointer:
    // the lock fails once the form is gone, and the flag is already false while its destructor
    // runs. It must test both before touching any member.
    std::weak_ptr<bool> alive = alive_;
    try {
        Connection->SendAsync(*pending_, [this, alive](TObject*, std::unique_ptr<TXarMessage> reply) {
            const auto flag = alive.lock();
            if (!flag || !*flag) return;
            HandleReply(std::move(reply));
        });
    } catch (const std::exception& e) {
        // No reply will come after a failed send, so the window is unlocked here.
        SetControlsEnabled(true);
        MessageDlg("ViewReq: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

// Unlocks the window first, so that it stays usable whichever way the answer turns out. It then
// reloads the list on success and selects the remembered request again.
void TCircItemReqForm::HandleReply(std::unique_ptr<TXarMessage> reply)
{
    SetControlsEnabled(true);
    try {
        auto* placed = dynamic_cast<TXarHRLPResponse*>(reply.get());
        // An empty reply fails the cast too and ends in the same message.
        if (!placed) throw Exception("Incorrect PDU Response!");
        if (placed->ReportFailure(Text("UnsuccessfulHRLP"))) {
            // The failure has been reported and the list is not reloaded; only the selection and
            // its details are restored.
            SelectRequest(selectedRequestNumber_);
            return;
        }
        THRLPUtils::HandleResponse(*placed, "TCircItemReqForm", false, true);
        // A reply may name the request it concerns, and that one is then selected after the
        // reload, for example a newly placed one. With -1 the number remembered before stays.
        if (placed->GetField(4) != -1) selectedRequestNumber_ = placed->GetField(4);
        // The rows are fetched anew rather than changed in place, so that order, status and
        // priorities are the server's.
        Search(target_, identifier_);
    } catch (const std::exception& e) {
        MessageDlg("ViewReq: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
        if (!GetVisible()) Close();
    }
    SelectRequest(selectedRequestNumber_);
}

// ------------------------------------------------------------------ Moving

void TCircItemReqForm::UpButtonClick(TObject*)
{
    const int index = RequestsView->GetItemIndex();
    TListItems& items = RequestsView->GetItems();
    // The index is -1 without a selection and 0 for the top row; neither has a row above it.
    if (!underWay_ && index > 0) {
        TXarViewReqData* request = RequestOf(items.GetItem(index));
        TXarViewReqData* above = RequestOf(items.GetItem(index - 1));
        // Neighbours in different queues are never swapped, and both must be movable: the one
        // above would otherwise be overtaken.
        if (request->Queue == above->Queue && Movable(*request) && Movable(*above)) {
            MoveRow(index, index - 1);
            return;
        }
    }
    // When no move is possible the focus just returns to the list, without a message.
    if (RequestsView->CanFocus()) SetActiveControl(RequestsView);
}

void TCircItemReqForm::DownButtonClick(TObject*)
{
    const int index = RequestsView->GetItemIndex();
    TListItems& items = RequestsView->GetItems();
    // The counterpart of the Up button: the last row has no row below it, and an index of -1 stops
    // here too.
    if (!underWay_ && index >= 0 && index + 1 < items.GetCount()) {
        TXarViewReqData* request = RequestOf(items.GetItem(index));
        TXarViewReqData* below = RequestOf(items.GetItem(index + 1));
        if (request->Queue == below->Queue && Movable(*request) && Movable(*below)) {
            MoveRow(index, index + 1);
            return;
        }
    }
    if (RequestsView->CanFocus()) SetActiveControl(RequestsView);
}

// Asked for each row the mouse passes over as well as at the drop, so it only looks and changes
// nothing. A row cannot be dropped on itself, on another queue or while a reply is awaited.
bool TCircItemReqForm::CanDrop(const TListItem* dragged, const TListItem* over) const
{
    const TXarViewReqData* from = RequestOf(dragged);
    const TXarViewReqData* to = RequestOf(over);
    return !underWay_ && from && to && from != to && from->Queue == to->Queue && from->Status == 1 && to->Status == 1;
}

void TCircItemReqForm::DropRow(TListItem* dragged, TListItem* over)
{
    // Checked once more at the drop itself, because MoveRow tests only the positions and not queue
    // or status.
    if (!CanDrop(dragged, over)) return;
    MoveRow(dragged->GetIndex(), over->GetIndex());
}

// Moves the selected request to a position the user types in. Unlike the arrow buttons it can jump
// over several rows, and it explains a refusal with a message.
void TCircItemReqForm::ReorderRequestActionExecute(TObject*)
{
    const int index = RequestsView->GetItemIndex();
    if (index < 0 || underWay_) return;
    auto* dialog = Create<TReorderRequestForm>(this);
    // The dialog counts positions from 1, the list from 0.
    dialog->SetCurrentPosition(index + 1);
    const bool ok = dialog->ShowModal() == mrOk;
    // Read before the dialog is freed.
    const int position = dialog->GetNewPosition();
    TComponent::Free(dialog);
    if (!ok) return;
    const int count = RequestsView->GetItems().GetCount();
    // A position past the end means the last row: 50 in a list of 8 gives row 7.
    const int to = std::min(position, count) - 1;
    TXarViewReqData* request = RequestOf(RequestsView->GetItems().GetItem(index));
    TXarViewReqData* there = RequestOf(RequestsView->GetItems().GetItem(to));
    if (to == index) return;
    // The row now at the target decides: it must be in the same queue, and both requests must be
    // movable.
    if (request->Queue != there->Queue || !Movable(*request) || !Movable(*there)) {
        MessageDlg(kCannotMoveRequest, TMsgDlgType::mtError, mbOK);
        if (RequestsView->CanFocus()) SetActiveControl(RequestsView);
        return;
    }
    MoveRow(index, to);
}

// Works out the new priority and sends it; neither requests_ nor the rows are changed here, and
// the list shows the new order only after the reload. Positions outside the list and a move to the
// same place are ignored. Queue and status are the caller's to check.
void TCircItemReqForm::MoveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= static_cast<int>(requests_.size()) ||
        to >= static_cast<int>(requests_.size()))
        return;
    // The list in its new order: the moved request at to.
    std::vector<TXarViewReqData*> order;
    for (const auto& request : requests_) order.push_back(request.get());
    // Taking the request out before putting it in makes to its final position. In A B C D, moving
    // row 3 to 1 gives A D B C, between A and B; moving row 0 to 2 gives B C A D, between C and D.
    TXarViewReqData* moved = order[static_cast<size_t>(from)];
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, moved);
    const TXarViewReqData* above = to > 0 ? order[static_cast<size_t>(to - 1)] : nullptr;
    const TXarViewReqData* below = to + 1 < static_cast<int>(order.size()) ? order[static_cast<size_t>(to + 1)] : nullptr;
    // Only neighbours of the same queue count. At the edge of a queue the next row belongs to
    // another one, whose priorities say nothing about this one.
    const bool hasPrev = above && above->Queue == moved->Queue;
    const bool hasNext = below && below->Queue == moved->Queue;
    const int64_t priority =
        RequestMidpointPriority(hasPrev, hasPrev ? above->Priority : 0, hasNext, hasNext ? below->Priority : 0);
    try {
        auto request = RequestFor(*moved, haMove);
        request->SetField(8, priority);
        // Remembered before sending, so that the reload selects the moved request wherever it now
        // stands. After a drag it need not have been the selected row.
        selectedRequestNumber_ = moved->RequestNumber;
        Send(std::move(request));
    } catch (const std::exception& e) {
        MessageDlg("ViewReq: " + std::string(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

// ------------------------------------------------------------------ Output

void TCircItemReqForm::DoOutput(int command)
{
    // The commands run while the window waits, so the set may point at its rows.
    auto data = std::make_shared<TCircRequestsExportDataSet>(target_, Connection, &requests_, TitleData->GetCaption(),
                                                             AuthorData->GetCaption(), identifier_);
    // Without an installed output service the command does nothing.
    if (auto output = GetRecordOutput()) output->Output(command, std::move(data));
}

// ------------------------------------------------------------------ Openers

TCircItemReqForm* ShowItemRequests(TConnection* connection, const std::string& itemBarcode)
{
    // The one opener that sets the volume choice, which ModifyBtnClick passes on to the dialog.
    return OpenRequests(connection, 127, itemBarcode, true);
}

// The search takes its identifier as text, so the number is converted; the volume choice stays
// off.
TCircItemReqForm* ShowBibRequests(TConnection* connection, int32_t bibId)
{
    return OpenRequests(connection, 101, std::to_string(bibId), false);
}

TCircItemReqForm* ShowHoldingsRequests(TConnection* connection, int32_t holdingsId)
{
    return OpenRequests(connection, 104, std::to_string(holdingsId), false);
}

namespace {

// The catalogue's request windows: "New Request" from the item list and the
// holdings view; the rest goes on to the service installed before.
class TRequestDeskService : public ICircDeskWindowService {
public:
    // The service installed before may be missing, so each call passed on tests for it first.
    explicit TRequestDeskService(std::shared_ptr<ICircDeskWindowService> next) : next_(std::move(next)) {}
    void ShowNewRequestDialog(TConnection* connection, std::unique_ptr<TXarHRLPRequest> request, TObject*,
                              int) override
    {
        // The qualified name is needed because the member of the same name hides the free
        // function. No callback is given, as no request window is waiting for the result.
        halvex::ShowNewRequestDialog(connection, std::move(request), false, nullptr);
    }
    void SearchPatronActivity(TConnection* connection, const std::string& term, const std::string& use,
                              const std::string& suffix, const std::string& syntax) override
    {
        if (next_) next_->SearchPatronActivity(connection, term, use, suffix, syntax);
    }

private:
    std::shared_ptr<ICircDeskWindowService> next_;
};

// Takes over a single link of the check-out window, the one to an item's requests. The other links
// go on to the object installed before, or do nothing if there was none.
class TRequestCkOutLinks : public ICkOutWindowLinks {
public:
    explicit TRequestCkOutLinks(std::shared_ptr<ICkOutWindowLinks> next) : next_(std::move(next)) {}
    void ShowPatron(TConnection* connection, int page, const std::string& barcode) override
    {
        if (next_) next_->ShowPatron(connection, page, barcode);
    }
    void ShowItem(TConnection* connection, const std::string& barcode) override
    {
        if (next_) next_->ShowItem(connection, barcode);
    }
    void ShowItemRequests(TConnection* connection, const std::string& barcode) override
    {
        // Without the qualification this would call the method itself, without end.
        halvex::ShowItemRequests(connection, barcode);
    }
    void OpenGroupWindow(TCircCkOutForm& opener, const TXarCkOutResponse& reply,
                         const std::vector<std::string>& items) override
    {
        if (next_) next_->OpenGroupWindow(opener, reply, items);
    }
    void OpenRenewSession(TCircCkOutForm& opener, const TXarCkOutResponse& reply) override
    {
        if (next_) next_->OpenRenewSession(opener, reply);
    }

private:
    std::shared_ptr<ICkOutWindowLinks> next_;
};

}  // namespace

// Puts the two objects above in front of whatever is installed. The services they pass calls on to
// should therefore be installed first, or a later one would take their place.
void InstallRequestWindows()
{
    // When ours is already the installed one it is not wrapped again, so a second call does not
    // lengthen the chain.
    if (!std::dynamic_pointer_cast<TRequestDeskService>(GetCircDeskWindowService()))
        SetCircDeskWindowService(std::make_shared<TRequestDeskService>(GetCircDeskWindowService()));
    if (!std::dynamic_pointer_cast<TRequestCkOutLinks>(GetCkOutWindowLinks()))
        SetCkOutWindowLinks(std::make_shared<TRequestCkOutLinks>(GetCkOutWindowLinks()));
    // Check In opens the requests of an item through the registry.
    RegisterWindowFactory("TCircViewRequestsForm", [](TComponent*, const TWindowRequest& request) -> TForm* {
        // The first mark is the item barcode; without one no window is opened. The owner passed in
        // is not used, since OpenRequests chooses its own.
        if (request.Marks.empty()) return nullptr;
        return halvex::ShowItemRequests(request.Connection, request.Marks.front());
    });
}

void RemoveRequestWindows()
{
    RegisterWindowFactory("TCircViewRequestsForm", nullptr);
}

}  // namespace halvex
