/*
 * Runs the single window that shows one holdings record on a Full, an Items and a MARC page.
 * ShowHoldingsSearch or Reload puts a search into search_ and starts it; HandleSearchResult takes
 * its first record, DisplayRecord splits that into holdings and bibliographic parts, and ShowAll
 * fills the pages and sets the buttons. The record pointers, the rows of fieldList_ and the items
 * in the frame point into what search_ holds, so the display has to let go of them before search_
 * is replaced. Buttons and menu entries act on the record on display and pass most of the work to
 * the installed services.
 */
#include "client/opac/holdings/holdings_view_form.h"

#include <charconv>

#include "client/organisation/consortium_locations.h"
#include "client/organisation/reference_rows.h"
#include "client/cat/items/item_record.h"
#include "client/cat/record_files.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/headings/heading_menus.h"
#include "client/opac/holdings/holdings_formatter.h"
#include "client/opac/holdings/item_columns.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/holdings/marc_tree_links.h"
#include "client/opac/holdings/masking_request.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/output/export/export_records.h"
#include "client/output/record_output.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_hyperlink.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "components/multi_column_list_box.h"
#include "components/variant.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// View numbers: the first fills the labelled grids of the Full and MARC pages, the second lays out
// the Items page.
constexpr int kFullView = 20020;
constexpr int kItemView = 20009;
// The Z39.50 object identifier of the GRS-1 record syntax, which Reload asks for in both its
// search and its present request.
constexpr const char* kGRS1Syntax = "1.2.840.10003.5.105";

// The one registered window. The constructor enters itself here and the destructor takes itself
// out, so Instance() gives nullptr while no window exists. It is returned by reference so that
// both can assign to it.
TOPACHoldingsViewForm*& TheWindow()
{
    static TOPACHoldingsViewForm* window = nullptr;
    return window;
}

// Built with the default services on first use. SetHoldingsViewServices turns a null argument into
// fresh defaults, so GetHoldingsViewServices can dereference the pointer without a test.
std::shared_ptr<IHoldingsViewServices>& InstalledServices()
{
    static std::shared_ptr<IHoldingsViewServices> services = std::make_shared<TDefaultHoldingsViewServices>();
    return services;
}

// A message counts as untranslated when the lookup gives an empty text or just the key itself; the
// English text is used in both cases, so a bare key is not shown to the user.
std::string UnitMessage(const char* key, const char* english)
{
    const std::string text = GetUnitMessage("TOPACHoldingsViewForm", key);
    return text.empty() || text == GetUnitMessageKey("TOPACHoldingsViewForm", key) ? english : text;
}

// The English fallbacks for Message(). A key missing from the table gives an empty string, so a
// message added to the form needs its line here as well.
const char* DefaultText(const std::string& key)
{
    static const std::vector<std::pair<std::string, const char*>> texts = {
        {"StateMessageString", "Record is in state: "},
        {"NoBibRecord", "There is no bibliographic record associated with this holdings record."},
        {"WrongLocation", "Sorry, you are not allowed to edit holdings at this record's location."},
        {"RelinkFailed", "You lack permission to access one or more of the selected items or the destination "
                         "Holdings record. Relink failed."},
        {"NoPermissionToHold",
         "You lack permission to access items belonging to this Holdings record. Hold failed."},
        {"RelinkComplete", "Relink of the selected items has been completed."},
    };
    for (const auto& [name, text] : texts)
        if (name == key) return text;
    return "";
}

// Turns a record type code into the number Reload searches by: 12000 plus the code, so "106" gives
// 12106. A code outside the list, an empty one included, gives 12104; std::stoi therefore sees
// listed digits only and cannot throw.
int UseAttributeOfKind(const std::string& typeCode)
{
    static const std::vector<std::string> kinds = {"101", "102", "104", "105", "106", "128"};
    for (const std::string& kind : kinds)
        if (kind == typeCode) return 12000 + std::stoi(kind);
    return 12104;
}

// The record's view of a number for its type and level.
std::shared_ptr<IView> ViewFor(TConnection* connection, int number, const TMARCRec& record)
{
    // Leader positions 6 and 7 hold the type of record and the bibliographic level in MARC. A
    // leader too short to reach them yields a blank instead of a read past its end.
    const std::string leader = record.GetLeader();
    return TViewFactory::CreateView(connection, number, leader.size() > 6 ? leader[6] : ' ',
                                    leader.size() > 7 ? leader[7] : ' ');
}

// Drops row 0 only when its first cell is blank and another row follows, so a grid with a single
// blank row keeps it.
void RemoveEmptyFirstRow(TPersistentGrid& grid)
{
    if (grid.GetRowCount() < 1) return;
    TVariant first;
    grid.GetValue(0, 0, first);
    if ((first.IsEmpty() || first.IsNull() || first.AsString().empty()) && grid.GetRowCount() > 1) grid.DeleteRow(0);
}

// A grid without fixed rows or columns, with a narrow column and a wide one beside it. The owner
// passed in frees it, so callers keep a plain pointer.
TPersistentGrid* LabelGrid(ui::TComponent* owner, const char* name)
{
    auto* grid = new TPersistentGrid(owner);
    grid->SetName(name);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->GetColumns().Clear();
    for (int width : {90, 430}) grid->GetColumns().Add()->SetWidth(width);
    grid->Clear();
    return grid;
}

// A URL or search-link cell opens its link.
void FollowGridLink(TPersistentGrid& grid, int col, int row)
{
    // The current cell of an empty grid, or a click outside the rows, can give positions that name
    // no cell. Cells whose data is not link data are passed over by the cast below.
    if (col < 0 || row < 0 || row >= grid.GetRowCount()) return;
    THalvexCell* cell = grid.GetCell(col, row);
    auto* data = cell ? dynamic_cast<TViewLinkData*>(cell->GetData()) : nullptr;
    if (data && data->Link) data->Link->Execute();
}

// The 852 $b as a location number; -1 when it names none.
int32_t LocationOf(const TMARCRec& record)
{
    // The whole subfield has to be a number: "12" gives 12, while "12a" stops before its end and
    // gives -1, as do an empty or missing $b and a value too large for 32 bits.
    const TMARCTag* field = record.FindTag(852, 0);
    const std::string text = field ? field->GetSubfield('b', 0) : "";
    int32_t id = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return text.empty() || error != std::errc() || end != text.data() + text.size() ? -1 : id;
}

}  // namespace

