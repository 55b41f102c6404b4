// "View Record": the tree of the record's linked group above the tabs, its
// loading (normal and reverse view), and the tree commands.

#include <algorithm>

#include "client/cat/editor/editor_services.h"
#include "client/cat/linked/linked_order.h"
#include "client/cat/linked/linked_record.h"
#include "client/shell/data_modules.h"
#include "client/cat/cat_modules.h"
#include "client/cat/catalog_menu_state.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {
namespace {

// LoadLinkedRecord passes this as the use value of its term search, so the control number is
// looked up as a bibliographic record id. The tests below use the same number to fetch a record by
// its id.
constexpr int kBibIdUse = 12101;

// The record a node's entity gives, as the window shows it: the server
// record (an OPAC record as a rule) that holds the entity's MARC record.
TXarRecord* ShownRecordOf(TMARCRec* marc)
{
    // Climbs from owner to owner while the owner is itself a record and returns the last one
    // reached. A null marc gives null. The limit of 100 steps ends the loop even if the ownership
    // chain should run in a circle.
    TXarRecord* record = marc;
    for (int depth = 0; record && depth < 100; ++depth) {
        auto* owner = dynamic_cast<TXarRecord*>(record->GetOwner());
        if (!owner) break;
        record = owner;
    }
    return record;
}

// Turns a blank-padded control number into an id that can be compared with EntityId: "  1234 "
// gives 1234, while "", "12a" and "-5" give -1.
int ControlNumberAsId(const std::string& controlNumber)
{
    std::string text = controlNumber;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    // The length test keeps std::stoi from throwing: nine digits reach 999999999 at most, which
    // fits a 32-bit int, while ten digits might not. The digit test also turns away signs and
    // inner blanks.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(text);
}

}  // namespace

// Puts the tree panel and the existing RecordViewPage into one vertical splitter. RecordViewPage
// has to be created before this runs, because it is moved here from wherever it was.
void TOPACRecordViewForm::BuildTreeControls()
{
    TreeSplitter = new ui::TSplitter(this);
    TreeSplitter->SetName("TreeSplitter");
    TreeSplitter->SetOrientation(ui::TSplitterOrientation::soVertical);
    TreePanel = new ui::TPanel(this);
    TreePanel->SetName("TreePanel");
    TreePanel->SetBevelOuter(ui::TBevelCut::bvNone);
    TreePanel->SetMinSize(0, kTreePanelHeight);
    TreePanel->SetHeight(kTreePanelHeight);
    LinkedBibStringTree = new ui::TStringTree(this);
    LinkedBibStringTree->SetName("LinkedBibStringTree");
    // One column, as wide as the longest entity texts need; no header.
    LinkedBibStringTree->AddColumn("", 1200);
    LinkedBibStringTree->SetHeaderVisible(false);
    LinkedBibStringTree->SetMultiSelect(true);
    LinkedBibStringTree->SetRowSelect(true);
    // The image list is optional: without the module the tree works the same, with rows that have
    // no icons.
    if (FRBRImageModule) LinkedBibStringTree->SetImages(FRBRImageModule->FRBRImageList);
    TreePanel->SetColumnLayout().Add(LinkedBibStringTree, 1);
    // The order of these two SetParent calls matters: ShowTreePanel and HideTreePanel take the
    // first splitter size as the tree's and the second as the tabs'.
    TreePanel->SetParent(TreeSplitter);
    RecordViewPage->SetParent(TreeSplitter);
    // The panel starts hidden and the window starts at the height of the tabs alone. ShowTreePanel
    // adds the extra height when a group is loaded.
    TreePanel->SetVisible(false);

    // Row texts are worked out from the linked node when the tree asks for them. A node without
    // linked data leaves the text as it was passed in.
    LinkedBibStringTree->OnGetText = [](TObject*, ui::TVirtualNode* node, int, std::string& text) {
        if (TLinkedTreeNode* linked = LinkedNodeOf(node)) text = LinkedNodeText(linked->Data);
    };
    // The entity's kind serves directly as the index into the image list, so the list must keep
    // its pictures in the order of the kind values. Gap rows and rows without an entity answer -1
    // for no picture.
    LinkedBibStringTree->OnGetImageIndex = [](TObject*, ui::TVirtualNode* node, int, int& image) {
        TLinkedTreeNode* linked = LinkedNodeOf(node);
        image = linked && !linked->Data.IsGap && linked->Data.Entity ? linked->Data.Entity->GetKind() : -1;
    };
    // Moving the focus is what makes the tabs follow the tree. While loadingTree_ is set the event
    // is ignored, so clearing, filling and preselecting rows do not fetch records along the way;
    // LoadLinkedTree shows the chosen node itself at the end.
    LinkedBibStringTree->OnFocusChanged = [this](TObject*, ui::TVirtualNode* node) {
        if (!loadingTree_ && node) ShowLinkedNode(node, false);
    };
    // The order of linked records changed on the server: the tree follows.
    GetLinkedOrderHooks().OrderChanged = [this] { RefreshLinkedTree(); };
}

