/*
 * Shows one catalogue record at a time in a tabbed window. The record comes from a search manager,
 * an observed record set or a single object; each way in runs ClearSource, SetCurrent and
 * DisplayCurrentRecord, which takes the connection from the record and then fills the tabs or
 * loads the linked tree. Nearly everything reads currentObject_ and currentMARC_, which change
 * together. The trees fetch their text row by row from the record or from cached lists, so their
 * handlers check bounds. filling_ marks tab changes made by code, and server replies are told
 * apart by awaiting flags.
 */
#include "client/opac/record_view/record_view_form.h"

#include <algorithm>

#include "client/cat/catalog_menu_state.h"
#include "client/cat/connection_permissions.h"
#include "client/cat/editor/archive_records_form.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/xml_edit_utils.h"
#include "client/cat/linked/linked_order.h"
#include "client/cat/linked/linked_record.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/record_view/record_view_commands.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/holdings/marc_tree_links.h"
#include "client/protocol/circ/place_request.h"
#include "client/opac/record_view/record_view_status_frame.h"
#include "client/opac/search/search_link.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/cat/record_updates.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag.h"
#include "utilities/date_time.h"
#include "utilities/string_wizard.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/holdings_marc_adapter.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/query.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_hyperlink.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "components/link_cells.h"
#include "components/variant.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/xml_view.h"
#include "utilities/exceptions.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

constexpr int kFullView = 20003;
constexpr int kAuthorityFullView = 20008;
constexpr int kItemsView = 20009;
constexpr int kHoldingsView = 20002;
constexpr int kHelpContext = 30;
constexpr int kMenuGroup = 21;
constexpr int kButtonWidth = 85;
constexpr int kAgencyRequestsParameter = 137;
// Read only for records of bibliographic level 's' or 'i'; LayOutButtons then hides the request
// button.
constexpr int kHideRequestButtonParameter = 110;
// Gates two tabs: both the shipment and the circulars tab stay hidden while this flag is off.
constexpr int kCustomerDatabaseParameter = 156;
constexpr int kPatronFormatParameter = 185;

// The non-sorting and other display markers, as UTF-8.
std::string WithoutMarkers(std::string text)
{
    static const char* const kMarkers[] = {"\xC2\x88", "\xC2\x89", "\xC2\x98", "\xC2\x9C"};
    // The search goes on from the place of the last removal, not one past it, because the text
    // after a removed marker moves up and may begin with the same marker. Each marker is two bytes
    // long in UTF-8, hence the fixed erase length.
    for (const char* marker : kMarkers)
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) text.erase(at, 2);
    return text;
}

