/*
 * Searches for stack requests in one of two ways, lists them in a tree and opens the focused one
 * in its details window. SearchButtonClick gathers the term and the filters, and IsBrowseUse then
 * picks a browse, whose rows hold their records, or a keyword search, whose rows are bare
 * positions until fetched. The flag keyword_ tells which of the two the tree shows, and paging,
 * skipping and sorting branch on it. The functions at the end set the connection and any starting
 * id before they show the form, because FormShow reads them to run a first search.
 */
#include "client/circ/asr/asr_request_browse.h"

#include "client/circ/asr/asr_caption_fit.h"
#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_request_details.h"
#include "client/circ/asr/asr_search_filters_frame.h"
#include "client/circ/asr/asr_services.h"
#include "client/opac/headings/browse_skip_form.h"
#include "client/opac/search/sort_result_set.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

struct TSearchType {
    const char* Name;
    int Use;
};

// The order is that of the combo. FormShow picks entries by their exact names, so renaming
// "Author", "Bib Id", "Item Id" or "Item Barcode" here means changing it there as well; the use
// number travels as the object of the combo entry.
const TSearchType kSearchTypes[] = {
    {"Author", 1003},        {"Title", 4},          {"Bib Id", 12101},        {"Item Barcode", 12127},
    {"Item Call Number", 6307}, {"Item Id", 12128}, {"Patron Barcode", 12126}, {"Patron Id", 12105},
    {"Patron Name", 1},      {"Request Id", 12},    {"Filter Only", kUseFilterOnly},
};

// The sort use of each column, in column order.
const int kColumnUses[] = {12127, 6303, 6305, 6304, 6300, 1003, 4, 2004, 12126, 12};

// Author, title, patron name and item call number are browsed. The barcodes, the ids and the
// filter-only choice fall through to the keyword search, as does -1 when no type is chosen.
bool IsBrowseUse(int use) { return use == 1 || use == 4 || use == 1003 || use == 6307; }

// Serves both as the number of keyword records fetched at a time and as the step of the page
// buttons in a keyword list.
constexpr int kPageRows = 10;

// A keyword row: its result position (from 1); the record once fetched.
struct TKeywordRow {
    // The record itself is not kept here. RowOf looks it up in search_ by this number on each
    // call, so a row needs no change when records are fetched or cleared.
    std::uint32_t Position = 0;
};

// The main form owns the window when there is one, otherwise the application does. The casts give
// both branches the common type that the conditional needs.
TComponent* BrowseOwner()
{
    TForm* main = Application().GetMainForm();
    return main ? static_cast<TComponent*>(main) : static_cast<TComponent*>(&Application());
}

TButton* BrowseButton(TComponent* owner, const char* name, const char* caption, int help)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetHelpContext(help);
    return button;
}

}  // namespace