// Creates the commands of the tree and their shared update handler. The form owns the actions, and
// the handlers capture it by pointer.
void TOPACRecordViewForm::BuildTreeActions()
{
    const auto action = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* a = new ui::TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetActionList(ActionList);
        a->OnExecute = [run = std::move(run)](TObject*) { run(); };
        // The actions share one handler that recomputes the state of the whole set, so a state
        // that depends on several conditions is decided in one place, UpdateTreeActions.
        a->OnUpdate = [this](TObject*) { UpdateTreeActions(); };
        return a;
    };
    ShowReverseFRBRAction = action("ShowReverseFRBRAction", "Show Reverse FRBR", [this] { ShowReverseFRBR(); });
    ShowNormalFRBRAction = action("ShowNormalFRBRAction", "Show Normal FRBR", [this] { ShowNormalFRBR(); });
    ExpandAllAction = action("ExpandAllAction", "Expand All", [this] { LinkedBibStringTree->FullExpand(); });
    CollapseAllAction = action("CollapseAllAction", "Collapse All", [this] {
        for (ui::TVirtualNode* n = LinkedBibStringTree->GetFirst(); n; n = LinkedBibStringTree->GetNext(n))
            LinkedBibStringTree->SetExpanded(n, false);
    });
    InsertChildRecordAction = action("InsertChildRecordAction", "Insert Child Record", [this] { InsertChildRecord(); });
    // A separator for the hierarchy commands. UpdateTreeActions hides it together with them, so
    // that no stray line is left in the menu.
    N3 = new ui::TMenuItem(this);
    N3->SetName("N3");
    N3->SetCaption("-");
    CreateChildRecordAction = action("CreateChildRecordAction", "Create Child Record", [this] { CreateChildRecord(); });
    AddChildLevelAction = action("AddChildLevelAction", "Add Child Level", [this] { ChangeChildLevel(1); });
    RemoveChildLevelAction = action("RemoveChildLevelAction", "Remove Child Level", [this] { ChangeChildLevel(-1); });
    ChangeOrderAction = action("ChangeOrderAction", "Change Order", [this] { ChangeOrder(); });
    // The menus are laid out with the window's other commands (ArrangeMenus).
    ChangeOrderItem = nullptr;
    // This has to come last: UpdateTreeActions uses the actions and N3 without testing them for
    // null.
    UpdateTreeActions();
}

// Accepts null, so callers can pass a parent, a selection or a focus without checking first. The
// pointer form of any_cast returns null instead of throwing when the node's data holds another
// type or nothing.
TLinkedTreeNode* TOPACRecordViewForm::LinkedNodeOf(ui::TVirtualNode* node)
{
    if (!node) return nullptr;
    auto* linked = std::any_cast<TLinkedTreeNode*>(&node->Data);
    return linked ? *linked : nullptr;
}

ui::TVirtualNode* TOPACRecordViewForm::SelectedLinkedNode() const
{
    // The tree allows several selected rows, but the commands work on one: the first selected, or
    // the focused row when nothing is selected. The result is null if there is neither.
    const std::vector<ui::TVirtualNode*> selected = LinkedBibStringTree->GetSelectedNodes();
    if (!selected.empty()) return selected.front();
    return LinkedBibStringTree->GetFocusedNode();
}

