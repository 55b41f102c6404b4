/*
 * Runs the MARC editor window, which holds several records as tabs over one record area and one
 * shared edit box. The Open methods set a record's origin and saved flags, then hand it to
 * ShowRecord, which checks permission, pairs it with a display and makes that the current one.
 * Entries in displays_ and tabs share their index, and current_ points into displays_. Closing
 * runs through CloseDisplay, which drops everything that points to a display before deleting it.
 * Server replies are matched to requests by the flags in Pending.
 */
#include "client/cat/editor/editor_window.h"

#include "client/cat/editor/editor_export.h"

#include "client/cat/cataloging_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "client/cat/editor/editor_commands.h"
#include "client/cat/editor/editor_record_area.h"
#include "client/cat/editor/editor_services.h"
#include "client/shell/connection_configuration.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/tag_permissions.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/catalogue/marc_labels.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/record_permissions.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

// A record and the display that shows it. The display works on a plain pointer to the record, so
// the order of the members matters: Display is declared last and therefore destroyed first, while
// its record still exists.
struct TEditorWindow::TOpenDisplay {
    TPartialPtr<TMARCRec> Record;
    std::unique_ptr<TMARCDisplay> Display;
};

// An empty text, or the key itself handed back, counts as "no translation" and gives the English
// wording.
std::string EditorMessage(const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage("TEditorWindow", key);
    return text.empty() || text == GetUnitMessageKey("TEditorWindow", key) ? english : text;
}