// Builds and wires the controls but fills in nothing that depends on the connection, which is set
// after construction; FormShow does that part. The filters_ object made here is later handed to
// the filters frame and to each browse.
TASRRequestBrowseForm::TASRRequestBrowseForm(TComponent* owner)
    : THalvexForm(owner), filters_(std::make_shared<TASRSearchFiltersManager>())
{
    SetUniqueName("ASRRequestBrowseForm");
    SetCaption("Search Stack Requests");
    SetHelpContext(2168);
    SetMinSize(800, 516);
    SetPosition(TPosition::poScreenCenter);
    // Each text is a component of the form, found by its name through Message. SearchButtonClick
    // uses the text of a search error as such a name, so these keys are not free to change on
    // their own.
    for (const auto& [name, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NoSearchTerm", "You must enter a search term first."},
             {"NoFilters", "You must specify at least one filter when searching by filter only."},
             {"NoRecords", "No Records to Display"},
             {"NoRequestsToView", "No Request To View"}})
        new TMessageString(this, name, caption);

    SearchTypeLabel = new TLabel(this);
    SearchTypeLabel->SetName("SearchTypeLabel");
    SearchTypeLabel->SetCaption("Search Type");
    BrowseTypeCombo = new TComboBox(this);
    BrowseTypeCombo->SetName("BrowseTypeCombo");
    BrowseTypeCombo->SetStyle(TComboBoxStyle::csDropDownList);
    BrowseTypeCombo->SetHelpContext(2169);
    BrowseTypeCombo->SetMinSize(160, 0);
    SearchTypeLabel->SetFocusControl(BrowseTypeCombo);
    BrowseTermCombo = new TComboBox(this);
    BrowseTermCombo->SetName("BrowseTermCombo");
    BrowseTermCombo->SetStyle(TComboBoxStyle::csDropDown);
    BrowseTermCombo->SetHelpContext(2170);
    BrowseTermCombo->SetMinSize(300, 0);
    SearchButton = BrowseButton(this, "SearchButton", "Search", 2171);
    SearchButton->SetDefault(true);
    SearchButton->OnClick = [this](TObject* s) { SearchButtonClick(s); };

    SearchFiltersFrame = new TSearchFiltersFrame(this);

    RequestTree = new TStringTree(this);
    RequestTree->SetName("RequestTree");
    RequestTree->SetHelpContext(2180);
    RequestTree->SetHeaderVisible(true);
    RequestTree->SetRowSelect(true);
    RequestTree->SetMultiSelect(true);
    // The column order is shared by three places: this list, the switch in OnGetText and
    // kColumnUses. A column added or moved in one must be changed in the others, or the cells and
    // the sorting no longer match the headings.
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, int>>{
             {"Item Barcode", 110}, {"Due", 120}, {"From", 110}, {"To", 110}, {"Status", 100},
             {"Author", 120}, {"Title", 160}, {"Patron Name", 120}, {"Patron Barcode", 100}, {"Request ID", 80}})
        RequestTree->AddColumn(caption, width);
    RequestTree->SetMinSize(600, 200);
    // A keyword row whose record has not been fetched gives no row here, and its text is left as
    // it came in. FetchFrom invalidates the nodes after fetching so that they ask again.
    RequestTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const auto row = RowOf(node);
        if (!row) return;
        switch (column) {
        case 0: text = row->GetItemBarcode(); break;
        case 1: text = row->GetDueText(); break;
        case 2: text = row->GetFromText(); break;
        case 3: text = row->GetToText(); break;
        case 4: text = row->GetStatusText(); break;
        case 5: text = row->GetAuthor(); break;
        case 6: text = row->GetTitle(); break;
        case 7: text = row->GetPatronName(); break;
        case 8: text = row->GetPatronBarcode(); break;
        case 9: text = row->GetRequestIDText(); break;
        default: break;
        }
    };
    // A keyword row not fetched yet is fetched, with the nine after it, when
    // the list reaches it.
    RequestTree->OnFocusChanged = [this](TObject*, TVirtualNode* node) {
        // RowOf is tested first so that moving among rows already fetched costs no request. The
        // page buttons rely on this too: they only move the focus, and this handler gets the
        // records.
        if (keyword_ && node && !RowOf(node)) FetchFrom(node->Index());
    };
    RequestTree->OnHeaderClick = [this](TObject*, int column) { RequestTreeHeaderClick(column); };
    RequestTree->OnDblClick = [this](TObject* s) { ViewDetailsButtonClick(s); };
    // Return in the list opens the request, not a new search.
    RequestTree->OnEnter = [this](TObject*) { SearchButton->SetDefault(false); };
    RequestTree->OnExit = [this](TObject*) { SearchButton->SetDefault(true); };
    RequestTree->OnKeyDown = [this](TObject* s, TKey& key, TShiftState) {
        if (key == vk::Return) {
            // Clearing the key keeps it from being handled a second time after the details have
            // been opened.
            key = 0;
            ViewDetailsButtonClick(s);
        }
    };

    ViewDetailsButton = BrowseButton(this, "ViewDetailsButton", "View Details", 2183);
    ViewDetailsButton->OnClick = [this](TObject* s) { ViewDetailsButtonClick(s); };
    PageUpButton = BrowseButton(this, "PageUpButton", "Page Up", 2181);
    PageUpButton->OnClick = [this](TObject* s) { PageUpButtonClick(s); };
    PageDownButton = BrowseButton(this, "PageDownButton", "Page Down", 2182);
    PageDownButton->OnClick = [this](TObject* s) { PageDownButtonClick(s); };
    SkipButton = BrowseButton(this, "SkipButton", "Skip", 2268);
    SkipButton->OnClick = [this](TObject* s) { SkipButtonClick(s); };
    CloseButton = BrowseButton(this, "CloseButton", "Close", 1000);
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](TObject*) { Close(); };
    // Nothing is listed yet, so these wait for SetButtons to find rows. Search and Close stay
    // available.
    for (TButton* button : {ViewDetailsButton, PageUpButton, PageDownButton, SkipButton}) button->SetEnabled(false);

    auto& column = SetColumnLayout();
    for (TControl* control : std::initializer_list<TControl*>{SearchButton, ViewDetailsButton, PageUpButton,
                                                              PageDownButton, SkipButton, CloseButton})
        asr_caption_fit::KeepCaptionWhole(control);
    auto& top = column.AddRow();
    top.Add(SearchTypeLabel);
    top.Add(BrowseTypeCombo);
    top.Add(BrowseTermCombo);
    top.Add(SearchButton);
    top.AddStretch();
    column.Add(SearchFiltersFrame);
    column.Add(RequestTree, 1);
    auto& buttons = column.AddRow();
    buttons.Add(ViewDetailsButton);
    buttons.Add(PageUpButton);
    buttons.Add(PageDownButton);
    buttons.Add(SkipButton);
    buttons.AddStretch();
    buttons.Add(CloseButton);

    SetActiveControl(BrowseTypeCombo);
    OnShow = [this](TObject* s) { FormShow(s); };
    // Closing frees the form. OpenBrowse creates it with new and nothing here deletes it
    // otherwise, so a pointer returned by the Show functions must not be used after the window has
    // closed.
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
}