bool TOPACRecordViewForm::TreePanelShown() const { return TreePanel->GetVisible(); }

bool TOPACRecordViewForm::HierarchiesEnabled() const
{
    TConnection* connection = GetConnection();
    return connection && connection->GetGeneralParameters().IsRecordHierarchyEnabled();
}

bool TOPACRecordViewForm::FRBREnabled() const
{
    TConnection* connection = GetConnection();
    return connection && connection->GetGeneralParameters().IsFRBREnabled();
}

// Fetches the group around one record and hands it to the caller. Null means no connection, a
// failed search, whose errors have been shown by then, or an answer that is not a linked record.
TPartialPtr<TLinkedBibRecord> TOPACRecordViewForm::LoadLinkedRecord(const std::string& controlNumber)
{
    TConnection* connection = GetConnection();
    if (!connection) return nullptr;
    std::string term = controlNumber;
    while (!term.empty() && term.back() == ' ') term.pop_back();
    // reverseFRBR_ picks which of the two names is searched, so whoever switches the view must set
    // the flag before loading.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(
        SearchConnectionOf(*connection), reverseFRBR_ ? "DEFAULT-REVERSEFRBR" : "DEFAULT-LINKED", 1, kBibIdUse, term);
    // The filters are put on the search itself and so have to be in place before Execute.
    ApplyActiveFilters(*connection, *search);
    search->Execute();
    if (search->Failed()) {
        search->ShowErrors();
        return nullptr;
    }
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    // The type is tested while found still owns the record, so a record of another type is let go
    // on return. The release on the next line happens once the cast is known to hold.
    if (!dynamic_cast<TLinkedBibRecord*>(found.get())) return nullptr;
    return TPartialPtr<TLinkedBibRecord>(static_cast<TLinkedBibRecord*>(found.release()));
}

// Collects the ids of the open nodes before the tree is thrown away. Ids are kept rather than node
// pointers, since a reload makes new nodes. Gap rows are not skipped: they carry their parent's
// entity, so an open gap row is remembered under the parent's id.
void TOPACRecordViewForm::RememberExpandedNodes()
{
    for (ui::TVirtualNode* node = LinkedBibStringTree->GetFirst(); node; node = LinkedBibStringTree->GetNext(node)) {
        TLinkedTreeNode* linked = LinkedNodeOf(node);
        if (!linked || !linked->Data.Entity || !LinkedBibStringTree->GetExpanded(node)) continue;
        const std::string id = std::to_string(linked->Data.Entity->GetRecordId());
        // Several rows can share one id, for instance a parent and its gap rows, and the list
        // outlives a reload, so an id is added once.
        if (std::find(expandedNodeIds_.begin(), expandedNodeIds_.end(), id) == expandedNodeIds_.end())
            expandedNodeIds_.push_back(id);
    }
}

// Opens the rows whose id was remembered. Because gap rows share their parent's id, one remembered
// id can open the parent and its gap rows alike. Rows that have no children after the reload are
// passed over.
void TOPACRecordViewForm::RestoreExpandedNodes()
{
    for (ui::TVirtualNode* node = LinkedBibStringTree->GetFirst(); node; node = LinkedBibStringTree->GetNext(node)) {
        TLinkedTreeNode* linked = LinkedNodeOf(node);
        if (!linked || !linked->Data.Entity) continue;
        const std::string id = std::to_string(linked->Data.Entity->GetRecordId());
        if (node->ChildCount() > 0 &&
            std::find(expandedNodeIds_.begin(), expandedNodeIds_.end(), id) != expandedNodeIds_.end())
            LinkedBibStringTree->SetExpanded(node, true);
    }
}

void TOPACRecordViewForm::ClearLinkedTree()
{
    // The open nodes have to be read first, since Clear removes the rows they are read from.
    RememberExpandedNodes();
    loadingTree_ = true;
    // The rows hold pointers to the linked nodes, and those refer to entities of linkedRecord_.
    // Clearing therefore goes from the user of the data to its source: rows, linked nodes, record.
    LinkedBibStringTree->Clear();
    loadingTree_ = false;
    linkedTree_.Clear();
    linkedRecord_.reset();
}