void TDefaultHoldingsViewServices::OpenInEditor(TConnection*, TMARCRec& holdings) { OpenRecordInEditor(&holdings); }

// Passing nullptr puts the default services back. An open window reads the new ones at its next
// UpdateButtons, since the services are looked up at each use and not kept in the form.
void SetHoldingsViewServices(std::shared_ptr<IHoldingsViewServices> services)
{
    InstalledServices() = services ? std::move(services) : std::make_shared<TDefaultHoldingsViewServices>();
}

IHoldingsViewServices& GetHoldingsViewServices() { return *InstalledServices(); }

// Looks the text up under the form name without the leading T, whereas UnitMessage uses the class
// name with it; a text has to be filed under the name its caller uses.
std::string TOPACHoldingsViewForm::Message(const char* key)
{
    return halvex::LanguageTable().GetTranslation("OPACHoldingsViewForm", key, "Caption", DefaultText(key));
}

TOPACHoldingsViewForm* TOPACHoldingsViewForm::Instance() { return TheWindow(); }

// Builds the controls, actions and menus without any record. The handlers can therefore run while
// holdingsRecord_ is null, and those that need the record test it first.
TOPACHoldingsViewForm::TOPACHoldingsViewForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("OPACHoldingsViewForm");
    SetCaption("View Holdings Record");
    TheWindow() = this;

    RecordStateLabel = new ui::TLabel(this);
    RecordStateLabel->SetName("RecordStateLabel");
    RecordStateLabel->SetAlignment(ui::TAlignment::taRightJustify);
    ViewHoldingsRecordPageControl = new ui::TPageControl(this);
    ViewHoldingsRecordPageControl->SetName("ViewHoldingsRecordPageControl");
    const auto sheet = [this](const char* name, const char* caption) {
        auto* page = new ui::TTabSheet(this);
        page->SetName(name);
        page->SetCaption(caption);
        page->SetPageControl(ViewHoldingsRecordPageControl);
        return page;
    };
    FullTabSheet = sheet("FullTabSheet", "Full");
    ItemsTabSheet = sheet("ItemsTabSheet", "Items");
    MARCTabSheet = sheet("MARCTabSheet", "MARC");

    FullGrid = LabelGrid(this, "FullGrid");
    FullTabListBox = new TMultiColumnListBox(this);
    FullTabListBox->SetName("FullTabListBox");
    FullTabListBox->SetVisibleHeader(false);
    // The statement list is for reading only: focus that enters it is passed on to the page
    // control whenever that can take it.
    FullTabListBox->GetList().OnEnter = [this](TObject*) {
        if (ViewHoldingsRecordPageControl->CanFocus()) ViewHoldingsRecordPageControl->SetFocus();
    };
    auto& full = FullTabSheet->SetColumnLayout();
    full.Add(FullGrid, 2);
    full.Add(FullTabListBox, 1);

    ItemFrame = new TItemListFrame(this);
    ItemFrame->SetName("ItemFrame");
    // The frame shows the items of one holdings record here, so its location filter is hidden.
    ItemFrame->LocationFilterGroupBox->SetVisible(false);
    ItemsTabSheet->SetColumnLayout().Add(ItemFrame, 1);

    BibGrid = LabelGrid(this, "BibGrid");
    RecordTree = new ui::TStringTree(this);
    RecordTree->SetName("RecordTree");
    RecordTree->AddColumn("Num", 50);
    RecordTree->AddColumn("First Ind", 60);
    RecordTree->AddColumn("Sec Ind", 60);
    RecordTree->AddColumn("Subfield data", 400);
    RecordTree->SetRowSelect(true);
    // The tree stores no text and asks for each cell here. Row 0 is the leader and row n shows
    // fieldList_[n - 1]: with 12 fields there are 13 rows, and row 12 shows fieldList_[11].
    RecordTree->OnGetText = [this](TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        const int row = node ? node->Index() : -1;
        if (row == 0) {
            text = column == 0 ? TMARCRec::GetLeaderAbbreviation()
                   : column == 3 && holdingsRecord_ ? holdingsRecord_->GetLeader()
                                                    : "";
            return;
        }
        // ClearDisplay empties fieldList_ but leaves the tree's rows standing until FillMARCPage
        // runs, so a repaint in between can ask for a row whose field is gone.
        if (row < 1 || row > static_cast<int>(fieldList_.size())) return;
        const TMARCTag* tag = fieldList_[static_cast<size_t>(row - 1)];
        switch (column) {
        case 0:
            text = tag->GetTagCode();
            break;
        case 1:
            text = tag->GetIndicator1();
            break;
        case 2:
            text = tag->GetIndicator2();
            break;
        default:
            text = tag->GetData();
            // For this class of tag the material type code is put in front of the data, as in
            // "code data".
            if (tag->GetClass() == &TRawTypeDisplayedTag::ClassInfo) text = tag->GetMaterialTypeCode() + " " + text;
        }
    };
    RecordTree->OnGetCellStyle = [this](TObject*, ui::TVirtualNode* node, int column, ui::TStringTreeCellStyle& style) {
        if (column == 3 && !MARCRowLink(node).empty()) style = HyperlinkCellStyle();
    };
    // FollowMARCLink works on the focused row, so a click counts only when it fell on that row;
    // otherwise it could open the link of another one.
    RecordTree->OnCellClick = [this](TObject*, ui::TVirtualNode* node, int column) {
        if (column == 3 && node == RecordTree->GetFocusedNode()) FollowMARCLink();
    };
    RecordTree->OnKeyDown = [this](TObject*, ui::TKey& key, ui::TShiftState) {
        if (key == ui::vk::Return) FollowMARCLink();
    };
    auto& marc = MARCTabSheet->SetColumnLayout();
    marc.Add(BibGrid, 1);
    marc.Add(RecordTree, 2);

    MaskedCheckBox = new ui::TCheckBox(this);
    MaskedCheckBox->SetName("MaskedCheckBox");
    MaskedCheckBox->SetCaption("Masked");
    MaskedCheckBox->OnClick = [this](TObject*) { MaskedCheckBoxClick(); };
    const auto button = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* b = new ui::TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        b->OnClick = [run](TObject*) { run(); };
        return b;
    };
    StackRequestButton = button("StackRequestButton", "Unlisted Part", [this] { StackRequestButtonClick(); });
    RequestHoldingsBtn = button("RequestHoldingsBtn", "Request Holding", [this] { RequestHoldingsBtnClick(); });
    EditBtn = button("EditBtn", "Edit", [this] { EditBtnClick(); });
    // Edit and Claims start disabled and stay so until UpdateButtons has a record to judge by.
    EditBtn->SetEnabled(false);
    ClaimsBtn = button("ClaimsBtn", "Claims", [this] { ClaimsBtnClick(); });
    ClaimsBtn->SetEnabled(false);
    AddItemBtn = button("AddItemBtn", "Add Item", [this] { AddItemBtnClick(); });
    RefreshBtn = button("RefreshBtn", "Refresh", [this] { RefreshBtnClick(); });
    CloseBtn = button("CloseBtn", "Close", [this] { Close(); });
    CloseBtn->SetCancel(true);

    // Relinking is offered while the connection holds items for it.
    menus_ = std::make_unique<THeadingMenus>(*this, "HoldingsView", [this] {
        // This callback is handed over before RelinkAction is created further down, so the pointer
        // is tested before use.
        if (RelinkAction) RelinkAction->SetEnabled(GetConnection() && !GetConnection()->GetHeldItems().empty());
    });
    BibRecordAction = menus_->AddAction("BibRecordAction", "&Bib Record", [this] { BibRecordMenuItemClick(); });
    MoreNotesAction = menus_->AddAction("MoreNotesAction", "More Notes", [this] { MoreNotesMenuItemClick(); });
    SerialsCheckInAction =
        menus_->AddAction("SerialsCheckInAction", "&Serials Check-In", [this] { SerialsCheckInExecute(); });
    RoutingListAction = menus_->AddAction("RoutingListAction", "Routing &List", [this] { RoutingListClick(); });
    RemindersAction = menus_->AddAction("RemindersAction", "&Reminders", [this] { RemindersClick(); });
    AddReminderAction = menus_->AddAction("AddReminderAction", "&Add Reminder", [this] { AddReminderClick(); });
    RelinkAction = menus_->AddAction("RelinkAction", "Re&link Item(s)", [this] { RelinkExecute(); });
    ViewItemStackRequestsAction = menus_->AddAction("ViewItemStackRequestsAction", "View Item Stack Requests",
                                                    [this] { ItemFrame->ViewItemStackRequests(); });
    ViewHoldingRequestsAction =
        menus_->AddAction("ViewHoldingRequestsAction", "View Holding Requests", [this] { ViewHoldingRequestsClick(); });
    SpineLabelAction = menus_->AddAction("SpineLabelAction", "Append/Print Spine Label", [this] {
        if (holdingsRecord_) GetHoldingsViewServices().AppendSpineLabel(GetConnection(), *holdingsRecord_, bibRecord_);
    });
    ClearLabelFileAction = menus_->AddAction("ClearLabelFileAction", "Clear Label File",
                                             [] { GetHoldingsViewServices().ClearSpineLabelFile(); });
    // Serials and labels are other modules' windows: off until they are there.
    SerialsCheckInAction->SetEnabled(GetHoldingsViewServices().OffersCheckIn());
    RoutingListAction->SetEnabled(GetHoldingsViewServices().OffersRoutingList());
    for (ui::TAction* action : {RemindersAction, AddReminderAction})
        action->SetEnabled(GetHoldingsViewServices().OffersReminders());
    for (ui::TAction* action : {SpineLabelAction, ClearLabelFileAction})
        action->SetEnabled(GetHoldingsViewServices().OffersLabels());
    PrintAction = menus_->AddAction("PrintAction", "Print", [this] { DoOutput(30); });
    SaveAction = menus_->AddAction("SaveAction", "Save", [this] { DoOutput(31); });
    EmailAction = menus_->AddAction("EmailAction", "Email", [this] { DoOutput(32); });
    auto* holdForRelink = menus_->AddAction("HoldItemsForRelinkAction", "&Hold Item(s) for Relink",
                                            [this] { HoldItemsForRelinkClick(); });
    auto* addItem = menus_->AddAction("AddItemAction", "Add Item", [this] { AddItemBtnClick(); });
    // The frame's own hold action is pointed at the form's handler, so holding items passes the
    // same location check from the frame as from the menus.
    ItemFrame->HoldItemsAction->OnExecute = [this](TObject*) { HoldItemsForRelinkClick(); };

    for (ui::TAction* action : {BibRecordAction, MoreNotesAction, ItemFrame->PatronActivityAction, SerialsCheckInAction,
                                RoutingListAction, RemindersAction, AddReminderAction, holdForRelink,
                                ItemFrame->ReleaseAction, RelinkAction})
        menus_->AddPopupItem((action->GetName() + "PopupItem").c_str(), action);
    // Kept in a member because it is hidden together with the stack-request entries; otherwise a
    // lone separator would remain in the pop-up.
    StackRequestSeparator = menus_->AddPopupItem("", nullptr);
    ViewItemStackRequestsItem = menus_->AddPopupItem("ViewItemStackRequestsItem", ViewItemStackRequestsAction);
    for (ui::TAction* action : {ViewHoldingRequestsAction, SpineLabelAction, ClearLabelFileAction, PrintAction,
                                SaveAction, EmailAction, ItemFrame->CreateGroupAction, addItem})
        menus_->AddPopupItem((action->GetName() + "PopupItem").c_str(), action);
    menus_->AddWhatsThis();
    ui::TMenuItem* viewMenu = menus_->AddMenu("ViewHoldingsMenu", "View Holdings", 21,
                    {BibRecordAction, MoreNotesAction, SerialsCheckInAction, RoutingListAction, RemindersAction,
                     AddReminderAction, nullptr, holdForRelink, ItemFrame->ReleaseAction, RelinkAction, nullptr,
                     ViewItemStackRequestsAction, ViewHoldingRequestsAction, nullptr, SpineLabelAction,
                     ClearLabelFileAction, nullptr, PrintAction, SaveAction, EmailAction});
    // Patron activity runs from the pop-up (the frame's selection); the main menu only shows it.
    PatronActivityMenuItem = new ui::TMenuItem(this);
    PatronActivityMenuItem->SetName("ViewHoldingsMenuPatronActivityItem");
    PatronActivityMenuItem->SetCaption("Patron &Activity");
    PatronActivityMenuItem->SetEnabled(false);
    // Position 2, counted from 0, puts the entry behind Bib Record and More Notes, the place
    // patron activity has in the pop-up.
    viewMenu->Insert(2, PatronActivityMenuItem);
    for (TPersistentGrid* grid : {FullGrid, BibGrid}) {
        // The grid pointer is captured by value, so each handler keeps its own grid after the loop
        // has moved on to the next.
        grid->OnCellClick = [grid](TObject*, int col, int row) { FollowGridLink(*grid, col, row); };
        // A blank or Enter acts as a click on the current cell.
        grid->OnKeyPress = [grid](TObject*, char32_t& key) {
            if (key == U' ' || key == U'\r') FollowGridLink(*grid, grid->GetCol(), grid->GetRow());
        };
    }
    FullGrid->SetPopupMenu(menus_->Popup);
    BibGrid->SetPopupMenu(menus_->Popup);
    RecordTree->SetPopupMenu(menus_->Popup);
    FullTabListBox->SetPopupMenu(menus_->Popup);

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.AddStretch();
    top.Add(RecordStateLabel);
    column.Add(ViewHoldingsRecordPageControl, 1);
    auto& buttons = column.AddRow();
    buttons.Add(MaskedCheckBox);
    buttons.AddStretch();
    for (ui::TButton* b :
         {StackRequestButton, RequestHoldingsBtn, EditBtn, ClaimsBtn, AddItemBtn, RefreshBtn, CloseBtn})
        buttons.Add(b);
    SetBounds(60, 60, 760, 520);
    SetMinSize(648, 398);
    // Placed as the other record windows are: under the main window's strip,
    // never over its tool bars.
    SetPosition(ui::TPosition::poDefaultPosOnly);

    // Without stack requests the entries for them are not offered.
    TConnection* connection = GetConnection();
    // Here the entries are only hidden. ShowHoldingsSearch sets all three both ways after it has
    // set the connection, because a reused window may have served a connection with the other
    // setting.
    if (!connection || !connection->GetGeneralParameters().IsStackRequestEnabled()) {
        StackRequestButton->SetVisible(false);
        StackRequestSeparator->SetVisible(false);
        ViewItemStackRequestsItem->SetVisible(false);
    }
    OnActivate = [this](TObject*) { FormActivate(); };
    // Closing frees the window instead of hiding it. The destructor then clears TheWindow, and the
    // next ShowHoldingsSearch builds a new one.
    OnClose = [](TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
    menus_->MergeIntoMainWindow();
}