// Cuts blanks at both ends: "  7 " first loses its tail to become "  7", then start stops at 2 and
// "7" is returned. A text of blanks alone is emptied by the first loop, so start stays 0 and the
// result is empty.
std::string Trim(std::string text)
{
    // Only these four ASCII characters count as blank, so no byte of a multi-byte UTF-8 character
    // is ever cut off. The cast to unsigned char keeps bytes above 127 from turning negative.
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// The leader character at a zero-based index, or a blank when the leader is too short, so a
// damaged or empty leader still gives the view factory something to work with.
char LeaderAt(const TMARCRec& record, size_t index)
{
    const std::string leader = record.GetLeader();
    return leader.size() > index ? leader[index] : ' ';
}

// Chooses a view by its number and by leader positions 6 and 7, which in MARC 21 are the type of
// record and the bibliographic level. The callers that write fields from the view test it for null
// first and leave their control empty then.
std::shared_ptr<IView> MakeView(TConnection* connection, int number, const TMARCRec& record)
{
    return TViewFactory::CreateView(connection, number, LeaderAt(record, 6), LeaderAt(record, 7));
}

// The order of the columns given here fixes the column numbers that the OnGetText, style and click
// handlers test, so a column moved in a list has to be moved in its handler too.
ui::TStringTree* NewTree(ui::TComponent* owner, const char* name,
                         std::initializer_list<std::pair<const char*, int>> columns)
{
    auto* tree = new ui::TStringTree(owner);
    tree->SetName(name);
    for (const auto& [caption, width] : columns) tree->AddColumn(caption, width);
    tree->SetHeaderVisible(true);
    tree->SetRowSelect(true);
    return tree;
}

// The label gets no parent here; the caller places it through a layout.
ui::TLabel* NewCaptionLabel(ui::TComponent* owner, const char* name, const std::string& caption)
{
    auto* label = new ui::TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

// The connection a record belongs to, also through the search that holds it.
TConnection* ObjectConnection(TXarRecord* object)
{
    // A record that knows its connection answers directly. Otherwise the owners are climbed: a
    // record inside another record leads to that one, and the search at the top supplies the
    // connection. Null means that neither was found, and DisplayCurrentRecord then hides every
    // tab.
    if (TConnection* connection = GetObjectConnection(object)) return connection;
    const TXarRecord* record = object;
    // The limit of 100 steps ends the climb even if the owners should form a circle. An owner that
    // is neither a search nor a record makes the cast below yield null, which ends it as well.
    for (int depth = 0; record && depth < 100; ++depth) {
        TObject* owner = record->GetOwner();
        if (auto* search = dynamic_cast<TAPISearch*>(owner))
            return dynamic_cast<TConnection*>(search->GetConnection().GetConnectionObject());
        record = dynamic_cast<const TXarRecord*>(owner);
    }
    return nullptr;
}

}  // namespace

// Returns a reference to the pointer itself, so that OpenShared can fill it and OnClose, OnDestroy
// and the destructor can empty it. It is null while no shared window is open.
TOPACRecordViewForm*& TOPACRecordViewForm::Shared()
{
    static TOPACRecordViewForm* form = nullptr;
    return form;
}

// Creates the window on first use, owned by the application, and hands out the same one until it
// closes. After that the next call makes a new window, so callers should not keep the pointer
// across a close.
TOPACRecordViewForm* TOPACRecordViewForm::OpenShared()
{
    if (!Shared()) Shared() = ui::Create<TOPACRecordViewForm>(&ui::Application());
    return Shared();
}

// Builds the controls in code, hooks up their handlers and leaves every tab hidden until a record
// arrives. The order matters in places: controls have to exist before layouts and handlers use
// them, and LayOutButtons needs the button panel and its buttons.
TOPACRecordViewForm::TOPACRecordViewForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("OPACRecordViewForm");
    SetCaption("View Record");
    SetHelpContext(kHelpContext);
    // FormKeyDown depends on this: the form sees Page Up, Page Down and Ctrl+Tab before the
    // focused grid or tree does.
    SetKeyPreview(true);

    // Header: paging and the position and state labels.
    HeaderPanel = new ui::TPanel(this);
    HeaderPanel->SetName("HeaderPanel");
    HeaderPanel->SetBevelOuter(ui::TBevelCut::bvNone);
    PrevButton = new ui::TButton(this);
    PrevButton->SetName("PrevButton");
    PrevButton->SetCaption("<");
    PrevButton->SetParent(HeaderPanel);
    NextButton = new ui::TButton(this);
    NextButton->SetName("NextButton");
    NextButton->SetCaption(">");
    NextButton->SetParent(HeaderPanel);
    BiblioPositionLabel = NewCaptionLabel(this, "BiblioPositionLabel", "1 / 1");
    RecordStateLabel = NewCaptionLabel(this, "RecordStateLabel", "");
    // No range check is needed here: GoToPosition ignores positions outside the source, so a
    // request for 0 or for one past the end does nothing.
    PrevButton->OnClick = [this](TObject*) { GoToPosition(position_ - 1); };
    NextButton->OnClick = [this](TObject*) { GoToPosition(position_ + 1); };
    {
        auto& row = HeaderPanel->SetRowLayout();
        row.Add(PrevButton);
        row.Add(NextButton);
        row.Add(BiblioPositionLabel);
        row.AddStretch();
        row.Add(RecordStateLabel);
    }

    RecordViewPage = new ui::TPageControl(this);
    RecordViewPage->SetName("RecordViewPage");
    // Indexed by the rvp page numbers, as are Sheets and the names from RecordViewSheetName. The
    // captions must stay in the order of those numbers, or a tab would carry another tab's title.
    const char* const captions[rvpPageCount] = {"Full",     "Items",     "Holdings", "MARC",
                                                "Statuses", "Circulars", "XML",      "Shipment"};
    for (int page = 0; page < rvpPageCount; ++page) {
        auto* sheet = new ui::TTabSheet(this);
        sheet->SetName(RecordViewSheetName(page));
        sheet->SetCaption(captions[page]);
        sheet->SetPageControl(RecordViewPage);
        Sheets[static_cast<size_t>(page)] = sheet;
    }
    FullSheet = Sheets[rvpFull];
    BriefSheet = Sheets[rvpItems];
    HoldingsSheet = Sheets[rvpHoldings];
    MARCSheet = Sheets[rvpMARC];
    StatusSheet = Sheets[rvpStatuses];
    CircularsSheet = Sheets[rvpCirculars];
    XMLTabSheet = Sheets[rvpXML];
    ShipmentSheet = Sheets[rvpShipment];
    RecordViewPage->OnChange = [this](TObject*) { PageChanged(); };

    // Full.
    FullGrid = new TPersistentGrid(this);
    FullGrid->SetName("FullGrid");
    PrepareLabelValueGrid(*FullGrid, this, "Full", 110, 500);
    FullGrid->OnCellClick = [this](TObject*, int col, int row) { FollowGridLink(col, row); };
    // The keys act on column 1, the value column, whichever column the cursor is in, because that
    // is where the links are looked for.
    FullGrid->OnKeyDown = [this](TObject*, ui::TKey& key, ui::TShiftState) {
        if (key == ui::vk::Space || key == ui::vk::Return) FollowGridLink(1, FullGrid->GetRow());
    };
    TotalRequestsLabel = NewCaptionLabel(this, "TotalRequestsLabel", "Total Requests:");
    TotalRequestsCountLabel = NewCaptionLabel(this, "TotalRequestsCountLabel", "0000");
    UnsatisfiedRequestsLabel = NewCaptionLabel(this, "UnsatisfiedRequestsLabel", "Unsatisfied Requests: ");
    UnsatisfiedRequestsCountLabel = NewCaptionLabel(this, "UnsatisfiedRequestsCountLabel", "0000");
    {
        TotalRequestsLabel->SetParent(FullSheet);
        auto& column = FullSheet->SetColumnLayout();
        column.Add(FullGrid, 1);
        auto& counts = column.AddRow();
        counts.Add(TotalRequestsLabel);
        counts.Add(TotalRequestsCountLabel);
        counts.AddSpacing(24);
        counts.Add(UnsatisfiedRequestsLabel);
        counts.Add(UnsatisfiedRequestsCountLabel);
        counts.AddStretch();
    }

    // Items.
    ItemFrame = new TItemListFrame(this);
    BriefSheet->SetColumnLayout().Add(ItemFrame, 1);

    // Holdings.
    HoldingsListBox = new ui::TListView(this);
    HoldingsListBox->SetName("HoldingsListBox");
    HoldingsListBox->SetReadOnly(true);
    HoldingsListBox->SetRowSelect(true);
    HoldingsListBox->SetMultiSelect(true);
    HoldingsListBox->AddColumn("Location", 560);
    HoldingsListBox->AddColumn("Copy #", 121);
    HoldingsListBox->OnSelectionChange = [this](TObject*) { UpdateHoldingsSelectionLabel(); };
    HoldingsSelectionLabel = NewCaptionLabel(this, "HoldingsSelectionLabel", "0/0");
    HoldingsBriefTree = NewTree(this, "HoldingsBriefTree", {{"Label", 90}, {"Data", 594}});
    // Only top-level nodes carry data. The bounds test covers a repaint at a moment when the node
    // count and holdingsBriefValues_ do not agree; the cell then keeps the text it was given.
    HoldingsBriefTree->OnGetText = [this](TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        const size_t index = static_cast<size_t>(node->Index());
        if (node->Parent || index >= holdingsBriefValues_.size()) return;
        text = column == 0 ? holdingsBriefValues_[index]->GetLabel() : holdingsBriefValues_[index]->GetValue();
    };
    HoldingsBriefTree->OnKeyDown = [this](TObject*, ui::TKey& key, ui::TShiftState) {
        if (key == ui::vk::Return) FollowHoldingsBriefLink();
    };
    HoldingsBriefTree->OnGetCellStyle = [this](TObject*, ui::TVirtualNode* node, int column,
                                               ui::TStringTreeCellStyle& style) {
        const size_t index = static_cast<size_t>(node->Index());
        if (column == 1 && !node->Parent && index < holdingsBriefValues_.size() &&
            holdingsBriefValues_[index]->HasLink())
            style = HyperlinkCellStyle();
    };
    // The clicked node is not passed on. FollowHoldingsBriefLink takes the first selected node, so
    // this relies on the click having selected the row.
    HoldingsBriefTree->OnCellClick = [this](TObject*, ui::TVirtualNode*, int column) {
        if (column == 1) FollowHoldingsBriefLink();
    };
    {
        auto& column = HoldingsSheet->SetColumnLayout();
        column.Add(HoldingsBriefTree, 1);
        auto& selection = column.AddRow();
        selection.Add(NewCaptionLabel(this, "HoldingsSelectionCaption", "Current Selection:"));
        selection.Add(HoldingsSelectionLabel);
        selection.AddStretch();
        const auto holdingsButton = [this, &selection](const char* name, const char* caption) {
            auto* b = new ui::TButton(this);
            b->SetName(name);
            b->SetCaption(caption);
            selection.Add(b);
            return b;
        };
        HoldingsViewRecordButton = holdingsButton("HoldingsViewRecordButton", "View Record");
        HoldingsCheckInButton = holdingsButton("HoldingsCheckInButton", "Check-In");
        HoldingsItemSearchButton = holdingsButton("HoldingsItemSearchButton", "Item Search");
        column.Add(HoldingsListBox, 2);
    }

    // MARC.
    // The indicator columns as wide as their captions need in the user's font.
    MARCTree = NewTree(this, "MARCTree", {{"Num", kTagColumnWidth}, {"First Ind", 62}, {"Sec Ind", 56}, {"Subfield data", 691}});
    MARCTree->OnGetText = [this](TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        if (!node->Parent) text = MARCText(node->Index(), column);
    };
    MARCTree->OnKeyDown = [this](TObject*, ui::TKey& key, ui::TShiftState) {
        if (key == ui::vk::Return) FollowMARCLink();
    };
    // Row 0 is the leader and has no tag, so row n belongs to marcTags_[n - 1]. That is why rows
    // from 1 up to and including the size are accepted: with 3 tags, rows 1 to 3 map to 0 to 2.
    MARCTree->OnGetCellStyle = [this](TObject*, ui::TVirtualNode* node, int column, ui::TStringTreeCellStyle& style) {
        const int row = node->Index();
        if (column == 3 && !node->Parent && row >= 1 && row <= static_cast<int>(marcTags_.size()) &&
            !MARCTreeLinkAddress(marcTags_[static_cast<size_t>(row - 1)]).empty())
            style = HyperlinkCellStyle();
    };
    MARCTree->OnCellClick = [this](TObject*, ui::TVirtualNode*, int column) {
        if (column == 3) FollowMARCLink();
    };
    MARCSheet->SetColumnLayout().Add(MARCTree, 1);

    // Statuses, circulars, XML, shipment.
    StatusFrame = new TOPACAcqStatusFrame(this);
    StatusSheet->SetColumnLayout().Add(StatusFrame, 1);
    // Column order as in the switch of CircularText.
    CircularsTree = NewTree(this, "CircularsTree", {{"Id", 50}, {"Number", 80}, {"Name", 160}, {"Creation Date", 120},
                                                    {"Close Date", 120}, {"Type", 80}, {"Status", 80}});
    CircularsTree->OnGetText = [this](TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        if (!node->Parent) text = CircularText(node->Index(), column);
    };
    CircularsSheet->SetColumnLayout().Add(CircularsTree, 1);
    XMLView = new ui::TXmlView(this);
    XMLView->SetName("XMLView");
    XMLTabSheet->SetColumnLayout().Add(XMLView, 1);
    // Column order as in the switch of ShipmentText. The first width is only a starting value,
    // which FitBoxIdColumn raises when an id needs more room.
    ShipmentTree = NewTree(this, "ShipmentTree",
                           {{"Box ID", kBoxIdColumnWidth}, {"Address", 200}, {"Shipping ID", 100}, {"Shipping Date", 100}, {"Status", 80}});
    ShipmentTree->SetMultiSelect(true);
    ShipmentTree->OnGetText = [this](TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        if (!node->Parent) text = ShipmentText(node->Index(), column);
    };
    ShipmentSheet->SetColumnLayout().Add(ShipmentTree, 1);

    // Buttons under the tabs.
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new ui::TButton(this);
        b->SetName(name);
        b->SetCaption(caption);
        return b;
    };
    ViewArchiveButton = button("ViewArchiveButton", "View Archive");
    AgencyReqButton = button("AgencyReqButton", "Agency Req");
    MaskedCheckBox = new ui::TCheckBox(this);
    MaskedCheckBox->SetName("MaskedCheckBox");
    MaskedCheckBox->SetCaption("Masked");
    EditButton = button("EditButton", "Edit");
    RequestBibButton = button("RequestBibButton", "Request Bib");
    AddItemButton = button("AddItemButton", "Add Item");
    RefreshButton = button("RefreshButton", "Refresh");
    RefreshButton->SetEnabled(false);
    CloseButton = button("CloseButton", "Close");
    CloseButton->OnClick = [this](TObject*) { Close(); };
    RefreshButton->OnClick = [this](TObject*) { RefreshRecord(); };
    ViewArchiveButton->SetEnabled(false);
    ButtonPanel = new ui::TPanel(this);
    ButtonPanel->SetName("ButtonPanel");
    ButtonPanel->SetBevelOuter(ui::TBevelCut::bvNone);
    ButtonPanel->SetHeight(34);
    // LayOutButtons uses the same sum as the smallest width it lays the buttons out for, so the
    // two have to be changed together.
    ButtonPanel->SetMinSize(7 * kButtonGap + kButtonWidth + 16, 34);
    // Placed by LayOutButtons.
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             MaskedCheckBox, AgencyReqButton, ViewArchiveButton, EditButton, RequestBibButton, AddItemButton,
             RefreshButton, CloseButton})
        control->SetParent(ButtonPanel);
    MaskedCheckBox->SetBounds(8, 7, 80, 20);
    for (ui::TButton* b : {AgencyReqButton, ViewArchiveButton, EditButton, RequestBibButton, AddItemButton,
                           RefreshButton, CloseButton})
        b->SetBounds(0, 4, kButtonWidth, 26);

    // The linked tree above the tabs, in a splitter with them (its commands
    // join the menu further down).
    BuildTreeControls();
    auto& layout = SetColumnLayout();
    layout.Add(HeaderPanel);
    layout.Add(TreeSplitter, 1);
    layout.Add(ButtonPanel);

    // Menus and the Copy action.
    ActionList = new ui::TActionList(this);
    ActionList->SetName("ActionList");
    CopyAction = new ui::TAction(this);
    CopyAction->SetName("CopyAction");
    CopyAction->SetCaption("&Copy");
    CopyAction->SetShortCut(ui::TextToShortCut("Ctrl+C"));
    CopyAction->SetActionList(ActionList);
    CopyAction->OnExecute = [this](TObject*) { CopyToClipboard(); };
    // Ctrl+C and the menu entry are thus offered only on a page that CopyToClipboard has a case
    // for.
    CopyAction->OnUpdate = [this](TObject*) { CopyAction->SetEnabled(CanCopy()); };
    MainMenu = new ui::TMainMenu(this);
    MainMenu->SetName("MainMenu");
    ViewRecordMenu = new ui::TMenuItem(this);
    ViewRecordMenu->SetName("ViewRecordMenu");
    ViewRecordMenu->SetCaption("&View Record");
    ViewRecordMenu->SetGroupIndex(kMenuGroup);
    MainMenu->GetItems()->Add(ViewRecordMenu);
    // The menu shows in the main window's, under its group index.
    if (ui::TForm* main = ui::Application().GetMainForm(); main && main != this && main->GetMenu())
        main->GetMenu()->Merge(MainMenu);
    // Their entries are laid out once every command exists (ArrangeMenus).
    const auto popup = [this](const char* name) {
        auto* menu = new ui::TPopupMenu(this);
        menu->SetName(name);
        return menu;
    };
    RecordViewPopup = popup("RecordViewPopup");
    AuthorityPopup = popup("AuthorityPopup");
    XMLPopupMenu = new ui::TPopupMenu(this);
    XMLPopupMenu->SetName("XMLPopupMenu");
    WhatsThisItem = new ui::TMenuItem(this);
    WhatsThisItem->SetName("WhatsThisItem");
    WhatsThisItem->SetCaption("What's This?");
    DeleteXMLItem = new ui::TMenuItem(this);
    DeleteXMLItem->SetName("DeleteXMLItem");
    DeleteXMLItem->SetCaption("Delete XML from database");
    XMLPopupMenu->GetItems()->Add(WhatsThisItem);
    XMLPopupMenu->GetItems()->Add(DeleteXMLItem);
    // The XML view is no browser: its menu never offers "What's This?".
    WhatsThisItem->SetVisible(false);
    XMLView->SetPopupMenu(XMLPopupMenu);
    // The archived versions of the record.
    ViewArchiveButton->OnClick = [this](TObject*) {
        if (currentMARC_) TOPACViewArchiveRecordsForm::ShowArchive(ArchiveRecordIdOf(*currentMARC_), GetConnection());
    };

    BuildTreeActions();
    BuildChangeControls();
    BuildCommandActions();
    BuildMenuCommands();

    OnKeyDown = [this](TObject*, ui::TKey& key, ui::TShiftState shift) { FormKeyDown(key, shift); };
    OnActivate = [this](TObject*) {
        // The main window's cataloguing commands work on this window now.
        EditorHost().SetCurrentRecordWindow(this);
        // These updates run on activation and once more at the end of OnClose, when the window no
        // longer has a record, so the commands do not go on offering to save it.
        UpdateSaveCopyCommand();
        UpdateSaveAsFRBRCommand();
        UpdateSaveAsCombinedCommand();
        UpdateEditButton();
        UpdateMaskedCheckBox();
        UpdateAgencyRequestButton();
    };
    OnDeactivate = [this](TObject*) { SavePlacement(); };
    // While the frame is still there: it lets go of the record's items.
    OnDestroy = [this](TObject*) {
        if (Shared() == this) Shared() = nullptr;
        // An edit still open gives its lock up; the temporary files go.
        EndXMLEdit(true);
        if (!xmlFileName_.empty()) TXMLEditUtils::DeleteTempFile(xmlFileName_);
        // An empty name means that there is no temporary file, so emptying it keeps the same file
        // from being deleted a second time.
        xmlFileName_.clear();
        // The handler goes first: a change reported while the frame is being cleared would
        // otherwise start RefreshRecord on a window that is going away.
        ItemFrame->OnItemsChanged = nullptr;
        ItemFrame->Clear();
    };
    OnShow = [this](TObject*) { RestorePlacement(); };
    OnClose = [this](TObject*, ui::TCloseAction& action) {
        // Has to come before currentMARC_ is emptied. PlacementKind reads that record, and without
        // it the kind would be Other and nothing would be stored.
        SavePlacement();
        // Closing frees the window instead of hiding it, which is why the shared pointer and the
        // observer are given up right here.
        action = ui::TCloseAction::caFree;
        if (recordSet_) recordSet_->RemoveObserver(this);
        // Emptied after the observer is removed, so the destructor does not remove it again.
        recordSet_ = nullptr;
        currentMARC_ = nullptr;
        if (Shared() == this) Shared() = nullptr;
        UpdateSaveCopyCommand();
        UpdateSaveAsFRBRCommand();
        UpdateSaveAsCombinedCommand();
    };

    // Created hidden: every tab waits for a record.
    for (int page = 0; page < rvpPageCount; ++page) Sheets[static_cast<size_t>(page)]->SetTabVisible(false);
    {
        TControlRegistryInterface controls;
        hyperlinkColor_ = controls.ReadInteger(TControlRegistryInterface::HyperlinkColorKey,
                                               TControlRegistryInterface::DefaultHyperlinkColor);
        hyperlinkUnderline_ = controls.ReadBool(TControlRegistryInterface::HyperlinkUnderlineKey,
                                                TControlRegistryInterface::DefaultHyperlinkUnderline);
    }
    if (AgencyReqButton->GetVisible()) AgencyReqButton->SetVisible(Flag(kAgencyRequestsParameter));
    // Remembers whether the button was allowed at construction. UpdateAgencyRequestButton shows
    // the button for later records only if this is true.
    agencyRequestsOn_ = AgencyReqButton->GetVisible();
    if (!Flag(kCustomerDatabaseParameter)) ShipmentSheet->SetTabVisible(false);
    EditButton->SetEnabled(false);
    PrevButton->SetEnabled(false);
    NextButton->SetEnabled(false);
    SetBounds(100, 100, 820, 600);
    LayOutButtons();
    // The buttons keep to the right edge whatever width the window takes
    // later (its remembered place, the user's resizing).
    ButtonPanel->OnResize = [this](TObject*) { LayOutButtons(); };
}