void TOPACRecordViewForm::FillLinkedStringTree()
{
    loadingTree_ = true;
    // The qualifier is needed because this member has the same name and would hide the free
    // function. The same goes for ChangeChildLevel further down.
    halvex::FillLinkedStringTree(*LinkedBibStringTree, linkedTree_);
    loadingTree_ = false;
}

// Loads the group of the given record, builds the tree, and selects and shows that record's node.
// The steps depend on each other: the linked tree is built from the record, the rows from the
// linked tree, and the selection is made on the finished rows.
void TOPACRecordViewForm::LoadLinkedTree(const std::string& controlNumber)
{
    ClearDisplay();
    linkedRecord_ = LoadLinkedRecord(controlNumber);
    ShowTreePanel();
    if (!linkedRecord_) return;
    BuildLinkedTree(linkedTree_, linkedRecord_->GetRootEntity());
    FillLinkedStringTree();
    const int id = ControlNumberAsId(controlNumber);
    // The first row stands in when no row has the wanted id, for example when the control number
    // is not numeric and id is -1. The search then ends with the top of the group selected.
    ui::TVirtualNode* shown = LinkedBibStringTree->GetFirst();
    for (ui::TVirtualNode* node = shown; node; node = LinkedBibStringTree->GetNext(node)) {
        TLinkedTreeNode* linked = LinkedNodeOf(node);
        // A gap row reports the id of its parent, so it is left out here; the match must be the
        // row of the record itself.
        if (linked && !linked->Data.IsGap && linked->EntityId() == id) {
            shown = node;
            break;
        }
    }
    if (!shown) return;
    // FillLinkedStringTree has reset the flag, so it is set again for the selection below.
    // Otherwise SetFocusedNode would show the record once through the focus event and
    // ShowLinkedNode a second time.
    loadingTree_ = true;
    // Opens the ancestors, and not the node itself, so that the selected row can be seen however
    // deep it lies.
    for (ui::TVirtualNode* up = shown->Parent; up; up = up->Parent) LinkedBibStringTree->SetExpanded(up, true);
    LinkedBibStringTree->ClearSelection();
    LinkedBibStringTree->SetSelected(shown, true);
    LinkedBibStringTree->SetFocusedNode(shown);
    // In the reverse view the whole subtree under the shown node is opened, down to the works. The
    // local struct is there because the walk calls itself.
    if (reverseFRBR_) {
        struct TExpand {
            ui::TStringTree* Tree;
            void All(ui::TVirtualNode* node)
            {
                if (node->ChildCount() > 0) Tree->SetExpanded(node, true);
                for (int i = 0; i < node->ChildCount(); ++i) All(node->Child(i));
            }
        } expand{LinkedBibStringTree};
        expand.All(shown);
    }
    RestoreExpandedNodes();
    // Scrolling waits until the expansions above are done, since those can still move the row.
    LinkedBibStringTree->ScrollIntoView(shown);
    loadingTree_ = false;
    ShowLinkedNode(shown, false);
}

// Makes the node's record the current one and fills the tabs from it. A gap row returns early and
// leaves the tabs on the record shown before. The refresh flag is passed on to the entity when it
// is asked for its record.
void TOPACRecordViewForm::ShowLinkedNode(ui::TVirtualNode* node, bool refresh)
{
    TLinkedTreeNode* linked = LinkedNodeOf(node);
    if (!linkedRecord_ || !linked) return;
    // ChangeOrderItem is null until the menus have been laid out, and a node may be shown before
    // that.
    if (ChangeOrderItem) ChangeOrderItem->SetVisible(FRBREnabled() || HierarchiesEnabled());
    if (linked->Data.IsGap || !linked->Data.Entity) return;
    TMARCRec* marc = linked->Data.Entity->GetRecord(refresh);
    // An entity the search did not find leaves the tabs as they were.
    if (!marc) return;
    // The current object is the outermost owning record, and the current MARC record is then taken
    // from it, so the two belong together. FillTabs and the command states follow, because they
    // depend on both.
    currentObject_ = ShownRecordOf(marc);
    currentMARC_ = currentObject_ ? currentObject_->GetMARCRecord() : nullptr;
    UpdateSaveAsCombinedCommand();
    FillTabs(false);
    UpdateTreeActions();
}