void TOPACHoldingsViewForm::BeforeDestruction()
{
    // The frame lets go of the record's items before the search frees them.
    ItemFrame->OnItemsChanged = nullptr;
    ItemFrame->Clear();
    THalvexForm::BeforeDestruction();
}

TOPACHoldingsViewForm::~TOPACHoldingsViewForm()
{
    // Only the registered window clears the entry; if another one has registered since, its entry
    // stays.
    if (TheWindow() == this) TheWindow() = nullptr;
    record_ = nullptr;
    opac_ = nullptr;
    holdingsRecord_ = nullptr;
    bibRecord_ = nullptr;
}

// Reuses the open window or creates one, and takes over the search. The window is hidden at once
// and comes back only when DisplayRecord has a holdings record to show, so the user does not see a
// half-filled form. A null search changes nothing.
void TOPACHoldingsViewForm::ShowHoldingsSearch(TConnection* connection, TAPISearchPtr search)
{
    if (!search) return;
    TOPACHoldingsViewForm* form = Instance();
    if (!form) form = ui::Create<TOPACHoldingsViewForm>(&ui::Application());
    form->SetConnection(connection);
    // The stack-request entries follow the connection's parameter.
    const bool stack = connection && connection->GetGeneralParameters().IsStackRequestEnabled();
    form->StackRequestButton->SetVisible(stack);
    form->StackRequestSeparator->SetVisible(stack);
    form->ViewItemStackRequestsItem->SetVisible(stack);
    form->Hide();
    form->showWhenLoaded_ = true;
    // The pointer is moved into the form below, so the plain pointer needed to start the search is
    // taken first.
    TAPISearch* running = search.get();
    // The old search is held in a local until ClearDisplay has dropped the pointers into its
    // records. Letting it go earlier would leave the item frame and fieldList_ pointing at freed
    // records while they are being cleared.
    TAPISearchPtr previous = std::move(form->search_);
    form->search_ = std::move(search);
    form->ClearDisplay();
    previous.reset();
    running->ExecuteAndNotify(
        [](TObject* target, TObject*, TAPISearch* done) {
            if (auto* window = dynamic_cast<TOPACHoldingsViewForm*>(target)) window->HandleSearchResult(*done);
        },
        form);
}

