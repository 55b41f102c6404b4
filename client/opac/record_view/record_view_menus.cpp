// The View Record window's three menus in their order, the commands they
// hold beyond those of record_view_commands.cpp (holdings notes, stack
// requests, authority headings into the editor, the archive's and the
// registration office's commands, "What's This?") and dragging the record
// out of the window (members of TOPACRecordViewForm).

#include <string>
#include <vector>

#include "client/cat/derive/save_copies.h"
#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/cat/kamsy_marc_adapter.h"
#include "client/cat/serials_holdings_notes_form.h"
#include "client/shell/general_data_module.h"
#include "client/opac/headings/heading_manager.h"
#include "client/opac/headings/heading_seams.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/record_view/record_view_commands.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/result_set_form.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "components/halvex_grid.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/drag.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

// Builds the window's actions, lays them out in the main menu and two popups, and runs the
// commands behind them. BuildMenuCommands creates the actions and ends with ArrangeMenus, which
// empties and refills the menus and ends with ApplyMenuVisibility, which hides what the library's
// parameters and MARC flags leave out. Handlers read currentMARC_ when they run, so the same
// actions serve whichever record is shown. The larger commands hand that record, a copy of it or
// its number to a manager, service or window reached through a global accessor. Dragging keeps its
// object and any converted record in members until the drag ends.
constexpr int kErrorState = 2;
// Parameter numbers read through Flag in ApplyMenuVisibility: 74 shows the two stack request
// entries, 156 the bulk check-in entry, each with its separator.
constexpr int kStackRequestsParameter = 74;
constexpr int kQelDatabaseParameter = 156;

// The window as the "Create ISBN Prefix" window's receiver of new prefixes.
class TRecordViewPrefixAdder : public IISBNPrefixAdder {
public:
    // Holds a plain reference, so the adder must not be used after its form is gone. The form
    // keeps it in prefixAdder_, which ties the two lifetimes together.
    explicit TRecordViewPrefixAdder(TOPACRecordViewForm& form) : form_(form) {}
    void AddPrefixes(const std::vector<std::string>& lines) override { form_.AddPrefixes(lines); }

private:
    TOPACRecordViewForm& form_;
};

}  // namespace