// The controls are gone by now; the frame frees its own locations.
TASRRequestBrowseForm::~TASRRequestBrowseForm() = default;

std::string TASRRequestBrowseForm::Message(const char* key) const { return GetComponentMessage(this, key); }

int TASRRequestBrowseForm::GetSearchUse() const
{
    const int index = BrowseTypeCombo->GetItemIndex();
    return index < 0 ? -1 : ObjectId(BrowseTypeCombo->GetItems().GetObject(index));
}

void TASRRequestBrowseForm::ChooseSearchType(const std::string& name)
{
    BrowseTypeCombo->SetItemIndex(BrowseTypeCombo->GetItems().IndexOf(name));
}

// Fills the form each time it is shown, then searches at once if a starting value was set. The bib
// id is taken before the item id, and that before the barcode; with none of them the form stays on
// "Author" and waits for the user.
void TASRRequestBrowseForm::FormShow(TObject*)
{
    keyword_ = false;
    BrowseTypeCombo->Clear();
    for (const TSearchType& type : kSearchTypes) BrowseTypeCombo->GetItems().AddObject(type.Name, IdObject(type.Use));
    ChooseSearchType("Author");
    SearchFiltersFrame->Initialize(filters_, Connection);
    if (!BibId.empty()) {
        BrowseTermCombo->SetText(BibId);
        ChooseSearchType("Bib Id");
    } else if (!ItemId.empty()) {
        BrowseTermCombo->SetText(ItemId);
        ChooseSearchType("Item Id");
    } else if (!ItemBarcode.empty()) {
        BrowseTermCombo->SetText(ItemBarcode);
        ChooseSearchType("Item Barcode");
        // Must come after Initialize and before the search, because SearchButtonClick reads the
        // frame's state through ApplyFilters.
        SearchFiltersFrame->CurrentRadioBtn->SetChecked(true);
    } else {
        return;
    }
    SearchButtonClick(nullptr);
}