// Repeats part of what OnClose and OnDestroy do, for a window destroyed without having been
// closed. The steps test their pointers, so running after those handlers does no harm.
TOPACRecordViewForm::~TOPACRecordViewForm()
{
    // Compared with this window first, so that destroying one window does not unregister another
    // that has become the shared one.
    if (Shared() == this) Shared() = nullptr;
    if (recordSet_) recordSet_->RemoveObserver(this);
    GetLinkedOrderHooks().OrderChanged = nullptr;
    // A drag of this window's record ends with it.
    if (dragObject_ && ui::IsDragging() && ui::GetDragObject() == dragObject_.get()) ui::EndDragAt({-1, -1});
}

// ---------------------------------------------------------------------------
// Sources

void TOPACRecordViewForm::SetSearch(std::shared_ptr<ISearchManager> manager, int position, bool keepTab)
{
    HX_ASSERT(manager != nullptr, "SetSearch: no result set supplied.");
    // Positions count from 1, so 1 to GetCount() are valid. The test stands before ClearSource: a
    // bad position throws while the record on show is still untouched.
    if (position > manager->GetCount() || position <= 0) throw ERangeError("SetSearch: position out of range.");
    // Resets manager_, which may be the very manager passed in when GoToPosition calls. The
    // parameter is a copy of the shared pointer and keeps the manager alive until it is stored
    // again below.
    ClearSource();
    manager_ = std::move(manager);
    position_ = position;
    TXarRecord* record = manager_->GetRecord(position);
    // A hit list may hold only a brief form of the record, or none yet, so the full one is fetched
    // before anything is displayed. A record that is already complete causes no request.
    if (!record || !record->GetFullRecord()) {
        TAPISearch* search = manager_->GetSearch();
        const bool own = search && search->GetConnection().GetServerKind() == 0 && GetConnection();
        // "FA" is asked for only when the search runs on a server of kind 0, and "F" otherwise.
        // RefreshRecord makes the same distinction.
        manager_->RefreshRecord(position, own ? "FA" : "F");
    }
    // Asked of the manager again, not taken from the pointer read before the refresh, so that the
    // window shows what the refresh brought.
    SetCurrent(manager_->GetRecord(position));
    DisplayCurrentRecord(keepTab);
}

// Shows a record of a set that the window watches but does not own. A null set leaves the window
// cleared and without a source.
void TOPACRecordViewForm::SetRecordSet(IDynamicRecordSet* recordSet, int position)
{
    // Also removes the observer from the old set. When GoToPosition passes the same set again, it
    // is therefore removed and added once and not registered twice.
    ClearSource();
    recordSet_ = recordSet;
    if (!recordSet_) return;
    recordSet_->AddObserver(this);
    position_ = position;
    // position counts from 1 and GetItem from 0, so position 1 reads item 0.
    SetCurrent(recordSet_->GetItem(position - 1));
    DisplayCurrentRecord(false);
}

// A single record without a list around it: both sources stay empty, so the paging buttons are
// disabled and the position label reads "1 / 1".
void TOPACRecordViewForm::ShowRecord(TXarRecord* object)
{
    ClearSource();
    SetCurrent(object);
    DisplayCurrentRecord(false);
}

// Pages within whichever source is set and silently ignores a position outside it; at 1 of 10, a
// request for 0 changes nothing. Paging through a search keeps the current tab, while a record set
// chooses its tab anew. With no source at all nothing happens.
void TOPACRecordViewForm::GoToPosition(int position)
{
    if (manager_) {
        if (position > 0 && position <= manager_->GetCount() && position != position_)
            SetSearch(manager_, position, true);
    } else if (recordSet_) {
        if (position > 0 && position <= recordSet_->GetCount()) SetRecordSet(recordSet_, position);
    }
}