void TOPACHoldingsViewForm::ErrorBox(const std::string& text)
{
    ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
}

void TOPACHoldingsViewForm::HandleServerMessage(TXarPDU& pdu)
{
    ErrorBox("Holdings view received a " + pdu.ClassName());
}

// Lets go of everything that points into the record of search_, and so has to run before that
// search is released. The two grids and the tree are not emptied here; the next ShowAll refills
// them.
void TOPACHoldingsViewForm::ClearDisplay()
{
    record_ = nullptr;
    opac_ = nullptr;
    holdingsRecord_ = nullptr;
    bibRecord_ = nullptr;
    fieldList_.clear();
    FullTabListBox->Clear();
    ItemFrame->OnItemsChanged = nullptr;
    ItemFrame->Clear();
}

void TOPACHoldingsViewForm::HandleSearchResult(TAPISearch& search)
{
    ClearDisplay();
    // A search that has been replaced in search_ meanwhile can still report back; its result is
    // not displayed.
    if (search_.get() != &search) return;
    const bool show = showWhenLoaded_;
    // A failed search and a missing record both end in Close, after the user has been told, so no
    // window without a record is left behind. The flag is reset first so that nothing shows the
    // window again.
    if (search.ShowErrors()) {
        showWhenLoaded_ = false;
        Close();
        return;
    }
    TXarRecord* record = search.FindRecord(1);
    if (!record) {
        showWhenLoaded_ = false;
        ErrorBox(UnitMessage("NoRecord", "Record not retrieved."));
        Close();
        return;
    }
    showWhenLoaded_ = show;
    DisplayRecord(record);
    showWhenLoaded_ = false;
}