void TASRRequestBrowseForm::SearchButtonClick(TObject*)
{
    // Lets go of the previous keyword result first. From here until the tree is cleared RowOf
    // returns null for keyword rows, as it checks search_ before looking anything up.
    search_.reset();
    const std::string term = BrowseTermCombo->GetText();
    const std::string trimmed = TStringWizard::TrimSpaces(term);
    // Keeps the terms used, newest first. A term already in the list is neither added again nor
    // moved up, and an empty one is not kept. The trimmed form is stored and searched, so " maps "
    // becomes "maps".
    if (!trimmed.empty() && BrowseTermCombo->GetItems().IndexOf(trimmed) < 0) {
        BrowseTermCombo->GetItems().Insert(0, trimmed);
        BrowseTermCombo->SetItemIndex(0);
    }
    // Cleared before the frame adds its choices, so filters from the last search do not carry
    // over. When ApplyFilters returns false the search ends here, before the tree is emptied.
    filters_->Clear();
    if (!SearchFiltersFrame->ApplyFilters()) return;
    RequestTree->Clear();
    const int use = GetSearchUse();
    try {
        if (IsBrowseUse(use)) RunBrowse(trimmed, use);
        else RunKeyword(trimmed, use);
    } catch (const EASRSearchErrorMessage& e) {
        // The text of this exception is a message key such as "NoFilters", not something to show
        // as it is. Other exceptions are reported with their class name and their own text.
        MessageDlg(Message(e.Message().c_str()), TMsgDlgType::mtWarning, mbOK);
    } catch (const Exception& e) {
        MessageDlg(std::string("Exception ") + e.ClassName() + " has been raised: " + e.Message(),
                   TMsgDlgType::mtError, mbOK);
    }
}

void TASRRequestBrowseForm::RunBrowse(const std::string& term, int use)
{
    keyword_ = false;
    browse_ = std::make_shared<TASRBrowseSearch>(Connection);
    browse_->Start(term, use, filters_);
    // A browse that did not succeed leaves the tree empty, as SearchButtonClick cleared it, and
    // skips the "NoRecords" message that ShowBrowseRows would lead to.
    if (!browse_->Succeeded()) return;
    ShowBrowseRows();
    if (RequestTree->GetRootNodeCount() == 1) OpenFocused();
}

void TASRRequestBrowseForm::RunKeyword(const std::string& term, int use)
{
    keyword_ = true;
    // No column counts as sorted in a new result, so the first click on any heading sorts it
    // ascending.
    sortColumn_ = -1;
    TASRKeywordSearch keyword(Connection);
    keyword.Search(term, use, *filters_);
    // Keeps the search after the local keyword object is gone; the rows, the fetching and the
    // sorting all work through it.
    search_ = keyword.GetSearch();
    ShowKeywordRows();
    if (search_ && search_->GetResultCount() == 1) OpenFocused();
}

// Loads the rows the browse currently holds, after a search, a page or a skip. Without a manager
// or a list the loop does not run, and SetButtons then reports that there is nothing to show.
void TASRRequestBrowseForm::ShowBrowseRows()
{
    RequestTree->Clear();
    const auto manager = browse_ ? browse_->GetRecordManager() : nullptr;
    const IListPtr rows = manager ? manager->GetRecords() : nullptr;
    RequestTree->BeginUpdate();
    for (int i = 0; rows && i < rows->Count(); ++i) RequestTree->AddChild(nullptr, rows->GetItem(i));
    RequestTree->EndUpdate();
    SetButtons();
}

void TASRRequestBrowseForm::ShowKeywordRows()
{
    RequestTree->Clear();
    const int count = search_ ? search_->GetResultCount() : 0;
    RequestTree->BeginUpdate();
    // Adds a node for each hit without fetching anything: 37 results give positions 1 to 37. Node
    // indexes start at 0 and positions at 1, hence the addition.
    for (int i = 0; i < count; ++i) RequestTree->AddChild(nullptr, TKeywordRow{static_cast<std::uint32_t>(i + 1)});
    RequestTree->EndUpdate();
    SetButtons();
}

