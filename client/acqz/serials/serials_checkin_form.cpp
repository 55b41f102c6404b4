/*
 * Shows the expected and received issues of one holdings record and lets staff check them in, add,
 * edit, delete, route and claim them. ShowHoldings stores the records, LoadList runs one search
 * for each tab, and the two order vectors map tree rows to records of those result sets. Commands
 * that change issues gather the selection, build a request and pass it to Send, which reloads both
 * lists on success. A reload replaces the searches, so issue pointers taken earlier must not be
 * used after Send. alive_ is a shared flag that tells callbacks of other windows whether this one
 * has closed.
 */
#include "client/acqz/serials/serials_checkin_form.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <tuple>

#include "client/acqz/claims/claims_form.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/reminders/reminders_manager.h"
#include "client/acqz/reminders/serials_reminders_form.h"
#include "client/acqz/serials/issue_notes_forms.h"
#include "client/acqz/serials/routing_window_parts.h"
#include "client/acqz/serials/serials_issue_editors.h"
#include "client/acqz/serials/serials_issue_routing_form.h"
#include "client/acqz/serials/serials_routing_form.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/serials_holdings_notes_form.h"
#include "client/opac/search/search_link.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/undelivered_periodical_title.h"
#include "client/cat/items/holdings_search.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/organisation/consortium_locations.h"
#include "client/organisation/locations.h"
#include "client/protocol/add_response.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/protocol/xar_message.h"
#include "client/parameters/parameter_flags.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_display.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/date_time.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {

namespace {

constexpr const char* kCheckInUnit = "TSerialsCheckInForm";
// Both the size of the first fetch and the step of the later ones. For 2,500 results LoadList
// fetches 1,000 with the search and then continues at records 1,001 and 2,001.
constexpr int kFirstFetch = 1000;
constexpr int kUseExpected = 12204, kUseReceived = 12203, kUseHoldingsNumber = 12104;
constexpr int kMenuGroup = 20;
constexpr int kHeaderView = 20005;
constexpr int kUseRouting = 5060, kUseBibNumber = 12101, kBibFirstFetch = 5;
// Used for the copies still missing and for the message after adding copies. The limits 1 to 4 in
// CheckIn and the message texts spell the number out, so they have to change together with it.
constexpr int kCopiesPerIssue = 5;
constexpr const char* kParentBib = "101";
constexpr const char* kParentHoldings = "104";

// Puts two blanks where a MARC field has its two indicators, so that the issue's subfield text can
// be parsed and compared as a whole field.
std::string FieldText(const TXarRecSerialsCheckin& issue) { return "  " + issue.GetIssueText(); }

// Compares whole days only. 46000.25 and 46000.75 count as equal, which lets the sort go on to the
// issue text for issues of the same day.
int CompareDays(TDateTime a, TDateTime b)
{
    const double da = std::floor(a), db = std::floor(b);
    return da < db ? -1 : da > db ? 1 : 0;
}

std::string BindingName(int32_t status)
{
    // A status outside 1 to 4 gives an empty cell, so an unbound issue shows nothing in the
    // binding column.
    switch (status) {
    case 1: return "Ready for binding";
    case 2: return "Bound";
    case 3: return "Do not bind";
    case 4: return "Sent for binding";
    default: return {};
    }
}

// Zero stands for no date; without the test such an issue would show the calendar's day zero.
std::string ShortDate(TDateTime value) { return value == 0 ? std::string() : FormatDateTime("ddddd", value); }

}  // namespace

// The sort settings and the office flag come first because columns and lists depend on them.
// BuildMenus comes after the controls and layouts, since it ends in UpdateMenuState, which touches
// the page control, both trees and several buttons.
TSerialsCheckInForm::TSerialsCheckInForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SerialsCheckInForm");
    SetCaption("Serials Check-In");
    SetPosition(ui::TPosition::poScreenCenter);
    const TSerialsCheckinRegistryInterface settings;
    expectedSortColumn_ = settings.GetExpectedSortColumn();
    expectedDescending_ = settings.GetExpectedSortDescending();
    receivedSortColumn_ = settings.GetReceivedSortColumn();
    receivedDescending_ = settings.GetReceivedSortDescending();
    registrationOffice_ = TMARCFlag::IsRegistrationOffice();

    HeaderGrid = new TPersistentGrid(this);
    HeaderGrid->SetName("HeaderGrid");
    PrepareLabelValueGrid(*HeaderGrid, this, "Header", 110, 560);
    // Room for the title, the ISSN and the holdings lines; the issues take the rest.
    HeaderGrid->SetMinSize(0, 110);
    HeaderGrid->SetMaxSize(16777215, 110);
    PageControl = new ui::TPageControl(this);
    PageControl->SetName("PageControl");
    ExpectedTab = new ui::TTabSheet(this);
    ExpectedTab->SetName("ExpectedTab");
    ExpectedTab->SetCaption("Expected");
    ExpectedTab->SetPageControl(PageControl);
    ReceivedTab = new ui::TTabSheet(this);
    ReceivedTab->SetName("ReceivedTab");
    ReceivedTab->SetCaption("Received");
    ReceivedTab->SetPageControl(PageControl);
    auto button = [this](ui::TWinControl* parent, const char* name, const char* caption, std::function<void()> click) {
        auto* made = new ui::TButton(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetParent(parent);
        made->OnClick = [click](ui::TObject*) { click(); };
        return made;
    };
    auto tree = [this](ui::TWinControl* parent, const char* name) {
        auto* made = new ui::TStringTree(this);
        made->SetName(name);
        made->SetParent(parent);
        made->SetMultiSelect(true);
        made->SetRowSelect(true);
        return made;
    };
    ExpectedIssueTree = tree(ExpectedTab, "ExpectedIssueTree");
    const bool office = registrationOffice_;
    // The position in this table is the column number that FillExpected and Sort switch on. The
    // office columns get width 0 instead of being left out, so that the issue, date and status
    // columns keep their numbers for other libraries too.
    for (const auto& [header, width] : std::vector<std::pair<const char*, int>>{
             {"I", 20}, {"S", 20}, {"N", 20}, {"R", office ? 20 : 0}, {"#", office ? 30 : 0},
             {"Issue", office ? 260 : 310}, {"Expected Date", 100}, {"Status", 80}})
        ExpectedIssueTree->AddColumn(header, width);
    ReceivedIssueTree = tree(ReceivedTab, "ReceivedIssueTree");
    // Column 3 is the binding status here but the reminder flag in the other tree, so a column
    // number has a meaning only together with its tree.
    for (const auto& [header, width] : std::vector<std::pair<const char*, int>>{
             {"I", 20}, {"S", 20}, {"N", 20}, {"B", 120}, {"Issue", 260}, {"Expected Date", 100},
             {"Received Date", 100}})
        ReceivedIssueTree->AddColumn(header, width);
    CheckInBtn = button(ExpectedTab, "CheckInBtn", "&Check-In", [this] { CheckInBtnClick(); });
    OverrideBtn = button(ExpectedTab, "OverrideBtn", "Override", [this] { OverrideBtnClick(); });
    // Hidden until CheckLocation has compared the record's location with those of the user.
    OverrideBtn->SetVisible(false);
    ExpectedNextBtn = button(ExpectedTab, "ExpectedNextBtn", "&Next", [this] { ExpectedNextBtnClick(); });
    UnCheckinBtn = button(ReceivedTab, "UnCheckinBtn", "&Uncheck-In", [this] { UnCheckinBtnClick(); });
    ExpectedNotesBtn = button(ExpectedTab, "ExpectedNotesBtn", "Issue Note", [this] { NotesBtnClick(); });
    ReceivedNotesBtn = button(ReceivedTab, "ReceivedNotesBtn", "Issue Note", [this] { NotesBtnClick(); });
    ClaimsBtn = button(ExpectedTab, "ClaimsBtn", "Claims", [this] { ClaimsBtnClick(); });
    ReceivedClaimsBtn = button(ReceivedTab, "ReceivedClaimsBtn", "Claims", [this] { ClaimsBtnClick(); });
    ExpectedIssueRoutingBtn =
        button(ExpectedTab, "ExpectedIssueRoutingBtn", "Issue &Routing", [this] { IssueRoutingBtnClick(); });
    ReceivedIssueRoutingBtn =
        button(ReceivedTab, "ReceivedIssueRoutingBtn", "Issue &Routing", [this] { IssueRoutingBtnClick(); });
    ExpectedAddCopiesBtn =
        button(ExpectedTab, "ExpectedAddCopiesBtn", "Add Copies", [this] { ExpectedAddCopiesActionExecute(); });
    ExpectedAddCopiesBtn->SetVisible(office);
    // Off until something is known to act on: UpdateMenuState turns on a note button for an issue
    // with a note, and CheckRouting the routing buttons once a routing list is found.
    for (ui::TButton* off : {ExpectedNotesBtn, ReceivedNotesBtn, ExpectedIssueRoutingBtn, ReceivedIssueRoutingBtn})
        off->SetEnabled(false);
    CloseBtn = button(this, "CloseBtn", "Close", [this] { Close(); });

    auto& expectedColumn = ExpectedTab->SetColumnLayout();
    expectedColumn.Add(ExpectedIssueTree, 1);
    auto& expectedButtons = expectedColumn.AddRow();
    for (ui::TButton* b : {CheckInBtn, OverrideBtn, ExpectedNextBtn, ClaimsBtn, ExpectedNotesBtn,
                           ExpectedIssueRoutingBtn, ExpectedAddCopiesBtn})
        expectedButtons.Add(b);
    expectedButtons.AddStretch();
    auto& receivedColumn = ReceivedTab->SetColumnLayout();
    receivedColumn.Add(ReceivedIssueTree, 1);
    auto& receivedButtons = receivedColumn.AddRow();
    for (ui::TButton* b : {UnCheckinBtn, ReceivedClaimsBtn, ReceivedNotesBtn, ReceivedIssueRoutingBtn})
        receivedButtons.Add(b);
    receivedButtons.AddStretch();
    auto& column = SetColumnLayout();
    column.Add(HeaderGrid);
    column.Add(PageControl, 1);
    auto& bottom = column.AddRow();
    bottom.AddStretch();
    bottom.Add(CloseBtn);
    SetMinSize(720, 460);
    PageControl->SetActivePage(ExpectedTab);

    // The trees hold no issue data of their own. They ask for a cell's text when they need it, and
    // the handler looks the issue up by the row's index.
    ExpectedIssueTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int col, std::string& text) {
        FillExpected(node, col, text);
    };
    ReceivedIssueTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int col, std::string& text) {
        FillReceived(node, col, text);
    };
    // A tab shows with an issue selected, so its commands have one to act on.
    PageControl->OnChange = [this](ui::TObject*) {
        ui::TStringTree* tree = PageControl->GetActivePage() == ReceivedTab ? ReceivedIssueTree : ExpectedIssueTree;
        if (tree->GetSelectedNodes().empty()) SelectFirst(tree);
        UpdateMenuState();
    };
    // The selected issue sets the item captions and the note buttons.
    for (ui::TStringTree* issues : {ExpectedIssueTree, ReceivedIssueTree})
        issues->OnFocusChanged = [this](ui::TObject*, ui::TVirtualNode*) { UpdateMenuState(); };
    // Cells of the header can hold links, which HeaderGridCellClick follows.
    HeaderGrid->OnCellClick = [this](ui::TObject*, int column, int row) { HeaderGridCellClick(column, row); };
    ExpectedIssueTree->OnHeaderClick = [this](ui::TObject*, int col) { SortExpected(col); };
    ReceivedIssueTree->OnHeaderClick = [this](ui::TObject*, int col) { SortReceived(col); };
    BuildMenus();
    // The window is freed on close; the next one reads the sort at once.
    OnClose = [this](ui::TObject*, ui::TCloseAction& action) {
        *alive_ = false;
        // Takes back the Merge from BuildMenus under the same conditions. The menu belongs to this
        // form, so the main window must let go of its items before the form is freed.
        if (ui::TForm* main = ui::Application().GetMainForm(); main && main != this && main->GetMenu())
            main->GetMenu()->Unmerge(MainMenu);
        SaveSettings();
        action = ui::TCloseAction::caFree;
    };
}

