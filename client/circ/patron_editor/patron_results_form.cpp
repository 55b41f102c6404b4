/*
 * Shows the patrons found by a search in a list, either for viewing or as possible duplicates of a
 * new patron about to be saved. SetResults gives the tree only a row count; each row fetches and
 * copies its record when the tree first initialises it, and the column texts are then made from
 * that copy. In duplicate mode the form works for a new-patron manager, which does the saving and
 * is told what the user decided. ShowResults leaves a window that frees itself on closing, while
 * ShowDuplicates runs modally and frees the form itself.
 */
#include "client/circ/patron_editor/patron_results_form.h"

#include "client/circ/patron_editor/new_patron_manager.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/hint_labels.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kCaption = "Patron Search Results";
constexpr const char* kDuplicateText =
    "The following patrons may be duplicates of the new patron record you wish to save.  Please review this "
    "information and then click Save to save the new patron record anyway, or Cancel to abort.";

// The row's own copy of its record.
using TRowRecord = std::shared_ptr<TMARCRec>;

// Reads the first field with this tag and the first such subfield in it. A missing field gives an
// empty text, so callers need no check of their own.
std::string Subfield(const TMARCRec& record, int tag, char code)
{
    const TMARCTag* field = record.FindTag(tag, 0);
    return field ? field->GetSubfield(code, 0) : std::string();
}

}  // namespace

// Builds the controls in code, with the form as owner of each, and ends in search mode: Save and
// the duplicate text are hidden until SetDuplicateMode swaps them in.
TPatronResultsForm::TPatronResultsForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PatronResultsForm");
    SetCaption(kCaption);
    SetPosition(TPosition::poScreenCenter);

    // Holds the default wording. SetDuplicateMode looks the text up by this component's name, so
    // the name must match the one used for the message.
    DuplicateMessage = new TMessageString(this, "DuplicateMessage", kDuplicateText);

    TermLabel = new TEllipsisLabel(this);
    TermLabel->SetName("TermLabel");
    // The caption is the user's query, so an ampersand in it has to appear as typed and not as an
    // underline.
    TermLabel->SetShowAccelChar(false);
    PositionLabel = new TLabel(this);
    PositionLabel->SetName("PositionLabel");
    PositionLabel->SetShowAccelChar(false);
    DuplicateMessageLabel = new TLabel(this);
    DuplicateMessageLabel->SetName("DuplicateMessageLabel");
    DuplicateMessageLabel->SetShowAccelChar(false);
    DuplicateMessageLabel->SetWordWrap(true);
    DuplicateMessageLabel->Hide();

    RecordTree = new TStringTree(this);
    RecordTree->SetName("RecordTree");
    RecordTree->AddColumn("Patron Name", 170);
    RecordTree->AddColumn("Patron Other Name", 130);
    RecordTree->AddColumn("Address", 180);
    RecordTree->AddColumn("Patron Barcode", 120);
    RecordTree->SetRowSelect(true);

    ViewBtn = new TButton(this);
    ViewBtn->SetName("ViewBtn");
    ViewBtn->SetCaption("&View");
    SaveBtn = new TButton(this);
    SaveBtn->SetName("SaveBtn");
    SaveBtn->SetCaption("&Save");
    SaveBtn->Hide();
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);

    ResultsPopup = new TPopupMenu(this);
    ResultsPopup->SetName("ResultsPopup");
    WhatsThisItem = new TMenuItem(this);
    WhatsThisItem->SetName("WhatsThisItem");
    WhatsThisItem->SetCaption("&What's This?");
    ResultsPopup->GetItems()->Add(WhatsThisItem);
    WhatsThisItem->OnClick = [this](TObject*) {
        auto* control = dynamic_cast<TControl*>(ResultsPopup->GetPopupComponent());
        // The help context of the control that was clicked comes first, then the form's own; 0
        // means no help and nothing opens.
        const int context = control && control->GetHelpContext() ? control->GetHelpContext() : GetHelpContext();
        if (context != 0) Application().HelpContext(context);
    };
    SetPopupMenu(ResultsPopup);
    RecordTree->SetPopupMenu(ResultsPopup);

    auto& grid = SetGridLayout();
    auto& top = grid.AddRow(0, 0);
    top.Add(TermLabel, 1);
    top.Add(PositionLabel);
    grid.Add(DuplicateMessageLabel, 1, 0);
    grid.Add(RecordTree, 2, 0);
    auto& bottom = grid.AddRow(3, 0);
    bottom.AddStretch(1);
    // View and Save share one place: only the mode's own button shows.
    bottom.Add(ViewBtn);
    bottom.Add(SaveBtn);
    bottom.Add(CancelBtn);
    grid.SetRowStretch(2, 1);
    grid.SetColumnStretch(0, 1);
    SetWidth(kMinWidth);
    SetHeight(kMinHeight);

    // Runs when the tree first needs a row, so a long result is not fetched all at once.
    RecordTree->OnInitNode = [this](TObject*, TVirtualNode*, TVirtualNode* node, bool& hasChildren) {
        hasChildren = false;
        InitNode(node);
    };
    RecordTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const TMARCRec* record = NodeRecord(node);
        // A row without a record leaves the text as the tree passed it in.
        if (!record) return;
        switch (column) {
        case 0: text = PatronName(*record); break;
        case 1: text = Subfield(*record, 111, 'a'); break;
        case 2: text = PatronAddress(*record); break;
        case 3: text = Subfield(*record, 15, 'a'); break;
        }
    };
    // The position line depends on which rows are visible, so it is worked out again after each
    // event here that may have scrolled or resized the list.
    RecordTree->OnFocusChanged = [this](TObject*, TVirtualNode*) { ShowPosition(); };
    RecordTree->OnHeaderClick = [this](TObject*, int) { ShowPosition(); };
    RecordTree->OnDblClick = [this](TObject* sender) { ViewBtnClick(sender); };
    RecordTree->OnResize = [this](TObject*) { ShowPosition(); };
    ViewBtn->OnClick = [this](TObject* sender) { ViewBtnClick(sender); };
    SaveBtn->OnClick = [this](TObject* sender) { SaveBtnClick(sender); };
    CancelBtn->OnClick = [this](TObject* sender) { CancelBtnClick(sender); };
    OnCreate = [this](TObject*) { SetMinSize(kMinWidth, kMinHeight); };
    OnShow = [this](TObject*) {
        // The first row is focused only if none is yet, so showing the form again keeps the user's
        // place. View acts on the focused row and would do nothing without one.
        if (RecordTree->GetRootNodeCount() > 0 && !RecordTree->GetFocusedNode()) {
            RecordTree->SetFocusedNode(RecordTree->GetRoot(0));
            RecordTree->SetSelected(RecordTree->GetRoot(0), true);
        }
        RecordTree->SetFocus();
        ShowPosition();
    };
    OnClose = [this](TObject*, TCloseAction& action) {
        // The modal list is freed by its caller.
        if (!IsModal()) action = TCloseAction::caFree;
    };
}