// Finds the record behind a node of either kind. The pointer form of any_cast gives null for
// another type instead of throwing, so the browse type is tried first and the keyword type next. A
// keyword result is borrowed from search_ and must not be kept past a new search or a Refresh.
std::shared_ptr<IASRBrowseRecord> TASRRequestBrowseForm::RowOf(TVirtualNode* node)
{
    if (!node) return nullptr;
    if (const auto* row = std::any_cast<std::shared_ptr<IInterface>>(&node->Data))
        return std::dynamic_pointer_cast<IASRBrowseRecord>(*row);
    const auto* keyword = std::any_cast<TKeywordRow>(&node->Data);
    if (!keyword || !search_) return nullptr;
    auto* record = dynamic_cast<TASRRecord*>(search_->FindRecord(keyword->Position));
    if (!record) return nullptr;
    // The search owns the record; the row borrows it.
    return std::shared_ptr<IASRBrowseRecord>(std::shared_ptr<void>(), static_cast<IASRBrowseRecord*>(record));
}

// Gets ten records starting at a node index, for example index 12 asks for positions 13 to 22. The
// flag fetching_ turns away a second call that arrives while Update is still running, and the form
// is disabled for the same time.
void TASRRequestBrowseForm::FetchFrom(int index)
{
    if (!search_ || fetching_) return;
    fetching_ = true;
    SetEnabled(false);
    RequestTree->BeginUpdate();
    search_->SetWindowStart(static_cast<std::uint32_t>(index + 1));
    search_->SetWindowCount(kPageRows);
    search_->Update();
    // Stops at the end of the tree: with 15 rows and index 12, just nodes 12 to 14 are redrawn.
    for (int i = index; i < index + kPageRows && i < RequestTree->GetRootNodeCount(); ++i)
        RequestTree->InvalidateNode(RequestTree->GetRoot(i));
    RequestTree->EndUpdate();
    SetEnabled(true);
    fetching_ = false;
}