// The single place where a new record is taken over. currentMARC_ is obtained from the object and
// is null when there is no object or it has no MARC form, so the rest of the class tests the two
// separately.
void TOPACRecordViewForm::SetCurrent(TXarRecord* object)
{
    currentObject_ = object;
    currentMARC_ = object ? object->GetMARCRecord() : nullptr;
}

// Forgets both sources and everything on display. Each of the three ways in starts here, so at
// most one of manager_ and recordSet_ is set afterwards.
void TOPACRecordViewForm::ClearSource()
{
    manager_.reset();
    if (recordSet_) recordSet_->RemoveObserver(this);
    recordSet_ = nullptr;
    position_ = -1;
    ClearDisplay();
}

// Empties the record pointers, lists and trees but leaves the source alone, so that
// RecordSetChanged can go on to another record of the same set. Which tabs are visible is not
// changed here.
void TOPACRecordViewForm::ClearDisplay()
{
    currentObject_ = nullptr;
    currentMARC_ = nullptr;
    // The frames let go of the entities' records before the group goes.
    ItemFrame->OnItemsChanged = nullptr;
    ItemFrame->Clear();
    StatusFrame->ClearAcqStatus();
    ClearLinkedTree();
    FullGrid->Clear();
    MARCTree->Clear();
    // The vector holds pointers to tags that belong to the MARC record, so it must not survive the
    // change to another record.
    marcTags_.clear();
    HoldingsBriefTree->Clear();
    holdingsBriefValues_.clear();
    CircularsTree->Clear();
    ShipmentTree->Clear();
    HoldingsListBox->GetItems().Clear();
    StatusFrame->ClearAcqStatus();
    ItemFrame->OnItemsChanged = nullptr;
    ItemFrame->Clear();
    XMLView->SetXml("");
    EditButton->SetEnabled(false);
    PrevButton->SetEnabled(false);
    NextButton->SetEnabled(false);
}

// Called when the watched set changes. If the shown record is still in the set, only the position
// and the paging buttons are brought up to date; otherwise the last record of the set takes its
// place, and an emptied set closes the window.
void TOPACRecordViewForm::RecordSetChanged()
{
    if (!recordSet_) return;
    const int count = recordSet_->GetCount();
    // Looks for the same object by its address, not for a record with equal content, so a reloaded
    // copy counts as another record.
    for (int i = 0; i < count; ++i)
        if (recordSet_->GetItem(i) == currentObject_ && currentObject_) {
            UpdatePositionLabel();
            UpdateNavigationButtons();
            return;
        }
    manager_.reset();
    position_ = -1;
    ClearDisplay();
    if (count == 0) {
        Close();
        return;
    }
    SetCurrent(recordSet_->GetItem(count - 1));
    // The set's own current position is used here, not the index of the item just taken.
    position_ = recordSet_->GetCurrentPosition();
    DisplayCurrentRecord(false);
}

void TOPACRecordViewForm::RefreshRecord()
{
    // Whatever is fetched again is cleared first. The trees go back to no rows, so none of them
    // asks for text while the record is being replaced.
    ItemFrame->Clear();
    StatusFrame->ClearAcqStatus();
    MARCTree->Clear();
    CircularsTree->Clear();
    ShipmentTree->Clear();
    // With a linked tree on show, only the selected member of the group is fetched again, and
    // neither the search manager nor the tree's other nodes are touched here.
    if (linkedRecord_ && LinkedNodeOf(SelectedLinkedNode())) {
        ShowLinkedNode(SelectedLinkedNode(), true);
        return;
    }
    if (!manager_) return;
    TAPISearch* search = manager_->GetSearch();
    const bool own = search && search->GetConnection().GetServerKind() == 0;
    manager_->RefreshRecord(position_, own ? "FA" : "F");
    SetCurrent(manager_->GetRecord(position_));
    // The refreshed record may be missing or have no connection; the tabs are filled only when
    // there is a connection to read parameters, permissions and views from.
    if (ObjectConnection(currentObject_)) FillTabs(false);
}

// ---------------------------------------------------------------------------
// Display

bool TOPACRecordViewForm::Flag(int number) const { return parameter_flags::ReadFlag(GetConnection(), number); }

// Null when the current object is not an OPAC record or there is no object. It is looked up on
// each call and never kept, so it cannot point to an earlier record.
IOPACRecord* TOPACRecordViewForm::OPAC() const { return dynamic_cast<IOPACRecord*>(currentObject_); }

// Server kind 0 is treated as the own server throughout this class. Without a connection the
// answer is false.
bool TOPACRecordViewForm::OwnServer() const { return GetConnection() && GetConnection()->GetServerKind() == 0; }

// Takes the connection from the record, then decides between the linked tree and plain tabs.
// keepTab is true while paging through a search and leaves both the active tab and the window's
// place alone.
void TOPACRecordViewForm::DisplayCurrentRecord(bool keepTab)
{
    UpdatePositionLabel();
    // Set before any tab is filled, since the flags, the permissions and the views are all read
    // through GetConnection().
    SetConnection(currentObject_ ? ObjectConnection(currentObject_) : nullptr);
    if (GetConnection()) {
        reverseFRBR_ = false;
        IOPACRecord* opac = OPAC();
        if (opac && opac->HasLinkedRecords() && currentMARC_) {
            // Kept because loading the tree may make another member of the group current. If the
            // tree stays empty, SetCurrent below puts this record back.
            TXarRecord* object = currentObject_;
            LoadLinkedTree(TMARCGeneralAdapter::GetControlNumber(currentMARC_));
            if (!linkedRecord_ || !LinkedBibStringTree->GetFirst()) {
                // The group could not be fetched: the record is shown as one
                // without links (the search's messages were shown).
                ClearLinkedTree();
                HideTreePanel();
                SetCurrent(object);
                FillTabs(keepTab);
            }
        } else {
            ClearLinkedTree();
            HideTreePanel();
            FillTabs(keepTab);
        }
        UpdateSaveAsFRBRCommand();
        UpdateSaveAsCombinedCommand();
        UpdateTreeActions();
    } else {
        // Nothing to show: no tab offers anything.
        for (ui::TTabSheet* sheet : Sheets) sheet->SetTabVisible(false);
    }
    // Comes after the filling because the stored tab can be restored only when it is known which
    // tabs this record has.
    if (!keepTab) RestorePlacement();
}

// Brings tabs, labels, menus and buttons in line with the current record. An Exception raised on
// the way is reported in a message box, and what had been filled until then stays on show.
void TOPACRecordViewForm::FillTabs(bool keepTab)
{
    // While this is set, PageChanged ignores tab changes, so those made here are not remembered as
    // the user's choice. Both ways out of this method have to reset it.
    filling_ = true;
    try {
        UpdateStateLabel();
        UpdateRecordCaption();
        SelectPopupMenus();
        if (currentObject_) {
            // Has to come before the MARC tab and the button updates: IsGuestView asks whether the
            // Full tab is visible, so called earlier it would answer for the previous record.
            FillFullTab();
            FillItemsTab();
            FillHoldingsTab();
            FillMARCTab();
            FillStatusesTab();
            FillShipmentTab();
            FillCircularsTab();
            FillXMLTab();
            UpdateNavigationButtons();
            LayOutButtons();
            if (dynamic_cast<TXarGenericRecord*>(currentObject_)) RefreshButton->SetEnabled(true);
            if (IOPACRecord* opac = OPAC()) ViewArchiveButton->SetEnabled(opac->HasArchive());
            if (currentMARC_ && currentMARC_->GetRecordKind() == kRecordKindBib && OPAC()) {
                // The click handler is taken off while the box is set to the record's state and
                // put back afterwards. Otherwise showing a masked record would act like the user
                // ticking the box.
                auto click = MaskedCheckBox->OnClick;
                MaskedCheckBox->OnClick = nullptr;
                MaskedCheckBox->SetChecked(OPAC()->IsMasked());
                MaskedCheckBox->OnClick = std::move(click);
                RefreshButton->SetEnabled(true);
            } else if (currentMARC_ && currentMARC_->IsAuthority()) {
                // Authority records start on the MARC tab, before ChooseStartTab below looks at
                // which page is active.
                ShowPage(rvpMARC);
                RecordViewPage->SetActivePage(MARCSheet);
                RefreshButton->SetEnabled(false);
            }
        }
        if (!keepTab) ChooseStartTab();
        UpdateAddItemButton();
        UpdateRequestButton();
        // Not only on activation: the next record may be of another kind.
        UpdateMaskedCheckBox();
        UpdateAgencyRequestButton();
    } catch (const Exception& e) {
        // Reset before the message box opens, because the user can change tabs again once it is
        // closed.
        filling_ = false;
        ui::MessageDlg(std::string(e.what()) + "\r" + "Please report this error.", ui::TMsgDlgType::mtError, ui::mbOK);
        // The OnItemsChanged handler refills with the window disabled; after an error the window
        // has to take input again.
        SetEnabled(true);
        return;
    }
    filling_ = false;
}

bool TOPACRecordViewForm::PageVisible(int page) const { return Sheets[static_cast<size_t>(page)]->GetTabVisible(); }

std::array<bool, rvpPageCount> TOPACRecordViewForm::VisiblePages() const
{
    std::array<bool, rvpPageCount> visible{};
    for (int page = 0; page < rvpPageCount; ++page) visible[static_cast<size_t>(page)] = PageVisible(page);
    return visible;
}

// Goes through the permission check, so the tab may stay hidden after this call. Code that needs
// to know asks PageVisible.
void TOPACRecordViewForm::ShowPage(int page) { ShowControlIfPermitted(Sheets[static_cast<size_t>(page)]); }

void TOPACRecordViewForm::HidePage(int page, bool clearStartTab)
{
    // Tested before the tab disappears, since hiding it may move the active page. Losing the page
    // in use means that ChooseStartTab has to choose anew.
    if (clearStartTab && RecordViewPage->GetActivePageIndex() == page) startTabChosen_ = false;
    Sheets[static_cast<size_t>(page)]->SetTabVisible(false);
}