// Saves once more for a form that is freed without being closed, as when its owner goes away;
// OnClose does not run on that path.
TSerialsCheckInForm::~TSerialsCheckInForm() { SaveSettings(); }

void TSerialsCheckInForm::SaveSettings() const
{
    TSerialsCheckinRegistryInterface settings;
    settings.SetExpectedSortColumn(expectedSortColumn_);
    settings.SetExpectedSortDescending(expectedDescending_);
    settings.SetReceivedSortColumn(receivedSortColumn_);
    settings.SetReceivedSortDescending(receivedDescending_);
}

std::string TSerialsCheckInForm::UnitMessage(const std::string& key, const char* english) const
{
    return SerialsUnitMessage(kCheckInUnit, key, english);
}

// Builds the issue commands twice, for the main menu and for the pop-up, and then merges the main
// menu into the main window's. The final UpdateMenuState needs all entries to exist, so new ones
// must be created before it.
void TSerialsCheckInForm::BuildMenus()
{
    const auto item = [this](const char* name, const char* caption, std::function<void()> click) {
        auto* made = new ui::TMenuItem(this);
        made->SetName(name);
        made->SetCaption(caption);
        // An entry that only opens a submenu is given no function. Wrapping the empty function
        // would throw as soon as the entry was clicked.
        if (click) made->OnClick = [click](ui::TObject*) { click(); };
        return made;
    };
    // The issue commands, once in the main menu and once in the pop-up.
    const auto issueCommands = [&](ui::TMenuItem* parent, const std::string& prefix) {
        const std::vector<std::tuple<const char*, const char*, std::function<void()>>> commands = {
            {"AddRegular", "Add &Regular", [this] { AddRegularIssue(); }},
            {"AddSpecial", "Add &Special", [this] { AddSpecialIssue(); }},
            {"Edit", "&Edit", [this] { EditIssue(); }},
            {"Delete", "&Delete", [this] { DeleteIssues(); }}};
        for (const auto& [name, caption, click] : commands) {
            // The prefix keeps component names apart: "AddRegularMenuItem" in the main menu and
            // "PopupAddRegularMenuItem" in the pop-up.
            ui::TMenuItem* made = item((prefix + name + "MenuItem").c_str(), caption, click);
            parent->Add(made);
            // Matches only names that begin with "Add", so both add commands land in addItems_ and
            // Edit and Delete do not. UpdateMenuState enables that group on the Expected tab
            // alone.
            if (std::string(name).rfind("Add", 0) == 0) addItems_.push_back(made);
        }
    };
    MainMenu = new ui::TMainMenu(this);
    MainMenu->SetName("SerialsCheckInMainMenu");
    // "L": the main window's Search menu has "S".
    SerialsCheckInMenu = item("SerialsCheckInMenu", "Seria&ls Check-In", nullptr);
    SerialsCheckInMenu->SetGroupIndex(kMenuGroup);
    MainMenu->GetItems()->Add(SerialsCheckInMenu);
    SerialsIssueMenuItem = item("SerialsIssueMenuItem", "Serials &Issue", nullptr);
    SerialsCheckInMenu->Add(SerialsIssueMenuItem);
    issueCommands(SerialsIssueMenuItem, "");

    CheckInPopupMenu = new ui::TPopupMenu(this);
    CheckInPopupMenu->SetName("CheckInPopupMenu");
    ui::AddWhatsThisItem(*CheckInPopupMenu, this, "WhatsThisMenuItem");
    SerialsIssuePopupMenuItem = item("SerialsIssuePopupMenuItem", "Serials &Issue", nullptr);
    CheckInPopupMenu->GetItems()->Add(SerialsIssuePopupMenuItem);
    issueCommands(SerialsIssuePopupMenuItem, "Popup");
    BuildCommandItems(SerialsCheckInMenu, CheckInPopupMenu->GetItems());
    BindingStatusMenu = item("BindingStatusMenu", "&Binding Status", nullptr);
    CheckInPopupMenu->GetItems()->Add(BindingStatusMenu);
    // The order matters: OnPopup takes an entry's position in bindingItems_ as its status code. A
    // new status has to be added at the position equal to its code.
    const std::vector<std::pair<const char*, int32_t>> statuses = {
        {"Not Bound", kNotBound}, {"Ready For Binding", 1}, {"Bound", kBound}, {"Do Not Bind", 3},
        {"Sent For Binding", 4}};
    for (const auto& [caption, status] : statuses) {
        // A plain copy for the lambda, because structured bindings cannot be captured before
        // C++20.
        const int32_t code = status;
        ui::TMenuItem* made = item(("BindingStatus" + std::to_string(code) + "MenuItem").c_str(), caption,
                                   [this, code] { SetBindingStatus(code); });
        made->SetRadioItem(true);
        BindingStatusMenu->Add(made);
        bindingItems_.push_back(made);
    }
    // Selecting a received issue checks its binding status.
    CheckInPopupMenu->OnPopup = [this](ui::TObject*) {
        UpdateMenuState();
        // With several issues selected the first one decides which status is checked; with none,
        // nothing is checked.
        const std::vector<TXarRecSerialsCheckin*> issues = Selected(ReceivedIssueTree);
        for (size_t i = 0; i < bindingItems_.size(); ++i)
            bindingItems_[i]->SetChecked(!issues.empty() &&
                                         issues.front()->GetBindingStatus() == static_cast<int32_t>(i));
    };
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{ExpectedIssueTree, ReceivedIssueTree, HeaderGrid})
        control->SetPopupMenu(CheckInPopupMenu);
    SerialsCheckInMenu->OnClick = [this](ui::TObject*) { UpdateMenuState(); };
    // The menu shows in the main window's, under its group index.
    if (ui::TForm* main = ui::Application().GetMainForm(); main && main != this && main->GetMenu())
        main->GetMenu()->Merge(MainMenu);
    UpdateMenuState();
}

// Brings menus and buttons in line with the active tab, the selection and the permission. It runs
// after a tab or focus change and again just before a menu opens, so it must stay quiet and must
// not alter the selection.
void TSerialsCheckInForm::UpdateMenuState()
{
    const bool expected = PageControl->GetActivePage() != ReceivedTab;
    for (ui::TMenuItem* made : addItems_) made->SetEnabled(expected);
    BindingStatusMenu->SetEnabled(!expected);
    TXarRecSerialsCheckin* issue = SelectedIssue(false);
    // Goes before the permission test because it sets captions and also enables the two item
    // entries by the issue's kind.
    SetItemCaptions(issue);
    // The permission is asked quietly; the commands ask again aloud.
    const bool permitted = CanModifyHoldings(false);
    for (const TCommandItems* items : {&SerialsRoutingItems, &AddRemindersItems})
        items->SetEnabled(permitted);
    // Permission can only take away here. The entries are not switched on again, since
    // SetItemCaptions may have turned one of them off for the issue's kind.
    if (!permitted) {
        AddEditItemToBibItems.SetEnabled(false);
        AddEditItemToHoldingsItems.SetEnabled(false);
    }
    // Viewing and adding exclude each other: an issue with a note enables the note button, one
    // without a note enables the Add Issue Note entry, and no issue disables both.
    const bool note = issue && !issue->GetNote().empty();
    (expected ? ExpectedNotesBtn : ReceivedNotesBtn)->SetEnabled(note);
    AddIssueNoteItems.SetEnabled(issue && !note);
    // The registration office's entries, the reminder ones on the Expected tab only.
    const int expectedSelected = static_cast<int>(Selected(ExpectedIssueTree).size());
    PreventRemindersItems.SetVisible(registrationOffice_ && expected);
    PreventRemindersItems.SetEnabled(expectedSelected == 1);
    for (ui::TMenuItem* letter : {ReminderHoldPopupMenuItem, ReminderClearPopupMenuItem})
        letter->SetVisible(registrationOffice_ && expected);
    // The Yes and No marks show the flag of the single selected issue. With any other count the
    // entry is disabled, so old marks cannot be reached.
    if (expectedSelected == 1)
        if (TXarRecSerialsCheckin* only = Selected(ExpectedIssueTree).front()) {
            for (ui::TMenuItem* yes : PreventRemindersYesItems) yes->SetChecked(only->GetPreventReminders());
            for (ui::TMenuItem* no : PreventRemindersNoItems) no->SetChecked(!only->GetPreventReminders());
        }
    // Copies are counted for one issue at a time, so the button needs exactly one selected row.
    ExpectedAddCopiesBtn->SetEnabled(ExpectedAddCopiesBtn->GetVisible() && expectedSelected == 1);
}