// Has to run after ActionList, ItemFrame, the Holdings tab's controls and the drag sources exist,
// since it wires all of them. The actions are owned by the form through the constructor argument.
void TOPACRecordViewForm::BuildMenuCommands()
{
    // Makes one action. With an empty run there is no OnExecute handler; with an empty enabled
    // there is no OnUpdate handler, so such an action keeps the enabled state it has and its
    // command must check for a record itself.
    const auto action = [this](const char* name, const char* caption, std::function<void()> run,
                               std::function<bool()> enabled) {
        auto* a = new ui::TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetActionList(ActionList);
        if (run) a->OnExecute = [run = std::move(run)](TObject*) { run(); };
        // The predicate runs on every update rather than once here, which is how an entry follows
        // a change of record, selection or editor without being told of it.
        if (enabled) a->OnUpdate = [a, enabled = std::move(enabled)](TObject*) { a->SetEnabled(enabled()); };
        return a;
    };
    // Both predicates capture only the form and look at currentMARC_ when called. They are copied
    // into the actions' handlers, so they may go out of scope when this method returns.
    const auto authority = [this] { return currentMARC_ && currentMARC_->IsAuthority(); };
    const auto record = [this] { return currentMARC_ != nullptr; };

    // Needs a Holdings tab that is visible, though not necessarily the active one, and a selected
    // row. Without the tab test, a selection in a hidden list could leave the command enabled.
    NotesAction = action("NotesAction", "&Notes", [this] { ShowHoldingsNotes(); },
                         [this] { return PageVisible(rvpHoldings) && HoldingsListBox->GetSelCount() > 0; });
    // Has no predicate, so it stays enabled without a record; ShowBibStackRequests then does
    // nothing.
    BibStackRequestsAction = action("BibStackRequestsAction", "View Bib Stack Requests",
                                    [this] { ShowBibStackRequests(); }, nullptr);
    // The item list's own entry, shown here only where stack requests are used.
    ItemStackRequestsAction = action("ItemStackRequestsAction", ItemFrame->StackRequestsAction->GetCaption().c_str(),
                                     [this] { ItemFrame->StackRequestsAction->Execute(); }, [this] {
                                         // The frame's action is updated first; otherwise the
                                         // state read on the next line could be that of an earlier
                                         // selection.
                                         ItemFrame->StackRequestsAction->Update();
                                         return ItemFrame->StackRequestsAction->GetEnabled();
                                     });
    // The main menu's entry has no command of its own.
    ReserveListMenuAction = action("ReserveListMenuAction", "Re&serve List", nullptr, [] { return false; });
    // Sets the state at once, since the predicate above takes effect only at the first update.
    ReserveListMenuAction->SetEnabled(false);
    // Either kind of editor is enough: an open MARC editor or, failing that, an open title window.
    // AddAuthorityToEditor tries them in the same order, so the two conditions must be changed
    // together.
    AddAuthorityAction = action("AddAuthorityAction", "Add Authority", [this] { AddAuthorityToEditor(); },
                                [authority] {
                                    return authority() && (GetBibHeadingManager().HasEditor() ||
                                                           TKamsyHeadingManager::GetTitleEditor());
                                });
    // Replacing works through the bibliographic heading manager alone. An open title window does
    // not enable it, unlike the command above.
    ReplaceHeadingAction = action("ReplaceHeadingAction", "Replace Heading In Editor",
                                  [this] { ReplaceHeadingInEditor(); },
                                  [authority] { return authority() && GetBibHeadingManager().CanReplaceHeading(); });

    // One row for each archive command. The order of the rows is the order in the popup, because
    // ArrangeMenus adds ArchiveActions from first to last.
    const struct {
        const char* Name;
        const char* Caption;
        TArchiveCreation Kind;
    } archives[] = {
        {"CreateReelBibAction", "Create Reel Bib", TArchiveCreation::ReelBib},
        {"CreateReelHoldingsAction", "Create Reel Holdings", TArchiveCreation::ReelHoldings},
        {"CreateTitleBibAction", "Create Title Bib", TArchiveCreation::TitleBib},
        {"CreateViewingReelHoldingsAction", "Create Viewing Reel Holdings", TArchiveCreation::ViewingReelHoldings},
    };
    // The kind is copied into each handler, because the row itself is gone once this method
    // returns.
    for (const auto& a : archives)
        ArchiveActions.push_back(action(a.Name, a.Caption, [this, kind = a.Kind] { CreateArchiveRecord(kind); },
                                        [this, kind = a.Kind] { return ArchiveCreationEnabled(kind); }));

    // RegistrationActions is later indexed with the command constants, so a row's position must
    // equal its Command value. A row inserted in the middle without renumbering would make entries
    // run their neighbour's command.
    const struct {
        const char* Name;
        const char* Caption;
        int Command;
        bool NeedsRecord;
    } registrations[] = {
        {"CreateISBNPrefixAction", "Create ISBN Prefix", kCreateISBNPrefix, true},
        {"HoldPublisherAction", "Hold Publisher for Address Labels", kHoldPublisher, true},
        {"ClearPublisherLabelsAction", "Clear Publisher Address Labels", kClearPublisherLabels, false},
        {"GenerateISBNLettersAction", "Generate ISBN Letters", kGenerateISBNLetters, true},
        {"GenerateReminderAction", "Generate Reminder Letter", kGenerateReminder, false},
        {"GenerateUndeliveredBookAction", "Generate Undelivered Book Reminder", kGenerateUndeliveredBook, true},
        {"GenerateUndeliveredPeriodicalAction", "Generate Undelivered Periodical Reminder",
         kGenerateUndeliveredPeriodical, true},
        {"AddToUndeliveredBookAction", "Add to Undelivered Book Letter", kAddToUndeliveredBook, true},
        {"AddToUndeliveredPeriodicalAction", "Add to Undelivered Periodical Letter", kAddToUndeliveredPeriodical,
         true},
    };
    // Commands with NeedsRecord set are disabled while no record is shown. The explicit
    // std::function is needed because a lambda and nullptr have no common type in a conditional
    // expression.
    for (const auto& r : registrations)
        RegistrationActions.push_back(action(r.Name, r.Caption, [this, command = r.Command] {
            RunRegistrationCommand(command);
        }, r.NeedsRecord ? std::function<bool()>(record) : nullptr));
    // The two letter lines keep their state without a record.
    for (ui::TAction* a : {RegistrationActions[kAddToUndeliveredBook], RegistrationActions[kAddToUndeliveredPeriodical]})
        a->OnUpdate = [this, a](TObject*) {
            if (currentMARC_) a->SetEnabled(currentMARC_->GetRecordKind() == kRecordKindBib);
        };

    // The Holdings tab's buttons and its list's double click.
    HoldingsViewRecordButton->OnClick = [this](TObject*) { ViewHoldingsRecord(); };
    HoldingsCheckInButton->OnClick = [this](TObject*) { CheckInSerials(); };
    HoldingsItemSearchButton->OnClick = [this](TObject*) { SearchItemUnits(); };
    HoldingsListBox->OnDblClick = [this](TObject*) { ViewHoldingsRecord(); };

    // A drag from the Full grid, the MARC tree or the holdings brief tree carries the record.
    for (ui::TControl* source : std::initializer_list<ui::TControl*>{FullGrid, MARCTree, HoldingsBriefTree}) {
        // Only remembers where the button went down. The drag starts later, from a move, so a
        // plain click on the control still works as a click.
        source->OnMouseDown = [this](TObject*, ui::TMouseButton, ui::TShiftState, int x, int y) {
            dragStartX_ = x;
            dragStartY_ = y;
        };
        source->OnMouseMove = [this, source](TObject*, ui::TShiftState shift, int x, int y) {
            // A move without the left button, or during a drag already under way, must not start
            // another one.
            if (!(shift & ui::ssLeft) || ui::IsDragging()) return;
            const int threshold = ui::GetDragThreshold();
            // The pointer has to leave the threshold on at least one axis. Pressed at (5, 5) with
            // a threshold of 4, a move to (9, 5) is still a click, while (10, 5) starts the drag.
            if (std::abs(x - dragStartX_) <= threshold && std::abs(y - dragStartY_) <= threshold) return;
            StartRecordDrag(source);
        };
    }

    // Comes last because the layout uses every action made above, including those reached by index
    // in ArchiveActions and RegistrationActions.
    ArrangeMenus();
}