void TOPACRecordViewForm::FillFullTab()
{
    // Shown even without a MARC record, in which case the grid just stays empty.
    ShowPage(rvpFull);
    FullGrid->Clear();
    if (currentMARC_) {
        const bool authority = currentMARC_->IsAuthority();
        std::shared_ptr<IView> view =
            MakeView(GetConnection(), authority ? kAuthorityFullView : kFullView, *currentMARC_);
        if (view) {
            auto presentation = TViewPresentationFactory::CreatePresentation(FullGrid, 0);
            TListViewMARCCombiner combiner(view->GetFields(currentMARC_->GetRecordSyntax()), presentation,
                                           *currentMARC_);
            combiner.Write(0);
        }
        if (!authority) UpdateRequestCounts();
    }
    // An empty first label means that nothing was written. Row 0 is then given height 0, so the
    // grid does not show a blank line.
    TVariant first;
    FullGrid->GetValue(0, 0, first);
    if (first.IsEmpty() || first.IsNull() || first.AsString().empty()) FullGrid->SetRowHeights(0, 0);
}

// A record that does not offer the requests interface counts as having none, so both labels show 0
// and not the figures of the previous record.
void TOPACRecordViewForm::UpdateRequestCounts()
{
    auto* requests = dynamic_cast<IOPACRequests*>(currentObject_);
    TotalRequestsCountLabel->SetCaption(std::to_string(requests ? requests->GetTotalRequestCount() : 0));
    UnsatisfiedRequestsCountLabel->SetCaption(std::to_string(requests ? requests->GetUnsatisfiedRequestCount() : 0));
}

void TOPACRecordViewForm::FillItemsTab()
{
    if (!currentMARC_) return;
    std::shared_ptr<IView> view = MakeView(GetConnection(), kItemsView, *currentMARC_);
    IOPACRecord* opac = OPAC();
    std::shared_ptr<IItemRecordIterator> items = opac ? opac->GetItemIterator() : nullptr;
    // The count and the iterator are both needed: a record may report items without being able to
    // list them, and the tab is hidden then.
    if (opac && opac->GetItemCount() > 0 && items) {
        ItemFrame->LoadTitleItems(GetConnection(), items, 0, currentMARC_, view,
                                  dynamic_cast<IOPACRequests*>(currentObject_));
        ItemFrame->GroupOwner = currentObject_;
        ShowPage(rvpItems);
        ItemFrame->ShowBriefRecord(view, currentMARC_);
        // Hooked up only after the frame is loaded, so that loading cannot set off a refresh. The
        // window is disabled during the refresh to keep the user from acting on items that are
        // being replaced.
        ItemFrame->OnItemsChanged = [this] {
            SetEnabled(false);
            RefreshRecord();
            SetEnabled(true);
        };
        // The iterator in items was given to LoadTitleItems, so the filter asks the record for one
        // again.
        ItemFrame->LoadLocationFilter(*opac->GetItemIterator());
    } else {
        HidePage(rvpItems, true);
    }
}

void TOPACRecordViewForm::FillHoldingsTab()
{
    HoldingsListBox->GetItems().Clear();
    IOPACRecord* opac = OPAC();
    if (!opac) {
        HidePage(rvpHoldings, false);
        return;
    }
    if (!opac->GetHoldingsIterator()) return;
    // Filling and showing the tab may change the active page; this one is put back at the end.
    const int remembered = RecordViewPage->GetActivePageIndex();
    if (currentMARC_) {
        std::shared_ptr<IView> view = MakeView(GetConnection(), kHoldingsView, *currentMARC_);
        if (view) {
            auto presentation = TViewPresentationFactory::CreatePresentation(HoldingsListBox, 0);
            // The combiner shares the record with the window, which keeps it.
            std::shared_ptr<IOPACRecord> shared(std::shared_ptr<IOPACRecord>(), opac);
            TTabularViewMARCCombiner combiner(view->GetMARCColumns(), GetConnection(), presentation, shared);
            combiner.Write(0);
            // Selects the first row at once, so that the label below starts at "1 / n" and the
            // holdings commands have a record to work on.
            if (HoldingsListBox->GetItems().GetCount() > 0) HoldingsListBox->SetItemIndex(0);
        }
        UpdateHoldingsSelectionLabel();
    }
    // The rows actually written decide whether the tab is shown, not the number of holdings.
    // currentMARC_ cannot be null in this branch, because the list was cleared above and gets rows
    // only where that record was tested.
    if (HoldingsListBox->GetItems().GetCount() > 0) {
        ShowPage(rvpHoldings);
        std::shared_ptr<IView> view = MakeView(GetConnection(), kHoldingsView, *currentMARC_);
        HoldingsBriefTree->Clear();
        holdingsBriefValues_.clear();
        if (view) {
            auto presentation = TViewPresentationFactory::CreatePresentation(HoldingsBriefTree, 0);
            TListViewMARCCombiner combiner(view->GetFields(currentMARC_->GetRecordSyntax()), presentation,
                                           *currentMARC_);
            combiner.Write(0);
            if (auto* source = dynamic_cast<IListValueSource*>(presentation.get());
                source && presentation->AsLinkPresentation()) {
                if (auto values = source->GetListValues()) holdingsBriefValues_ = *values;
                // Back to zero first, so the tree builds its nodes anew even when the new list is
                // as long as the old one.
                HoldingsBriefTree->SetRootNodeCount(0);
                HoldingsBriefTree->SetRootNodeCount(static_cast<int>(holdingsBriefValues_.size()));
            }
        }
        if (remembered >= 0) RecordViewPage->SetActivePageIndex(remembered);
    } else {
        // The page about to be hidden must not stay active. If it was also the remembered one, the
        // Full page takes over; otherwise the remembered page comes back.
        if (RecordViewPage->GetActivePageIndex() == rvpHoldings) {
            startTabChosen_ = false;
            RecordViewPage->SetActivePageIndex(remembered == rvpHoldings || remembered < 0 ? rvpFull : remembered);
        }
        HidePage(rvpHoldings, false);
    }
}

// The list index counts from 0 and the label from 1: index 2 of 12 holdings reads "3 / 12", and no
// selection reads "0 / 12". The second number is the record's holdings count, which may be larger
// than the number of rows.
void TOPACRecordViewForm::UpdateHoldingsSelectionLabel()
{
    IOPACRecord* opac = OPAC();
    if (!opac) return;
    const int index = HoldingsListBox->GetItemIndex();
    const std::string count = std::to_string(opac->GetHoldingsCount());
    HoldingsSelectionLabel->SetCaption(index < 0 ? "0 / " + count : std::to_string(index + 1) + " / " + count);
}

// Turns a row of the list, counted from 1, into the number of the holdings record behind it, as
// holdings whose location is not shown take up no row. Three holdings of which the second is not
// shown give the flags true, false, true.
int TOPACRecordViewForm::MapHoldingsRow(int row)
{
    IOPACRecord* opac = OPAC();
    if (!opac) return row;
    std::vector<bool> shown;
    for (int j = 1; j <= opac->GetHoldingsCount(); ++j) {
        TXarRecord* holdings = opac->GetHoldingsRecord(j);
        TMARCRec* marc = holdings ? holdings->GetMARCRecord() : nullptr;
        shown.push_back(marc && THoldingsMARCAdapter::IsLocationShown(marc, GetConnection()));
    }
    // The qualified name is needed: without it the member function of the same name would be found
    // and the arguments would not match.
    return halvex::MapHoldingsRow(row, shown);
}

// Null when nothing is selected or there is no OPAC record, which callers have to expect. A
// selected row without a MARC record behind it raises an Exception instead.
TMARCRec* TOPACRecordViewForm::GetSelectedHoldingsRecord()
{
    IOPACRecord* opac = OPAC();
    const int index = HoldingsListBox->GetItemIndex();
    if (!opac || index < 0 || HoldingsListBox->GetItems().GetCount() == 0) return nullptr;
    const int row = index + 1;
    TXarRecord* holdings = opac->GetHoldingsRecord(MapHoldingsRow(row));
    TMARCRec* marc = holdings ? holdings->GetMARCRecord() : nullptr;
    if (!marc)
        throw Exception("Internal Error.  Holdings MARC number " + std::to_string(row) + " is not available.");
    return marc;
}

// Guests on the own server get neither this tab nor the Edit button. marcTags_ is rebuilt here and
// is what MARCText, the link style and FollowMARCLink read.
void TOPACRecordViewForm::FillMARCTab()
{
    if (!currentMARC_ || IsGuestView()) {
        HidePage(rvpMARC, true);
        EditButton->SetEnabled(false);
        return;
    }
    ShowPage(rvpMARC);
    marcTags_.clear();
    // A record that carries a sort tag prescribes the order of its own tags; all others are listed
    // as stored.
    if (TOvelSortAdapter::FindSortTag(*currentMARC_)) {
        TOvelSortAdapter::GetTagsInSortOrder(*currentMARC_, marcTags_);
    } else {
        for (int i = 0; i < currentMARC_->GetTagCount(); ++i) marcTags_.push_back(currentMARC_->GetTag(i));
    }
    MARCTree->Clear();
    // One row more than there are tags, because row 0 shows the leader: 25 tags make 26 rows.
    MARCTree->SetRootNodeCount(static_cast<int>(marcTags_.size()) + 1);
    // Needs the row count to be set, since it measures the first column's text of every row.
    FitTagColumn();
    UpdateEditButton();
}