// The last two digits are looked at first, because 11 to 13 break the rule of the last digit: 112
// leaves 12 and gives "th", while 22 leaves 22, ends in 2 and gives "nd".
std::string OrdinalSuffix(int number) {
    const int lastTwo = number % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return "th";
    switch (number % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

// The file decides before the database: a record that is in both and saved to its file counts as
// unmodified even when its database copy is behind. A record that is in neither place counts as
// modified from the start.
bool IsRecordModified(const TMARCRec& record) {
    if (record.GetInFile()) return !record.GetSavedToFile();
    if (record.GetInDatabase()) return !record.GetSavedToDatabase();
    return true;
}

namespace {

// "C:\recs\a.mrc" gives "a.mrc". A path without a separator comes back whole, and one that ends in
// a separator gives an empty name.
std::string BaseName(const std::string& path) {
    // Windows-style names keep working: both separators end a folder.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TMenuItem* MenuItem(TComponent* owner, TMenuItem* parent, const std::string& name, const std::string& caption,
                    std::function<void()> click = nullptr) {
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    // Without a click function OnClick stays unset. Submenus and separators are made that way, as
    // are items that get their handler later, such as the Validate item.
    if (click) item->OnClick = [click](TObject*) { click(); };
    parent->Add(item);
    return item;
}

// The text with "&" before the first occurrence of the letter (either
// case); unchanged when it has none.
std::string WithAccelerator(const std::string& text, char letter) {
    // The letter must be passed in lower case, since only the text's side is lowered: "Copy Tag"
    // with 'y' gives "Cop&y Tag". The cast keeps bytes above 127 from reaching tolower as negative
    // values.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) == letter) return text.substr(0, i) + "&" + text.substr(i);
    return text;
}

TPanel* MakePanel(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption = "") {
    auto* panel = new TPanel(owner);
    panel->SetName(name);
    panel->SetCaption(caption);
    panel->SetBevelOuter(TBevelCut::bvLowered);
    panel->SetParent(parent);
    return panel;
}

// The connections' side of the edit-permission test.
class TConnectionPermissionSource : public IRecordPermissionSource {
public:
    explicit TConnectionPermissionSource(TConnection* connection) : connection_(connection) {}
    // Server kind 0 stands for the own server; CloseRecord tests for the same value before it
    // cancels a lock.
    bool IsOwnServer() const override { return connection_->GetServerKind() == 0; }
    bool PermissionDenied(const std::string& key) const override { return connection_->PermissionDenied(key); }
    std::string GetInfo() const override { return connection_->GetInfo(); }

private:
    // Not owned. These adapters are made for a single EditDeniedServers call.
    TConnection* connection_;
};

// Returns the names of the open connections that refuse to save this record, or an empty text when
// none does or there is no connection handler. ShowRecord takes any other text as a reason to
// warn, not to refuse.
std::string EditDeniedServers(const TMARCRec& record) {
    TConnectionHandler* handler = GetConnectionHandler();
    if (!handler) return {};
    std::vector<TRecordPermissionSourcePtr> connections;
    for (int i = 0; i < handler->GetConnectionCount(); ++i)
        if (TConnection* connection = handler->GetConnection(i))
            connections.push_back(std::make_shared<TConnectionPermissionSource>(connection));
    return GetEditDeniedServers(connections, &record);
}

}  // namespace

// ---- creation

// The window frame and caption bar, as the window system draws them.
constexpr int kCaptionAndFrameHeight = 30;
// A lowered panel's bevel and margins beside its caption.
constexpr int kPanelTextRoom = 16;

TEditorWindow::TEditorWindow(TComponent* owner) : THalvexForm(owner) {
    SetUniqueName("EditorWindow");
    SetCaption("MARC Editor");
    SetKeyPreview(true);
    // One applier serves all the displays of the window; ShowRecord passes it to each new one.
    applier_ = std::make_shared<TTagPermissionApplier>();
    commands_ = std::make_shared<TEditorCommandStack>();
    // The controls come before the menus: BuildMenus attaches the popup menu to RecordArea, and
    // the menu handlers work on TabSet.
    BuildControls();
    BuildMenus();
    // The main window measures the edit margin the rows lay out with.
    SetEditTextMarginSource([] { return EditorHost().GetEditTextMargin(); });
    SetColor(clBtnFace);
    OnActivate = [this](TObject*) { FormActivate(); };
    OnResize = [this](TObject*) { FormResize(); };
    OnClose = [this](TObject*, TCloseAction& action) {
        // The window leaves the list first, so that the last entry taken as the new active editor
        // cannot be the window that is closing. With no editor left the active one becomes null.
        RemoveOpenEditor(this);
        const auto& editors = GetOpenEditors();
        SetActiveEditor(editors.empty() ? nullptr : editors.back());
        UpdateRecordMenus();
        action = TCloseAction::caFree;
    };
}

TEditorWindow::~TEditorWindow() {
    // The edit box goes after the displays: its last events find none.
    current_ = nullptr;
    // A window closed by the user has already left the list in OnClose; one that is freed directly
    // has not. The call has to cope with both.
    RemoveOpenEditor(this);
    // The list of open records holds plain pointers to records that displays_ owns, so they are
    // taken out while they still exist. The commands hold rows of the displays and are cleared
    // before them for the same reason.
    for (auto& entry : displays_) RemoveOpenRecord(entry->Record.get());
    commands_->Clear();
    displays_.clear();
}

TEditorWindow* TEditorWindow::CreateWindow() {
    auto* window = Create<TEditorWindow>(Application().GetMainForm());
    // Added to the list before Place runs, because Place takes one off the list's size to get the
    // number of other editors.
    AddOpenEditor(window);
    SetActiveEditor(window);
    window->Place();
    return window;
}

// Looks the text up as the caption of a component of that name on this form. Unlike EditorMessage
// it tests only for an empty answer before it falls back to English.
std::string TEditorWindow::FormMessage(const std::string& component, const std::string& english) {
    const std::string text = GetText("", component, "Caption");
    return text.empty() ? english : text;
}

void TEditorWindow::BuildControls() {
    RecordArea = new TEditorRecordArea(this, *this);
    RecordArea->SetName("RecordArea");
    VertScrollBar = new TScrollBar(this, TScrollBarKind::sbVertical);
    VertScrollBar->SetName("VertScrollBar");
    VertScrollBar->SetWidth(17);
    VertScrollBar->OnScroll = [this](TObject*, int& position) { VertScrollBarScroll(position); };

    CreateMultiplePanel = MakePanel(this, this, "CreateMultiplePanel");
    CreateMultipleCheckBox = new TCheckBox(this);
    CreateMultipleCheckBox->SetName("CreateMultipleCheckBox");
    CreateMultipleCheckBox->SetCaption("Create Multiple Records");
    StartISSNLabel = new TLabel(this);
    StartISSNLabel->SetName("StartISSNLabel");
    StartISSNLabel->SetCaption("Start ISSN");
    StartISSNEdit = new TEdit(this);
    StartISSNEdit->SetName("StartISSNEdit");
    NumberToCreateLabel = new TLabel(this);
    NumberToCreateLabel->SetName("NumberToCreateLabel");
    NumberToCreateLabel->SetCaption("Number");
    NumberToCreateEdit = new TEdit(this);
    NumberToCreateEdit->SetName("NumberToCreateEdit");
    CreateMultipleCheckBox->OnClick = [this](TObject*) { CreateMultipleCheckBoxClick(); };
    // The handler gets the key by reference, so it can change or swallow a character before the
    // edit box takes it.
    StartISSNEdit->OnKeyPress = [](TObject*, char32_t& key) { DigitsOnlyKeyPress(key); };
    NumberToCreateEdit->OnKeyPress = [](TObject*, char32_t& key) { DigitsOnlyKeyPress(key); };
    StartISSNEdit->SetEnabled(false);
    NumberToCreateEdit->SetEnabled(false);
    auto& multiple = CreateMultiplePanel->SetRowLayout();
    multiple.Add(CreateMultipleCheckBox);
    multiple.Add(StartISSNLabel);
    multiple.Add(StartISSNEdit);
    multiple.Add(NumberToCreateLabel);
    multiple.Add(NumberToCreateEdit);
    multiple.AddStretch();
    CreateMultiplePanel->Hide();

    DirectEditPanel = MakePanel(this, this, "DirectEditPanel");
    DirectEditPanel->SetAlignment(TAlignment::taLeftJustify);
    SaveInstructionPanel = MakePanel(this, this, "SaveInstructionPanel", "Press F11 to Save to the database");

    TabSet = new TTabSet(this);
    TabSet->SetName("TabSet");
    TabSet->SetTabStop(false);
    TabSet->OnClick = [this](TObject*) { TabSetClick(); };

    StatusPanel = MakePanel(this, this, "StatusPanel");
    MARCTypePanel = MakePanel(this, StatusPanel, "MARCTypePanel");
    MARCTypePanel->SetAlignment(TAlignment::taLeftJustify);
    PreviousButton = new TButton(this);
    PreviousButton->SetName("PreviousButton");
    PreviousButton->SetCaption("<");
    PreviousButton->SetTabStop(false);
    PreviousButton->OnClick = [this](TObject*) { PreviousButtonClick(); };
    NextButton = new TButton(this);
    NextButton->SetName("NextButton");
    NextButton->SetCaption(">");
    NextButton->SetTabStop(false);
    NextButton->OnClick = [this](TObject*) { NextButtonClick(); };
    FormatComboBox = new TComboBox(this);
    FormatComboBox->SetName("FormatComboBox");
    FormatComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* name : {"MARC 21", "UNIMARC (w/MARC21 Auth)"})
        FormatComboBox->GetItems().Add(name);
    FormatComboBox->Hide();
    // The choice is written to the settings first, because RefreshStatusLine reads the format from
    // there. For a bibliographic record that is not in the database, the refresh then carries the
    // new format into its record syntax.
    FormatComboBox->OnChange = [this](TObject*) {
        if (FormatComboBox->GetItemIndex() >= 0)
            TCatalogingRegistryInterface().SetBibliographicMARCFormatName(FormatComboBox->GetText());
        RefreshStatusLine();
    };
    RecOriginPanel = MakePanel(this, StatusPanel, "RecOriginPanel");
    ModifiedPanel = MakePanel(this, StatusPanel, "ModifiedPanel");
    ModifiedPanel->SetMinSize(70, 0);
    TypeAndBibLevelPanel = MakePanel(this, StatusPanel, "TypeAndBibLevelPanel");
    TypeComboBox = new TComboBox(this);
    TypeComboBox->SetName("TypeComboBox");
    TypeComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    TypeComboBox->OnChange = [this](TObject*) { TypeComboBoxChange(); };
    BibLevelComboBox = new TComboBox(this);
    BibLevelComboBox->SetName("BibLevelComboBox");
    BibLevelComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    BibLevelComboBox->OnChange = [this](TObject*) { BibLevelComboBoxChange(); };
    MaskedCheckBox = new TCheckBox(this);
    MaskedCheckBox->SetName("MaskedCheckBox");
    MaskedCheckBox->SetCaption("Masked");
    auto& typeAndLevel = TypeAndBibLevelPanel->SetRowLayout();
    typeAndLevel.Add(TypeComboBox, 1);
    typeAndLevel.Add(BibLevelComboBox, 1);
    typeAndLevel.Add(MaskedCheckBox);

    auto& status = StatusPanel->SetRowLayout();
    status.Add(MARCTypePanel, 2);
    status.Add(PreviousButton);
    status.Add(NextButton);
    status.Add(FormatComboBox, 1);
    status.Add(RecOriginPanel);
    status.Add(ModifiedPanel);
    status.Add(TypeAndBibLevelPanel, 2);

    auto& column = SetColumnLayout();
    column.SetSpacing(0);
    column.SetMargins(0, 0, 0, 0);
    auto& area = column.AddRow();
    area.SetSpacing(0);
    area.Add(RecordArea, 1);
    area.Add(VertScrollBar);
    column.Add(CreateMultiplePanel);
    column.Add(DirectEditPanel);
    column.Add(SaveInstructionPanel);
    column.Add(TabSet);
    column.Add(StatusPanel);
    RecordArea->SetMinSize(200, 120);

    if (!TQelDatabaseFlag::IsSet()) HideControl(SaveInstructionPanel);
}

// Builds the popup menu, the fixed field menus and the main menu. The tag commands appear both in
// the popup and under "&Edit" and call the same handlers, so a change in a handler reaches both;
// their captions are kept in step by SetMenuCaptionsForMode.
void TEditorWindow::BuildMenus() {
    EditorPopUpMenu = new TPopupMenu(this);
    EditorPopUpMenu->SetName("EditorPopUpMenu");
    TMenuItem* root = EditorPopUpMenu->GetItems();
    NextRecordMenuItem = MenuItem(this, root, "NextRecordMenuItem", "Next", [this] {
        // Stops at the last tab and does not wrap round; with no tab open the test fails as well,
        // since the count is 0.
        if (TabSet->GetTabIndex() + 1 < TabSet->GetTabCount()) SelectDisplay(TabSet->GetTabIndex() + 1);
    });
    PreviousRecordMenuItem = MenuItem(this, root, "PreviousRecordMenuItem", "Previous", [this] {
        if (TabSet->GetTabIndex() > 0) SelectDisplay(TabSet->GetTabIndex() - 1);
    });
    MenuItem(this, root, "N1", "-");
    UndoMenuItem = MenuItem(this, root, "UndoMenuItem", "Undo", [this] { UndoMenuItemClick(); });
    CutMenuItem = MenuItem(this, root, "CutMenuItem", "Cut", [this] { CutClick(); });
    CopyMenuItem = MenuItem(this, root, "CopyMenuItem", "Copy", [this] { CopyClick(); });
    PasteMenuItem = MenuItem(this, root, "PasteMenuItem", "Paste", [this] { PasteClick(); });
    // The commands of the modules still to come show and stay disabled.
    for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
             {"InsertStringMenuItem", "Insert String"},
             {"InsertUnicodeControlCharacterMenuItem", "&Insert Unicode Control Character"},
             {"Generate880TagMenuItem", "Generate 880 Tag"}})
        MenuItem(this, root, name, caption)->SetEnabled(false);
    MenuItem(this, root, "PrintMenuItem", "Print...", [this] { DoOutput(cmPrint); });
    MenuItem(this, root, "SaveMenuItem", "Save...", [this] { DoOutput(cmSave); });
    MenuItem(this, root, "EmailMenuItem", "E-mail...", [this] { DoOutput(cmEmail); });
    MenuItem(this, root, "N2", "-");
    AddTagOrFieldMenuItem =
        MenuItem(this, root, "AddTagOrFieldMenuItem", "Add Tag...", [this] { AddTagOrFieldMenuItemClick(); });
    CopyTagOrFieldMenuItem =
        MenuItem(this, root, "CopyTagOrFieldMenuItem", "Copy Tag", [this] { CopyTagOrFieldMenuItemClick(); });
    PasteTagOrFieldMenuItem =
        MenuItem(this, root, "PasteTagOrFieldMenuItem", "Paste Tag", [this] { PasteTagOrFieldMenuItemClick(); });
    PasteTagOrFieldToAllMenuItem = MenuItem(this, root, "PasteTagOrFieldToAllMenuItem", "Paste Tag To All",
                                            [this] { PasteTagOrFieldToAllMenuItemClick(); });
    DeleteTagOrFieldMenuItem =
        MenuItem(this, root, "DeleteTagOrFieldMenuItem", "Delete Tag", [this] { DeleteTagOrFieldMenuItemClick(); });
    for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
             {"DatabaseActionMenuItem", "Database Action"},
             {"CreateAuthRecordsMenuItem", "Create Authority Record(s)..."},
             {"AuthorityBrowseMenuItem", "Authority Browse"},
             {"AuthorityKeywordMenuItem", "Authority Keyword"},
             {"CreateISBNPrefixMenuItem", "Create ISBN Prefix"},
             {"GenerateISBNLettersMenuItem", "Generate ISBN Letters"},
             {"AddNewSerialsPatternMenuItem", "Add New Serials Pattern"},
             {"Edit853TagPatternMenuItem", "Edit 853 Tag Pattern"},
             {"SavePatternMenuItem", "Save Pattern to Database..."},
             {"LoadPatternMenuItem", "Load Pattern from Database..."},
             {"DeletePatternMenuItem", "Delete Pattern from Database..."},
             {"ZAZIVMenuItem", "ZAZIV"},
             {"CreatePOSeparator", "-"},
             {"CreatePOMenuItem", "Save/Create Purchase Order"}}) {
        // The item is matched by its name in the chain below, so a name changed in the table must
        // be changed there too. A name that matches none of the tests ends up disabled; the
        // separator leaves the loop early and stays enabled.
        TMenuItem* item = MenuItem(this, root, name, caption);
        // The purchase order's separator shows and hides with it.
        if (std::string(name) == "CreatePOSeparator") continue;
        // Authority records from the current record's headings.
        if (std::string(name) == "CreateAuthRecordsMenuItem")
            item->OnClick = [this](TObject*) { CreateAuthRecordsMenuItemClick(); };
        else if (std::string(name) == "CreateISBNPrefixMenuItem")
            item->OnClick = [this](TObject*) { CreateISBNPrefixActionExecute(); };
        else if (std::string(name) == "GenerateISBNLettersMenuItem")
            item->OnClick = [this](TObject*) { GenerateISBNLettersActionExecute(); };
        else if (std::string(name) == "CreatePOMenuItem")
            item->OnClick = [this](TObject*) { CreatePOActionExecute(); };
        else
            item->SetEnabled(false);
    }
    if (!TMARCFlag::IsRegistrationOffice())
        if (TMenuItem* item = EditorPopUpMenu->FindItemByName("CreateISBNPrefixMenuItem")) HideMenuItem(item);
    MenuItem(this, root, "N3", "-");
    CloseRecordMenuItem = MenuItem(this, root, "CloseRecordMenuItem", "Close Record", [this] {
        CloseRecordMenuItemClick();
    });

    FF006PopupMenu = new TPopupMenu(this);
    FF006PopupMenu->SetName("FF006PopupMenu");
    for (const char* caption :
         {"(&a) Book", "(&c) Printed Music", "(&d) Manuscript Music", "(&e) Printed Map", "(&f) Manuscript Map",
          "(&g) Projected Medium", "(&i) Non-Musical Sound Recording", "(&j) Music Sound Record",
          "(&k) 2-D Non-Projectable Graphic", "(&m) Computer File", "(&o) Kit", "(&p) Mixed Material",
          "(&r) 3-D Artifact/Natural Object", "(&s) Serial", "(&t) Manuscript Language Material"}) {
        auto* item = new TMenuItem(this);
        item->SetCaption(caption);
        // Each handler captures its own item and passes it on, so that one method can serve all
        // fifteen entries and still know which was chosen.
        item->OnClick = [this, item](TObject*) { SpecialTypePopUpMenuClick(item); };
        FF006PopupMenu->GetItems()->Add(item);
    }
    FF007PopupMenu = new TPopupMenu(this);
    FF007PopupMenu->SetName("FF007PopupMenu");
    IndicatorPopupMenu = new TPopupMenu(this);
    IndicatorPopupMenu->SetName("IndicatorPopupMenu");
    RecordArea->SetPopupMenu(EditorPopUpMenu);

    // "&Edit" calls the window's own handlers until the main window's
    // cataloguing commands route them.
    MARCEditorMainMenu = new TMainMenu(this);
    MARCEditorMainMenu->SetName("MARCEditorMainMenu");
    EditMenu = MenuItem(this, MARCEditorMainMenu->GetItems(), "EditMenu", "&Edit");
    CutMainMenuItem = MenuItem(this, EditMenu, "CutMainMenuItem", "Cu&t", [this] { CutClick(); });
    CopyMainMenuItem = MenuItem(this, EditMenu, "CopyMainMenuItem", "&Copy", [this] { CopyClick(); });
    PasteMainMenuItem = MenuItem(this, EditMenu, "PasteMainMenuItem", "&Paste", [this] { PasteClick(); });
    MenuItem(this, EditMenu, "N4", "-");
    AddTagMainMenuItem =
        MenuItem(this, EditMenu, "AddTagMainMenuItem", "&Add Tag...", [this] { AddTagOrFieldMenuItemClick(); });
    CopyTagMainMenuItem =
        MenuItem(this, EditMenu, "CopyTagMainMenuItem", "Cop&y Tag", [this] { CopyTagOrFieldMenuItemClick(); });
    PasteTagMainMenuItem =
        MenuItem(this, EditMenu, "PasteTagMainMenuItem", "Pa&ste Tag", [this] { PasteTagOrFieldMenuItemClick(); });
    PasteTagToAllMainMenuItem = MenuItem(this, EditMenu, "PasteTagToAllMainMenuItem", "Paste Tag To All",
                                         [this] { PasteTagOrFieldToAllMenuItemClick(); });
    DeleteTagMainMenuItem =
        MenuItem(this, EditMenu, "DeleteTagMainMenuItem", "&Delete Tag", [this] { DeleteTagOrFieldMenuItemClick(); });
    MenuItem(this, EditMenu, "N5", "-");
    // Validates through the cataloguing command of its tag, as the main
    // window's Validate button does.
    ValidateRecordMainMenuItem = MenuItem(this, EditMenu, "ValidateRecordMainMenuItem", "&Validate Record");
    ValidateRecordMainMenuItem->SetTag(cmValidate);
    ValidateRecordMainMenuItem->OnClick = [this](TObject*) {
        // The command receives just the menu item, not the window, so this window is made the
        // active editor before the command runs.
        SetActiveEditor(this);
        HandleCatalogingCommand(ValidateRecordMainMenuItem);
    };
    ValidateRecordMainMenuItem->SetEnabled(false);
    MARCEditorMenu = MenuItem(this, MARCEditorMainMenu->GetItems(), "MARCEditorMenu", "&MARC Editor");
    MenuItem(this, MARCEditorMenu, "DuplicateRecordInNewWindowMenuItem", "&Duplicate Record in New Window",
             [this] { DuplicateRecordInNewWindowMenuItemClick(); });
    MenuItem(this, MARCEditorMenu, "MergeRecordMenuItem", "Merge Record with Workform...",
             [this] { MergeRecordMenuItemClick(); });
    MenuItem(this, MARCEditorMenu, "CardScreenPreviewMenuItem", "&Card Screen Preview...",
             [this] { CardScreenPreviewMenuItemClick(); });
    MenuItem(this, MARCEditorMenu, "ExportToOvelFormatMenuItem", "&Export to Ovel Format...",
             [this] { ExportToOvelFormatMenuItemClick(*this); });
    MenuItem(this, MARCEditorMenu, "RememberForThankYouLetterMenuItem", "&Remember for Thank You Letter",
             [this] { RememberForThankYouLetterMenuItemClick(); });
    BuildFieldActionMenus();
    BuildInsertMenus();
    SetMenu(MARCEditorMainMenu);
}