void TOPACRecordViewForm::ArrangeMenus()
{
    // Every menu is laid out here in its order; the items made so far go.
    std::vector<ui::TMenuItem*> old;
    // Items are taken out first and freed only after all three menus are empty. The index stays 0
    // because each removal moves the next item to the front.
    for (ui::TMenuItem* parent : {ViewRecordMenu, RecordViewPopup->GetItems(), AuthorityPopup->GetItems()})
        while (parent->GetCount() > 0) {
            ui::TMenuItem* item = parent->GetItem(0);
            parent->Remove(item);
            // These two separators are kept alive, since the popup below adds the same objects
            // again. Freeing them would leave the members pointing at deleted items.
            if (item != N3 && item != FenraSeparatorPopUpMenuItem) old.push_back(item);
        }
    for (ui::TMenuItem* item : old) ui::TComponent::Free(item);

    // The helpers below capture both variables by reference, so assigning a new parent and prefix
    // redirects all later calls to the next menu.
    ui::TMenuItem* parent = nullptr;
    std::string prefix;
    // The menu's prefix keeps the names apart when one action appears in several menus:
    // NotesAction becomes MenuNotesAction in the main menu and PopupNotesAction in the popup.
    const auto add = [this, &parent, &prefix](ui::TAction* a) {
        auto* item = new ui::TMenuItem(this);
        item->SetName(prefix + a->GetName());
        item->SetAction(a);
        parent->Add(item);
        return item;
    };
    // Separators are unnamed by default. Those that visibility depends on are also kept in
    // members, so that they can be hidden together with the entries they set off.
    const auto line = [this, &parent](const std::string& name = {}) {
        auto* item = new ui::TMenuItem(this);
        if (!name.empty()) item->SetName(name);
        item->SetCaption("-");
        parent->Add(item);
        return item;
    };
    // CreationActions is indexed by the command constants, so its order must match their values.
    const auto creation = [this](int command) { return CreationActions[static_cast<size_t>(command)]; };
    // The entries the main menu and the popup share, from patron activity to the held items.
    const auto recordEntries = [this, &add, &line] {
        add(ItemFrame->PatronActivityAction);
        line();
        add(AddSymbolAction);
        add(DeleteSymbolAction);
        line();
        add(ItemBookingsAction);
        add(RequestsAction);
        line();
        add(HoldBibAction);
        add(MergeBibAction);
        add(ReleaseBibAction);
        line();
        add(ItemFrame->HoldItemsAction);
        add(RelinkItemsAction);
        add(ItemFrame->ReleaseAction);
        line();
    };

    parent = ViewRecordMenu;
    prefix = "Menu";
    recordEntries();
    // The main menu offers just these creations, while the popup adds all of CreationActions,
    // which also holds the expression and manifestation workform commands.
    for (int command : {kCreateHoldings, kCreateHoldingsFromWorkform, kCreateExpression, kCreateManifestation,
                        kCreateAnalytic, kCreateAuthority})
        add(creation(command));
    line();
    for (ui::TAction* a : {InsertChildRecordAction, CreateChildRecordAction, AddChildLevelAction,
                           RemoveChildLevelAction, ExpandAllAction, CollapseAllAction})
        add(a);
    line();
    add(NotesAction);
    line();
    add(ReserveListMenuAction);
    line();
    add(HoldHoldingsAction);
    add(RelinkHoldingsAction);
    add(ReleaseHoldingsAction);
    line();
    // Replaces the prefixed name with a fixed one. The two popups do the same with their own names
    // for the same action.
    add(CopyAction)->SetName("CopyMenuItem");
    line();
    add(AddToPurchaseOrderAction);

    parent = RecordViewPopup->GetItems();
    prefix = "Popup";
    // Made by hand instead of through add, because it has no action: its click handler needs the
    // menu item itself as the sender, which WhatsThis passes on.
    RecordViewWhatsThisItem = new ui::TMenuItem(this);
    RecordViewWhatsThisItem->SetName("RecordViewWhatsThisItem");
    RecordViewWhatsThisItem->SetCaption("&What's This?");
    RecordViewWhatsThisItem->OnClick = [this](TObject* sender) { WhatsThis(sender); };
    parent->Add(RecordViewWhatsThisItem);
    line();
    for (ui::TAction* a : OutputActions) add(a);
    line();
    recordEntries();
    for (ui::TAction* a : CreationActions) add(a);
    for (ui::TAction* a : ArchiveActions) add(a);
    add(SaveCopyAction);
    line();
    add(ItemFrame->CreateGroupAction);
    add(ItemFrame->BookGroupAction);
    add(ItemFrame->AVGroupAction);
    // The kept separator goes back in at its place; a new one here would leave the member outside
    // the menu.
    parent->Add(N3);
    for (ui::TAction* a : {InsertChildRecordAction, CreateChildRecordAction, AddChildLevelAction,
                           RemoveChildLevelAction})
        add(a);
    line();
    for (ui::TAction* a : {ShowReverseFRBRAction, ShowNormalFRBRAction, ExpandAllAction, CollapseAllAction}) add(a);
    line();
    add(NotesAction);
    line();
    add(ItemFrame->ReserveListAction);
    line();
    add(ReplaceRecordAction);
    line();
    // The returned item is kept in a member; the same is done below for the entries whose
    // visibility ApplyMenuVisibility controls.
    ChangeOrderItem = add(ChangeOrderAction);
    add(ChangeItemOrderAction);
    N5 = line("N5");
    ViewItemStackRequestsMenuItem = add(ItemStackRequestsAction);
    ViewItemStackRequestsMenuItem->SetName("ViewItemStackRequestsMenuItem");
    ViewBibStackRequestsMenuItem = add(BibStackRequestsAction);
    ViewBibStackRequestsMenuItem->SetName("ViewBibStackRequestsMenuItem");
    line();
    add(HoldHoldingsAction);
    add(RelinkHoldingsAction);
    add(ReleaseHoldingsAction);
    BulkCheckInSeparator = line("BulkCheckInSeparator");
    BulkCheckInMenuItem = add(BulkCheckInAction);
    ZunUndeliverableLetterSeparatorPopUpMenuItem = line("ZunUndeliverableLetterSeparatorPopUpMenuItem");
    // The two letter entries appear in this popup alone, and the other registration commands only
    // in the authority popup. That is why hiding an action together with its entry affects no
    // other menu.
    AddToUndeliveredBookMenuItem = add(RegistrationActions[kAddToUndeliveredBook]);
    AddToUndeliveredPeriodicalMenuItem = add(RegistrationActions[kAddToUndeliveredPeriodical]);
    parent->Add(FenraSeparatorPopUpMenuItem);
    add(FenraObjectManagementAction);
    line();
    add(CopyAction)->SetName("RecordViewPopupCopy");

    parent = AuthorityPopup->GetItems();
    prefix = "Authority";
    AuthorityWhatsThisItem = new ui::TMenuItem(this);
    AuthorityWhatsThisItem->SetName("AuthorityWhatsThisItem");
    AuthorityWhatsThisItem->SetCaption("&What's This?");
    AuthorityWhatsThisItem->OnClick = [this](TObject* sender) { WhatsThis(sender); };
    parent->Add(AuthorityWhatsThisItem);
    line();
    // The same output commands as in the record popup, without printing the tree.
    for (ui::TAction* a : OutputActions)
        if (a != OutputActions[kOutputPrintTree]) add(a);
    line();
    add(SaveCopyAction);
    line();
    add(CopyAction)->SetName("AuthorityPopupCopy");
    Separator4 = line("Separator4");
    add(AddAuthorityAction);
    add(ReplaceHeadingAction);
    line("Separator5");
    // The first three are shown to a registration office only, as RegistrationOfficeMenuItems
    // decides. The four letter commands after them stay visible in every library.
    for (int command : {kCreateISBNPrefix, kHoldPublisher, kClearPublisherLabels, kGenerateISBNLetters,
                        kGenerateReminder, kGenerateUndeliveredBook, kGenerateUndeliveredPeriodical})
        add(RegistrationActions[static_cast<size_t>(command)]);

    // Has to follow the layout, because it works on the items just created, which start out
    // without the library's switches applied.
    ApplyMenuVisibility();
}