// Reloads the group around the selected row. On a gap row the entity is the parent's, so the
// parent is selected afterwards. With nothing selected the tree stays as it is.
void TOPACRecordViewForm::RefreshLinkedTree()
{
    TLinkedTreeNode* linked = LinkedNodeOf(SelectedLinkedNode());
    if (!linked || !linked->Data.Entity) return;
    LoadLinkedTree(std::to_string(linked->Data.Entity->GetRecordId()));
}

void TOPACRecordViewForm::ShowTreePanel()
{
    // A second call must do nothing, or the window would grow again with each load.
    if (TreePanel->GetVisible()) return;
    const int grow = treePanelHeight_;
    TreePanel->SetVisible(true);
    TreePanel->SetHeight(treePanelHeight_);
    std::vector<int> sizes = TreeSplitter->GetSizes();
    // The tabs keep their size beside the new panel. The test leaves the splitter alone while it
    // has not yet given both parts a size.
    if (sizes.size() == 2 && sizes[1] > 0) TreeSplitter->SetSizes({treePanelHeight_, sizes[1]});
    // The window grows by the panel's height so that the tabs lose no room: with a panel of 150, a
    // window of 600 becomes 750.
    SetHeight(GetHeight() + grow);
    UpdateTreeActions();
}

void TOPACRecordViewForm::HideTreePanel()
{
    if (!TreePanel->GetVisible()) return;
    // The sizes are read before hiding, because the user may have dragged the splitter: the window
    // gives back the height the panel has now. The stored height is used if the splitter reports
    // none.
    std::vector<int> sizes = TreeSplitter->GetSizes();
    const int shrink = !sizes.empty() && sizes.front() > 0 ? sizes.front() : treePanelHeight_;
    TreePanel->SetVisible(false);
    // The window does not go below 200: a height of 300 less a panel of 150 would be 150, so 200
    // is set.
    SetHeight(std::max(GetHeight() - shrink, 200));
    UpdateTreeActions();
}

void TOPACRecordViewForm::ShowReverseFRBR()
{
    // The flag goes first because LoadLinkedRecord reads it. With no current record the view is
    // switched but nothing is loaded.
    reverseFRBR_ = true;
    if (currentMARC_) LoadLinkedTree(TMARCGeneralAdapter::GetControlNumber(currentMARC_));
}

void TOPACRecordViewForm::ShowNormalFRBR()
{
    reverseFRBR_ = false;
    if (currentMARC_) LoadLinkedTree(TMARCGeneralAdapter::GetControlNumber(currentMARC_));
}

void TOPACRecordViewForm::InsertChildRecord()
{
    if (!currentMARC_) return;
    // The child is inserted as a sibling of the shown record, which is why the command is enabled
    // just for nodes that have a parent.
    if (IEditorManager* editors = GetEditorManager()) editors->CreateSiblingRecord(*currentMARC_);
}

// The new child gets the number after the existing children: under a selected entity with four
// children it is 5. With no tree, no selected entity or no children it is 1.
void TOPACRecordViewForm::CreateChildRecord()
{
    if (!currentMARC_ || !GetConnection()) return;
    int number = 1;
    if (TreePanelShown())
        if (TLinkedTreeNode* linked = LinkedNodeOf(SelectedLinkedNode()); linked && linked->Data.Entity)
            if (const size_t children = linked->Data.Entity->GetChildren().size(); children > 0)
                number = static_cast<int>(children) + 1;
    if (IEditorManager* editors = GetEditorManager()) editors->CreateChildRecord(*currentMARC_, number);
}