void TEditorWindow::Place() {
    // Below the main window, the right half of the screen down to its bottom.
    const TRect strip = EditorHost().GetMainWindowRect();
    const TRect screen = Screen().GetWorkArea();
    // An empty strip means there is no main window to stay below, and the work area's own top is
    // used instead.
    int top = strip.Bottom > strip.Top ? strip.Bottom : screen.Top;
    // This window is already in the list and is not counted. With a main window ending at 120 and
    // two other editors open, the top is 120 + 2 * 30 = 180, which leaves each earlier caption bar
    // visible. With the multiple editors setting on there is no such shift.
    const int others = static_cast<int>(GetOpenEditors().size()) - 1;
    if (others > 0 && !TCatalogingRegistryInterface().GetMultipleEditors())
        top += kCaptionAndFrameHeight * others;
    const int width = (screen.Right - screen.Left) / 2;
    // The height reaches down to the bottom of the work area, for example 1080 - 180 = 900. The
    // minimum of 200 keeps the window usable when many editors have pushed the top far down.
    SetBounds(screen.Left + width / 2, top, width, std::max(200, screen.Bottom - top));
}

// The top and left read back as set: the position is the frame's (as the
// getters read it), the size the window's own.
void TEditorWindow::SetFrameBounds(int left, int top, int width, int height) {
    SetBounds(left, top, width, height);
    MoveTo(left, top);
}