// Returns the four items held in members plus the three office-only entries of the authority
// popup. Those three are found by their action, so reordering the popup does not break the lookup,
// but all the members must already be set by ArrangeMenus.
std::vector<ui::TMenuItem*> TOPACRecordViewForm::RegistrationOfficeMenuItems() const
{
    std::vector<ui::TMenuItem*> items{Separator4, ZunUndeliverableLetterSeparatorPopUpMenuItem,
                                      AddToUndeliveredBookMenuItem, AddToUndeliveredPeriodicalMenuItem};
    for (int i = 0; i < AuthorityPopup->GetItems()->GetCount(); ++i) {
        ui::TMenuItem* item = AuthorityPopup->GetItems()->GetItem(i);
        ui::TBasicAction* a = item->GetAction();
        if (a == RegistrationActions[kCreateISBNPrefix] || a == RegistrationActions[kHoldPublisher] ||
            a == RegistrationActions[kClearPublisherLabels])
            items.push_back(item);
    }
    return items;
}

void TOPACRecordViewForm::ApplyMenuVisibility()
{
    // An entry with an action shows as its action says; those actions are this menu's alone.
    const auto show = [](ui::TMenuItem* item, bool visible) {
        if (auto* a = dynamic_cast<ui::TAction*>(item->GetAction())) a->SetVisible(visible);
        item->SetVisible(visible);
    };
    const bool stackRequests = Flag(kStackRequestsParameter);
    // The separator goes with its two entries, so that no two lines stand next to each other when
    // stack requests are off.
    for (ui::TMenuItem* item : {N5, ViewItemStackRequestsMenuItem, ViewBibStackRequestsMenuItem})
        show(item, stackRequests);
    const bool qel = Flag(kQelDatabaseParameter);
    show(BulkCheckInSeparator, qel);
    show(BulkCheckInMenuItem, qel);
    // Stored so that GetRegistrationOfficeMode reports the mode the menus were laid out for, even
    // if the flag's source changes afterwards.
    registrationOfficeMode_ = TMARCFlag::IsRegistrationOffice();
    for (ui::TMenuItem* item : RegistrationOfficeMenuItems()) show(item, registrationOfficeMode_);
    // The office's field labels are longer.
    if (registrationOfficeMode_) FullGrid->GetColumns()[0]->SetWidth(175);
}