// Moves the selected child one level deeper (1) or back up (-1) under its parent entity, then
// reloads the tree around it. The top node and gap rows are left alone.
void TOPACRecordViewForm::ChangeChildLevel(int step)
{
    if (!TreePanelShown()) return;
    ui::TVirtualNode* node = SelectedLinkedNode();
    TLinkedTreeNode* linked = LinkedNodeOf(node);
    if (!linked || linked->Data.IsGap || !linked->Data.Entity) return;
    // The parent entity: the nearest real node above (gap rows carry it too).
    TLinkedTreeNode* parent = linked->Parent;
    if (!parent || !parent->Data.Entity) return;
    const ILinkedEntityPtr entity = linked->Data.Entity;
    // The order change that follows the depth would reload the tree itself.
    auto hook = std::move(GetLinkedOrderHooks().OrderChanged);
    // A moved-from function object has no defined content, so the hook is emptied explicitly;
    // callers then see that none is set.
    GetLinkedOrderHooks().OrderChanged = nullptr;
    const bool changed = halvex::ChangeChildLevel(parent->Data.Entity, *entity, step);
    // The hook is put back whether or not anything changed, and before the reload below, which
    // runs once for the whole change.
    GetLinkedOrderHooks().OrderChanged = std::move(hook);
    if (changed) LoadLinkedTree(std::to_string(entity->GetRecordId()));
}

void TOPACRecordViewForm::ChangeOrder()
{
    if (!TreePanelShown()) return;
    TLinkedTreeNode* linked = LinkedNodeOf(SelectedLinkedNode());
    if (!linked || !linked->Data.Entity || !linked->Parent || !linked->Parent->Data.Entity) return;
    SetEnabled(false);
    // The destructor enables the window again on every way out of the dialog, an exception
    // included.
    struct TEnable {
        TOPACRecordViewForm* Form;
        ~TEnable() { Form->SetEnabled(true); }
    } enable{this};
    // Starts the dialog on the children of the parent entity, at the level of the selected child.
    // Nothing is reloaded here: an order change reaches the tree through the OrderChanged hook.
    TChangeOrderForm::Execute(linked->Parent->Data.Entity, linked->Data.Entity->GetLevel());
}

// Sets the state of all tree commands from the selected node, the current record and the server
// parameters. It runs as the update handler of the actions and after the shown record or the panel
// changes, so it must cope with no node and no record.
void TOPACRecordViewForm::UpdateTreeActions()
{
    const bool shown = TreePanelShown();
    ui::TVirtualNode* node = SelectedLinkedNode();
    TLinkedTreeNode* linked = LinkedNodeOf(node);
    const bool belowTop = linked && linked->Parent;
    const bool hasEntity = linked && linked->Data.Entity && !linked->Data.IsGap;
    const bool frbr = currentMARC_ && TFRBRMARCAdapter::IsFRBRRecord(currentMARC_);
    const bool hierarchies = HierarchiesEnabled();
    // The reverse view is entered from a manifestation, and the normal view is entered from a
    // work. Selecting another node in the tree can therefore switch either command on or off.
    ShowReverseFRBRAction->SetEnabled(!reverseFRBR_ && currentMARC_ && TFRBRMARCAdapter::IsManifestation(currentMARC_));
    ShowNormalFRBRAction->SetEnabled(reverseFRBR_ && currentMARC_ && TFRBRMARCAdapter::IsWork(currentMARC_));
    ExpandAllAction->SetVisible(shown);
    CollapseAllAction->SetVisible(shown);
    InsertChildRecordAction->SetEnabled(node && belowTop && currentMARC_ && !frbr);
    InsertChildRecordAction->SetVisible(hierarchies);
    CreateChildRecordAction->SetEnabled(hierarchies && currentMARC_ && !frbr);
    CreateChildRecordAction->SetVisible(hierarchies);
    N3->SetVisible(hierarchies);
    AddChildLevelAction->SetEnabled(belowTop && hasEntity && currentMARC_ && !frbr);
    // Level 0 lies directly under the parent with no gap row, so there is nothing left to remove.
    RemoveChildLevelAction->SetEnabled(belowTop && hasEntity && linked->Data.Entity->GetLevel() > 0);
    // The parent's children include the node itself, so more than one means at least one sibling
    // to change places with. Under a gap row the test still works, since the gap carries the real
    // parent's entity.
    const bool parentHasSiblings = belowTop && linked->Parent->Data.Entity &&
                                   linked->Parent->Data.Entity->GetChildren().size() > 1;
    ChangeOrderAction->SetEnabled(currentMARC_ && !TFRBRMARCAdapter::IsExpression(currentMARC_) &&
                                  !TFRBRMARCAdapter::IsWork(currentMARC_) && shown && node && parentHasSiblings);
}

}  // namespace halvex