// Tells whether AdjustPlacement has something to do: either the maximised state differs from the
// one last handled, or several records are open with the edit box showing and the window does not
// end at the bottom of the work area.
bool TEditorWindow::PlacementNeeded() const {
    const bool maximised = GetWindowState() == TWindowState::wsMaximized;
    if (maximised != placedBelowMain_) return true;
    if (GetDisplayCount() > 1 && EditBox && EditBox->GetVisible())
        return GetTop() + GetHeight() != Screen().GetWorkArea().Bottom;
    return false;
}

void TEditorWindow::AdjustPlacement() {
    // The posted request is used up here, so another one can be posted from now on.
    placementPosted_ = false;
    const TRect strip = EditorHost().GetMainWindowRect();
    if (GetWindowState() == TWindowState::wsMaximized) {
        if (!placedBelowMain_) {
            // Set before the bounds change, so that a resize event raised by that change no longer
            // sees this step as outstanding. It also means that a maximised window is moved below
            // the main window just once.
            placedBelowMain_ = true;
            if (strip.Bottom > strip.Top) {
                const int top = strip.Bottom;
                // A maximised height of 1080 under a main window ending at 120 becomes 960. The
                // caption height is the least that is left.
                SetFrameBounds(GetLeft(), top, GetWidth(), std::max(kCaptionAndFrameHeight, GetHeight() - top));
            }
        }
    } else {
        // Forgotten once the window is no longer maximised, so that the next time it is maximised
        // it is placed again.
        placedBelowMain_ = false;
    }
    if (GetDisplayCount() > 1 && EditBox && EditBox->GetVisible()) {
        // Stretches the window to the bottom of the work area, keeping its top and width. The test
        // for a positive height leaves a window alone whose top lies below the work area, and an
        // unchanged height causes no further resize.
        const int height = Screen().GetWorkArea().Bottom - GetTop();
        if (height > 0 && height != GetHeight()) SetFrameBounds(GetLeft(), GetTop(), GetWidth(), height);
    }
}

