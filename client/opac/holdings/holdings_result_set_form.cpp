/*
 * Lists the holdings of a search result in a window, from which one can be viewed or checked in.
 * Rows count from 0 but the search manager's positions from 1, so every access to a record adds
 * one. Records are loaded in pages, the first by ShowList and further ones by MoveFocus before it
 * enters a row; drawing a cell never fetches and leaves an unloaded row blank. The selected row
 * drives the position label and both actions, and the action handlers look its records up again
 * when they run. The form shares ownership of the manager, so the result lives at least as long as
 * the window.
 */
#include "client/opac/holdings/holdings_result_set_form.h"

#include <charconv>

#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/opac_windows.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "components/hint_labels.h"
#include "platform/ui/actions.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

namespace {

constexpr int kFetchCount = 15;
constexpr ui::TKey kKeyUp = 38;
constexpr ui::TKey kKeyDown = 40;

// Gives nullptr when the manager has no search yet or its connection object is of another type.
// The form then still opens, with location numbers in place of names.
TConnection* ConnectionOf(ISearchManager& manager)
{
    TAPISearch* search = manager.GetSearch();
    return search ? dynamic_cast<TConnection*>(search->GetConnection().GetConnectionObject()) : nullptr;
}

// The OPAC record of a position when it has exactly one holdings.
IOPACRecord* SingleHoldingsRecord(ISearchManager* manager, int position)
{
    if (!manager) return nullptr;
    auto* opac = dynamic_cast<IOPACRecord*>(manager->GetRecord(position));
    // A position not loaded yet also ends here, since the cast of a null record is null. A title
    // with two holdings gives nullptr too: its row stays blank and the actions do nothing on it.
    return opac && opac->GetHoldingsCount() == 1 ? opac : nullptr;
}

}  // namespace