// ---- Holdings and requests

void TOPACRecordViewForm::ShowHoldingsNotes()
{
    // Notes are shown for the selected holdings record, not for the title; without a selection
    // nothing opens.
    TMARCRec* holdings = GetSelectedHoldingsRecord();
    if (!holdings) return;
    TSerialsHoldingsNotesForm* notes = nullptr;
    // Only a notes window still open is reused, never one closing.
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* shown = dynamic_cast<TSerialsHoldingsNotesForm*>(form); shown && shown->IsOpen()) {
            notes = shown;
            break;
        }
    if (!notes) notes = ui::Create<TSerialsHoldingsNotesForm>(this);
    notes->SetConnection(GetConnection());
    // The window gets its own copy, so it does not depend on the holdings record the form holds,
    // which may be replaced when another title is shown. A reused window is given the connection
    // and record afresh.
    notes->ShowNotes(holdings->Clone());
    notes->Show();
}

void TOPACRecordViewForm::ShowBibStackRequests()
{
    // The search is for the title's control number, so no item or holdings selection matters here.
    if (currentMARC_)
        GetRecordRequestService()->ShowStackRequestSearch(GetConnection(),
                                                          TMARCGeneralAdapter::GetControlNumber(currentMARC_));
}

// ---- Authority headings into the record being edited