// The pair is one command in two menus, and an entry that was never created is skipped.
void TSerialsCheckInForm::TCommandItems::SetEnabled(bool on) const
{
    for (ui::TMenuItem* item : {Main, Popup})
        if (item) item->SetEnabled(on);
}

void TSerialsCheckInForm::TCommandItems::SetVisible(bool on) const
{
    for (ui::TMenuItem* item : {Main, Popup})
        if (item) item->SetVisible(on);
}

void TSerialsCheckInForm::TCommandItems::SetCaption(const std::string& caption) const
{
    for (ui::TMenuItem* item : {Main, Popup})
        if (item) item->SetCaption(caption);
}

// Adds each command to both menus in the same order, which is also the order in which they appear.
// The two reminder letter entries go into the pop-up only.
void TSerialsCheckInForm::BuildCommandItems(ui::TMenuItem* mainParent, ui::TMenuItem* popupParent)
{
    const auto item = [this](ui::TMenuItem* parent, const std::string& name, const std::string& caption,
                             std::function<void()> click) {
        auto* made = new ui::TMenuItem(this);
        made->SetName(name);
        made->SetCaption(caption);
        if (click) made->OnClick = [click](ui::TObject*) { click(); };
        parent->Add(made);
        return made;
    };
    // One command in both menus; popupOnly leaves the main menu out.
    const auto both = [&](TCommandItems& items, const std::string& mainName, const std::string& popupName,
                          const std::string& caption, std::function<void()> click) {
        items.Main = item(mainParent, mainName, caption, click);
        items.Popup = item(popupParent, popupName, caption, click);
    };
    both(HoldingsNotesItems, "HoldingsNotesMenuItem", "HoldingNotesPopupMenuItem", "Holdings-Level &Notes",
         [this] { HoldingNotesPopupMenuItemClick(); });
    both(SerialsRoutingItems, "SerialsRoutingMenuItem", "SerialsRoutingPopupMenuItem", "Serials R&outing",
         [this] { SerialsRoutingActionExecute(); });
    // The caption stays empty here because SetItemCaptions chooses it for the selected issue.
    both(AddEditItemToBibItems, "AddEditItemToBibMenuItem", "AddEditItemToBibPopupMenuItem", "",
         [this] { AddEditItemToBibActionExecute(); });
    both(AddEditItemToHoldingsItems, "AddEditItemToHoldingsMenuItem", "AddEditItemToHoldingsPopupMenuItem", "",
         [this] { AddEditItemToHoldingsActionExecute(); });
    both(RemindersItems, "RemindersMenuItem", "RemindersPopupMenuItem", "&Reminders",
         [this] { RemindersPopupMenuItemClick(); });
    both(AddRemindersItems, "AddRemindersMenuItem", "AddRemindersPopupMenuItem", "Add Re&minders",
         [this] { AddRemindersActionExecute(); });
    // No click function: this entry is the parent of the Yes and No entries made in the loop
    // below.
    both(PreventRemindersItems, "PreventRemindersMenuItem", "PreventRemindersPopUpMenuItem", "&Prevent Reminders",
         nullptr);
    // Each menu needs its own Yes and No pair. Both pairs are collected in the vectors so that
    // UpdateMenuState can mark the two menus alike.
    for (ui::TMenuItem* parent : {PreventRemindersItems.Main, PreventRemindersItems.Popup}) {
        const std::string prefix = parent == PreventRemindersItems.Main ? "PreventReminders" : "PreventRemindersPopUp";
        ui::TMenuItem* yes = item(parent, prefix + "YesMenuItem", "&Yes", [this] { SetPreventReminders(true); });
        ui::TMenuItem* no = item(parent, prefix + "NoMenuItem", "&No", [this] { SetPreventReminders(false); });
        yes->SetRadioItem(true);
        no->SetRadioItem(true);
        PreventRemindersYesItems.push_back(yes);
        PreventRemindersNoItems.push_back(no);
    }
    ReminderHoldPopupMenuItem = item(popupParent, "ReminderHoldPopupMenuItem", "Ho&ld for Reminder Letter",
                                     [this] { ReminderHoldPopupMenuItemClick(); });
    ReminderClearPopupMenuItem = item(popupParent, "ReminderClearPopupMenuItem", "&Clear Reminder Letter",
                                      [this] { ReminderClearPopupMenuItemClick(); });
    both(BibRecordItems, "BibRecordMainMenuItem", "BibRecordMenuItem", "Bib R&ecord",
         [this] { BibRecordMenuItemClick(); });
    both(HoldingsRecordItems, "HoldingsRecordMenuItem", "HoldingsRecordPopupMenuItem", "Holdings Recor&d",
         [this] { HoldingsRecordPopupMenuItemClick(); });
    both(AddIssueNoteItems, "AddIssueNote1", "AddIssueNotePopUpMenuItem", "&Add Issue Note",
         [this] { AddIssueNotePopUpMenuItemClick(); });
    for (const TCommandItems* items : {&PreventRemindersItems})
        items->SetVisible(registrationOffice_);
    for (ui::TMenuItem* letter : {ReminderHoldPopupMenuItem, ReminderClearPopupMenuItem})
        letter->SetVisible(registrationOffice_);
}

namespace {

// The caption with its mnemonic before the first occurrence of key.
std::string WithMnemonic(std::string caption, const std::string& key)
{
    // "Add/Edit Item To Bib Record" with the key "To Bib" becomes "Add/Edit Item &To Bib Record".
    // A translated caption that lacks the key is left without a mnemonic.
    const size_t at = caption.find(key);
    if (at != std::string::npos) caption.insert(at, "&");
    return caption;
}

}  // namespace

// Chooses caption and availability of the two item commands. An issue of kind 101 can only use the
// bib entry and one of kind 104 only the holdings entry, worded Edit when it has an item and Add
// when it has none. For another kind both offer Add. With no issue the general Add/Edit captions
// stay and both are enabled.
void TSerialsCheckInForm::SetItemCaptions(const TXarRecSerialsCheckin* issue)
{
    const auto message = [this](const char* key, const char* english) {
        return UnitMessage(key, english);
    };
    std::string bib = message("AddEditItemToBib", "Add/Edit Item To Bib Record");
    std::string held = message("AddEditItemToHoldings", "Add/Edit Item To Holdings");
    bool bibOn = true, heldOn = true;
    if (issue) {
        const bool item = issue->GetItemId() != -1;
        if (issue->GetItemKind() == 101) {
            heldOn = false;
            bib = item ? message("EditItemBib", "Edit Item Attached To Bib Record")
                       : message("AddItemBib", "Add Item To Bib Record");
        } else if (issue->GetItemKind() == 104) {
            bibOn = false;
            held = item ? message("EditItemHoldings", "Edit Item Attached To Holdings")
                        : message("AddItemHoldings", "Add Item To Holdings");
        } else {
            bib = message("AddItemBib", "Add Item To Bib Record");
            held = message("AddItemHoldings", "Add Item To Holdings");
        }
    }
    AddEditItemToBibItems.SetCaption(WithMnemonic(bib, "To Bib"));
    AddEditItemToHoldingsItems.SetCaption(WithMnemonic(held, "Holdings"));
    AddEditItemToBibItems.SetEnabled(bibOn);
    AddEditItemToHoldingsItems.SetEnabled(heldOn);
}

// Reads the number from control field 001 of the record. Without a record or field the result is
// -1, and text that does not begin with a number gives 0.
int32_t TSerialsCheckInForm::HoldingsId() const
{
    TMARCTag* control = holdings_ ? holdings_->FindTag(1, 0) : nullptr;
    return control ? static_cast<int32_t>(std::strtol(control->GetData().c_str(), nullptr, 10)) : -1;
}

// Takes over both records and fills the window. The lists come first because the later steps need
// a live form, and CheckLocation comes before UpdateMenuState because the menu state depends on
// what it finds.
void TSerialsCheckInForm::ShowHoldings(TPartialPtr<TMARCRec> bibliographic, TPartialPtr<TMARCRec> holdings)
{
    bibliographic_ = std::move(bibliographic);
    holdings_ = std::move(holdings);
    LoadLists();
    // A failed search has already closed the form, so nothing after this point may touch it.
    if (IsReleased()) return;
    FillHeader();
    CheckRouting();
    CheckLocation();
    SelectFirst(ExpectedIssueTree);
    UpdateMenuState();
}