// The window's two own messages are posted rather than called directly, so their work runs after
// the event that caused them has ended. They are handled completely here and do not reach the base
// class.
void TEditorWindow::MessageHandler(TMessage& message) {
    if (message.Msg == kAdjustPlacementMessage) {
        AdjustPlacement();
        return;
    }
    if (message.Msg == kNotSavedMessage) {
        MessageDlg(EditorMessage("RecordNotSavedConnectionClosed",
                                 "The record was not saved: the connection to the server closed. Its changes are "
                                 "kept; save it again after connecting."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    THalvexForm::MessageHandler(message);
}

void TEditorWindow::CreateEditBox() {
    // ShowRecord calls this for every record it adds, but one memo serves all of them: it is made
    // for the first and then reused. It starts hidden inside the record area.
    if (EditBox) return;
    EditBox = new TMemo(this);
    EditBox->SetName("EditBox");
    EditBox->SetParent(RecordArea);
    EditBox->SetVisible(false);
    EditBox->SetColor(clWhite);
    // Return, Tab and the dialog keys stay with the memo, so that the key handlers below can act
    // on them. Otherwise the form could take them to move the focus or press a button.
    EditBox->SetWantReturns(true);
    EditBox->SetWantTabs(true);
    EditBox->SetWantDialogKeys(true);
    EditBox->SetScrollBars(TScrollStyle::ssNone);
    EditBox->OnChange = [this](TObject*) { ComponentMemoChange(); };
    EditBox->OnKeyPress = [this](TObject*, char32_t& key) { ComponentMemoKeyPress(key); };
    EditBox->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { ComponentMemoKeyDown(key, shift); };
    EditBox->OnKeyUp = [this](TObject*, TKey& key, TShiftState shift) { ComponentMemoKeyUp(key, shift); };
    EditBox->OnClick = [this](TObject*) { ComponentMemoMouseClick(); };
    EditBox->OnDblClick = [this](TObject*) { ComponentMemoDblClick(); };
    EditBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { UpdateEditorMenus(); };
    EditBox->OnMouseMove = [this](TObject*, TShiftState, int, int) { ComponentMemoMouseMove(); };
    DirectEditPanel->Hide();
}

// ---- opening records

TMARCRec* TEditorWindow::GetCurrentRecord() { return current_ ? current_->GetRecord() : nullptr; }

namespace {
// The first record of a record file; nullptr when none can be read.
TPartialPtr<TMARCRec> LoadFirstRecord(const std::string& fileName) {
    // Any standard exception while reading becomes a null record, which the Open methods turn into
    // a plain false. Index 0 is the first record; further records in the file are not looked at.
    try {
        return TMARCRecFactory::LoadRecordFromFile(fileName, 0);
    } catch (const std::exception&) {
        return nullptr;
    }
}
}  // namespace

// The file name and the in-file flag stay as loaded, unlike in OpenRecordFile. The workform mark
// is set before the record is shown, because the status line chooses the close and save captions
// by it.
bool TEditorWindow::OpenWorkformFile(const std::string& fileName) {
    TPartialPtr<TMARCRec> record = LoadFirstRecord(fileName);
    if (!record) return false;
    record->SetIsWorkform(true);
    return ShowRecord(std::move(record));
}

// Uses the file as the starting point for a new record: it is loaded, cut off from the file and
// given today's date. Returns false when the file cannot be read, when new patron records are not
// allowed, or when ShowRecord refuses the record.
bool TEditorWindow::OpenRecordFile(const std::string& fileName) {
    TPartialPtr<TMARCRec> record = LoadFirstRecord(fileName);
    if (!record) return false;
    if (record->GetRecordKind() == kRecordKindPatron && TPatronFormatFlag::IsSet()) {
        MessageDlg(FormMessage("CannotAddNewPatron",
                               "Sorry, new patron records cannot be created in the Halvex Client. The database "
                               "uses a different patron format."),
                   TMsgDlgType::mtError, mbOK);
        return false;
    }
    // Without name and flag the record no longer counts as a file record: its tab does not carry
    // the file's name, and IsRecordModified does not look at the file's saved flag.
    record->SetFileName("");
    record->SetInFile(false);
    const int kind = record->GetRecordKind();
    // UNIMARC bibliographic and authority records keep the date entered in field 100, other
    // records in the 008. Patron records take the long form of the date, recognised by the record
    // kind or by the class of the field. Where the field is missing nothing is stamped and none is
    // added.
    if (record->GetRecordFormat() == kFormatUNIMARCWithUNIMARCAuth &&
        (kind == kRecordKindBib || kind == kRecordKindAuthority)) {
        if (TMARCTag* field = record->FindTag(100, 0)) SetUNIMARCDateEntered(*field);
    } else if (auto* field = dynamic_cast<T008Tag*>(record->FindTag(8, 0))) {
        if (kind == kRecordKindPatron || dynamic_cast<T008PatronTag*>(field)) field->SetDateEnteredTodayLong();
        else field->SetDateEnteredToday();
    }
    return ShowRecord(std::move(record));
}

// The control number decides whether this is a stored record. With one, the record gets it as its
// id and counts as saved. Without one, the user is warned and the record is treated as new, so
// unless it is also in a file it shows as modified and closing it asks first.
void TEditorWindow::OpenDatabaseRecord(TPartialPtr<TMARCRec> record) {
    if (!record) return;
    const std::string controlNumber = TMARCGeneralAdapter::GetControlNumber(record.get());
    if (!controlNumber.empty()) {
        record->SetInDatabase(true);
        record->SetSavedToDatabase(true);
        record->SetRecordId(controlNumber);
    } else {
        MessageDlg(EditorMessage("NoRecordId",
                                 "This record has no id.  It will be considered to be a new record by the editor, "
                                 "even though it is from the database."),
                   TMsgDlgType::mtWarning, mbOK);
        record->SetInDatabase(false);
        record->SetSavedToDatabase(false);
    }
    Imported = false;
    ShowRecord(std::move(record));
}

void TEditorWindow::OpenRecord(TPartialPtr<TMARCRec> record, bool imported) {
    Imported = imported;
    ShowRecord(std::move(record));
}

bool TEditorWindow::ShowRecord(TPartialPtr<TMARCRec> record) {
    // Takes the record over and makes it the current one, in a new tab or in place of the current
    // record. False means that nothing was opened and the window is as before.
    if (!record) return false;
    TConnection* connection = GetObjectConnection(record.get());
    if (connection && record->GetRecordKind() == kRecordKindBib &&
        TMARCFlag(MakeMARCFlagConnection(connection)).GetRecordFormat() == 6 &&
        !ISSNCenters().CanEditRecord(*record)) {
        MessageDlg(FormMessage("NoPermission", "You do not have permission to edit records for this ISSN Center."),
                   TMsgDlgType::mtInformation, mbOK);
        // A refused record never gets a display, so CloseRecord will not run for it; its lock has
        // to be cancelled here.
        if (IEditorManager* manager = GetEditorManager()) manager->CancelModLock(*record);
        return false;
    }
    // This only warns. The record still opens, since it may be saved elsewhere, for example to a
    // file.
    const std::string denied = EditDeniedServers(*record);
    if (!denied.empty())
        MessageDlg(EditorMessage("SavingNotAllowedByServers",
                                 "The following open connections will not allow saving records of this format") +
                       ": " + denied,
                   TMsgDlgType::mtWarning, mbOK);

    TBusyCursor busy;
    // The record model clears these flags on every real change, so they are noted before the two
    // conversions. Without this, a record would show "Modified" as soon as it is opened.
    const bool saved[] = {record->GetSavedToFile(), record->GetSavedToDatabase()};
    ConvertOvelFFFields(*record);
    EnsureHalvexTag(*record);
    // Moving the old system field is no edit of the user's.
    record->SetSavedToFile(saved[0]);
    record->SetSavedToDatabase(saved[1]);
    // Bib level 'l' forces labels whatever the setting says. DisplaySettingsChanged applies the
    // same rule, so the two must be changed together.
    const bool labels = TCatalogingRegistryInterface().GetMARCEditorUseLabelsMode() ||
                        TMARCGeneralAdapter::GetBibLevel(*record) == 'l';
    const std::uint8_t mode = labels ? TMARCDisplay::dmLabels : TMARCDisplay::dmTags;

    // Ends the run of typing while current_ is still the display it was typed in.
    CloseTypingRun();
    if (ReplaceCurrentRecord && current_) {
        TOpenDisplay* entry = Entry(current_);
        // The old record leaves the list of open records before its pointer is given up, because
        // afterwards the entry holds the new one. The display object and its tab are kept, so
        // their index does not change.
        RemoveOpenRecord(entry->Record.get());
        // The old record goes back to the one who asked for the replacement.
        (void)entry->Record.release();
        entry->Record = std::move(record);
        current_->SetMode(mode);
        current_->SetRecord(entry->Record.get());
        AddOpenRecord(entry->Record.get());
        // The selected row belonged to the old record and has no meaning in the new one.
        current_->CurrentRow = nullptr;
    } else {
        auto entry = std::make_unique<TOpenDisplay>();
        // The display takes the plain pointer before the record is moved into the entry; after the
        // move the parameter is empty.
        entry->Display = std::make_unique<TMARCDisplay>(record.get(), applier_, mode);
        entry->Record = std::move(record);
        current_ = entry->Display.get();
        // The record must be in the list before its caption is made below, since GetRecordCaption
        // finds its number by walking that list.
        AddOpenRecord(entry->Record.get());
        // Added before the tab, so that a lookup by the new tab's index already finds its display.
        displays_.push_back(std::move(entry));
        CreateEditBox();
        TabSet->AddTab(GetRecordCaption(*current_->GetRecord()));
        TabSet->SetTabIndex(TabSet->GetTabCount() - 1);
    }
    // The new record can change older captions as well: when a file is opened a second time, the
    // first tab needs its ":1".
    RefreshTabCaptions();
    SetMenuCaptionsForMode();
    AfterCurrentChanged();
    paintingSuspended_ = false;
    ShowCurrentPart();
    return true;
}

// ---- captions and switching

std::string TEditorWindow::GetRecordCaption(const TMARCRec& record) {
    // The list covers the records of all editor windows, so numbers run across windows. The second
    // copy of books.mrc, holding the third record of that file, is called "books.mrc:2 (3rd
    // record)"; a single copy gets no ":1". A file name is preferred to the database, and a record
    // with neither is "Untitled" and a number.
    const auto& open = GetOpenRecords();
    if (record.GetInFile() && !record.GetFileName().empty()) {
        std::string caption = BaseName(record.GetFileName());
        int count = 0;
        int position = 0;
        for (TMARCRec* other : open) {
            if (!other->GetInFile() || other->GetFileName() != record.GetFileName()) continue;
            ++count;
            if (other == &record) position = count;
        }
        if (count > 1) caption += ":" + std::to_string(position);
        const int ordinal = record.GetRecordNumberInFile();
        if (ordinal > 0) caption += " (" + std::to_string(ordinal) + OrdinalSuffix(ordinal) + " record)";
        return caption;
    }
    if (record.GetInDatabase()) {
        int position = 0;
        for (TMARCRec* other : open) {
            // Counts the database records up to and including this one, so the first is OPAC1.
            // Records that go by a file name are left out, because they do not use up an OPAC
            // number.
            if (other->GetInDatabase() && !(other->GetInFile() && !other->GetFileName().empty())) ++position;
            if (other == &record) break;
        }
        return "OPAC" + std::to_string(position);
    }
    int position = 0;
    for (TMARCRec* other : open) {
        // The same count for records that have neither a file name nor a place in the database.
        if (!(other->GetInFile() && !other->GetFileName().empty()) && !other->GetInDatabase()) ++position;
        if (other == &record) break;
    }
    return EditorMessage("Untitled", "Untitled") + std::to_string(position);
}

void TEditorWindow::RefreshTabCaptions() {
    // Bounded by both counts, since displays_ and the tabs are changed one after the other and can
    // differ for a moment.
    for (int i = 0; i < GetDisplayCount() && i < TabSet->GetTabCount(); ++i)
        TabSet->SetTabCaption(i, GetRecordCaption(*displays_[static_cast<std::size_t>(i)]->Display->GetRecord()));
}

// Any index out of range gives null, which SelectDisplay takes as nothing to do.
TMARCDisplay* TEditorWindow::GetDisplay(int index) const {
    if (index < 0 || index >= GetDisplayCount()) return nullptr;
    return displays_[static_cast<std::size_t>(index)]->Display.get();
}

TEditorWindow::TOpenDisplay* TEditorWindow::Entry(const TMARCDisplay* display) const {
    for (const auto& entry : displays_)
        if (entry->Display.get() == display) return entry.get();
    return nullptr;
}

int TEditorWindow::IndexOfDisplay(const TMARCDisplay* display) const {
    for (int i = 0; i < GetDisplayCount(); ++i)
        if (displays_[static_cast<std::size_t>(i)]->Display.get() == display) return i;
    return -1;
}

TMARCDisplay* TEditorWindow::FindDisplay(const TMARCRec* record) const {
    for (const auto& entry : displays_)
        if (entry->Display->GetRecord() == record) return entry->Display.get();
    return nullptr;
}

// A control number is unique only within one server, so the record must belong to the same
// connection as well. A record without a 001 never matches.
bool TEditorWindow::IsRecordOpen(const std::string& controlNumber, TConnection* connection) {
    for (const auto& entry : displays_) {
        TMARCRec* record = entry->Display->GetRecord();
        if (GetObjectConnection(record) != connection) continue;
        TMARCTag* field = record->FindTag(1, 0);
        if (field && field->GetData() == controlNumber) return true;
    }
    return false;
}

int TEditorWindow::CountOpenRecordsOfFile(const std::string& fileName) {
    return static_cast<int>(std::count_if(displays_.begin(), displays_.end(), [&](const auto& entry) {
        return entry->Display->GetRecord()->GetFileName() == fileName;
    }));
}

// Makes the display at this index the current one and ignores an index without a display. With
// rebuild the rows are made anew from the record; without it they are only drawn again.
void TEditorWindow::SelectDisplay(int index, bool rebuild) {
    TMARCDisplay* display = GetDisplay(index);
    if (!display) return;
    // Set only when it differs: coming from TabSetClick the tab is already right, and setting it
    // again could raise another click.
    if (TabSet->GetTabIndex() != index) TabSet->SetTabIndex(index);
    if (display != current_) CloseTypingRun();
    current_ = display;
    AfterCurrentChanged();
    // The window's connection follows the current record. A record without one leaves the previous
    // connection in place.
    if (TConnection* connection = GetObjectConnection(current_->GetRecord())) SetConnection(connection);
    if (rebuild) RefreshDisplay();
    else RedrawRows();
}

void TEditorWindow::TabSetClick() { SelectDisplay(TabSet->GetTabIndex()); }

void TEditorWindow::NextButtonClick() {
    if (TabSet->GetTabIndex() + 1 < TabSet->GetTabCount()) SelectDisplay(TabSet->GetTabIndex() + 1);
}

void TEditorWindow::PreviousButtonClick() {
    if (TabSet->GetTabIndex() > 0) SelectDisplay(TabSet->GetTabIndex() - 1);
}

// Brings everything that depends on the current record, rather than on a row, up to date. Call it
// after current_ has been set; ShowRecord, SelectDisplay and CloseDisplay do so before they show
// the rows.
void TEditorWindow::AfterCurrentChanged() {
    ResetDatabaseActions();
    FillTypeBoxes();
    BuildFF007PopupMenu();
    UpdateMaskedCheckBox();
    RefreshStatusLine();
    RefreshMainCommands();
}

void TEditorWindow::RefreshMainCommands() {
    UpdateRecordMenus();
    EditorHost().UpdateFixedFieldButton();
}

void TEditorWindow::RefreshDisplay() {
    if (!current_) return;
    // The refresh builds new rows, so the place is remembered as an index and an element kind, not
    // as a row pointer. If row 7 was current and 5 rows remain, min(7, 4) selects row 4; with no
    // current row it starts at row 0. The old element is taken up again only if the row now at
    // that place has it.
    TMARCDisplayRow* row = current_->CurrentRow;
    const int index = row ? current_->IndexOfRow(row) : -1;
    const TElementKind part = row ? row->CurrentElement : TElementKind(ekNone);
    current_->Refresh();
    current_->CurrentRow = current_->RowAt(index >= 0 ? std::min(index, current_->GetRowCount() - 1) : 0);
    if (current_->CurrentRow && part != ekNone && RowHasPart(current_->CurrentRow, part))
        current_->CurrentRow->CurrentElement = part;
    ShowCurrentPart();
}

// ---- status line

void TEditorWindow::RefreshStatusLine() {
    TMARCRec* record = GetCurrentRecord();
    if (!record) {
        MARCTypePanel->SetCaption("");
        ModifiedPanel->SetCaption("");
        RecOriginPanel->SetCaption("");
        return;
    }
    TCatalogingRegistryInterface settings;
    TConnection* connection = GetObjectConnection(record);
    const bool bib = record->GetRecordKind() == kRecordKindBib;
    const bool multiFormat = connection && TMARCFlag(MakeMARCFlagConnection(connection)).IsMultiFormat();
    // The setting and the record are matched in opposite directions. A database record on a
    // multi-format connection sets the format setting from its own syntax, while a record not in
    // the database takes its syntax from the setting. Both happen before the combo box reads the
    // setting below.
    if (bib && record->GetInDatabase() && multiFormat)
        settings.SetBibliographicMARCFormatByRecordSyntax(record->GetRecordSyntax());
    if (bib && !record->GetInDatabase())
        record->SetRecordSyntax(
            Globals().GetRecordSyntaxOid(Globals().GetFormatNumber(settings.GetBibliographicMARCFormatName())));
    if (multiFormat && bib) {
        MARCTypePanel->SetCaption("");
        const int index = FormatComboBox->GetItems().IndexOf(settings.GetBibliographicMARCFormatName());
        FormatComboBox->SetItemIndex(index);
        FormatComboBox->Show();
    } else {
        const int kind = record->GetRecordKind();
        // The panel shows the coded field of the record: 100 for UNIMARC bibliographic and
        // authority records, 008 for the others, and nothing after the colon when that field is
        // missing.
        const bool unimarc = record->GetRecordFormat() == kFormatUNIMARCWithUNIMARCAuth &&
                             (kind == kRecordKindBib || kind == kRecordKindAuthority);
        TMARCTag* coded = record->FindTag(unimarc ? 100 : 8, 0);
        MARCTypePanel->SetCaption(Globals().GetFormatName(record->GetRecordFormat()) + " " +
                                  Globals().GetRecordKindName(kind) + ": " + (coded ? coded->GetData() : "") + " ");
        // The whole 008 shows, not "MARC 21 Bib: 261228s" and a cut.
        TBitmap measure(8, 8);
        measure.GetCanvas().SetFont(MARCTypePanel->GetFont());
        MARCTypePanel->SetMinSize(measure.GetCanvas().TextWidth(MARCTypePanel->GetCaption()) + kPanelTextRoom, 0);
        FormatComboBox->Hide();
    }
    RefreshModifiedPanel();
    RecOriginPanel->SetCaption(record->GetStateName());
    // These captions belong to the main window's commands, so they go through the host and follow
    // the kind of record shown here.
    if (record->GetIsWorkform())
        EditorHost().SetRecordCommandCaptions(EditorMessage("C_loseWorkform", "C&lose Workform"),
                                              EditorMessage("_SaveWorkform", "&Save Workform"),
                                              EditorMessage("SaveWorkform_As", "Save Workform &As") + "...");
    else
        EditorHost().SetRecordCommandCaptions(EditorMessage("C_loseRecord", "C&lose Record"),
                                              EditorMessage("_SaveRecord", "&Save Record"),
                                              EditorMessage("SaveRecord_As", "Save Record &As") + "...");
}

void TEditorWindow::RefreshModifiedPanel() {
    TMARCRec* record = GetCurrentRecord();
    // Without a record the caption is empty. The record menus are refreshed along with it, so
    // callers need not do so themselves.
    ModifiedPanel->SetCaption(record && IsRecordModified(*record) ? EditorMessage("Modified", "Modified") : "");
    UpdateRecordMenus();
}

void TEditorWindow::SetMenuCaptionsForMode() {
    // A window without a record uses the tag wording.
    const bool tags = !current_ || current_->GetMode() == TMARCDisplay::dmTags;
    const std::string add = tags ? EditorMessage("AddTag", "Add Tag") : EditorMessage("AddField", "Add Field");
    const std::string copy = tags ? EditorMessage("CopyTag", "Copy Tag") : EditorMessage("CopyField", "Copy Field");
    const std::string paste =
        tags ? EditorMessage("PasteTag", "Paste Tag") : EditorMessage("PasteField", "Paste Field") + "...";
    const std::string toAll = tags ? FormMessage("PasteTagToAllMessageString", "Paste Tag To All")
                                   : FormMessage("PasteFieldToAllMessageString", "Paste Field To All") + "...";
    const std::string remove =
        tags ? EditorMessage("DeleteTag", "Delete Tag") : EditorMessage("DeleteField", "Delete Field");
    AddTagOrFieldMenuItem->SetCaption(add + "...");
    CopyTagOrFieldMenuItem->SetCaption(copy);
    PasteTagOrFieldMenuItem->SetCaption(paste);
    PasteTagOrFieldToAllMenuItem->SetCaption(toAll);
    DeleteTagOrFieldMenuItem->SetCaption(remove);
    // The "&Edit" items keep their keyboard letters.
    AddTagMainMenuItem->SetCaption(WithAccelerator(add + "...", 'a'));
    CopyTagMainMenuItem->SetCaption(WithAccelerator(copy, 'y'));
    PasteTagMainMenuItem->SetCaption(WithAccelerator(paste, 's'));
    PasteTagToAllMainMenuItem->SetCaption(toAll);
    DeleteTagMainMenuItem->SetCaption(WithAccelerator(remove, 'd'));
}

// ---- activation and keys

void TEditorWindow::FormActivate() {
    // The window becomes the active editor and is made known to the host first; the menus and the
    // fixed field button are refreshed last, when both already point to it.
    SetActiveEditor(this);
    EditorHost().ChildActivated(this);
    EditorHost().SetCurrentRecordWindow(this);
    RefreshMainCommands();
}

void TEditorWindow::KeyPress(char32_t& key) {
    // The form's own handler sees the key first and may change it, as both calls share the same
    // reference.
    FormKeyPress(key);
    THalvexForm::KeyPress(key);
}

// The record model clears the saved flags on every real change, so a key
// that changes nothing leaves the record in sync.
void TEditorWindow::FormKeyPress(char32_t&) {}

// ---- closing

bool TEditorWindow::ConfirmCloseRecord(TMARCRec& record) {
    // Returns true when the record may be closed. A record changed against both its file and the
    // database brings two questions, and a No to the first skips the second. One that is saved
    // wherever it belongs closes without any, while one in neither place always asks.
    std::string suffix;
    if (!record.GetFileName().empty()) suffix = " (" + BaseName(record.GetFileName()) + ")";
    else record.SetInFile(false);
    const std::string question = "\r\nAre you sure you want to close this record?";
    auto ask = [&](const std::string& key, const std::string& english) {
        // A translated message replaces the sentence and the question together; the file name is
        // added after either.
        return MessageDlg(EditorMessage(key, english + question) + suffix, TMsgDlgType::mtConfirmation,
                          mbYes | mbNo) == mrYes;
    };
    bool allowed = true;
    if (record.GetInFile() && !record.GetSavedToFile())
        allowed = ask("CancelCloseFile", "All changes to the record file will be lost.");
    if (allowed && record.GetInDatabase() && !record.GetSavedToDatabase())
        allowed = ask("CancelCloseDatabase", "All changes to the database record will be lost.");
    if (allowed && !record.GetInFile() && !record.GetInDatabase())
        allowed = ask("CancelCloseEither", "All changes will be lost.");
    return allowed;
}

void TEditorWindow::CloseRecord(TMARCDisplay* display, bool closeWhenEmpty) {
    if (!display) return;
    TMARCRec* record = display->GetRecord();
    TConnection* connection = GetObjectConnection(record);
    // Only a record stored on the own server has its lock cancelled here. It happens before
    // CloseDisplay, which deletes the record.
    if (record->GetInDatabase() && connection && connection->GetServerKind() == 0) {
        if (IEditorManager* manager = GetEditorManager()) manager->CancelModLock(*record);
        record->SetInDatabase(false);
    }
    CloseDisplay(display, closeWhenEmpty);
}

void TEditorWindow::CloseDisplay(TMARCDisplay* display, bool closeWhenEmpty) {
    // Removes the display with its record and tab, without a question and without touching a lock.
    // A display that is not in this window gives -1 and is ignored.
    const int index = IndexOfDisplay(display);
    if (index < 0) return;
    if (typingRunDisplay_ == display) CloseTypingRun();
    // Commands hold rows of the display they were made on.
    DropCommandsOf(display);
    // The typing run, the commands, this pointer and the list of open records all refer to the
    // display or its record, so each is dealt with before the erase below destroys both.
    if (tagClipboardSource_ == display) tagClipboardSource_ = nullptr;
    RemoveOpenRecord(display->GetRecord());
    displays_.erase(displays_.begin() + index);
    TabSet->DeleteTab(index);
    if (displays_.empty()) {
        current_ = nullptr;
        if (EditBox) EditBox->Hide();
        RefreshStatusLine();
        RecordArea->Invalidate();
        // While CloseQuery is emptying the window closing_ is set, and closing again from inside
        // it is held back.
        if (closeWhenEmpty && !closing_) Close();
        return;
    }
    // The tab that moves into the gap is selected, or the new last one. Closing index 1 of 3
    // selects index 1, the former third; closing index 2 of 3 selects index 1.
    const int next = std::min(index, GetDisplayCount() - 1);
    current_ = GetDisplay(next);
    TabSet->SetTabIndex(next);
    // Caption numbers run across all windows, so a record closed here can change captions in other
    // editors.
    for (ICatEditor* editor : GetOpenEditors()) editor->RefreshTabCaptions();
    AfterCurrentChanged();
    ShowCurrentPart();
}

void TEditorWindow::CloseRecordMenuItemClick() {
    if (!current_) return;
    if (ConfirmCloseRecord(*current_->GetRecord())) CloseRecord(current_, true);
}

void TEditorWindow::CloseCurrentRecord() {
    // Closes without asking and without cancelling a lock, unlike the menu command above.
    if (current_) CloseDisplay(current_, true);
}

bool TEditorWindow::CloseQuery() {
    // A record with an update action still waits for a server reply that needs its display, so the
    // window refuses to close. ConnectionLost sets the action back to 0, or a lost connection
    // would block closing for good.
    for (const auto& entry : displays_)
        if (entry->Display->GetRecord()->GetUpdateAction() != 0) return false;
    if (!THalvexForm::CloseQuery()) return false;
    closing_ = true;
    if (!displays_.empty()) SelectDisplay(0);
    // The first display is closed again and again, since the others move up. A No stops the loop:
    // records closed so far stay closed, the rest remain open, and the window is not closed.
    while (!displays_.empty()) {
        TMARCDisplay* first = GetDisplay(0);
        if (!ConfirmCloseRecord(*first->GetRecord())) break;
        CloseRecord(first, false);
    }
    closing_ = false;
    return displays_.empty();
}

// ---- hooks

void TEditorWindow::LanguageChanged() {
    THalvexForm::LanguageChanged();
    // Without loaded labels there is nothing to switch. In labels mode the table is dropped after
    // the switch and every display rebuilt, and because that replaces the rows, the current part
    // is shown again.
    if (labels_) {
        labels_->SelectLanguage(halvex::LanguageTable().LanguageName);
        if (TCatalogingRegistryInterface().GetMARCEditorUseLabelsMode()) {
            labels_.reset();
            for (const auto& entry : displays_) entry->Display->Refresh();
            ShowCurrentPart();
        }
    }
    SetMenuCaptionsForMode();
}

void TEditorWindow::DisplaySettingsChanged(bool labelsMode) {
    CloseTypingRun();
    const bool labels = TCatalogingRegistryInterface().GetMARCEditorUseLabelsMode();
    for (const auto& entry : displays_) {
        TMARCDisplay& display = *entry->Display;
        // As a record opens: a collection-level record always shows labels.
        TMARCRec* record = display.GetRecord();
        // With labelsMode true every display has its mode set anew. Otherwise the displays are
        // just refreshed, and the current one is left out because RefreshDisplay after the loop
        // does it and keeps its place.
        if (labelsMode && record)
            display.SetMode(labels || TMARCGeneralAdapter::GetBibLevel(*record) == 'l' ? TMARCDisplay::dmLabels
                                                                                       : TMARCDisplay::dmTags);
        else if (&display != current_)
            display.Refresh();
    }
    // The current display keeps its place where its mode stayed.
    RefreshDisplay();
    SetMenuCaptionsForMode();
}

void TEditorWindow::APIErrorHandler(TXarError& notice) {
    // A notice whose sender is not a TConnection gives a null pointer here, and ConnectionLost
    // then does nothing.
    ConnectionLost(dynamic_cast<TConnection*>(notice.GetConnection()));
}

void TEditorWindow::ConnectionLost(TConnection* connection) {
    if (!connection) return;
    // Collected over all records, so that the user gets one message however many saves were cut
    // off.
    bool unsaved = false;
    for (const auto& entry : displays_) {
        TMARCRec* record = entry->Display->GetRecord();
        if (GetObjectConnection(record) != connection) continue;
        // A stored record keeps its id, so that saving it again on the next
        // connection replaces it rather than adding a second copy.
        record->SetOwner(nullptr);
        const int action = record->GetUpdateAction();
        // Actions 1 and 2 count as saves that were under way; other actions are reset without a
        // message. The value is read before it is set to 0 below.
        if (action == 1 || action == 2) unsaved = true;
        // No reply can come any more: nothing may keep the window open.
        record->SetUpdateAction(0);
    }
    if (Connection == connection) {
        // All waiting flags are dropped with the connection, so that a reply from a later one is
        // not taken for the answer to an old request.
        Pending = TPendingReplies{};
        SetConnection(nullptr);
    }
    for (ICatEditor* editor : GetOpenEditors()) editor->RefreshTabCaptions();
    RefreshStatusLine();
    RefreshModifiedPanel();
    // Posted, so that the dialog opens after the handling of the lost connection is done.
    if (unsaved) PostMessage(kNotSavedMessage);
}

// Both kinds of reply meet in HandleReply. The null pointer marks a search result, which the
// heading handlers accept and the handlers that need a PDU answer with an error message.
void TEditorWindow::HandleServerMessage(TXarPDU& pdu) { HandleReply(pdu, &pdu); }

void TEditorWindow::HandleSearchResult(TAPISearch& search) { HandleReply(search, nullptr); }

void TEditorWindow::HandleReply(TObject& reply, TXarPDU* pdu) {
    TEditorReplyHandlers& handlers = EditorReplyHandlers();
    auto hand = [&](bool& flag, const std::function<void(TEditorWindow&, TXarPDU&)>& handler) {
        // Cleared before the handler runs, so that the handler can send a new request and set the
        // flag again. With no handler registered the reply is dropped.
        flag = false;
        if (!handler) return;
        if (pdu) handler(*this, *pdu);
        else MessageDlg("Received illegal PDU class " + reply.ClassName(), TMsgDlgType::mtError, mbOK);
    };
    // A heading reply that raises is shown; its search is released by
    // whoever ran it all the same (RunHeadingSearch).
    auto heading = [&](bool& flag, const std::function<void(TEditorWindow&, TObject&, bool)>& handler,
                       bool option) {
        flag = false;
        if (!handler) return;
        try {
            handler(*this, reply, option);
        } catch (const EAssertionFailed&) {
            // Failed assertions are passed on, and this clause has to stand before the general
            // one, which would otherwise show them as an ordinary message.
            throw;
        } catch (const std::exception& e) {
            MessageDlg(DescribeException(e), TMsgDlgType::mtError, mbOK);
        }
    };
    // One reply serves one flag, in this fixed order. If OpenBySearch and Save are both waiting,
    // the first reply goes to OpenBySearch and Save waits for the next. A reply that nobody waits
    // for is ignored.
    if (Pending.OpenBySearch) hand(Pending.OpenBySearch, handlers.OpenBySearch);
    else if (Pending.HeadingForInsertion)
        heading(Pending.HeadingForInsertion, handlers.HeadingForInsertion, HeadingInsertionOption1);
    else if (Pending.HeadingInsertionBySearch)
        heading(Pending.HeadingInsertionBySearch, handlers.HeadingInsertionBySearch, HeadingInsertionOption2);
    else if (Pending.DatabaseValidation) hand(Pending.DatabaseValidation, handlers.DatabaseValidation);
    else if (Pending.Save) hand(Pending.Save, handlers.Save);
    else if (Pending.SaveCopy) hand(Pending.SaveCopy, handlers.SaveCopy);
    else if (Pending.Delete) hand(Pending.Delete, handlers.Delete);
}

bool TEditorWindow::CanOutput() { return current_ != nullptr; }

void TEditorWindow::HandleCommand(int) {}

// ---- CanAddTag

bool TEditorWindow::CanAddTag(const std::string& tagCode, bool restricted699Option) {
    // Tells whether the user may add this tag to the current record. It shows the reason for a
    // refusal itself, so a caller can simply stop on false; without a record it refuses silently.
    TMARCRec* record = GetCurrentRecord();
    if (!record) return false;
    if (tagCode == "008" && record->FindTag(8, 0)) {
        MessageDlg(EditorMessage("CannotDuplicateTag",
                                 "This tag or label already exists  in a record. It cannot be duplicated."),
                   TMsgDlgType::mtInformation, mbOK);
        return false;
    }
    if (record->GetRecordFormat() == kFormatMARC21ISSN) {
        bool restricted = tagCode == "001" || tagCode == "003" || tagCode == "005" || tagCode == "035" ||
                          tagCode == "039";
        if (!restricted && tagCode == "699")
            restricted = !restricted699Option || record->FindTag(1, 0) || record->FindTag(3, 0) ||
                         record->FindTag(35, 0) || record->FindTag(699, 0) ||
                         !ISSNCenters().IsDefaultCenterFlagSet(GetObjectConnection(record));
        if (restricted) {
            MessageDlg(FormMessage("CannotAddTagOrFieldMessageString",
                                   "That tag or field is restricted and cannot be added by users."),
                       TMsgDlgType::mtInformation, mbOK);
            return false;
        }
    }
    if (tagCode == "000") {
        MessageDlg(FormMessage("TagNumberZeroNotAllowed", "Sorry, zero is not a valid tag number."),
                   TMsgDlgType::mtInformation, mbOK);
        return false;
    }
    return true;
}

}  // namespace halvex