void TOPACRecordViewForm::AddAuthorityToEditor()
{
    if (!currentMARC_ || !currentMARC_->IsAuthority()) return;
    // An open MARC editor takes precedence over a title window. It gets a copy of the record, and
    // false means that the heading is not meant for subject use.
    if (GetBibHeadingManager().HasEditor()) {
        // The copy lives only until the return below, so it is passed by reference for the
        // duration of the call.
        const TPartialPtr<TMARCRec> copy = currentMARC_->Clone();
        GetBibHeadingManager().AddAuthority(*copy, false);
        return;
    }
    // No MARC editor: the open title window takes the authority, fetched
    // for it as a heading window would send it.
    ITitleHeadingEditor* title = TKamsyHeadingManager::GetTitleEditor();
    // Both are needed: the title window receives a search that runs on this connection, not the
    // record itself.
    TConnection* connection = GetConnection();
    if (!title || !connection) return;
    // Searches for the one record by its control number, and the lines below name the MARC 21
    // syntax in both the search and the present request.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101,
                                                        TMARCGeneralAdapter::GetControlNumber(currentMARC_));
    search->GetSearchRequest().SetString(5, kMARC21RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kMARC21RecordSyntax);
    // Set before the search is handed over, so the title window adds the heading instead of
    // replacing one.
    title->SetReplaceMode(false);
    // The search is moved into the title window; it must not be used here afterwards.
    title->TakeHeadingSearch(connection, std::move(search));
}