void TOPACRecordViewForm::FitTagColumn()
{
    // In the design width the leader's "LDR" was cut to "L...".
    ui::TBitmap measure(1, 1);
    measure.GetCanvas().SetFont(MARCTree->GetFont());
    // Starts with the caption, so the heading fits even if all tag numbers are narrower.
    int widest = measure.GetCanvas().TextWidth(MARCTree->GetColumn(0).Text);
    for (int i = 0; i < MARCTree->GetRootNodeCount(); ++i)
        widest = std::max(widest, measure.GetCanvas().TextWidth(MARCText(i, 0)));
    // Never narrower than the design width. The indent is added because the tree draws its first
    // column shifted to the right.
    MARCTree->GetColumn(0).Width = std::max(kTagColumnWidth, widest + kTreeIndent + kBoxIdColumnMargin);
    MARCTree->UpdateColumns();
}

int TOPACRecordViewForm::MARCRowCount() const { return MARCTree->GetRootNodeCount(); }

// The text of one cell of the MARC tree, also used for measuring and for copying. Row 0 is the
// leader and the rows after it are the tags.
std::string TOPACRecordViewForm::MARCText(int row, int column) const
{
    if (!currentMARC_) return {};
    if (row == 0) {
        if (column == 0) {
            // An abbreviation of more than three characters is replaced: one of six letters
            // becomes "LDR", one of three stays as it is.
            const std::string abbreviation = TMARCRec::GetLeaderAbbreviation();
            return abbreviation.size() > 3 ? "LDR" : abbreviation;
        }
        return column == 3 ? currentMARC_->GetLeader() : std::string();
    }
    // Row 1 is the first tag, at index 0. A negative row turns into a huge unsigned number and is
    // caught by the bounds test below.
    const size_t index = static_cast<size_t>(row - 1);
    if (index >= marcTags_.size()) return {};
    const TMARCTag* tag = marcTags_[index];
    switch (column) {
    case 0:
        return tag->GetTagCode();
    case 1:
        // A blank indicator becomes an empty cell.
        return Trim(tag->GetIndicator1());
    case 2:
        return Trim(tag->GetIndicator2());
    default:
        // Serves column 3, the subfield data. Display markers are taken out here only, so the tag
        // itself keeps them.
        return WithoutMarkers(tag->GetData());
    }
}

void TOPACRecordViewForm::FillStatusesTab()
{
    IOPACRecord* opac = OPAC();
    // The permission is tested here by name, which is why the tab is then switched on directly and
    // not through ShowPage.
    if (GetConnection() && !IsPermissionDenied("viewBibliographicRecord.statusesTab") && opac &&
        opac->GetAcqStatusCount() > 0) {
        StatusFrame->LoadAcqStatus(GetConnection(), *opac);
        StatusSheet->SetTabVisible(true);
    } else {
        HidePage(rvpStatuses, true);
    }
}

void TOPACRecordViewForm::FillShipmentTab()
{
    IOPACRecord* opac = OPAC();
    ShipmentTree->Clear();
    // Every condition has to hold, and the OPAC record is tested before its shipment count is
    // read. shown is also applied when false, so a tab left from the previous record disappears.
    const bool shown = GetConnection() && !IsPermissionDenied("viewBibliographicRecord.shipmentTab") &&
                       Flag(kCustomerDatabaseParameter) && opac && opac->GetShipmentCount() > 0;
    if (shown) ShipmentTree->SetRootNodeCount(opac->GetShipmentCount());
    if (shown) FitBoxIdColumn();
    ShipmentSheet->SetTabVisible(shown);
}

void TOPACRecordViewForm::FitBoxIdColumn()
{
    // Box ids are longer than the column's design width; none may be cut.
    ui::TBitmap measure(1, 1);
    measure.GetCanvas().SetFont(ShipmentTree->GetFont());
    int widest = measure.GetCanvas().TextWidth(ShipmentTree->GetColumn(0).Text);
    for (int i = 0; i < ShipmentTree->GetRootNodeCount(); ++i)
        widest = std::max(widest, measure.GetCanvas().TextWidth(ShipmentText(i, 0)));
    // The column only ever grows beyond its design width; with short ids or no rows it returns to
    // that width.
    ShipmentTree->GetColumn(0).Width = std::max(kBoxIdColumnWidth, widest + kBoxIdColumnMargin);
    ShipmentTree->UpdateColumns();
}

void TOPACRecordViewForm::FillCircularsTab()
{
    IOPACRecord* opac = OPAC();
    if (!Flag(kCustomerDatabaseParameter)) {
        CircularsSheet->SetTabVisible(false);
        return;
    }
    if (opac && opac->GetCircularCount() > 0) {
        CircularsTree->Clear();
        CircularsTree->SetRootNodeCount(opac->GetCircularCount());
        CircularsSheet->SetTabVisible(true);
    }
}

namespace {

// A zero value stands for a date that is not set and gives an empty cell instead of a calendar
// date.
std::string ViewDate(TDateTime value, const char* format)
{
    return value == 0 ? std::string() : TStringWizard::FormatDateTimeUTF8(format, value);
}

}  // namespace

std::string TOPACRecordViewForm::CircularText(int index, int column)
{
    IOPACRecord* opac = OPAC();
    // The tree may ask for a row the current record no longer has, so the index is tested against
    // the record each time. A circular without its element gives empty cells too.
    if (!opac || index < 0 || index >= opac->GetCircularCount()) return {};
    std::shared_ptr<IQelCircular> circular = opac->GetCircular(index);
    if (!circular || !circular->GetElement()) return {};
    switch (column) {
    case 0: {
        const int32_t id = circular->GetId();
        // An id of -1 means that the circular has none.
        return id == -1 ? std::string() : std::to_string(id);
    }
    case 1:
        return circular->GetNumber();
    case 2:
        return circular->GetName();
    case 3:
        return ViewDate(circular->GetCreationDate(), "ddddd tt");
    case 4:
        return ViewDate(circular->GetCloseDate(), "ddddd tt");
    case 5:
        return circular->GetTypeText();
    case 6:
        return circular->GetStatusText();
    default:
        return {};
    }
}

std::string TOPACRecordViewForm::ShipmentText(int index, int column)
{
    IOPACRecord* opac = OPAC();
    if (!opac || index < 0 || index >= opac->GetShipmentCount()) return {};
    std::shared_ptr<IQelShipment> shipment = opac->GetShipment(index);
    if (!shipment || !shipment->GetElement()) return {};
    switch (column) {
    case 0:
        return shipment->GetBoxId();
    case 1: {
        const int32_t location = shipment->GetLocationId();
        TConnection* connection = GetConnection();
        // Only positive ids name a location; anything else, or an id without an entry in the
        // table, leaves the address cell empty.
        if (!connection || location <= 0) return {};
        const TCodedNames& names = connection->GetCirculationParameters().GetLocationNames();
        for (const auto& entry : names)
            if (entry.Code == location) return entry.Name;
        return {};
    }
    case 2:
        return shipment->GetShippingId();
    case 3:
        return ViewDate(shipment->GetShippingDate(), "ddddd");
    case 4:
        return shipment->GetStatusText();
    default:
        return {};
    }
}

// Looks the current record up on its server with a search for one record. Nothing is read from the
// result here, and without a record or a connection the call does nothing.
void TOPACRecordViewForm::RequestModLock()
{
    TConnection* connection = GetConnection();
    if (!currentMARC_ || !connection) return;
    std::string term;
    int use = 0;
    // The kind of record decides which term and which use attribute the search is made with; both
    // come back through the last two arguments.
    GetModLockTarget(currentMARC_->GetRecordKind(), Trim(TMARCGeneralAdapter::GetControlNumber(currentMARC_)), term,
                     use);
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                        connection->GetDefaultDatabase(), 1, use, term);
    search->GetSearchRequest().SetString(1, "CATALOG1");
    // The same name as in the search request above, so that the records are fetched from the
    // result set this search creates.
    search->GetPresentRequest().SetResultSetId("CATALOG1");
    search->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    search->Execute();
}

void TOPACRecordViewForm::FillXMLTab()
{
    // Hidden at the start, so each early return below leaves the tab hidden.
    XMLTabSheet->SetTabVisible(false);
    // The outside editor works on a private copy of the shown XML.
    if (!xmlFileName_.empty()) TXMLEditUtils::DeleteTempFile(xmlFileName_);
    xmlFileName_.clear();
    IOPACRecord* opac = OPAC();
    if (!opac) return;
    const std::string text = Trim(opac->GetXMLText());
    // Set even when the text is empty, so the XML of the previous record does not stay in the
    // view.
    XMLView->SetXml(text);
    if (text.empty()) return;
    // Fills xmlFileName_ with the name of the new file. This method deletes that file when the
    // next record comes, and OnDestroy does so when the window goes.
    TXMLEditUtils::WriteTempXMLFile(text, xmlFileName_);
    XMLTabSheet->SetTabVisible(true);
}

// A search is counted by the window's own position_, a record set by the position it keeps itself.
// Without either source the record counts as the only one.
void TOPACRecordViewForm::UpdatePositionLabel()
{
    if (manager_)
        BiblioPositionLabel->SetCaption(std::to_string(position_) + " / " + std::to_string(manager_->GetCount()));
    else if (recordSet_)
        BiblioPositionLabel->SetCaption(std::to_string(recordSet_->GetCurrentPosition()) + " / " +
                                        std::to_string(recordSet_->GetCount()));
    else
        BiblioPositionLabel->SetCaption("1 / 1");
}

// The state comes from the OPAC record or, failing that, from a task package record. -1 means that
// the current object is neither, which differs from state 0.
int TOPACRecordViewForm::GetSpecialState()
{
    if (IOPACRecord* opac = OPAC()) return opac->GetRecordState();
    if (IsTaskPackageRecord(currentObject_)) return TaskPackageRecordState(currentObject_);
    return -1;
}