// The form shows one holdings record, the first one of the OPAC record. The result is nullptr for
// a plain MARC record, for an OPAC record without holdings and when the iterator has nothing to
// give; callers have to test it.
std::shared_ptr<IHoldingsRecord> TOPACHoldingsViewForm::FirstHoldings() const
{
    if (!opac_ || opac_->GetHoldingsCount() < 1) return nullptr;
    auto holdings = opac_->GetHoldingsIterator();
    holdings->First();
    return holdings->IsDone() ? nullptr : holdings->CurrentHoldings();
}

// Takes two shapes of record. A plain MARC record is itself the holdings record and brings no
// bibliographic record, items, state or mask. An OPAC record supplies the bibliographic record,
// and its first holdings supply the rest.
void TOPACHoldingsViewForm::DisplayRecord(TXarRecord* record)
{
    record_ = record;
    opac_ = dynamic_cast<IOPACRecord*>(record);
    if (!opac_) {
        holdingsRecord_ = dynamic_cast<TMARCRec*>(record);
    } else {
        bibRecord_ = opac_->GetMARCRecord();
        if (auto first = FirstHoldings())
            if (TXarRecord* marc = first->GetMARCRecord()) holdingsRecord_ = marc->GetMARCRecord();
    }
    if (holdingsRecord_) {
        // The form moves to the connection the record belongs to, so that permissions, parameters
        // and later requests are taken from there.
        if (TConnection* connection = GetObjectConnection(holdingsRecord_))
            if (connection != GetConnection()) SetConnection(connection);
    }
    ShowAll();
    // ShowAll has already reported the missing holdings record and released the window, so nothing
    // more may be done with it.
    if (!holdingsRecord_) return;
    // Has to follow ShowAll: UpdateButtons in there may enable the stack request button, and a
    // record in a state switches it off again.
    UpdateRecordState();
    if (auto first = FirstHoldings()) SetMaskedQuietly(first->IsMasked());
    FormActivate();
    if (showWhenLoaded_) Show();
}

// Sets the box without running MaskedCheckBoxClick, which would send a masking request to the
// server merely for showing a value. A moved-from std::function has no defined content, so the
// handler is also set to nullptr before the box changes.
void TOPACHoldingsViewForm::SetMaskedQuietly(bool masked)
{
    auto handler = std::move(MaskedCheckBox->OnClick);
    MaskedCheckBox->OnClick = nullptr;
    MaskedCheckBox->SetChecked(masked);
    MaskedCheckBox->OnClick = std::move(handler);
}

void TOPACHoldingsViewForm::ShowAll()
{
    if (!holdingsRecord_) {
        ErrorBox(UnitMessage("CannotDisplayHoldings", "Cannot display holdings: No holdings MARC record was included."));
        Release();
        return;
    }
    // This order matters. FillFullPage makes the Full page visible, and IsRestricted, which
    // FillMARCPage and UpdateButtons both ask, takes that visibility into account.
    FillFullPage();
    FillItemsPage();
    FillMARCPage();
    UpdateButtons();
}

// The statement list comes from the holdings record alone. The grid is filled only when there is a
// bibliographic record, and is left cleared otherwise.
void TOPACHoldingsViewForm::FillFullPage()
{
    try {
        FullTabListBox->Clear();
        THoldingsFormatter(*holdingsRecord_, GetConnection(), *FullTabListBox).Display();
        FullGrid->Clear();
        if (bibRecord_) {
            FillLabeledGrid(bibRecord_, kFullView, GetConnection(), 0, *FullGrid);
            FillLabeledGrid(holdingsRecord_, kFullView, GetConnection(), 0, *FullGrid);
            RemoveEmptyFirstRow(*FullGrid);
        }
        FullTabSheet->SetTabVisible(true);
    } catch (const EAssertionFailed&) {
        // Failed assertions go on to the caller. Other exceptions end in an error box, so that
        // ShowAll still fills the remaining pages.
        throw;
    } catch (const std::exception& e) {
        ErrorBox(DescribeException(e));
    }
}

void TOPACHoldingsViewForm::FillItemsPage()
{
    const std::shared_ptr<IHoldingsRecord> first = FirstHoldings();
    // The Items page is offered only when the first holdings has at least one item; the
    // short-circuit keeps a null holdings from being used.
    const bool filled = first && first->GetItemIterator()->GetCount() > 0;
    if (filled) {
        TConnection* connection = GetConnection();
        ItemFrame->LoadHoldingsItems(connection, first, 0, bibRecord_, ViewFor(connection, kItemView, *holdingsRecord_),
                                     dynamic_cast<IOPACRequests*>(record_));
        ItemFrame->HoldingsInterface = first;
        ItemFrame->ShowBriefHoldings(bibRecord_ ? ViewFor(connection, kItemView, *bibRecord_) : nullptr, bibRecord_,
                                     holdingsRecord_, ViewFor(connection, kItemView, *holdingsRecord_));
        // Connected only after the frame is loaded, so that loading it cannot trigger a reload.
        // ClearDisplay disconnects it again before the next record.
        ItemFrame->OnItemsChanged = [this] { RefreshAfterItemChange(); };
        ItemsTabSheet->SetTabVisible(true);
        ShowControlIfPermitted(ItemsTabSheet);
        // A refresh returns to the page it was started from, while other loads open on Items.
        // Refreshing on Full stays on Full even though the record has items.
        ViewHoldingsRecordPageControl->SetActivePage(pageToRestore_ ? pageToRestore_ : ItemsTabSheet);
    } else {
        ItemsTabSheet->SetTabVisible(false);
        // The page to restore may be the one just hidden: when a refresh on Items finds the last
        // item gone, Full is shown instead.
        ViewHoldingsRecordPageControl->SetActivePage(
            pageToRestore_ && pageToRestore_ != ItemsTabSheet ? pageToRestore_ : FullTabSheet);
    }
}