THoldingsResultSetForm::THoldingsResultSetForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("HoldingsResultSetForm");
    SetCaption("Holdings List");
    SetBorderStyle(ui::TFormBorderStyle::bsSingle);
    SetPosition(ui::TPosition::poScreenCenter);
    SetKeyPreview(true);
    TermLabel = new TEllipsisLabel(this);
    TermLabel->SetName("TermLabel");
    PositionLabel = new ui::TLabel(this);
    PositionLabel->SetName("PositionLabel");
    RecordTree = new ui::TStringTree(this);
    RecordTree->SetName("RecordTree");
    RecordTree->AddColumn("Control Number", 125);
    RecordTree->AddColumn("Location", 180);
    RecordTree->SetHeaderVisible(true);
    RecordTree->SetRowSelect(true);
    RecordTree->SetMultiSelect(true);
    // Texts are not stored in the tree but asked for at each drawing, so a row fetched later shows
    // its data once it is redrawn.
    RecordTree->OnGetText = [this](TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text = node ? CellText(node->Index(), column) : "";
    };
    // The focus can move before the selection follows, and GetSelectedRow depends on both.
    // ShowList and MoveFocus therefore update the label and actions again after selecting.
    RecordTree->OnFocusChanged = [this](TObject*, ui::TVirtualNode*) {
        UpdatePositionLabel();
        UpdateActions();
    };
    RecordTree->OnKeyDown = [this](TObject*, ui::TKey& key, ui::TShiftState shift) {
        if (key != kKeyUp && key != kKeyDown) return;
        MoveFocus(key == kKeyUp ? -1 : 1, (shift & ui::ssShift) != 0);
        // Setting the key to 0 consumes it, so the tree does not move the focus a second time.
        // This also holds at the first and last row, where MoveFocus does nothing.
        key = 0;
    };
    Actions = new ui::TActionList(this);
    ViewAction = new ui::TAction(this);
    ViewAction->SetName("ViewAction");
    ViewAction->SetCaption("View");
    ViewAction->SetActionList(Actions);
    ViewAction->OnExecute = [this](TObject*) { ViewActionExecute(); };
    CheckInAction = new ui::TAction(this);
    CheckInAction->SetName("CheckInAction");
    CheckInAction->SetCaption("Check In");
    CheckInAction->SetActionList(Actions);
    CheckInAction->OnExecute = [this](TObject*) { CheckInActionExecute(); };
    ViewBtn = new ui::TButton(this);
    ViewBtn->SetName("ViewBtn");
    ViewBtn->SetAction(ViewAction);
    CheckInBtn = new ui::TButton(this);
    CheckInBtn->SetName("CheckInBtn");
    CheckInBtn->SetAction(CheckInAction);

    auto& column = SetColumnLayout();
    column.Add(TermLabel);
    column.Add(RecordTree, 1);
    auto& bottom = column.AddRow();
    bottom.Add(PositionLabel);
    bottom.AddStretch();
    bottom.Add(ViewBtn);
    bottom.Add(CheckInBtn);
    SetBounds(0, 0, 360, 380);
    // Closing the window destroys the form, so a pointer returned by ShowList must not be used
    // after that.
    OnClose = [](TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

THoldingsResultSetForm::~THoldingsResultSetForm() = default;

// A null manager gives an empty list. If fetching or filling throws a standard exception, the
// half-made form is released and the caller gets nullptr; otherwise the form is already shown on
// return.
THoldingsResultSetForm* THoldingsResultSetForm::ShowList(const std::shared_ptr<ISearchManager>& manager)
{
    auto* form = ui::Create<THoldingsResultSetForm>(&ui::Application());
    try {
        form->manager_ = manager;
        form->SetConnection(manager ? ConnectionOf(*manager) : nullptr);
        form->SetWindowState(ui::TWindowState::wsNormal);
        const int count = manager ? manager->GetCount() : 0;
        // The first page is there before any row is made.
        if (count > 0) form->EnsureRowFetched(0);
        form->RecordTree->Clear();
        // There is a row for every hit, loaded or not: with 200 hits the tree has 200 rows
        // although only one page was requested.
        form->RecordTree->SetRootNodeCount(count);
        // Null for an empty result. Nothing is selected then, the label reads "0 / 0" and both
        // actions are disabled.
        if (ui::TVirtualNode* first = form->RecordTree->GetRoot(0)) {
            form->RecordTree->SetFocusedNode(first);
            form->RecordTree->SetSelected(first, true);
        }
        form->TermLabel->SetCaption(manager && manager->GetSearch() ? manager->GetSearch()->GetQueryText() : "");
        form->UpdatePositionLabel();
        form->UpdateActions();
        form->Show();
        return form;
    } catch (const std::exception&) {
        form->Release();
        return nullptr;
    }
}

// The caller does not get ownership of the record and has to clone it to hand it on, as
// CheckInActionExecute does.
TMARCRec* THoldingsResultSetForm::GetBibRecord(int row) const
{
    IOPACRecord* opac = SingleHoldingsRecord(manager_.get(), row + 1);
    return opac ? opac->GetMARCRecord() : nullptr;
}

TMARCRec* THoldingsResultSetForm::GetHoldingsRecord(int row) const
{
    IOPACRecord* opac = SingleHoldingsRecord(manager_.get(), row + 1);
    if (!opac) return nullptr;
    TXarRecord* holdings = opac->GetHoldingsRecord(1);
    return holdings ? holdings->GetMARCRecord() : nullptr;
}

// Asks the server only when the row's record is missing, and then for a page starting at that row:
// row 15 requests 15 records from position 16. Rows outside the result are ignored.
void THoldingsResultSetForm::EnsureRowFetched(int row)
{
    if (!manager_ || row < 0 || row >= manager_->GetCount()) return;
    if (!manager_->GetRecord(row + 1)) manager_->FetchRange(row + 1, kFetchCount);
}

std::string THoldingsResultSetForm::CellText(int row, int column) const
{
    TMARCRec* holdings = GetHoldingsRecord(row);
    if (!holdings) return "";
    if (column == 0) {
        const TMARCTag* control = holdings->FindTag(1, 0);
        return control ? control->GetData() : "";
    }
    const TMARCTag* location = holdings->FindTag(852, 0);
    const std::string text = location ? location->GetSubfield('b', 0) : "";
    int32_t number = 0;
    // The whole subfield must be a number that fits 32 bits. "10000" is looked up, while "10000x"
    // stops before the end of the text and leaves the cell blank.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return "";
    TConnection* connection = GetConnection();
    if (!connection) return text;
    const std::string name = connection->GetCirculationParameters().GetLocationName(number);
    // A location unknown to the circulation parameters shows its number, so the cell is not
    // mistaken for a missing location.
    return name.empty() ? text : name;
}

// Several rows can be selected, but the actions work on one. The focused row wins if it is
// selected: with rows 2 and 5 selected and the focus on 5, this gives 5. Otherwise it is the first
// selected row, or -1 without a selection.
int THoldingsResultSetForm::GetSelectedRow() const
{
    const std::vector<ui::TVirtualNode*> selected = RecordTree->GetSelectedNodes();
    if (ui::TVirtualNode* focused = RecordTree->GetFocusedNode(); focused && RecordTree->GetSelected(focused))
        return focused->Index();
    return selected.empty() ? -1 : selected.front()->Index();
}

void THoldingsResultSetForm::UpdatePositionLabel()
{
    const int count = manager_ ? manager_->GetCount() : 0;
    char text[64];
    // Without a selection the row is -1, so the label shows position 0.
    std::snprintf(text, sizeof text, "Holdings Record: %d / %d", GetSelectedRow() + 1, count);
    PositionLabel->SetCaption(text);
}

void THoldingsResultSetForm::UpdateActions()
{
    // Tests only for a selection, not for a loaded record, which is why the handlers check their
    // records themselves.
    const bool selected = GetSelectedRow() >= 0;
    ViewAction->SetEnabled(selected);
    CheckInAction->SetEnabled(selected);
}

void THoldingsResultSetForm::MoveFocus(int step, bool extend)
{
    ui::TVirtualNode* focused = RecordTree->GetFocusedNode();
    if (!focused) return;
    const int target = focused->Index() + step;
    if (target < 0 || target >= RecordTree->GetRootNodeCount()) return;
    // The record is fetched before its row is shown.
    const bool missing = manager_ && !manager_->GetRecord(target + 1);
    EnsureRowFetched(target);
    ui::TVirtualNode* next = RecordTree->GetRoot(target);
    RecordTree->SetFocusedNode(next);
    if (!extend) RecordTree->ClearSelection();
    // With Shift the row being left stays selected: from row 3, Shift+Down selects 3 and 4, while
    // Down alone selects only 4.
    RecordTree->SetSelected(focused, extend);
    RecordTree->SetSelected(next, true);
    if (missing) RecordTree->Refresh();
    RecordTree->InvalidateNode(focused);
    RecordTree->InvalidateNode(next);
    RecordTree->ScrollIntoView(next);
    UpdatePositionLabel();
    UpdateActions();
}

// Drops everything up to and including the first "ovel", whose length is the 4 added: "ovel123"
// becomes "123". Data without it is returned whole, and a record without an 001 gives an empty
// string.
std::string THoldingsResultSetForm::ControlNumberOf(const TMARCRec& holdings)
{
    const TMARCTag* control = holdings.FindTag(1, 0);
    const std::string data = control ? control->GetData() : "";
    const size_t ovel = data.find("ovel");
    return ovel == std::string::npos ? data : data.substr(ovel + 4);
}

void THoldingsResultSetForm::ViewActionExecute()
{
    const int row = GetSelectedRow();
    TMARCRec* holdings = row >= 0 ? GetHoldingsRecord(row) : nullptr;
    // The action can be enabled on a row whose record is not loaded or has several holdings;
    // nothing happens then.
    if (!holdings || !GetConnection()) return;
    ShowHoldingsRecord(*GetConnection(), ControlNumberOf(*holdings), false);
}

void THoldingsResultSetForm::CheckInActionExecute()
{
    const int row = GetSelectedRow();
    TMARCRec* bib = row >= 0 ? GetBibRecord(row) : nullptr;
    TMARCRec* holdings = row >= 0 ? GetHoldingsRecord(row) : nullptr;
    if (!bib || !holdings) return;
    // The check-in gets clones, so it does not depend on records that can vanish with this list
    // and its search.
    GetOPACWindows().ShowSerialsCheckIn(GetConnection(), bib->Clone(), holdings->Clone());
}

}  // namespace halvex