// Runs after each filling of the tree. It matches the buttons to the rows, says so when there are
// none, and otherwise selects the first row. Skip is for browses, since it moves through a
// headings list and not a counted result.
void TASRRequestBrowseForm::SetButtons()
{
    const bool rows = RequestTree->GetRootNodeCount() > 0;
    ViewDetailsButton->SetEnabled(rows);
    PageUpButton->SetEnabled(rows);
    PageDownButton->SetEnabled(rows);
    SkipButton->SetEnabled(rows && !keyword_);
    if (!rows) {
        MessageDlg(Message("NoRecords"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The keyboard goes on in the list.
    TVirtualNode* first = RequestTree->GetRoot(0);
    RequestTree->ClearSelection();
    RequestTree->SetSelected(first, true);
    // Moving the focus raises OnFocusChanged, so a keyword list whose first record is not there
    // yet fetches it at this point.
    RequestTree->SetFocusedNode(first);
    if (RequestTree->CanFocus()) RequestTree->SetFocus();
}

// Needs at least one row, as it does not test for an empty tree. Both callers check for exactly
// one result first, which is then opened without the user choosing it.
void TASRRequestBrowseForm::OpenFocused()
{
    TVirtualNode* first = RequestTree->GetRoot(0);
    RequestTree->SetSelected(first, true);
    RequestTree->SetFocusedNode(first);
    ViewDetailsButtonClick(nullptr);
}

void TASRRequestBrowseForm::ViewDetailsButtonClick(TObject*)
{
    const auto row = RowOf(RequestTree->GetFocusedNode());
    if (!row) {
        MessageDlg(Message("NoRequestsToView"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    int32_t id = -1;
    // Text that is not a number, or one too large for an int, leaves the id at -1. A request
    // without an id reads "-1" and ends the same way: nothing is fetched and no window opens.
    try {
        id = std::stoi(row->GetRequestIDText());
    } catch (const std::exception&) {
    }
    // The request is read anew by its id instead of passing on the listed row, which may be
    // borrowed from the search. The details window takes ownership of the new record.
    TPartialPtr<TASRRecord> request = id < 0 ? nullptr : FetchStackRequest(Connection, id);
    if (request) ShowStackRequestDetails(std::move(request), Connection);
}

void TASRRequestBrowseForm::PageUpButtonClick(TObject*)
{
    if (keyword_) {
        TVirtualNode* node = RequestTree->GetFocusedNode();
        // From index 14 this goes to 4, and from 6 to 0, not below. Without a focused row it
        // starts from the first.
        const int index = std::max(0, (node ? node->Index() : 0) - kPageRows);
        if (TVirtualNode* target = RequestTree->GetRoot(index)) {
            RequestTree->ClearSelection();
            RequestTree->SetSelected(target, true);
            RequestTree->SetFocusedNode(target);
            RequestTree->ScrollIntoView(target);
        }
        return;
    }
    if (!browse_) return;
    // Disabling the form can take the focus away, so the control that had it is remembered and
    // gets it back once the form is enabled again.
    TControl* focused = GetActiveControl();
    RequestTree->Clear();
    SetEnabled(false);
    // A browse moves on by asking for other rows, not by moving within the tree, so the tree is
    // emptied beforehand and stays empty if the call fails.
    browse_->Page(-9);
    if (browse_->Succeeded()) ShowBrowseRows();
    SetEnabled(true);
    if (focused && focused->CanFocus()) focused->SetFocus();
}

void TASRRequestBrowseForm::PageDownButtonClick(TObject*)
{
    if (keyword_) {
        TVirtualNode* node = RequestTree->GetFocusedNode();
        const int last = RequestTree->GetRootNodeCount() - 1;
        // With 25 rows and the focus on index 18 this gives 24, the last row, instead of 28. An
        // empty tree makes last -1, and the test on the next line then leaves the focus alone.
        const int index = std::min(last, (node ? node->Index() : 0) + kPageRows);
        if (TVirtualNode* target = index >= 0 ? RequestTree->GetRoot(index) : nullptr) {
            RequestTree->ClearSelection();
            RequestTree->SetSelected(target, true);
            RequestTree->SetFocusedNode(target);
            RequestTree->ScrollIntoView(target);
        }
        return;
    }
    if (!browse_) return;
    TControl* focused = GetActiveControl();
    RequestTree->Clear();
    SetEnabled(false);
    browse_->Page(9);
    if (browse_->Succeeded()) ShowBrowseRows();
    SetEnabled(true);
    if (focused && focused->CanFocus()) focused->SetFocus();
}

void TASRRequestBrowseForm::SkipButtonClick(TObject*)
{
    if (keyword_ || !browse_) return;
    auto* skip = new TOPACScanSkipForm(this);
    // Frees the dialog on every way out of the method, including the early return on Cancel and an
    // exception from the browse.
    struct TFree {
        TOPACScanSkipForm* Form;
        ~TFree() { TComponent::Free(Form); }
    } freeSkip{skip};
    if (skip->ShowModal() != mrOk) return;
    // A space sorts before the other printable ASCII characters and a tilde after them, so jumping
    // to these terms reaches the two ends of the list. Any other choice moves by the given count,
    // as the page buttons do by nine.
    if (skip->IsTopOfList()) browse_->JumpTo(" ");
    else if (skip->IsBottomOfList()) browse_->JumpTo("~");
    else browse_->Page(skip->GetSkipCount());
    RequestTree->Clear();
    if (browse_->Succeeded()) ShowBrowseRows();
}

void TASRRequestBrowseForm::RequestTreeHeaderClick(int column)
{
    // A browse keeps its own order, so its headings do nothing. The bound on the column protects
    // the lookup in kColumnUses below.
    if (!keyword_ || column < 0 || column >= static_cast<int>(std::size(kColumnUses))) return;
    if (!search_) {
        MessageDlg(Message("NoRecords"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The first click on a column sorts ascending, the second descending, the third ascending
    // again. A click on another column starts over with ascending, whatever the direction was
    // before.
    const bool ascending = column != sortColumn_ || sortDescending_;
    sortColumn_ = column;
    sortDescending_ = !ascending;
    TControl* focused = GetActiveControl();
    SetEnabled(false);
    TSortRequestManager(this, Connection).Sort(kColumnUses[column], -1, search_->GetSearchRequest().GetString(1),
                                               ascending);
    SetEnabled(true);
    if (focused && focused->CanFocus()) focused->SetFocus();
}

// Reloads a keyword result from its first position. Records are held by position, and a position
// may stand for another request once the order has changed, so they are dropped before Update
// fetches the first ten. A browse has no search_ and is left as it is.
void TASRRequestBrowseForm::Refresh()
{
    if (!search_) return;
    RequestTree->Clear();
    search_->ClearRecords();
    search_->SetWindowStart(1);
    search_->SetWindowCount(kPageRows);
    search_->Update();
    ShowKeywordRows();
}

void TASRRequestBrowseForm::ResultSetStatusChanged(int status)
{
    // Release puts off freeing the form until its pending messages are handled, so the code that
    // reported the status can still return through it.
    if (status == 1 || status == 4) Release();
}

namespace {

// The connection and the starting values must be in place before Show, which leads to FormShow and
// the first search. The window is not modal, so the caller gets it back while it is still open.
TASRRequestBrowseForm* OpenBrowse(TConnection* connection, const std::string& bibId, const std::string& itemId,
                                  const std::string& barcode)
{
    auto* form = new TASRRequestBrowseForm(BrowseOwner());
    form->SetConnection(StackConnection(connection));
    form->BibId = bibId;
    form->ItemId = itemId;
    form->ItemBarcode = barcode;
    form->Show();
    return form;
}

}  // namespace

// An empty id opens the form without a first search, ready for the user to enter a term.
TASRRequestBrowseForm* ShowStackRequestSearch(TConnection* connection, const std::string& bibId)
{
    return OpenBrowse(connection, bibId, "", "");
}

TASRRequestBrowseForm* ShowStackRequestSearchForItem(TConnection* connection, const std::string& itemId)
{
    return OpenBrowse(connection, "", itemId, "");
}

TASRRequestBrowseForm* ShowStackRequestSearchForBarcode(TConnection* connection, const std::string& barcode)
{
    return OpenBrowse(connection, "", "", barcode);
}

// Sets what the message window does for its view action; until this has run the hook is not filled
// in from here. A barcode takes precedence over a request id and opens a search, while an id opens
// that one request directly.
void InstallStackRequestViewDetail()
{
    GetASRMessageDisplayHooks().ViewDetail = [](TASRMessageDisplayForm& window) {
        TConnection* connection = StackConnection(window.GetConnection());
        if (!window.ItemBarcode.empty()) {
            ShowStackRequestSearchForBarcode(connection, window.ItemBarcode);
        } else if (window.RequestId == -1) {
            // An id of -1 means the message names no request. Here, and when the fetch finds
            // nothing, the handler returns before Close, so the messages stay on screen with no
            // other window to replace them.
            MessageDlg(TASRMessageDisplayForm::NoRequestsToView, TMsgDlgType::mtInformation, mbOK);
            return;
        } else if (TPartialPtr<TASRRecord> request = FetchStackRequest(connection, window.RequestId)) {
            ShowStackRequestDetails(std::move(request), connection);
        } else {
            MessageDlg(TASRMessageDisplayForm::NoRequestsToView, TMsgDlgType::mtInformation, mbOK);
            return;
        }
        // The window it opened is not modal: the messages make way for it.
        window.Close();
    };
}

}  // namespace halvex