void TOPACRecordViewForm::UpdateStateLabel()
{
    // State 0 is the normal one and leaves the label empty, which also removes the state of the
    // previous record.
    int state = 0;
    if (IOPACRecord* opac = OPAC())
        state = opac->GetRecordState();
    else
        state = TaskPackageRecordState(currentObject_);
    // The state's name from the connection's state table (the number when unnamed).
    const std::string name = state == 0 || !GetConnection() ? std::to_string(state)
                                                            : GetConnection()->GetGeneralParameters().GetRecordStateName(state);
    RecordStateLabel->SetCaption(state == 0 ? std::string() : std::string("Record is in state: ") + " " + name);
}

void TOPACRecordViewForm::UpdateRecordCaption()
{
    // Without a MARC record the window keeps the caption it had.
    if (!currentMARC_) return;
    std::string caption = "View Bibliographic Record";
    if (currentMARC_->IsAuthority())
        caption = "View Authority Record";
    else if (TMARCGeneralAdapter::GetBibLevel(*currentMARC_) == 'l')
        caption = "View Notes Record";
    SetCaption(caption);
    UpdateCaption();
}

// At 1 of 5 only the forward button is enabled, at 5 of 5 only the one back. A record without a
// list around it disables both.
void TOPACRecordViewForm::UpdateNavigationButtons()
{
    if (manager_) {
        NextButton->SetEnabled(position_ < manager_->GetCount());
        PrevButton->SetEnabled(position_ > 1);
    } else if (recordSet_) {
        NextButton->SetEnabled(recordSet_->GetCurrentPosition() < recordSet_->GetCount());
        PrevButton->SetEnabled(recordSet_->GetCurrentPosition() > 1);
    } else {
        NextButton->SetEnabled(false);
        PrevButton->SetEnabled(false);
    }
}

void TOPACRecordViewForm::PlaceButton(ui::TButton* button, int left) { button->SetLeft(left); }

// Places the buttons from the right edge inwards and decides by the kind of record which of them
// are visible. It runs after each filling and each time the panel changes its width.
void TOPACRecordViewForm::LayOutButtons()
{
    const int gap = ScaleValue(kButtonGap);
    // Below the smallest width the buttons keep their places as if the panel were that wide, so
    // they do not slide over each other. The gap is a step from one left edge to the next, so it
    // includes the button's own width.
    const int right = std::max(ButtonPanel->GetWidth(), 7 * gap + kButtonWidth + 16) - 8;
    PlaceButton(CloseButton, right - CloseButton->GetWidth());
    PlaceButton(RefreshButton, CloseButton->GetLeft() - gap);
    PlaceButton(AddItemButton, RefreshButton->GetLeft() - gap);
    PlaceButton(RequestBibButton, AddItemButton->GetLeft() - gap);
    // Stays at the left whatever the width: the check box starts at 8 and is 80 wide, so it ends
    // at 88, and 96 leaves 8 free.
    PlaceButton(AgencyReqButton, 8 + 88);
    // Before the first record only the places are set; visibility depends on the record's kind and
    // is left as it is.
    if (!currentMARC_) {
        PlaceButton(EditButton, RequestBibButton->GetLeft() - gap);
        PlaceButton(ViewArchiveButton, EditButton->GetLeft() - gap);
        return;
    }
    const auto showCounters = [this](bool show) {
        for (ui::TLabel* label :
             {TotalRequestsLabel, TotalRequestsCountLabel, UnsatisfiedRequestsLabel, UnsatisfiedRequestsCountLabel}) {
            if (show)
                ShowControlIfPermitted(label);
            else
                label->SetVisible(false);
        }
    };
    const char level = TMARCGeneralAdapter::GetBibLevel(*currentMARC_);
    if (currentMARC_->IsAuthority()) {
        RequestBibButton->SetVisible(false);
        AddItemButton->SetVisible(false);
        // The place of the Add Item button, which is hidden for authority records, so the row
        // shows no hole.
        PlaceButton(EditButton, RefreshButton->GetLeft() - gap);
        PlaceButton(ViewArchiveButton, EditButton->GetLeft() - gap);
        showCounters(false);
    } else if (level == 'l') {
        ViewArchiveButton->SetVisible(false);
        RequestBibButton->SetVisible(false);
        AddItemButton->SetVisible(false);
        showCounters(false);
        PlaceButton(EditButton, RefreshButton->GetLeft() - gap);
    } else if ((level == 's' || level == 'i') && Flag(kHideRequestButtonParameter)) {
        RequestBibButton->SetVisible(false);
    } else {
        // A record shown before may have hidden these two, so they are brought back here, subject
        // to the user's permissions.
        ShowControlIfPermitted(RequestBibButton);
        ShowControlIfPermitted(AddItemButton);
        PlaceButton(EditButton, RequestBibButton->GetLeft() - gap);
        PlaceButton(ViewArchiveButton, EditButton->GetLeft() - gap);
        showCounters(true);
    }
}

// True for a guest on a server of kind 0 while the Full tab is visible. The answer depends on the
// state of the tabs, so it holds for the current record only after FillFullTab.
bool TOPACRecordViewForm::IsGuestView()
{
    TConnection* connection = GetConnection();
    return connection && connection->GetGuest() && connection->GetServerKind() == 0 && PageVisible(rvpFull);
}

void TOPACRecordViewForm::UpdateEditButton()
{
    TConnection* connection = GetConnection();
    // On a server of kind 0 the connection's own edit permission decides. For other servers that
    // test is skipped, and a record, a connection and not being a guest are enough.
    bool enabled = currentMARC_ && connection && !IsGuestView() &&
                   (connection->GetServerKind() != 0 || ConnectionMayEdit(connection, currentMARC_));
    EditButton->SetEnabled(enabled);
}

void TOPACRecordViewForm::UpdateAddItemButton()
{
    // Works and expressions are abstract levels of the FRBR model without physical items. An Add
    // Item window that is still open blocks the button as well, so a second one cannot be started.
    AddItemButton->SetEnabled(currentMARC_ && !TFRBRMARCAdapter::IsWork(currentMARC_) &&
                              !TFRBRMARCAdapter::IsExpression(currentMARC_) && !IsGuestView() && !addItemWindow_);
}

void TOPACRecordViewForm::UpdateRequestButton()
{
    RequestBibButton->SetEnabled(OwnServer() && !Flag(kPatronFormatParameter));
}

void TOPACRecordViewForm::UpdateMaskedCheckBox()
{
    if (!currentMARC_) {
        MaskedCheckBox->SetVisible(false);
        return;
    }
    // Only bibliographic records can be masked, so the box is hidden for all others. Users without
    // the right to alter the mask still see its state.
    MaskedCheckBox->SetVisible(currentMARC_->GetRecordKind() == kRecordKindBib);
    MaskedCheckBox->SetEnabled(OPAC() && !IsPermissionDenied("recordAccess.bibliographicMasking.alter"));
}

void TOPACRecordViewForm::UpdateAgencyRequestButton()
{
    if (!currentMARC_) {
        AgencyReqButton->SetVisible(false);
        return;
    }
    if (agencyRequestsOn_)
        AgencyReqButton->SetVisible(Flag(kAgencyRequestsParameter) &&
                                    currentMARC_->GetRecordKind() == kRecordKindBib);
}

// Sets the context menu by the kind of record and the tab the user chose last. PageChanged calls
// it as well, because the XML page has a menu of its own.
void TOPACRecordViewForm::SelectPopupMenus()
{
    if (!currentMARC_) return;
    ui::TPopupMenu* menu = RecordViewPopup;
    if (currentMARC_->IsAuthority())
        menu = AuthorityPopup;
    else if (lastUserPage_ == rvpXML)
        menu = XMLPopupMenu;
    SetPopupMenu(menu);
    RecordViewPage->SetPopupMenu(menu);
    // The grid and the MARC tree never get the XML menu, whose entry deletes the XML; they fall
    // back to the normal record menu.
    FullGrid->SetPopupMenu(menu == XMLPopupMenu ? RecordViewPopup : menu);
    MARCTree->SetPopupMenu(menu == XMLPopupMenu ? RecordViewPopup : menu);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             AgencyReqButton, ViewArchiveButton, EditButton, RequestBibButton, AddItemButton, RefreshButton,
             CloseButton, MaskedCheckBox})
        if (menu != AuthorityPopup) control->SetPopupMenu(menu);
}

// Gathers the state of the tabs into one structure and leaves the decision to a free function,
// which therefore needs no window. Only the result is applied here.
void TOPACRecordViewForm::ChooseStartTab()
{
    TStartTabFacts facts;
    facts.HasSearchManager = manager_ != nullptr;
    facts.SearchKind = manager_ ? manager_->GetSearchKind() : 0;
    facts.Visible = VisiblePages();
    facts.ActivePage = RecordViewPage->GetActivePageIndex();
    facts.LastUserPage = lastUserPage_;
    facts.StartTabChosen = startTabChosen_;
    const TStartTabChoice choice = halvex::ChooseStartTab(facts);
    startTabChosen_ = choice.Chosen;
    // Set only when it differs, so an unchanged choice causes no page change.
    if (choice.Page != facts.ActivePage) RecordViewPage->SetActivePageIndex(choice.Page);
}

void TOPACRecordViewForm::PageChanged()
{
    // FillTabs and LanguageChanged move between tabs themselves; only a change made outside them
    // counts as the user's.
    if (filling_) return;
    lastUserPage_ = RecordViewPage->GetActivePageIndex();
    SelectPopupMenus();
}

TPlacementKind TOPACRecordViewForm::PlacementKind() const
{
    if (!currentMARC_) return TPlacementKind::Other;
    if (currentMARC_->IsAuthority()) return TPlacementKind::Authority;
    if (currentMARC_->GetRecordKind() == kRecordKindBib) return TPlacementKind::Bibliographic;
    return TPlacementKind::Other;
}