void TOPACRecordViewForm::ReplaceHeadingInEditor()
{
    // Unlike adding, this does not ask again whether the editor can replace a heading; that
    // condition sits in the action's predicate.
    if (!currentMARC_ || !currentMARC_->IsAuthority()) return;
    const TPartialPtr<TMARCRec> copy = currentMARC_->Clone();
    GetBibHeadingManager().ReplaceHeading(*copy);
}

// ---- Archive records

bool ArchiveCreationAllowed(TArchiveCreation kind, const TMARCRec* record, int holdingsCount)
{
    // Each kind depends on the record's level. Reel holdings also require that there are none yet:
    // a reel with 0 holdings allows both reel holdings and a title record, a reel with 1 only the
    // title record.
    switch (kind) {
    case TArchiveCreation::ReelBib: return TKamsyMARCAdapter::IsAccessionLevel(record);
    case TArchiveCreation::ReelHoldings: return TKamsyMARCAdapter::IsReelLevel(record) && holdingsCount == 0;
    case TArchiveCreation::TitleBib: return TKamsyMARCAdapter::IsReelLevel(record);
    case TArchiveCreation::ViewingReelHoldings: return TKamsyMARCAdapter::IsTitleLevel(record);
    }
    // Reached only by a value outside the enumerators. Leaving out a default label lets the
    // compiler warn when a new kind is not handled.
    return false;
}

bool TOPACRecordViewForm::ArchiveCreationEnabled(TArchiveCreation kind)
{
    // Without an OPAC record the count is taken as 0, so a reel then counts as having no holdings.
    return ArchiveCreationAllowed(kind, currentMARC_, OPAC() ? OPAC()->GetHoldingsCount() : 0);
}

// Checks the condition again, so running an action whose state is out of date creates nothing.
void TOPACRecordViewForm::CreateArchiveRecord(TArchiveCreation kind)
{
    if (currentMARC_ && ArchiveCreationEnabled(kind))
        GetArchiveRecordService()->Create(kind, GetConnection(), *currentMARC_);
}

// ---- Registration office