// Opens the window from a holdings number alone. There is no bibliographic record on this path, so
// the header shows just the holdings lines, and OpenItem stops when asked to add an item to the
// bib record.
void TSerialsCheckInForm::OpenByHoldingsId(const std::string& holdingsId)
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    TPartialPtr<TMARCRec> holdings =
        TAPIHoldingsSearch::FetchRecord(SearchConnectionOf(*connection), holdingsId, 1, kUseHoldingsNumber);
    if (!holdings) {
        ui::MessageDlg(UnitMessage("NoHoldingsData", "The holdings record contains no data."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        Close();
        return;
    }
    ShowHoldings(nullptr, std::move(holdings));
    if (!IsReleased()) Display();
}

void TSerialsCheckInForm::Display()
{
    Show();
    // The button is hidden when the location is not accessible, and a hidden control cannot take
    // the focus.
    if (CheckInBtn->GetVisible() && CheckInBtn->CanFocus()) CheckInBtn->SetFocus();
}

// Looks through the expected issues only. If the id is not among them, the selection stays cleared
// and no row is focused.
void TSerialsCheckInForm::SelectIssue(int32_t issueId)
{
    ExpectedIssueTree->ClearSelection();
    for (int row = 0; row < ExpectedCount(); ++row) {
        TXarRecSerialsCheckin* issue = ExpectedIssue(row);
        if (!issue || issue->GetIssueId() != issueId) continue;
        ui::TVirtualNode* node = ExpectedIssueTree->GetRoot(row);
        ExpectedIssueTree->SetFocusedNode(node);
        ExpectedIssueTree->SetSelected(node, true);
        ExpectedIssueTree->ScrollIntoView(node);
        return;
    }
}

void TSerialsCheckInForm::RefreshAll()
{
    FillHeader();
    LoadLists();
    if (IsReleased()) return;
    // Loading the lists drops the old rows and their selection, so the first row of the visible
    // tab is selected again for the commands to act on.
    SelectFirst(PageControl->GetActivePage() == ReceivedTab ? ReceivedIssueTree : ExpectedIssueTree);
}

// Writes both records through one presentation, the bibliographic one first, so its lines stand
// above the holdings lines. The view is picked by each record's own type and level, and a record
// without a view adds nothing.
void TSerialsCheckInForm::FillHeader()
{
    const std::shared_ptr<IViewPresentation> presentation = TViewPresentationFactory::CreatePresentation(HeaderGrid, 0);
    if (!presentation) return;
    for (TMARCRec* record : {bibliographic_.get(), holdings_.get()}) {
        if (!record) continue;
        const std::shared_ptr<IView> view =
            TViewFactory::CreateView(GetConnection(), kHeaderView, TMARCGeneralAdapter::GetRecordType(*record),
                                     TMARCGeneralAdapter::GetBibLevel(*record));
        if (view) TListViewMARCCombiner(view->GetFields(""), presentation, *record).Write(0);
    }
    // The grid starts with an empty row.
    TVariant first;
    // The starter row is removed only while it is empty and other rows exist, so the grid keeps at
    // least one row.
    HeaderGrid->GetValue(0, 0, first);
    if (first.ToString().empty() && HeaderGrid->GetRowLimit() > 1) HeaderGrid->DeleteRow(0);
}

// Loads both tabs with the page control disabled, so that no command can start on a half-loaded
// list. When a list fails, the form is already closing and stays disabled. Disabling can take the
// focus from a control inside, hence the restore at the end.
void TSerialsCheckInForm::LoadLists()
{
    ui::TControl* focused = GetActiveControl();
    PageControl->SetEnabled(false);
    if (!LoadList(true) || !LoadList(false)) return;
    PageControl->SetEnabled(true);
    if (focused && focused->CanFocus()) focused->SetFocus();
}

// Replaces one tab's result set, row order and rows. False means that the search failed and the
// form has been closed; a missing connection or control number just leaves the tab empty and
// returns true.
bool TSerialsCheckInForm::LoadList(bool expected)
{
    ui::TStringTree* tree = expected ? ExpectedIssueTree : ReceivedIssueTree;
    TAPISearchPtr& slot = expected ? expected_ : received_;
    // The rows go before the result set they read from, so no row can ask for the text of a
    // dropped record.
    tree->Clear();
    slot.reset();
    TConnection* connection = GetConnection();
    TMARCTag* control = holdings_ ? holdings_->FindTag(1, 0) : nullptr;
    if (!connection || !control) return true;
    const char* syntax = expected ? kSerialsExpectedSyntax : kSerialsReceivedSyntax;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                        connection->GetDefaultDatabase(), kFirstFetch,
                                                        expected ? kUseExpected : kUseReceived, control->GetData());
    // Both result sets stay in use side by side, so each search names its own set.
    search->GetSearchRequest().SetString(1, expected ? kExpectedSetName : kReceivedSetName);
    search->GetSearchRequest().SetString(5, syntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
    search->Execute();
    // No issues is an empty list, not a failure.
    if (search->InErrorState()) {
        std::string text;
        for (int i = 0; i < search->GetDiagnosticCount(); ++i) text += search->GetDiagnostic(i)->GetMessage() + "\n";
        ui::MessageDlg(text.empty() ? "The issues could not be read." : text, ui::TMsgDlgType::mtError, ui::mbOK);
        Close();
        return false;
    }
    // Window starts count from 1, hence the + 1: after the first 1,000 records the next window
    // starts at 1,001. Up to 1,000 results the loop does not run at all.
    for (int fetched = kFirstFetch; fetched < search->GetResultCount(); fetched += kFirstFetch) {
        search->SetWindowStart(static_cast<uint32_t>(fetched + 1));
        search->SetWindowCount(kFirstFetch);
        search->Update();
    }
    // The search must be in its slot before Sort runs, because Sort takes the records from there.
    slot = std::move(search);
    std::vector<int>& order = expected ? expectedOrder_ : receivedOrder_;
    order.clear();
    // Starts with the identity: each entry is a position from 0 in the result set. Sorting moves
    // these numbers and leaves the result set as it came.
    for (int i = 0; i < slot->GetResultCount(); ++i) order.push_back(i);
    const int stored = expected ? expectedSortColumn_ : receivedSortColumn_;
    // A hidden column cannot be seen sorting: the issue column sorts instead.
    const int column = expected && !registrationOffice_ && (stored == 3 || stored == 4) ? kExpectedIssue : stored;
    // Uses the local column, so a stored choice of a hidden column is not overwritten and is still
    // there when the column can be shown. The order is sorted before the rows are created, so rows
    // appear in their final places.
    Sort(tree, expected, column);
    tree->SetRootNodeCount(static_cast<int>(order.size()));
    return true;
}

int TSerialsCheckInForm::ExpectedCount() const { return static_cast<int>(expectedOrder_.size()); }
int TSerialsCheckInForm::ReceivedCount() const { return static_cast<int>(receivedOrder_.size()); }

// Goes from row to position to record. With the order {2, 0, 1}, row 0 stands for position 2,
// which is record 3 because the search counts from 1. The result is null for a row out of range or
// a record of another type, and the search keeps ownership.
TXarRecSerialsCheckin* TSerialsCheckInForm::ExpectedIssue(int row) const
{
    if (!expected_ || row < 0 || row >= ExpectedCount()) return nullptr;
    return dynamic_cast<TXarRecSerialsCheckin*>(expected_->FindRecord(static_cast<uint32_t>(expectedOrder_[row] + 1)));
}

TXarRecSerialsCheckin* TSerialsCheckInForm::ReceivedIssue(int row) const
{
    if (!received_ || row < 0 || row >= ReceivedCount()) return nullptr;
    return dynamic_cast<TXarRecSerialsCheckin*>(received_->FindRecord(static_cast<uint32_t>(receivedOrder_[row] + 1)));
}

std::string TSerialsCheckInForm::IssueDisplay(const TXarRecSerialsCheckin& issue) const
{
    return SerialIssueStatement(holdings_.get(), issue);
}

// Turns an issue's coded text into a readable statement by applying the matching caption pattern,
// field 853 of the holdings record. Being a free function with the record as a parameter, it works
// without the window.
std::string SerialIssueStatement(const TMARCRec* holdings, const TXarRecSerialsCheckin& issue)
{
    TMARCTag* pattern = nullptr;
    if (holdings)
        for (int i = 0; TMARCTag* field = holdings->FindTag(853, i); ++i) {
            // The link number is taken from subfield 8, or from subfield 6 when 8 is missing. Only
            // the part before the dot counts: "1.2" belongs to link 1, and "1" without a dot is
            // used whole.
            std::string link = field->GetSubfield('8', 0);
            if (link.empty()) link = field->GetSubfield('6', 0);
            link = link.substr(0, link.find('.'));
            if (!link.empty() && link == std::to_string(issue.GetLink())) {
                pattern = field;
                break;
            }
        }
    const std::string text = issue.GetIssueText();
    // Special issues carry free text that no pattern describes. They, and issues with no pattern
    // or with blank text, show their stored display text.
    if (!pattern || issue.GetSpecial() || text.find_first_not_of(' ') == std::string::npos)
        return issue.GetDisplayText();
    // A temporary 863 field is parsed from the issue's text, because the display classes work on a
    // field and its pattern. Both displays keep using it, so it has to live until the two texts
    // are read.
    const std::unique_ptr<TMARCTag> field = TMARCTagFactory::CreateTagFromText(nullptr, 863, FieldText(issue));
    // Month and season names in the holdings record's language.
    const std::string language = HoldingsRecordLanguage(holdings);
    TSerialsEnumExpandedDisplay enumerationDisplay(field.get(), pattern);
    enumerationDisplay.SetLanguage(language);
    TSerialsChronoDisplay chronologyDisplay(field.get(), false, pattern);
    chronologyDisplay.SetLanguage(language);
    const std::string enumeration = enumerationDisplay.GetDisplay();
    const std::string chronology = chronologyDisplay.GetDisplay();
    // The three blanks stand only between two parts that are both present, so an issue with dates
    // alone does not begin with a gap.
    if (enumeration.empty()) return chronology;
    return chronology.empty() ? enumeration : enumeration + "   " + chronology;
}

void TSerialsCheckInForm::FillExpected(ui::TVirtualNode* node, int column, std::string& text)
{
    // Cleared first, so a row whose record is missing or a column without a case shows an empty
    // cell and not an earlier text.
    text.clear();
    TXarRecSerialsCheckin* issue = ExpectedIssue(node->Index());
    if (!issue) return;
    switch (column) {
    case 0: text = issue->GetItemId() != -1 ? "*" : ""; break;
    case 1: text = issue->GetSpecial() ? "*" : ""; break;
    case 2: text = issue->GetNote().empty() ? "" : "*"; break;
    case 3: text = issue->GetPreventReminders() ? "*" : ""; break;
    // No count, zero and negative values all leave the cell empty.
    case 4: text = issue->GetCopies() > 0 ? std::to_string(issue->GetCopies()) : ""; break;
    case kExpectedIssue: text = IssueDisplay(*issue); break;
    case kExpectedDate: text = ShortDate(issue->GetExpectedDate()); break;
    case kExpectedStatus:
        text = issue->GetStatus() == 0   ? UnitMessage("Expected", "Expected")
               : issue->GetStatus() == 1 ? UnitMessage("Received", "Received")
               : issue->GetStatus() == 2 ? UnitMessage("Claimed", "Claimed")
                                         : "";
        break;
    default: break;
    }
}

void TSerialsCheckInForm::FillReceived(ui::TVirtualNode* node, int column, std::string& text)
{
    text.clear();
    TXarRecSerialsCheckin* issue = ReceivedIssue(node->Index());
    if (!issue) return;
    switch (column) {
    case 0: text = issue->GetItemId() != -1 ? "*" : ""; break;
    case 1: text = issue->GetSpecial() ? "*" : ""; break;
    case 2: text = issue->GetNote().empty() ? "" : "*"; break;
    // Status 0 gives an empty text from BindingName, so only issues with a binding decision stand
    // out.
    case kReceivedBinding: text = BindingName(issue->GetBindingStatus()); break;
    case kReceivedIssue: text = IssueDisplay(*issue); break;
    case kReceivedExpected: text = ShortDate(issue->GetExpectedDate()); break;
    case kReceivedDate: text = ShortDate(issue->GetReceivedDate()); break;
    default: break;
    }
}

std::vector<std::string> TSerialsCheckInForm::ExpectedTexts(int row)
{
    std::vector<std::string> texts;
    // Reads through the tree and so through FillExpected, which gives the texts a user would see.
    // A row without a node yields an empty vector.
    if (ui::TVirtualNode* node = ExpectedIssueTree->GetRoot(row))
        for (int column = 0; column < ExpectedIssueTree->GetColumnCount(); ++column)
            texts.push_back(ExpectedIssueTree->GetText(node, column));
    return texts;
}

std::vector<std::string> TSerialsCheckInForm::ReceivedTexts(int row)
{
    std::vector<std::string> texts;
    if (ui::TVirtualNode* node = ReceivedIssueTree->GetRoot(row))
        for (int column = 0; column < ReceivedIssueTree->GetColumnCount(); ++column)
            texts.push_back(ReceivedIssueTree->GetText(node, column));
    return texts;
}

// Orders the row numbers of one tab by a column. Equal issues keep the order they had, and a
// column without a rule makes all issues equal, so it leaves the rows as they are.
void TSerialsCheckInForm::Sort(ui::TStringTree* tree, bool expected, int column)
{
    TAPISearch* search = expected ? expected_.get() : received_.get();
    std::vector<int>& order = expected ? expectedOrder_ : receivedOrder_;
    if (!search) return;
    const bool descending = expected ? expectedDescending_ : receivedDescending_;
    const auto record = [search](int position) {
        return dynamic_cast<TXarRecSerialsCheckin*>(search->FindRecord(static_cast<uint32_t>(position + 1)));
    };
    const auto compare = [&](int a, int b) -> int {
        TXarRecSerialsCheckin* x = record(a);
        TXarRecSerialsCheckin* y = record(b);
        if (!x || !y) return 0;
        // Worked out first because it settles the issue column and also breaks ties between equal
        // dates.
        const int texts = CompareIssueTexts(FieldText(*x), FieldText(*y));
        if (expected) {
            if (column == kExpectedIssue) return texts;
            if (column == kExpectedDate) {
                const int days = CompareDays(x->GetExpectedDate(), y->GetExpectedDate());
                return days != 0 ? days : texts;
            }
            // The result is -1, or else the comparison itself as 1 or 0, so fewer copies come
            // first in ascending order.
            if (column == 4) return x->GetCopies() < y->GetCopies() ? -1 : x->GetCopies() > y->GetCopies();
            // False counts as 0 and true as 1, so ascending order puts issues that still allow
            // reminders first.
            if (column == 3) return static_cast<int>(x->GetPreventReminders()) - y->GetPreventReminders();
            return 0;
        }
        if (column == kReceivedIssue) return texts;
        if (column == kReceivedDate || column == kReceivedExpected) {
            const int days = column == kReceivedDate ? CompareDays(x->GetReceivedDate(), y->GetReceivedDate())
                                                     : CompareDays(x->GetExpectedDate(), y->GetExpectedDate());
            return days != 0 ? days : texts;
        }
        return 0;
    };
    // Descending swaps the arguments instead of reversing the result. Equal issues therefore keep
    // their relative order in both directions.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return descending ? compare(b, a) < 0 : compare(a, b) < 0; });
    // The rows keep the texts they fetched: each row now stands for another issue.
    tree->Refresh();
}

// A click on the current column turns the direction round, and another column starts ascending.
// The choice is kept in the members, which later reloads use and SaveSettings stores.
void TSerialsCheckInForm::SortExpected(int column)
{
    if (column == expectedSortColumn_) expectedDescending_ = !expectedDescending_;
    else {
        expectedSortColumn_ = column;
        expectedDescending_ = false;
    }
    Sort(ExpectedIssueTree, true, column);
}

void TSerialsCheckInForm::SortReceived(int column)
{
    if (column == receivedSortColumn_) receivedDescending_ = !receivedDescending_;
    else {
        receivedSortColumn_ = column;
        receivedDescending_ = false;
    }
    Sort(ReceivedIssueTree, false, column);
}

// Exactly one of Check-In and Override is shown, depending on whether the record's location is
// accessible. Without a record or a location manager it counts as not accessible. Prediction with
// Next is available only where normal check-in is.
void TSerialsCheckInForm::CheckLocation()
{
    TConnection* connection = GetConnection();
    const IConsortiumLocationManagerPtr locations = TConsortiumLocationManager::Create(connection);
    const bool accessible = holdings_ && locations && locations->IsRecordAccessible(*holdings_);
    CheckInBtn->SetVisible(accessible);
    CheckInBtn->SetEnabled(accessible);
    OverrideBtn->SetVisible(!accessible);
    OverrideBtn->SetEnabled(!accessible);
    override_ = !accessible;
    ExpectedNextBtn->SetEnabled(accessible);
}

bool TSerialsCheckInForm::CanModifyHoldings(bool showMessages)
{
    if (override_) return true;
    if (!holdings_) return false;
    // Always returns false, so each failed test can report and leave in one statement. Menu
    // updates pass false for showMessages, because they run on every change of focus and must not
    // open dialogs.
    const auto refuse = [showMessages](const char* text) {
        if (showMessages) ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    };
    TMARCTag* field = holdings_->FindTag(852, 0);
    if (!field) return refuse("Holdings record must have an 852 tag.");
    const std::string location = field->GetSubfield('b', 0);
    if (location.empty()) return refuse("The 852 tag must have a subfield b.");
    char* end = nullptr;
    // The whole subfield must be a number: "12" passes, while "12a" stops at the letter and is
    // refused.
    const long id = std::strtol(location.c_str(), &end, 10);
    if (*end != '\0') return refuse("The 852 tag, subfield b does not contain a valid location.");
    const TLocationList all(GetConnection(), -1);
    const IConsortiumLocationManagerPtr locations = TConsortiumLocationManager::Create(GetConnection());
    // The number must name a known location and also be one the user's institution may use. A
    // missing location manager counts as a refusal.
    if (!all.FindLocation(static_cast<int32_t>(id)) || !locations ||
        !locations->IsAccessibleLocation(static_cast<int32_t>(id)))
        return refuse("Holdings record belongs to another institution.");
    return true;
}

// Translates selected rows into issues in the order the tree reports them and leaves out rows
// without a record. The pointers belong to the loaded search and end with the next LoadList.
std::vector<TXarRecSerialsCheckin*> TSerialsCheckInForm::Selected(ui::TStringTree* tree) const
{
    std::vector<TXarRecSerialsCheckin*> issues;
    for (ui::TVirtualNode* node : tree->GetSelectedNodes()) {
        TXarRecSerialsCheckin* issue =
            tree == ExpectedIssueTree ? ExpectedIssue(node->Index()) : ReceivedIssue(node->Index());
        if (issue) issues.push_back(issue);
    }
    return issues;
}

// Sets both focus and selection: the focus change refreshes the menus, and the commands read the
// selection. An empty tree ends with nothing selected.
void TSerialsCheckInForm::SelectFirst(ui::TStringTree* tree)
{
    tree->ClearSelection();
    if (ui::TVirtualNode* first = tree->GetFirst()) {
        tree->SetFocusedNode(first);
        tree->SetSelected(first, true);
    }
}

void TSerialsCheckInForm::OverrideBtnClick() { CheckIn(); }

void TSerialsCheckInForm::CheckInBtnClick()
{
    // Routing is shown before the check-in, because a successful check-in reloads the lists and
    // the selected issue is then no longer at hand.
    ShowIssueRouting();
    CheckIn();
}

// Does nothing unless the display of routing lists is set for this connection. When several issues
// are selected, only the first one's routing is shown.
void TSerialsCheckInForm::ShowIssueRouting()
{
    if (!TRoutingListDisplayManager::IsSet(GetConnection())) return;
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(ExpectedIssueTree);
    if (issues.empty()) return;
    TSerialsIssueRoutingForm::ShowForIssue(this, GetConnection(), bibliographic_.get(), holdings_.get(),
                                           issues.front()->GetIssueId(), IssueDisplay(*issues.front()));
}

// Puts all selected issues into one request, so they are checked in together and the lists are
// reloaded once.
void TSerialsCheckInForm::CheckIn()
{
    if (!override_ && !CanModifyHoldings(true)) return;
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(ExpectedIssueTree);
    if (issues.empty()) {
        ui::MessageDlg(UnitMessage("SelectIssue", "You must first select an issue."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    TXarSerialsCheckinIssuesRequest request(GetConnection());
    for (TXarRecSerialsCheckin* issue : issues) {
        // Only a count from 1 to 4 asks; an issue with no copies counted goes through without a
        // question. Cancelling for one issue ends the whole check-in before anything is sent.
        if (registrationOffice_ && issue->GetCopies() >= 1 && issue->GetCopies() <= 4 &&
            ui::MessageDlg("Less than 5 copies have been received for this issue. Do you want to continue?",
                           ui::TMsgDlgType::mtConfirmation, ui::mbOKCancel) != ui::mrOk)
            return;
        request.AddIssueId(issue->GetIssueId());
    }
    // Send also returns false when the user has followed the offer to visit the Received tab. The
    // expected list then gets no new selection, and the rows marked for binding stay selected.
    if (Send(request)) SelectFirst(ExpectedIssueTree);
}

void TSerialsCheckInForm::UnCheckinBtnClick()
{
    if (!CanModifyHoldings(true)) return;
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(ReceivedIssueTree);
    if (issues.empty()) {
        ui::MessageDlg(UnitMessage("SelectIssue", "You must first select an issue."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    TXarSerialsUncheckinIssuesRequest request(GetConnection());
    for (TXarRecSerialsCheckin* issue : issues) request.AddIssueId(issue->GetIssueId());
    if (Send(request)) SelectFirst(ReceivedIssueTree);
}

void TSerialsCheckInForm::ExpectedNextBtnClick()
{
    if (!CanModifyHoldings(true)) return;
    if (!expected_) {
        ui::MessageDlg(UnitMessage("ExpectedSetNil", "ExpectedSet is nil."), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // The next issue is predicted from those already there, so an empty list is refused before a
    // request is made.
    if (ExpectedCount() == 0) {
        ui::MessageDlg(UnitMessage("AddManually", "You must manually add the first issue before any prediction."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    // Only the holdings number is sent. The new issue is worked out by the receiver and appears
    // here through the reload in Send.
    TXarSerialsPredictAndAddIssueRequest request(GetConnection());
    request.SetHoldingsId(HoldingsId());
    Send(request);
}

void TSerialsCheckInForm::DeleteIssues()
{
    if (!CanModifyHoldings(true)) return;
    // Deletes from the visible tab only; a selection left in the other tab is not touched.
    ui::TStringTree* tree = PageControl->GetActivePage() == ReceivedTab ? ReceivedIssueTree : ExpectedIssueTree;
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(tree);
    if (issues.empty()) {
        ui::MessageDlg(UnitMessage("SelectIssue", "You must first select an issue."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    TXarSerialsDeleteIssuesRequest request(GetConnection());
    bool items = false;
    for (TXarRecSerialsCheckin* issue : issues) {
        items = items || issue->GetItemId() != -1;
        request.AddIssueId(issue->GetIssueId());
    }
    // The message informs and does not ask: the issues are deleted afterwards in either case, and
    // their items remain.
    if (items)
        ui::MessageDlg("There are one or more items attached to the selected issues. The item records will have to be "
                       "deleted separately.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
    Send(request);
}

void TSerialsCheckInForm::SetBindingStatus(int32_t status)
{
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(ReceivedIssueTree);
    if (issues.empty()) {
        ui::MessageDlg(UnitMessage("SelectIssue", "You must first select an issue."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    if (!CanModifyHoldings(true)) return;
    TXarSerialsModifyIssuesRequest request(GetConnection());
    for (TXarRecSerialsCheckin* issue : issues) {
        // Each bound issue is asked about on its own. Answering No leaves out that issue, and the
        // others still get the new status.
        if (issue->GetBindingStatus() == kBound &&
            ui::MessageDlg("Issue: " + IssueDisplay(*issue) +
                               " already has a status of \"Bound\".  Do you really want to change this issue's status?",
                           ui::TMsgDlgType::mtWarning, ui::mbYesNo) != ui::mrYes)
            continue;
        // Built from the issue itself so that copies, the reminder flag and
        // the note stay as they are.
        TXarSerialsIssueToModify modify = ModifyOf(*issue);
        modify.SetBindingStatus(status);
        request.AddIssue(modify);
    }
    // When every selected issue was left out, there is nothing to send and no reload.
    if (!request.IsEmpty()) Send(request);
}

void TSerialsCheckInForm::AddRegularIssue()
{
    if (!CanModifyHoldings(true)) return;
    auto editor = std::make_unique<TSerialsEditRegularIssueForm>(this);
    editor->SetConnection(GetConnection());
    // Setup can fail, for instance when the holdings record gives the editor nothing to work with;
    // the dialog is then not shown at all.
    if (!editor->SetupForHoldings(holdings_.get()) || editor->ShowModal() != ui::mrOk) return;
    TXarSerialsAddIssueRequest request(GetConnection());
    request.SetHoldingsId(HoldingsId());
    request.SetIssueText(editor->BuildIssueText(editor->GetPatternField()));
    request.SetExpectedDate(editor->GetExpectedDate());
    request.SetSpecial(false);
    // The editor is owned by this form, and Send can close the form. Destroying the editor first,
    // once its values are in the request, keeps the two lifetimes apart.
    editor.reset();
    Send(request);
}

void TSerialsCheckInForm::AddSpecialIssue()
{
    if (!CanModifyHoldings(true)) return;
    auto editor = std::make_unique<TSerialsEditSpecialIssueForm>(this);
    editor->SetConnection(GetConnection());
    editor->SetupForAdd();
    // A special issue consists of its text alone, so OK with an empty text is treated like Cancel.
    if (editor->ShowModal() != ui::mrOk || editor->GetText().empty()) return;
    TXarSerialsAddIssueRequest request(GetConnection());
    request.SetHoldingsId(HoldingsId());
    request.SetIssueText(editor->GetText());
    request.SetExpectedDate(editor->GetExpectedDate());
    request.SetSpecial(true);
    editor.reset();
    Send(request);
}

// Edits the first selected issue of the visible tab. Special issues use the free text editor and
// regular ones the editor driven by the caption pattern; both paths leave text and dates in the
// same three variables, from which one request is built.
void TSerialsCheckInForm::EditIssue()
{
    const bool expectedTab = PageControl->GetActivePage() != ReceivedTab;
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(expectedTab ? ExpectedIssueTree : ReceivedIssueTree);
    if (issues.empty()) {
        ui::MessageDlg(UnitMessage("SelectIssue", "You must first select an issue."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    if (!CanModifyHoldings(true)) return;
    TXarRecSerialsCheckin* issue = issues.front();
    std::string text;
    TDateTime expectedDate = 0;
    std::optional<TDateTime> receivedDate;
    if (issue->GetSpecial()) {
        auto editor = std::make_unique<TSerialsEditSpecialIssueForm>(this);
        editor->SetConnection(GetConnection());
        editor->SetupForIssue(issue, expectedTab);
        if (editor->ShowModal() != ui::mrOk) return;
        text = editor->GetText();
        expectedDate = editor->GetExpectedDate();
        receivedDate = editor->GetReceivedDate();
    } else {
        auto editor = std::make_unique<TSerialsEditRegularIssueForm>(this);
        editor->SetConnection(GetConnection());
        if (!editor->SetupForIssue(holdings_.get(), issue, expectedTab) || editor->ShowModal() != ui::mrOk) return;
        // The text is built with the pattern the issue is linked to, not simply the first one, so
        // the subfields keep their meaning in a record with several patterns.
        text = editor->BuildIssueText(editor->GetLinkedPatternField(issue->GetLink()));
        expectedDate = editor->GetExpectedDate();
        receivedDate = editor->GetReceivedDate();
    }
    // Built from the issue itself so that copies, the reminder flag and the
    // note stay as they are.
    TXarSerialsIssueToModify modify;
    modify.SetHoldingsId(HoldingsId());
    modify.SetIssueId(issue->GetIssueId());
    modify.SetIssueText(text);
    modify.SetExpectedDate(expectedDate);
    // The editor's received date counts only on the Received tab. For an expected issue the stored
    // value is sent back unchanged.
    modify.SetReceivedDate(!expectedTab && receivedDate ? *receivedDate : issue->GetReceivedDate());
    modify.SetItemId(issue->GetItemId());
    modify.SetNote(issue->GetNote());
    modify.SetBindingStatus(issue->GetBindingStatus());
    modify.SetCopies(issue->GetCopies());
    modify.SetPreventReminders(issue->GetPreventReminders());
    TXarSerialsModifyIssuesRequest request(GetConnection());
    request.AddIssue(modify);
    // Only the local receivedDate is read after Send, because the reload has already dropped the
    // record that issue points to.
    if (Send(request) && receivedDate)
        ui::MessageDlg("A received issue was modified.  The 863/866 tag may need to be manually updated.",
                       ui::TMsgDlgType::mtWarning, ui::mbOK);
}

// Returns the first selected issue of the visible tab, or null. Callers that merely update the
// display pass false; commands pass true so the user learns why nothing happened.
TXarRecSerialsCheckin* TSerialsCheckInForm::SelectedIssue(bool complain) const
{
    const std::vector<TXarRecSerialsCheckin*> issues =
        Selected(PageControl->GetActivePage() == ReceivedTab ? ReceivedIssueTree : ExpectedIssueTree);
    if (!issues.empty()) return issues.front();
    if (complain)
        ui::MessageDlg(UnitMessage("SelectIssue", "You must first select an issue."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
    return nullptr;
}

// Copies the issue field by field into a modification, so that a caller changes one value and
// sends the others as they were. A field added to the modification has to be copied here too, or
// it would go out with its initial value.
TXarSerialsIssueToModify TSerialsCheckInForm::ModifyOf(const TXarRecSerialsCheckin& issue)
{
    TXarSerialsIssueToModify modify;
    modify.SetHoldingsId(issue.GetHoldingsId());
    modify.SetIssueId(issue.GetIssueId());
    // The text of a special issue is its display text, whereas a regular issue keeps its coded
    // subfields.
    modify.SetIssueText(issue.GetSpecial() ? issue.GetDisplayText() : issue.GetIssueText());
    modify.SetExpectedDate(issue.GetExpectedDate());
    modify.SetReceivedDate(issue.GetReceivedDate());
    modify.SetItemId(issue.GetItemId());
    modify.SetNote(issue.GetNote());
    modify.SetCopies(issue.GetCopies());
    modify.SetPreventReminders(issue.GetPreventReminders());
    modify.SetBindingStatus(issue.GetBindingStatus());
    return modify;
}

// The result is not returned because Send has already told the user about a failure.
void TSerialsCheckInForm::SendModify(const TXarSerialsIssueToModify& modify)
{
    TXarSerialsModifyIssuesRequest request(GetConnection());
    request.AddIssue(modify);
    Send(request);
}

void TSerialsCheckInForm::NotesBtnClick()
{
    TXarRecSerialsCheckin* issue = SelectedIssue(true);
    if (!issue) return;
    auto view = std::make_unique<TViewIssueNotesForm>(this);
    view->SetConnection(GetConnection());
    view->SetNote(issue->GetNote());
    // OK in the viewer means that the user wants to change the note. The viewer is destroyed
    // before the editor opens, so the two dialogs are not stacked.
    const bool modify = view->ShowModal() == ui::mrOk;
    view.reset();
    if (modify) EditNote(*issue, TEditIssueNotesForm::nmExisting);
}

void TSerialsCheckInForm::AddIssueNotePopUpMenuItemClick()
{
    if (!CanModifyHoldings(true)) return;
    if (TXarRecSerialsCheckin* issue = SelectedIssue(true)) EditNote(*issue, TEditIssueNotesForm::nmNew);
}

// Opens the editor empty for a new note and with the present text otherwise. The issue must not be
// used after SendModify, since the reload replaces the list it comes from.
void TSerialsCheckInForm::EditNote(TXarRecSerialsCheckin& issue, int mode)
{
    auto editor = std::make_unique<TEditIssueNotesForm>(this);
    editor->SetConnection(GetConnection());
    editor->SetMode(mode);
    editor->SetNote(mode == TEditIssueNotesForm::nmNew ? std::string() : issue.GetNote());
    if (editor->ShowModal() != ui::mrOk) return;
    TXarSerialsIssueToModify modify = ModifyOf(issue);
    modify.SetHoldingsId(HoldingsId());
    modify.SetNote(editor->GetNote());
    editor.reset();
    SendModify(modify);
}

void TSerialsCheckInForm::ClaimsBtnClick()
{
    if (!CanModifyHoldings(true)) return;
    TXarRecSerialsCheckin* issue = SelectedIssue(true);
    if (!issue) return;
    const std::string issueId = std::to_string(issue->GetIssueId());
    // Only a Claims window still open is reused, and it takes this issue; a
    // closed one is gone.
    TClaimsForm* claims = nullptr;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* open = dynamic_cast<TClaimsForm*>(form); open && open->IsOpen() && open->GetName() == "ClaimsForm")
            claims = open;
    if (!claims) {
        claims = new TClaimsForm(this);
        claims->SetConnection(GetConnection());
    }
    // Passes the holdings record and the issue together, so the claims window can show the claims
    // of this issue whether it was just created or was already open.
    claims->ShowClaims(std::to_string(HoldingsId()), issueId, TClaimsForm::kKindSerial, true);
}

void TSerialsCheckInForm::IssueRoutingBtnClick()
{
    TXarRecSerialsCheckin* issue = SelectedIssue(true);
    if (!issue) return;
    TSerialsIssueRoutingForm::ShowForIssue(this, GetConnection(), bibliographic_.get(), holdings_.get(),
                                           issue->GetIssueId(), IssueDisplay(*issue));
}

void TSerialsCheckInForm::HoldingNotesPopupMenuItemClick()
{
    if (!holdings_) return;
    TSerialsHoldingsNotesForm* notes = routing_parts::OpenOrNew<TSerialsHoldingsNotesForm>(GetConnection());
    // The notes window gets its own copy, so it does not depend on the record held by this form.
    notes->ShowNotes(holdings_->Clone());
    notes->Show();
}

void TSerialsCheckInForm::SerialsRoutingActionExecute()
{
    if (!holdings_ || !CanModifyHoldings(true)) return;
    // The form stays disabled while the routing window is open. CheckRouting enables it again when
    // that window reports that its list has closed; a window that was not created or an exception
    // enables it at once.
    SetEnabled(false);
    try {
        TSerialsRoutingForm* routing = TSerialsRoutingForm::ShowForHoldings(
            GetConnection(), *holdings_, TMARCGeneralAdapter::GetControlNumber(bibliographic_.get()));
        if (!routing) {
            SetEnabled(true);
            return;
        }
        // The lambda holds its own share of the flag, so it can be read even after this form is
        // gone. Only while the flag is true may this be used.
        routing->OnRoutingListClosed = [this, alive = alive_](TSerialsRoutingForm*) {
            if (*alive) CheckRouting();
        };
    } catch (const std::exception& e) {
        SetEnabled(true);
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

// Enables the two issue routing buttons only if the holdings record has a routing list with at
// least one entry. One record is enough to know that, so the search fetches just one.
void TSerialsCheckInForm::CheckRouting()
{
    ExpectedIssueRoutingBtn->SetEnabled(false);
    ReceivedIssueRoutingBtn->SetEnabled(false);
    TConnection* connection = GetConnection();
    TMARCTag* control = holdings_ ? holdings_->FindTag(1, 0) : nullptr;
    if (connection && control) {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(
            SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 1, kUseRouting, control->GetData());
        search->GetSearchRequest().SetString(1, "SROUTING");
        search->GetPresentRequest().SetResultSetId("SROUTING");
        search->GetSearchRequest().SetString(5, kSerialsRoutingListSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kSerialsRoutingListSyntax);
        search->Execute();
        if (search->InErrorState()) {
            std::string text;
            for (int i = 0; i < search->GetDiagnosticCount(); ++i)
                text += search->GetDiagnostic(i)->GetMessage() + "\n";
            if (!text.empty()) ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
        } else if (auto* list = dynamic_cast<TXarRecSerialsRoutingList*>(search->FindRecord(1));
                   list && list->GetCount() > 0) {
            ExpectedIssueRoutingBtn->SetEnabled(true);
            ReceivedIssueRoutingBtn->SetEnabled(true);
        }
    }
    // Also ends the disabled state set by SerialsRoutingActionExecute, so this line has to be
    // reached whatever the search brought.
    SetEnabled(true);
}

void TSerialsCheckInForm::AddEditItemToBibActionExecute() { OpenItem(false); }
void TSerialsCheckInForm::AddEditItemToHoldingsActionExecute() { OpenItem(true); }

namespace {

// A chronology caption's place among year, season or quarter, month, week, day.
int ChronologyRank(std::string caption)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // letters outside ASCII can have where char is signed.
    for (char& c : caption) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<std::vector<const char*>> ranks = {
        {"year"}, {"season", "quarter"}, {"month"}, {"week"}, {"day"}};
    // The first matching rank wins: "(month)" gives 2 and "Season" gives 1. A caption with none of
    // the words gives 5 and so sorts last.
    for (size_t rank = 0; rank < ranks.size(); ++rank)
        for (const char* word : ranks[rank])
            if (caption.find(word) != std::string::npos) return static_cast<int>(rank);
    return static_cast<int>(ranks.size());
}

}  // namespace

// Opens the item window for the first selected issue, to view its item or to create one from the
// issue's levels. The window belongs to the application and can outlive this form, which is why
// both callbacks test alive_ before using this.
void TSerialsCheckInForm::OpenItem(bool underHoldings)
{
    if (!CanModifyHoldings(true)) return;
    TXarRecSerialsCheckin* issue = SelectedIssue(true);
    TMARCRec* parent = underHoldings ? holdings_.get() : bibliographic_.get();
    if (!issue || !parent) return;
    TConnection* connection = GetConnection();
    auto* window = new TItemInformationForm(&ui::Application());
    window->SetConnection(connection);
    SetEnabled(false);
    // The id and the tab are kept, not the pointer, because the lists may have been reloaded by
    // the time the item is saved.
    const int32_t issueId = issue->GetIssueId();
    const bool received = PageControl->GetActivePage() == ReceivedTab;
    window->OnItemSaved = [this, alive = alive_, issueId, received](TItemInformationForm*, int32_t itemId) {
        if (!*alive) return;
        // Looks the issue up again in the list it came from. If it is no longer there, the item is
        // saved but no link to it is sent.
        TXarRecSerialsCheckin* saved = nullptr;
        for (int row = 0; row < (received ? ReceivedCount() : ExpectedCount()) && !saved; ++row) {
            TXarRecSerialsCheckin* candidate = received ? ReceivedIssue(row) : ExpectedIssue(row);
            if (candidate && candidate->GetIssueId() == issueId) saved = candidate;
        }
        if (!saved) return;
        TXarSerialsIssueToModify modify = ModifyOf(*saved);
        modify.SetHoldingsId(HoldingsId());
        if (!received) modify.SetReceivedDate(0);
        modify.SetItemId(itemId);
        SendModify(modify);
        // SendModify reloads the lists and closes the form if that fails, so the flag has to be
        // read a second time.
        if (!*alive) return;
        RefreshAll();
    };
    // Enabled again as soon as the item window has closed, not when it is freed.
    const auto previousClose = window->OnClose;
    window->OnClose = [this, alive = alive_, previousClose](ui::TObject* sender, ui::TCloseAction& action) {
        // The window's own handler runs first because it may change the action. caNone means that
        // the window stays open, and this form then stays disabled.
        if (previousClose) previousClose(sender, action);
        if (*alive && action != ui::TCloseAction::caNone) SetEnabled(true);
    };
    try {
        // An issue that already has an item shows it; a second item is not created for it.
        if (issue->GetItemId() != -1) {
            window->ViewItem(std::to_string(issue->GetItemId()), "128", bibliographic_.get(), holdings_.get());
        } else {
            // The issue's levels as the item's units: enumeration a-f, the
            // alternative levels g and h, chronology by its captions' order.
            TMARCTag* pattern = nullptr;
            if (holdings_)
                for (int i = 0; TMARCTag* field = holdings_->FindTag(853, i); ++i) {
                    std::string link = field->GetSubfield('8', 0);
                    if (link.empty()) link = field->GetSubfield('6', 0);
                    if (link.substr(0, link.find('.')) == std::to_string(issue->GetLink())) {
                        pattern = field;
                        break;
                    }
                }
            const std::unique_ptr<TMARCTag> field =
                TMARCTagFactory::CreateTagFromText(nullptr, 863, FieldText(*issue));
            std::vector<std::string> enumeration, alternative, chronology, alternativeChronology;
            // Empty levels are kept so that a value's place gives its level: a text with only a =
            // 5 and c = 2 yields "5", "", "2" and three more empty entries.
            for (char code : std::string("abcdef")) enumeration.push_back(field->GetSubfield(code, 0));
            for (char code : std::string("gh")) alternative.push_back(field->GetSubfield(code, 0));
            std::vector<std::pair<int, std::string>> ranked;
            // Here empty levels are dropped and the rest ordered by caption. If i is captioned
            // month with 05 and j year with 2024, the ranks are 2 and 0 and the item gets 2024,
            // 05. Without a pattern the running count serves as rank and keeps the order i to l.
            for (char code : std::string("ijkl")) {
                const std::string value = field->GetSubfield(code, 0);
                if (value.empty()) continue;
                const int rank = pattern ? ChronologyRank(pattern->GetSubfield(code, 0)) : static_cast<int>(ranked.size());
                ranked.emplace_back(rank, value);
            }
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [rank, value] : ranked) chronology.push_back(value);
            if (const std::string value = field->GetSubfield('m', 0); !value.empty())
                alternativeChronology.push_back(value);
            // The new item hangs on the record chosen by the command, either the bib or the
            // holdings record, and the parent code must match the control number passed with it.
            window->InsertItem(TMARCGeneralAdapter::GetControlNumber(parent),
                               underHoldings ? kParentHoldings : kParentBib, IssueDisplay(*issue), &enumeration,
                               &chronology, &alternative, &alternativeChronology, issue->GetSpecial(), true,
                               issue->GetLink());
        }
        window->Show();
    } catch (const std::exception& e) {
        // The window was not shown, so the form cannot wait for its close handler and has to be
        // enabled here before the error is displayed.
        SetEnabled(true);
        ui::TComponent::Free(window);
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TSerialsCheckInForm::RemindersPopupMenuItemClick()
{
    auto filter = std::make_unique<TRemindersManager>();
    // HoldingsId gives -1 when no number is known; max turns that into 0, so the filter does not
    // get a negative id.
    filter->HoldingsId = std::max<int32_t>(HoldingsId(), 0);
    filter->Module = 0;
    auto* window = new TSerialsRemindersForm(&ui::Application());
    window->SetConnection(GetConnection());
    window->ShowReminders(std::move(filter));
}

void TSerialsCheckInForm::AddRemindersActionExecute()
{
    if (!CanModifyHoldings(true)) return;
    TXarRecSerialsCheckin* issue = SelectedIssue(true);
    if (!issue || !holdings_) return;
    TSerialsAddRemindersForm* window = TSerialsAddRemindersForm::GetAddReminderForm(this);
    // A window that already has a connection keeps it. The record and the issue are set on every
    // call, so the window takes the present selection.
    if (!window->GetConnection()) window->SetConnection(GetConnection());
    window->SetHoldingsRecord(holdings_.get());
    window->IssueId = issue->GetIssueId();
    window->Show();
}

void TSerialsCheckInForm::SetPreventReminders(bool prevent)
{
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(ExpectedIssueTree);
    // The flag is changed for exactly one expected issue. SelectedIssue is called here only for
    // the message it shows when nothing is selected.
    if (issues.size() != 1) {
        SelectedIssue(true);
        return;
    }
    if (!CanModifyHoldings(true)) return;
    TXarSerialsIssueToModify modify = ModifyOf(*issues.front());
    modify.SetHoldingsId(HoldingsId());
    modify.SetPreventReminders(prevent);
    SendModify(modify);
}

// Sets the number of copies of a single expected issue. The dialog is destroyed before sending,
// for the same reason as the issue editors: Send may close its owner.
void TSerialsCheckInForm::ExpectedAddCopiesActionExecute()
{
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(ExpectedIssueTree);
    if (issues.size() != 1) {
        ui::MessageDlg(UnitMessage("SelectIssue", "You must first select an issue."), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    if (!CanModifyHoldings(true)) return;
    auto dialog = std::make_unique<TAddCopiesForm>(this);
    dialog->SetConnection(GetConnection());
    if (dialog->ShowModal() != ui::mrOk) return;
    const int copies = dialog->GetCopyCount();
    dialog.reset();
    TXarSerialsIssueToModify modify = ModifyOf(*issues.front());
    modify.SetHoldingsId(HoldingsId());
    modify.SetCopies(copies);
    // Tells Send to add the check-in hint after the reload. A count of 5 sets the flag and 3 does
    // not; it is cleared right after so that later requests do not show the hint.
    copiesAdded_ = copies == kCopiesPerIssue;
    SendModify(modify);
    copiesAdded_ = false;
}

namespace {

// The copies still to come of an issue: all when none were counted.
int MissingCopies(int32_t received)
{
    // A negative count means that none were counted, so all 5 are missing. Otherwise 0 gives 5, 3
    // gives 2, and 5 or more gives 0.
    if (received < 0) return kCopiesPerIssue;
    return received >= kCopiesPerIssue ? 0 : kCopiesPerIssue - received;
}

}  // namespace

// Collects the selected issues on the connection's pending list and sends nothing. Issues marked
// to prevent reminders are passed over without a message.
void TSerialsCheckInForm::ReminderHoldPopupMenuItemClick()
{
    TConnection* connection = GetConnection();
    const std::vector<TXarRecSerialsCheckin*> issues = Selected(ExpectedIssueTree);
    if (!connection) return;
    if (issues.empty()) {
        SelectedIssue(true);
        return;
    }
    std::string title = TMARCGeneralAdapter::GetTitle(bibliographic_.get(), true);
    // Cuts trailing blanks. For a title of blanks alone the search finds nothing, and adding 1 to
    // npos wraps to 0, so the whole text is erased.
    title.erase(title.find_last_not_of(' ') + 1);
    for (TXarRecSerialsCheckin* issue : issues) {
        if (issue->GetPreventReminders()) continue;
        std::string volume = IssueDisplay(*issue);
        // An issue without a readable statement takes the volume from the bibliographic record
        // instead.
        if (volume.empty()) volume = TMARCGeneralAdapter::GetSeriesVolume(bibliographic_.get());
        connection->GetPendingPeriodicalTitles().Add(
            TDunqZunUndeliveredPeriodicalTitleFactory::CreateTitle(title, volume, MissingCopies(issue->GetCopies())));
    }
}

void TSerialsCheckInForm::ReminderClearPopupMenuItemClick()
{
    // Empties the whole pending list of the connection, whatever is selected here.
    if (TConnection* connection = GetConnection()) connection->GetPendingPeriodicalTitles().Clear();
}

void TSerialsCheckInForm::BibRecordMenuItemClick()
{
    TConnection* connection = GetConnection();
    const std::string number = TMARCGeneralAdapter::GetControlNumber(bibliographic_.get());
    // Without a control number there is no record to look for, so the command ends quietly.
    if (!connection || number.empty()) return;
    try {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(
            SearchConnectionOf(*connection), connection->GetDefaultDatabase(), kBibFirstFetch, kUseBibNumber, number);
        search->SetQueryText(number);
        // The manager takes over the search, so it must not be used here afterwards.
        TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TSerialsCheckInForm::HoldingsRecordPopupMenuItemClick()
{
    TConnection* connection = GetConnection();
    if (!holdings_ || !connection) return;
    try {
        routing_parts::ShowHoldingsRecordOf(*connection, *holdings_);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TSerialsCheckInForm::HeaderGridCellClick(int column, int row)
{
    FollowGridCellLink(*HeaderGrid, column, row, *this, GetConnection());
}

// Sends one request, reports the outcome and reloads both lists when it succeeded. True means that
// the change was made and the caller may go on with the form, for example to select a row. False
// covers failures, a closed form, and the case where the user was taken to the Received tab.
bool TSerialsCheckInForm::Send(TXarPDU& request)
{
    TConnection* connection = GetConnection();
    if (!connection) return false;
    ui::TControl* focused = GetActiveControl();
    // Blocks a second command while the reply is awaited. Each way out with the form still open
    // has to enable the page control again.
    PageControl->SetEnabled(false);
    std::unique_ptr<TXarMessage> reply;
    try {
        reply = connection->SendRequest(request);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
        PageControl->SetEnabled(true);
        return false;
    }
    bool ok = false;
    if (auto* added = dynamic_cast<TXarAddResponse*>(reply.get())) {
        if (added->Succeeded()) {
            // A diagnostic together with success is only a warning; the lists are reloaded all the
            // same.
            if (added->HasDiagnostic())
                ui::MessageDlg(added->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
            LoadLists();
            ok = true;
            if (copiesAdded_)
                ui::MessageDlg(UnitMessage("CopiesAdded", "5 copies have been added, please check-in the issue."),
                               ui::TMsgDlgType::mtInformation, ui::mbOK);
        } else {
            ui::MessageDlg(added->GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
        }
    } else if (auto* checked = dynamic_cast<TXarSerialsCheckinResponse*>(reply.get())) {
        if (checked->Succeeded()) {
            if (checked->HasDiagnostic())
                ui::MessageDlg(checked->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
            LoadLists();
            ok = true;
            // Offered once enough unbound issues have gathered. Yes selects every received issue
            // that is not bound, ready for a binding status to be set on all of them at once.
            if (checked->PullCountReached() &&
                ui::MessageDlg("There are " + std::to_string(checked->NotBoundCount()) +
                                   " received issues with the Not Bound status.  Would you like to visit the Received "
                                   "tab to select the issues that should be pulled for binding?",
                               ui::TMsgDlgType::mtInformation, ui::mbYesNo) == ui::mrYes) {
                PageControl->SetActivePage(ReceivedTab);
                ReceivedIssueTree->ClearSelection();
                for (int row = 0; row < ReceivedCount(); ++row)
                    if (ReceivedIssue(row) && ReceivedIssue(row)->GetBindingStatus() == kNotBound)
                        ReceivedIssueTree->SetSelected(ReceivedIssueTree->GetRoot(row), true);
                // Must come before SetFocus, since a control inside a disabled parent cannot take
                // the focus.
                PageControl->SetEnabled(true);
                if (ReceivedIssueTree->CanFocus()) ReceivedIssueTree->SetFocus();
                // The change did succeed, but false keeps the caller from moving the selection
                // away from the issues just marked.
                return false;
            }
        } else {
            ui::MessageDlg(checked->GetDiagnosticText(), ui::TMsgDlgType::mtError, ui::mbOK);
        }
    } else if (auto* error = dynamic_cast<TXarError*>(reply.get())) {
        // The Part shows nothing here; a librarian would think the change was made.
        ui::MessageDlg(error->GetText(), ui::TMsgDlgType::mtError, ui::mbOK);
    } else {
        // A reply of an unexpected type, or none at all, leaves it unknown what was changed, so
        // the form closes instead of showing lists that may be out of date.
        ui::MessageDlg("Serials Check-In: internal error.  A " + (reply ? reply->ClassName() : std::string("nil")) +
                           " PDU was received.  Please report this error.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        Close();
        return false;
    }
    // LoadLists closes the form when a reload fails, and the controls below must then be left
    // alone.
    if (IsReleased()) return false;
    PageControl->SetEnabled(true);
    // Returns to the control used before, if it can still take the focus after the reload;
    // otherwise the page control gets it, so the keyboard keeps working.
    if (focused && focused->CanFocus()) focused->SetFocus();
    else if (PageControl->CanFocus()) PageControl->SetFocus();
    return ok;
}

}  // namespace halvex