// The rows hold copies of their records, so they may outlive the search.
TPatronResultsForm::~TPatronResultsForm() = default;

// Joins subfields a, h and m of field 100: "Reader", "Ann" and "B." give "Reader, Ann B.". Empty
// parts bring no separator with them.
std::string TPatronResultsForm::PatronName(const TMARCRec& record)
{
    std::string name = Subfield(record, 100, 'a');
    const std::string forename = Subfield(record, 100, 'h');
    const std::string middle = Subfield(record, 100, 'm');
    if (!forename.empty()) name += ", " + forename;
    if (!middle.empty()) name += " " + middle;
    return name;
}

std::string TPatronResultsForm::PatronAddress(const TMARCRec& record)
{
    std::string text;
    // The parts of field 270 appear in this order with single blanks between them; empty ones are
    // skipped, so no double blanks arise.
    for (char code : {'a', 'b', 'd', 'e'}) {
        const std::string part = Subfield(record, 270, code);
        if (part.empty()) continue;
        if (!text.empty()) text += ' ';
        text += part;
    }
    return text;
}

void TPatronResultsForm::InitNode(TVirtualNode* node)
{
    if (!results_) return;
    // Tree rows count from 0 and search records from 1, so row 0 asks for record 1.
    const int position = node->Index() + 1;
    TXarRecord* record = results_->GetRecord(position);
    if (!record) {
        RecordTree->BeginUpdate();
        // Fetches a block starting at this row, so that the rows after it usually find their
        // records already there. The tree's updates are held back meanwhile.
        results_->FetchRange(position, kFetchCount);
        record = results_->GetRecord(position);
        RecordTree->EndUpdate();
    }
    TMARCRec* marc = record ? record->GetMARCRecord() : nullptr;
    // The row keeps a clone, not the search's own record. If the fetch brought nothing, Data stays
    // empty and the row shows no text of its own.
    if (marc) node->Data = TRowRecord(marc->Clone().release(), TPartialRelease());
}

TMARCRec* TPatronResultsForm::NodeRecord(TVirtualNode* node) const
{
    if (!node) return nullptr;
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so a row without a record simply returns null.
    const auto* record = std::any_cast<TRowRecord>(&node->Data);
    return record ? record->get() : nullptr;
}