void TOPACRecordViewForm::RunRegistrationCommand(int command)
{
    // Fetched for every command, including those that go to the ISBN prefix windows, so a service
    // must be installed before this method is called.
    IRegistrationOfficeService& office = *GetRegistrationOfficeService();
    // Becomes -1 when no record is shown. Only the reminder letter can be opened with that value,
    // since the other letters require a record.
    const int64_t number =
        currentMARC_ ? NumberOrNone(TMARCGeneralAdapter::GetControlNumber(currentMARC_)) : int64_t{-1};
    switch (command) {
    case kCreateISBNPrefix:
        if (currentMARC_) {
            // The adder is made on first use and then kept by the form, because the prefix window
            // can hand over prefixes after this call has returned. A temporary would be gone by
            // then.
            if (!prefixAdder_) prefixAdder_ = std::make_shared<TRecordViewPrefixAdder>(*this);
            ISBNPrefixWindows().ShowCreateISBNPrefixForRecord(*currentMARC_, *prefixAdder_, GetSpecialState());
        }
        break;
    case kHoldPublisher:
        if (currentMARC_) office.HoldPublisherForLabels(*currentMARC_);
        break;
    case kClearPublisherLabels:
        // Asks first, and any answer but Yes leaves the file as it is. No record is involved, so
        // the command also works in an empty window.
        if (ui::MessageDlg("Are you sure you want to clear the publisher address file?",
                           ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo) == ui::mrYes)
            office.ClearPublisherLabels();
        break;
    case kGenerateISBNLetters:
        if (!currentMARC_) break;
        // The state is checked when the command runs, so the user gets an explanation instead of a
        // disabled entry.
        if (GetSpecialState() == kErrorState) {
            ui::MessageDlg("ISBN letters cannot be generated for records in error state.",
                           ui::TMsgDlgType::mtError, ui::mbOK);
            break;
        }
        ISBNPrefixWindows().ShowCreateISBNPrefix(*currentMARC_);
        break;
    case kGenerateReminder: office.OpenLetter(TRegistrationLetter::MissingBook, GetConnection(), number); break;
    case kGenerateUndeliveredBook:
        if (currentMARC_) office.OpenLetter(TRegistrationLetter::UndeliveredBooks, GetConnection(), number);
        break;
    case kGenerateUndeliveredPeriodical:
        if (currentMARC_) office.OpenLetter(TRegistrationLetter::UndeliveredPeriodicals, GetConnection(), number);
        break;
    case kAddToUndeliveredBook:
        // A book line has four columns: title, ISBN, publication date and the time it was added.
        // In the pattern "nn" stands for minutes, as "mm" is the month.
        if (currentMARC_)
            office.AddToLetter(TRegistrationLetter::UndeliveredBooks, GetConnection(),
                               {TMARCGeneralAdapter::GetTitle(currentMARC_, false),
                                TMARCGeneralAdapter::GetISBN(currentMARC_),
                                TMARCGeneralAdapter::GetPublicationDate(currentMARC_),
                                FormatDateTime("yyyy-mm-dd hh:nn", Now())});
        break;
    case kAddToUndeliveredPeriodical:
        // A periodical line has only two columns, the title and the volume in its series. The
        // order of the values is the order of the letter's columns.
        if (currentMARC_)
            office.AddToLetter(TRegistrationLetter::UndeliveredPeriodicals, GetConnection(),
                               {TMARCGeneralAdapter::GetTitle(currentMARC_, false),
                                TMARCGeneralAdapter::GetSeriesVolume(currentMARC_)});
        break;
    default: break;
    }
}

// ---- What's This?

void TOPACRecordViewForm::WhatsThis(TObject* item)
{
    // Passes on the clicked item, from which the data module finds the popup and the control it
    // was opened on. Without the data module the click does nothing.
    if (GeneralDataModule) GeneralDataModule->WhatsThisMenuItemClick(item);
}

// ---- Dragging

TMARCRec* TOPACRecordViewForm::DraggedRecordOf(TMARCRec* record)
{
    // Drops the combined record of an earlier drag first. The result is a plain pointer the caller
    // does not own: either the given record itself, or the clone kept in dragRecord_, which is
    // valid until the next call or the end of the drag.
    dragRecord_.reset();
    if (!record) return nullptr;
    // A record outside the FRBR model is carried as it is, without a copy.
    if (!TFRBRMARCAdapter::IsFRBRRecord(record)) return record;
    // A work or an expression is no title to order; a manifestation goes as its combined version.
    if (!TFRBRMARCAdapter::IsManifestation(record)) return nullptr;
    dragRecord_ = GetUnFRBRizedClone(*record, GetConnection());
    return dragRecord_.get();
}

void TOPACRecordViewForm::StartRecordDrag(ui::TControl* source)
{
    // An object still held means that the last drag has not been finished, and replacing it would
    // free what the drag in progress uses.
    if (!currentMARC_ || dragObject_) return;
    // The drag starts even when DraggedRecordOf returns null, as it does for a work or an
    // expression; the object then carries no record.
    dragObject_ = std::make_shared<TMARCRecordDragObject>(source, DraggedRecordOf(currentMARC_));
    // A weak reference to a token the form owns. If the form is destroyed during the drag, the
    // token expires and the callback returns before touching the form's members.
    std::weak_ptr<bool> alive = commandsAlive_;
    // The drag is given a plain pointer, so dragObject_ must stay set until this callback runs.
    // The object is released before the record it may point to.
    ui::BeginDrag(source, dragObject_.get(), [this, alive](ui::TControl*) {
        if (alive.expired()) return;
        dragObject_.reset();
        dragRecord_.reset();
    });
}

}  // namespace halvex