void TOPACHoldingsViewForm::FillMARCPage()
{
    if (IsRestricted()) {
        MARCTabSheet->SetTabVisible(false);
    } else {
        MARCTabSheet->SetTabVisible(true);
        ShowControlIfPermitted(MARCTabSheet);
    }
    // ShowControlIfPermitted can hide the page as well as the restriction above. Either way a
    // hidden page must not stay the active one, so Full takes its place.
    if (!MARCTabSheet->GetTabVisible() && ViewHoldingsRecordPageControl->GetActivePage() == MARCTabSheet)
        ViewHoldingsRecordPageControl->SetActivePage(FullTabSheet);
    BibGrid->Clear();
    if (bibRecord_) {
        FillLabeledGrid(bibRecord_, kFullView, GetConnection(), 0, *BibGrid);
        RemoveEmptyFirstRow(*BibGrid);
    }
    fieldList_.clear();
    // The list holds pointers to the tags of holdingsRecord_, which are valid only as long as that
    // record is.
    TOvelSortAdapter::GetTagsInSortOrder(*holdingsRecord_, fieldList_);
    RecordTree->Clear();
    // One row more than there are fields, for the leader in row 0. The rows carry no text;
    // OnGetText supplies it when they are drawn.
    RecordTree->SetRootNodeCount(static_cast<int>(fieldList_.size()) + 1);
}

// The link address of a top-level row, or an empty string when it has none. Row 0, the leader, has
// no field behind it, and the row is checked against fieldList_ for the same reason as in
// OnGetText.
std::string TOPACHoldingsViewForm::MARCRowLink(ui::TVirtualNode* node) const
{
    const int row = node && !node->Parent ? node->Index() : -1;
    if (row < 1 || row > static_cast<int>(fieldList_.size())) return {};
    return MARCTreeLinkAddress(fieldList_[static_cast<size_t>(row - 1)]);
}

void TOPACHoldingsViewForm::FollowMARCLink()
{
    const std::string address = MARCRowLink(RecordTree->GetFocusedNode());
    if (!address.empty()) TURLLink(address).Open();
}

// True only for a guest on a server of kind 0 while the Full page is visible. Without a connection
// nothing is restricted, so callers that need a connection test it themselves.
bool TOPACHoldingsViewForm::IsRestricted()
{
    TConnection* connection = GetConnection();
    return connection && connection->GetGuest() && connection->GetServerKind() == 0 && FullTabSheet->GetTabVisible();
}

// Without a record there is no location to check and the answer is yes. EditBtnClick therefore
// returns on a missing record before it asks.
bool TOPACHoldingsViewForm::IsEditAllowed()
{
    if (!holdingsRecord_) return true;
    // A record in a state is still held to its location (the 852 $b).
    return TConsortiumLocationManager(GetConnection()).IsRecordAccessible(*holdingsRecord_);
}

void TOPACHoldingsViewForm::UpdateButtons()
{
    const bool restricted = IsRestricted();
    const bool editAllowed = IsEditAllowed();
    // Edit does not depend on editAllowed: it stays enabled for a record at another location, and
    // EditBtnClick then explains why the record cannot be edited.
    EditBtn->SetEnabled(!restricted && !IsPermissionDenied("recordAccess.holdings.edit"));
    // itemWindowOpen_ keeps the button off while an item window is open, even when a reload in the
    // meantime runs through here.
    AddItemBtn->SetEnabled(!restricted && editAllowed && !itemWindowOpen_);
    const IHoldingsViewServices& services = GetHoldingsViewServices();
    ClaimsBtn->SetEnabled(editAllowed && services.OffersClaims());
    RoutingListAction->SetEnabled(editAllowed && services.OffersRoutingList());
    RemindersAction->SetEnabled(editAllowed && services.OffersReminders());
    AddReminderAction->SetEnabled(editAllowed && services.OffersReminders());
    SerialsCheckInAction->SetEnabled(services.OffersCheckIn());
    SpineLabelAction->SetEnabled(services.OffersLabels());
    ClearLabelFileAction->SetEnabled(services.OffersLabels());
    // Off unless everything below holds: the 852 $b is a number, that number is among the
    // connection's locations, and the first holdings has request kind 2. With $b "12" and a
    // location 12 the kind decides; with "12a" LocationOf gives -1 and the button stays off.
    StackRequestButton->SetEnabled(false);
    TConnection* connection = GetConnection();
    const int32_t location = holdingsRecord_ ? LocationOf(*holdingsRecord_) : -1;
    if (location >= 0 && connection && opac_) {
        bool known = false;
        const TConsortiumLocationManager locations(connection);
        for (const ILocationPtr& entry : ListItems<ILocation>(locations.GetAllLocations()))
            known = known || entry->GetId() == location;
        const std::shared_ptr<IHoldingsRecord> first = FirstHoldings();
        if (known && first && first->GetRequestKind() == 2) StackRequestButton->SetEnabled(true);
    }
    RelinkAction->SetEnabled(connection && !connection->GetHeldItems().empty());
}

// State 0 means no state, which also covers a record without an OPAC record around it: the label
// is empty and requesting is allowed. With another state the label names it and requests are
// switched off.
void TOPACHoldingsViewForm::UpdateRecordState()
{
    const std::shared_ptr<IHoldingsRecord> first = FirstHoldings();
    const int state = first ? first->GetRecordState() : 0;
    // Enabled first because the record shown before may have been in a state and left the button
    // off.
    RequestHoldingsBtn->SetEnabled(true);
    std::string text;
    if (state != 0) {
        TConnection* connection = GetConnection();
        // The state's name comes from the connection's parameters; without a connection its bare
        // number is shown.
        text = connection ? connection->GetGeneralParameters().GetRecordStateName(state) : std::to_string(state);
        RequestHoldingsBtn->SetEnabled(false);
        StackRequestButton->SetEnabled(false);
        ItemFrame->StackRequestButton->SetEnabled(false);
    }
    RecordStateLabel->SetCaption(text.empty() ? "" : Message("StateMessageString") + " " + text);
}