// Bibliographic and authority records each remember a place and a tab of their own. It runs when
// the window is shown and after a record is displayed without keepTab.
void TOPACRecordViewForm::RestorePlacement()
{
    const TPlacementKind kind = PlacementKind();
    // Records of other kinds keep the window where it is.
    if (kind == TPlacementKind::Other) return;
    TRecDispTabPositionRegistry registry;
    const bool bib = kind == TPlacementKind::Bibliographic;
    const int top = bib ? registry.GetBibTop() : registry.GetAuthTop();
    const int left = bib ? registry.GetBibLeft() : registry.GetAuthLeft();
    // Both coordinates have to be stored; a single one does not move the window.
    if (top > kNoStoredPlace && left > kNoStoredPlace) MoveTo(left, top);
    // The stored tab is checked against the tabs this record shows, with the active page passed
    // along, because the next record may lack the tab that was stored.
    const int page = RestoredPage(kind, bib ? registry.GetBibTab() : registry.GetAuthTab(), VisiblePages(),
                                  RecordViewPage->GetActivePageIndex());
    if (page != RecordViewPage->GetActivePageIndex()) RecordViewPage->SetActivePageIndex(page);
}

void TOPACRecordViewForm::SavePlacement()
{
    const TPlacementKind kind = PlacementKind();
    if (kind == TPlacementKind::Other) return;
    TRecDispTabPositionRegistry registry;
    // Empty when the active page is not one to be remembered. The tab stored earlier then stays,
    // while the window's place is still saved.
    const std::string tab = PlacementTabToStore(kind, RecordViewPage->GetActivePageIndex());
    if (kind == TPlacementKind::Bibliographic) {
        registry.SetBibTop(GetTop());
        registry.SetBibLeft(GetLeft());
        if (!tab.empty()) registry.SetBibTab(tab);
    } else {
        registry.SetAuthTop(GetTop());
        registry.SetAuthLeft(GetLeft());
        if (!tab.empty()) registry.SetAuthTab(tab);
    }
}

// ---------------------------------------------------------------------------
// Keys, links and copying

void TOPACRecordViewForm::FormKeyDown(ui::TKey& key, ui::TShiftState shift)
{
    const bool ctrl = (shift & ui::ssCtrl) != 0;
    if (key == ui::vk::Next) {
        GoToPosition(position_ + 1);
        // Setting the key to 0 marks it as used, so the focused grid does not scroll as well.
        key = 0;
    } else if (key == ui::vk::Prior) {
        GoToPosition(position_ - 1);
        key = 0;
    } else if (ctrl && key == ui::vk::Tab) {
        // Every press turns to the next page shown (with Shift the previous
        // one), the first one too, and leaves the focus on the pages.
        RecordViewPage->SelectNextPage((shift & ui::ssShift) == 0);
        RecordViewPage->SetFocus();
        key = 0;
    } else if (ctrl && key == 'C' && CanCopy()) {
        // Reached only if CanCopy agrees; on other pages Ctrl+C goes on to the focused control.
        CopyToClipboard();
        key = 0;
    }
}

void TOPACRecordViewForm::FollowGridLink(int col, int row)
{
    FollowGridCellLink(*FullGrid, col, row, *this, GetConnection());
}

// Follows the link of the first selected row. No selection, a row beyond the list and a value
// without a link are all ignored.
void TOPACRecordViewForm::FollowHoldingsBriefLink()
{
    const std::vector<ui::TVirtualNode*> selected = HoldingsBriefTree->GetSelectedNodes();
    if (selected.empty()) return;
    const size_t index = static_cast<size_t>(selected.front()->Index());
    if (index < holdingsBriefValues_.size() && holdingsBriefValues_[index]->HasLink())
        holdingsBriefValues_[index]->GetLink()->Execute();
}

void TOPACRecordViewForm::FollowMARCLink()
{
    const std::vector<ui::TVirtualNode*> selected = MARCTree->GetSelectedNodes();
    // The leader in row 0 has no tag and so no link. Leaving here also keeps the subtraction below
    // from going under zero.
    if (selected.empty() || selected.front()->Index() == 0) return;
    const size_t index = static_cast<size_t>(selected.front()->Index() - 1);
    if (index >= marcTags_.size()) return;
    const std::string address = MARCTreeLinkAddress(marcTags_[index]);
    if (!address.empty()) TURLLink(address).Open();
}

// Names the same four pages as the switch in CopyToClipboard; a page added to one has to be added
// to the other.
bool TOPACRecordViewForm::CanCopy()
{
    const int page = RecordViewPage->GetActivePageIndex();
    return currentObject_ && (page == rvpHoldings || page == rvpItems || page == rvpMARC || page == rvpFull);
}

void TOPACRecordViewForm::CopyToClipboard()
{
    switch (RecordViewPage->GetActivePageIndex()) {
    case rvpHoldings: {
        // The page has two lists, and copying works only while the brief tree has the focus.
        if (GetActiveControl() != HoldingsBriefTree) return;
        const std::vector<ui::TVirtualNode*> selected = HoldingsBriefTree->GetSelectedNodes();
        if (!selected.empty()) ui::SetClipboardText(Trim(HoldingsBriefTree->GetText(selected.front(), 1)));
        break;
    }
    case rvpItems: {
        // The brief line under the cursor of the frame's brief grid.
        TVariant value;
        ItemFrame->ItemsBriefGrid->GetValue(1, ItemFrame->ItemsBriefGrid->GetRow(), value);
        std::string text = value.IsEmpty() || value.IsNull() ? std::string() : value.AsString();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) ui::SetClipboardText(text);
        break;
    }
    case rvpMARC: {
        const std::vector<ui::TVirtualNode*> selected = MARCTree->GetSelectedNodes();
        // Copies the subfield data of a tag, with the display markers already removed by MARCText.
        // The leader row is left out.
        if (!selected.empty() && selected.front()->Index() > 0)
            ui::SetClipboardText(MARCText(selected.front()->Index(), 3));
        break;
    }
    case rvpFull: {
        TVariant value;
        FullGrid->GetValue(1, FullGrid->GetRow(), value);
        std::string text = value.IsEmpty() || value.IsNull() ? std::string() : value.AsString();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        ui::SetClipboardText(text);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Messages

void TOPACRecordViewForm::LanguageChanged()
{
    // Fills again the tabs listed below, then the labels and the caption. Nothing needs doing
    // without a record on show.
    if (!Shared() || !currentObject_) return;
    // Filling the tabs can change the active page, so it is noted here and restored below,
    // provided that tab is still visible.
    const int active = RecordViewPage->GetActivePageIndex();
    filling_ = true;
    FillFullTab();
    FillItemsTab();
    FillHoldingsTab();
    FillStatusesTab();
    FillShipmentTab();
    FillCircularsTab();
    filling_ = false;
    if (active >= 0 && PageVisible(active)) RecordViewPage->SetActivePageIndex(active);
    UpdatePositionLabel();
    UpdateStateLabel();
    UpdateRecordCaption();
}

void TOPACRecordViewForm::HandleViewReply(TObject*, TObject& reply)
{
    // A reply that is not a PDU is passed over without a message.
    if (auto* pdu = dynamic_cast<TXarPDU*>(&reply)) HandleServerMessage(*pdu);
}

// Sorts replies by what the window is waiting for, so the order of the tests matters: a saved
// copy, then a refetch, then an update, then place requests. Each flag is good for one message.
// Whatever remains is reported as an error and the window is released.
void TOPACRecordViewForm::HandleServerMessage(TXarPDU& pdu)
{
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(&pdu);
    if (awaitingSaveCopy_) {
        awaitingSaveCopy_ = false;
        // The free function, which takes the response itself; the call for an update further down
        // goes to the member function with the whole PDU.
        if (response) halvex::ShowUpdateResult(*response);
        return;
    }
    if (awaitingRefetch_) {
        // The reply is only waited for and not used, so it must not reach the error message at the
        // end.
        awaitingRefetch_ = false;
        return;
    }
    // Only the reply of an update: a later message is not taken for it.
    if (awaitingUpdate_ && response) {
        awaitingUpdate_ = false;
        ShowUpdateResult(pdu);
        return;
    }
    // Place-request replies come without a flag of their own.
    if (dynamic_cast<TXarHRLPResponse*>(&pdu)) {
        HandleRequestResponse(pdu);
        return;
    }
    ui::MessageDlg("Record View: internal error.  A " + pdu.ClassName() + " PDU was received. " +
                       "Please report this error.",
                   ui::TMsgDlgType::mtError, ui::mbOK);
    Release();
}

// Closes the window when a notice that is not an update concerns the very record on show. Notices
// from other connections are ignored, as are all notices while the linked tree is shown.
void TOPACRecordViewForm::Broadcast(TConnection* connection, const std::string& notice, bool updated)
{
    if (updated || !currentMARC_ || connection != GetConnection() || TreePanelShown()) return;
    // A notice holds an id and a type with a blank between them: "4711 101" gives id "4711" and
    // type "101". Without a blank the whole text is the id, the type stays empty and nothing
    // matches below.
    const size_t blank = notice.find(' ');
    const std::string id = notice.substr(0, blank);
    const std::string type = blank == std::string::npos ? std::string() : notice.substr(blank + 1);
    // Compared as numbers, not as text. A negative value means that the record has no usable
    // control number; it is ruled out first, so that two missing numbers do not count as equal.
    const int64_t control = NumberOrNone(TMARCGeneralAdapter::GetControlNumber(currentMARC_));
    if (control < 0 || NumberOrNone(id) != control) return;
    const int kind = currentMARC_->GetRecordKind();
    // The type has to fit the kind of record as well, since a bibliographic and an authority
    // record may have the same control number.
    const bool matches = (type == "101" && (kind == kRecordKindBib || kind == kRecordKindCommunity ||
                                            kind == kRecordKindNote)) ||
                         (type == "102" && kind == kRecordKindAuthority);
    if (matches) Release();
}

}  // namespace halvex