void TPatronResultsForm::SetResults(const std::shared_ptr<ISearchManager>& results)
{
    results_ = results;
    // The connection comes from the search itself and is needed later by View. Without a search
    // the form keeps the connection it had.
    if (TAPISearch* search = results_ ? results_->GetSearch() : nullptr)
        SetConnection(dynamic_cast<TConnection*>(search->GetConnection().GetConnectionObject()));
    TermLabel->SetCaption(results_ ? results_->GetQueryText() : std::string());
    // Setting the count to 0 first drops the old rows together with their record copies. Otherwise
    // rows kept from an earlier search could go on showing its patrons.
    RecordTree->SetRootNodeCount(0);
    RecordTree->SetRootNodeCount(results_ ? results_->GetCount() : 0);
    ShowPosition();
}

// Call this after the form is built and before it is shown. The manager is shared, so it stays
// alive as long as the form may need it; fromEditor decides whether Cancel reports back to it.
void TPatronResultsForm::SetDuplicateMode(std::shared_ptr<INewPatronManager> manager, bool fromEditor)
{
    manager_ = std::move(manager);
    fromEditor_ = fromEditor;
    TermLabel->Hide();
    PositionLabel->Hide();
    DuplicateMessageLabel->SetCaption(GetComponentMessage(this, DuplicateMessage->GetName()));
    DuplicateMessageLabel->Show();
    ViewBtn->Hide();
    SaveBtn->Show();
    // Enter now means Save, while Escape still goes to Cancel.
    SaveBtn->SetDefault(true);
    SaveBtn->BringToFront();
}

TPatronResultsForm* TPatronResultsForm::ShowResults(const std::shared_ptr<ISearchManager>& results)
{
    auto* form = Create<TPatronResultsForm>(&Application());
    form->SetResults(results);
    form->SetWindowState(TWindowState::wsNormal);
    form->ViewBtn->BringToFront();
    form->Show();
    return form;
}

// Returns only once the user has decided. The decision is not a return value: it reaches the
// caller through the manager.
void TPatronResultsForm::ShowDuplicates(const std::shared_ptr<ISearchManager>& results,
                                        std::shared_ptr<INewPatronManager> manager, bool fromEditor)
{
    auto* form = Create<TPatronResultsForm>(&Application());
    form->SetResults(results);
    form->SetDuplicateMode(std::move(manager), fromEditor);
    form->ShowModal();
    TComponent::Free(form);
}

void TPatronResultsForm::ShowPosition()
{
    const int count = RecordTree->GetRootNodeCount();
    int first = 0, last = 0;
    if (count > 0) {
        const TRect client = RecordTree->GetClientRect();
        // Finds the visible range by asking which rows lie just inside the top and bottom edges.
        // With 50 records and rows 4 to 13 in view the line reads "Titles 5 - 14 / 50".
        TVirtualNode* top = RecordTree->GetNodeAt(2, 2);
        TVirtualNode* bottom = RecordTree->GetNodeAt(2, client.Bottom - 2);
        first = top ? top->Index() + 1 : 1;
        // A list too short to fill the window has no row at the bottom edge, so the last row is
        // the count: 3 records give "Titles 1 - 3 / 3". With no rows both numbers are 0.
        last = bottom ? bottom->Index() + 1 : count;
    }
    PositionLabel->SetCaption("Titles " + std::to_string(first) + " - " + std::to_string(last) + " / " +
                              std::to_string(results_ ? results_->GetCount() : 0));
}

void TPatronResultsForm::ViewBtnClick(TObject*)
{
    // Double-clicking a row also ends up here, so the mode is checked even though the View button
    // is hidden for duplicates.
    if (IsDuplicateMode()) return;
    TMARCRec* record = NodeRecord(RecordTree->GetFocusedNode());
    if (!record) return;
    GetOPACWindows().ShowPatronByRecordNumber(GetConnection(), TMARCGeneralAdapter::GetControlNumber(record));
}

void TPatronResultsForm::SaveBtnClick(TObject*)
{
    if (!manager_) return;
    // Closing a form that is not modal has it freed, so the manager is held in a local variable
    // and no member is touched after Close.
    const auto manager = manager_;
    manager->Save();
    if (IsModal())
        SetModalResult(mrOk);
    else
        Close();
    // Reported last, after Save has run and the form has been told to close.
    manager->SetSaved(true);
}

void TPatronResultsForm::CancelBtnClick(TObject*)
{
    // Must come before closing, as it still uses the form's members. Outside the editor the
    // manager is not told about the cancel.
    if (manager_ && fromEditor_) manager_->SetSaved(false);
    if (IsModal())
        SetModalResult(mrCancel);
    else
        Close();
}

}  // namespace halvex