// Runs on each activation of the window as well as after a load, so the masking box follows the
// current permission. It is hidden for a plain MARC record, which has no OPAC record to carry the
// mask.
void TOPACHoldingsViewForm::FormActivate()
{
    if (!opac_) {
        MaskedCheckBox->SetVisible(false);
        return;
    }
    TConnection* connection = GetConnection();
    const bool allowed = !IsPermissionDenied("recordAccess.holdingsMasking.alter") && connection && holdingsRecord_ &&
                         TConsortiumLocationManager(connection).IsRecordAccessible(*holdingsRecord_);
    MaskedCheckBox->SetVisible(allowed);
    MaskedCheckBox->SetEnabled(allowed);
}

void TOPACHoldingsViewForm::MaskedCheckBoxClick()
{
    if (!holdingsRecord_ || !GetConnection()) return;
    // The box has already changed when this runs, so its value is the wanted state, and !masked is
    // the value to go back to when the server refuses.
    const bool masked = MaskedCheckBox->GetChecked();
    TConnection* connection = GetConnection();
    auto* window = ui::Create<TMsgDispForm>(&ui::Application());
    try {
        std::unique_ptr<TXarMessage> reply = SendMaskingRequest(*connection, *holdingsRecord_, masked);
        if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
            window->AddMessage(error->GetText());
            SetMaskedQuietly(!masked);
        } else if (auto* pdu = dynamic_cast<TXarPDU*>(reply.get())) {
            const TExtendedServicesValidator validator(pdu);
            window->AddMessages(validator.GetMessages());
            // On success the loaded OPAC record is brought in line too, so that it agrees with the
            // server without being fetched again.
            if (!validator.GetSuccess()) SetMaskedQuietly(!masked);
            else if (opac_) opac_->SetMasked(masked);
        } else {
            // A missing reply or one of another class counts as a refusal: it is reported and the
            // box goes back.
            window->AddMessage(ClassName() + " received message from unexpected class " +
                               (reply ? reply->ClassName() : std::string("nil")));
            SetMaskedQuietly(!masked);
        }
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ErrorBox(e.what());
    }
    window->ShowIfNotEmpty();
}

// Fetches the record again by its own control number and type. The search is built completely
// before ClearDisplay, because that sets holdingsRecord_ to null. Without a record or a connection
// only the item frame is emptied.
void TOPACHoldingsViewForm::Reload()
{
    ItemFrame->Clear();
    if (!holdingsRecord_ || !GetConnection()) return;
    TConnection* connection = GetConnection();
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 1,
                                               UseAttributeOfKind(TMARCGeneralAdapter::GetRecordTypeCode(holdingsRecord_)),
                                               TMARCGeneralAdapter::GetControlNumber(holdingsRecord_));
    // The search and the present request have to name the same result set, or the records would be
    // asked for from a set this search did not fill.
    search->GetSearchRequest().SetString(1, "HOLDINGS");
    search->GetPresentRequest().SetResultSetId("HOLDINGS");
    search->GetSearchRequest().SetString(5, kGRS1Syntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kGRS1Syntax);
    TAPISearch* running = search.get();
    // The shown record belongs to the old search: the display lets go of it
    // before the search goes.
    ClearDisplay();
    search_ = std::move(search);
    // showWhenLoaded_ is not set here, so DisplayRecord refills the pages without calling Show on
    // a window that is already open.
    running->ExecuteAndNotify(
        [](TObject* target, TObject*, TAPISearch* done) {
            if (auto* window = dynamic_cast<TOPACHoldingsViewForm*>(target)) window->HandleSearchResult(*done);
        },
        this);
}

void TOPACHoldingsViewForm::RefreshBtnClick()
{
    // Set only while Reload runs, so it applies to a result that arrives within that call. It has
    // to be cleared afterwards, or later loads would open on this page too.
    pageToRestore_ = ViewHoldingsRecordPageControl->GetActivePage();
    Reload();
    pageToRestore_ = nullptr;
}

void TOPACHoldingsViewForm::UpdateItems() { RefreshBtnClick(); }

// The window is disabled while its record is replaced, so the user cannot act on items that are
// about to go. No page is remembered here, so the display returns to Items, or to Full when no
// item is left.
void TOPACHoldingsViewForm::RefreshAfterItemChange()
{
    SetEnabled(false);
    Reload();
    SetEnabled(true);
}

std::string TOPACHoldingsViewForm::HoldingsControlNumber() const
{
    return holdingsRecord_ ? TMARCGeneralAdapter::GetControlNumber(holdingsRecord_) : "";
}

void TOPACHoldingsViewForm::EditBtnClick()
{
    if (!holdingsRecord_) return;
    if (!IsEditAllowed()) {
        ErrorBox(Message("WrongLocation"));
        return;
    }
    GetHoldingsViewServices().OpenInEditor(GetConnection(), *holdingsRecord_);
}

void TOPACHoldingsViewForm::AddItemBtnClick()
{
    if (!holdingsRecord_) return;
    TItemRecord* selected = ItemFrame->GetSelectedItem(true);
    // Set before the service is called, so that the second callback, which clears it, has the last
    // word even if it runs during the call. The first callback only reloads the record.
    itemWindowOpen_ = true;
    AddItemBtn->SetEnabled(false);
    GetHoldingsViewServices().CreateItem(
        GetConnection(), *holdingsRecord_, bibRecord_, selected, [this] { Reload(); },
        [this] {
            itemWindowOpen_ = false;
            UpdateButtons();
        });
}

void TOPACHoldingsViewForm::ClaimsBtnClick()
{
    if (holdingsRecord_) GetHoldingsViewServices().ShowClaims(GetConnection(), HoldingsControlNumber());
}

void TOPACHoldingsViewForm::RoutingListClick()
{
    if (!holdingsRecord_) return;
    GetHoldingsViewServices().ShowRoutingList(GetConnection(), *holdingsRecord_,
                                              bibRecord_ ? TMARCGeneralAdapter::GetControlNumber(bibRecord_) : "");
}

void TOPACHoldingsViewForm::AddReminderClick()
{
    if (holdingsRecord_) GetHoldingsViewServices().AddReminder(GetConnection(), *holdingsRecord_);
}

void TOPACHoldingsViewForm::RemindersClick()
{
    if (!holdingsRecord_) return;
    const std::string id = HoldingsControlNumber();
    int number = 0;
    // Reads the leading digits and does not throw: "123a" gives 123. A control number that does
    // not begin with a digit, or is too large for an int, leaves 0.
    std::from_chars(id.data(), id.data() + id.size(), number);
    GetHoldingsViewServices().ShowReminders(GetConnection(), number);
}

void TOPACHoldingsViewForm::SerialsCheckInExecute()
{
    if (!holdingsRecord_) {
        ErrorBox(UnitMessage("NoHoldingsAvailable", "There is no holdings MARC record available."));
        return;
    }
    // Check-in gets copies of its own, because a refresh here frees the records on display while
    // the check-in window may still be open. A missing bibliographic record is passed as nullptr.
    GetOPACWindows().ShowSerialsCheckIn(GetConnection(), bibRecord_ ? bibRecord_->Clone() : nullptr,
                                        holdingsRecord_->Clone());
}

void TOPACHoldingsViewForm::RequestHoldingsBtnClick()
{
    if (!holdingsRecord_) return;
    try {
        auto request = std::make_unique<TXarHRLPRequest>(GetConnection());
        request->SetField(2, 104);
        request->SetField(1, 5);
        request->SetField(6, 3);
        request->SetText(2, HoldingsControlNumber());
        // Without an installed service the request is dropped: the unique_ptr destroys it and no
        // window opens.
        if (auto service = GetCircDeskWindowService())
            service->ShowNewRequestDialog(GetConnection(), std::move(request), this, 0);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ErrorBox(e.what());
    }
}

void TOPACHoldingsViewForm::StackRequestButtonClick()
{
    if (holdingsRecord_) GetHoldingsViewServices().RequestUnlistedPart(GetConnection(), *holdingsRecord_);
}

void TOPACHoldingsViewForm::ViewHoldingRequestsClick()
{
    if (holdingsRecord_) GetHoldingsViewServices().ShowHoldingRequests(GetConnection(), HoldingsControlNumber());
}

void TOPACHoldingsViewForm::HoldItemsForRelinkClick()
{
    TConnection* connection = GetConnection();
    if (holdingsRecord_ && connection && TConsortiumLocationManager(connection).IsRecordAccessible(*holdingsRecord_)) {
        ItemFrame->HoldItems();
        // Held items are kept on the connection, so the buttons are set again to offer Relink as
        // soon as there are some.
        UpdateButtons();
        return;
    }
    auto* window = ui::Create<TMsgDispForm>(&ui::Application());
    window->AddMessage(Message("NoPermissionToHold"));
    window->ShowIfNotEmpty();
}

void TOPACHoldingsViewForm::RelinkExecute()
{
    TConnection* connection = GetConnection();
    if (!connection || !holdingsRecord_) return;
    // The held items go to the record on display, and the callback reloads it so that they appear
    // in its list. UpdateButtons afterwards turns Relink off when the connection holds none any
    // more.
    RelinkHeldItems(connection, holdingsRecord_, [this] { Reload(); });
    UpdateButtons();
}

void TOPACHoldingsViewForm::BibRecordMenuItemClick()
{
    TConnection* connection = GetConnection();
    if (!bibRecord_ || !connection) {
        ErrorBox(Message("NoBibRecord"));
        return;
    }
    // Use number 12101 is what UseAttributeOfKind gives for "101". It is fixed here because the
    // number searched for is that of the bibliographic record, not of the holdings.
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 5,
                                               12101, TMARCGeneralAdapter::GetControlNumber(bibRecord_));
    search->SetQueryText(search->GetSearchRequest().GetQuery().GetText());
    TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
}

// Needs both the record's location and the edit permission. The notes window opens in either case
// and is passed the answer.
bool TOPACHoldingsViewForm::CanEditNotes()
{
    return IsEditAllowed() && !IsPermissionDenied("recordAccess.holdings.edit");
}

void TOPACHoldingsViewForm::MoreNotesMenuItemClick()
{
    if (!holdingsRecord_) return;
    const std::string id = HoldingsControlNumber();
    int number = 0;
    std::from_chars(id.data(), id.data() + id.size(), number);
    // -1 stands for no item. A selection in the item list counts only while the Items page is
    // active, so that a selection the user cannot see does not decide which notes open.
    int itemId = -1;
    if (ViewHoldingsRecordPageControl->GetActivePage() == ItemsTabSheet)
        if (TItemRecord* item = ItemFrame->GetSelectedItem(true)) itemId = item->GetItemID();
    GetHoldingsViewServices().ShowNotes(GetConnection(), *holdingsRecord_, bibRecord_, number, itemId,
                                        CanEditNotes());
}

bool TOPACHoldingsViewForm::CanOutput() { return holdingsRecord_ != nullptr; }

// The Print, Save and Email actions come here with 30, 31 and 32, which are passed on unchanged.
// Without a record or an installed output nothing happens.
void TOPACHoldingsViewForm::DoOutput(int command)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!holdingsRecord_ || !output) return;
    // The MARC page prints the record as it is; Full and Items its display
    // with the item list, which only the title's OPAC record (holding this
    // one holdings record) carries.
    std::shared_ptr<TExportDataSet> data;
    if (ViewHoldingsRecordPageControl->GetActivePage() == MARCTabSheet)
        data = CreateSingleRecordExport(holdingsRecord_, GetConnection());
    else
        data = std::make_shared<TExportHoldingsRecord>(opac_ ? record_ : holdingsRecord_, GetConnection());
    output->Output(command, std::move(data));
}

void TOPACHoldingsViewForm::LanguageChanged()
{
    // Only the registered window with a loaded record is rebuilt, from the record it already holds
    // and without a new search. UpdateRecordState comes second here too, since ShowAll sets the
    // buttons without regard to the record's state.
    if (Instance() != this || !holdingsRecord_) return;
    ShowAll();
    UpdateRecordState();
}

}  // namespace halvex
