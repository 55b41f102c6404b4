/*
 * Splits the received copies of one order line among the libraries of its distribution groups. The
 * constructor builds the controls and wires the tree's callbacks; SetupDistribution must then bind
 * a line and load a private list of entries, on which the other methods work. A tree row and a
 * list entry share one index, so cell text, check marks and edits go straight from node to entry.
 * SetSelected and SetDistributed change an entry and keep DistributedTotal in step, and
 * SaveButtonClick compares that total with the received quantity before the line gets a copy of
 * the list.
 */
#include "client/acqz/receipts/receipt_distribution_form.h"

#include <cctype>
#include <utility>

#include "client/acqz/receipts/receipt_enter_tree.h"
#include "client/acqz/receipts/receipt_form_parts.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kDistributionUnit = "TReceiptDistributionForm";

std::string RdfUnitText(const char* key, const char* english)
{
    return receipt_parts::UnitText(kDistributionUnit, key, english);
}

// The text as a quantity: 0 when it is none.
int RdfQuantity(const std::string& text)
{
    // Nine digits at most keep the largest value, 999999999, within an int, so std::stoi cannot
    // throw. A ten-digit text counts as 0.
    if (text.empty() || text.size() > 9) return 0;
    // One sign, blank or letter makes the whole text 0: "3x" gives 0, not 3. The cast is needed
    // because isdigit is undefined for negative char values.
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    return std::stoi(text);
}

}  // namespace

TReceiptDistributionForm::TReceiptDistributionForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("ReceiptDistributionForm");
    SetCaption("Receipt Distribution");
    SetPosition(TPosition::poScreenCenter);
    const auto label = [this](const char* name, const char* caption) { return receipt_parts::Label(this, name, caption); };
    GroupLabel = label("GroupLabel", "Selected Distribution Groups:");
    SelectedGroupsListBox = new TListBox(this);
    SelectedGroupsListBox->SetName("SelectedGroupsListBox");
    SelectedGroupsListBox->SetEnabled(false);
    SelectedGroupsListBox->SetMinSize(180, 60);
    QuantitiesGroupBox = new TGroupBox(this);
    QuantitiesGroupBox->SetName("QuantitiesGroupBox");
    QuantitiesGroupBox->SetCaption("Quantities");
    auto* orderedCaption = label("OrderedCaption", "Total Ordered:");
    OrderedLabel = label("OrderedLabel", "0");
    auto* receivedCaption = label("ReceivedCaption", "Total Received:");
    ReceivedLabel = label("ReceivedLabel", "0");
    auto* distributedCaption = label("DistributedCaption", "Total Distributed:");
    DistributedLabel = label("DistributedLabel", "0");
    SelectLibraryGrid = new TReceiptEnterTree(this);
    SelectLibraryGrid->SetName("SelectLibraryGrid");
    SelectLibraryGrid->SetRowSelect(true);
    SelectLibraryGrid->SetCheckboxes(true);
    SelectLibraryGrid->AddColumn("", 30);
    SelectLibraryGrid->AddColumn("Group", 140);
    SelectLibraryGrid->AddColumn("Libraries", 160);
    SelectLibraryGrid->AddColumn("Ordered", 70);
    SelectLibraryGrid->AddColumn("Distributed", 80);
    SelectLibraryGrid->SetMinSize(480, 160);
    // Cells are filled from the entries on request, so a changed entry needs only InvalidateNode
    // to be shown anew.
    SelectLibraryGrid->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        text = CellText(node->Index(), column);
    };
    SelectLibraryGrid->OnChecked = [this](TObject*, TVirtualNode* node) {
        // Check changes that come from SetupDistribution filling the tree are ignored. Passed on,
        // an unticked row would have its loaded quantity zeroed by SetSelected.
        if (loading_) return;
        SetSelected(node->Index(), SelectLibraryGrid->GetCheckState(node) == 1);
    };
    SelectLibraryGrid->OnEditing = [this](TObject*, TVirtualNode* node, int column, bool& allowed) {
        // Only the distributed quantity of a ticked row can be edited, and only in edit mode.
        // entries_ is null until SetupDistribution has run, so it is tested before the index.
        allowed = Editable && column == colDistributed && entries_ && node->Index() < entries_->GetCount() &&
                  entries_->GetDist(node->Index()).Selected;
    };
    SelectLibraryGrid->OnCreateEditor = [this](TObject*, TVirtualNode* node, int column) -> TControl* {
        // One edit control is made on first use and then serves every row.
        if (!editor_) {
            editor_ = new TEdit(this);
            // Digits and backspace only.
            editor_->OnKeyPress = [](TObject*, char32_t& key) {
                // Enter (13) and Escape (27) pass as well; a key set to 0 is swallowed.
                if (key != 8 && key != 13 && key != 27 && (key < '0' || key > '9')) key = 0;
            };
        }
        // The reused control still holds the text of the last edit, so the current quantity is
        // loaded at each opening.
        editor_->SetText(CellText(node->Index(), column));
        return editor_;
    };
    SelectLibraryGrid->OnEndEdit = [this](TObject*, TVirtualNode* node, int, TControl* editor, bool accepted) {
        // A cancelled edit leaves the entry as it was. The text needs no check here, since
        // SetDistributed counts anything that is not a number as 0.
        if (accepted && editor == editor_) SetDistributed(node->Index(), editor_->GetText());
    };
    // A digit typed on a selected row starts its quantity, F2 edits it;
    // Enter saves.
    SelectLibraryGrid->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        TVirtualNode* node = SelectLibraryGrid->GetFocusedNode();
        if (!node || shift || SelectLibraryGrid->IsEditing()) return;
        if (key == vk::F2) {
            SelectLibraryGrid->EditNode(node, colDistributed);
            key = 0;
        } else if (key >= '0' && key <= '9') {
            const std::string digit(1, static_cast<char>(key));
            key = 0;
            // The key is already taken, so when the row refuses the edit the digit is dropped and
            // goes nowhere else.
            if (!SelectLibraryGrid->EditNode(node, colDistributed) || !editor_) return;
            // The digit replaces the quantity the editor was opened with, and the caret goes
            // behind it: typing 1 and 2 over a 5 gives 12, not 512.
            editor_->SetText(digit);
            editor_->SetSelStart(1);
        } else if (key == vk::Return && SaveButton->GetEnabled()) {
            key = 0;
            SaveButtonClick();
        }
    };
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->SetDefault(true);
    SaveButton->OnClick = [this](TObject*) { SaveButtonClick(); };
    PrintButton = new TButton(this);
    PrintButton->SetName("PrintButton");
    PrintButton->SetCaption("Print");
    PrintButton->OnClick = [this](TObject*) { PrintButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    DistributedQuantity = new TMessageString(this, "DistributedQuantity",
                                             "The distributed quantity cannot exceed the received quantity.");
    ChangesNotSaved = new TMessageString(
        this, "ChangesNotSaved",
        "You cannot change the Distribution for locations that are not selected.  Your changes will not be saved.");

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    auto& groups = top.AddColumn();
    groups.Add(GroupLabel);
    groups.Add(SelectedGroupsListBox, 1);
    top.Add(QuantitiesGroupBox);
    auto& grid = QuantitiesGroupBox->SetGridLayout();
    grid.Add(orderedCaption, 0, 0);
    grid.Add(OrderedLabel, 0, 1);
    grid.Add(receivedCaption, 1, 0);
    grid.Add(ReceivedLabel, 1, 1);
    grid.Add(distributedCaption, 2, 0);
    grid.Add(DistributedLabel, 2, 1);
    column.Add(SelectLibraryGrid, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(PrintButton);
    buttons.Add(CancelButton);
    SetMinSize(520, 340);
}

TReceiptDistributionForm::~TReceiptDistributionForm() = default;

// The key handler does nothing without a focused node, so the first row gets the focus before the
// window appears. An empty list has no such row and is skipped.
void TReceiptDistributionForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    SetActiveControl(SelectLibraryGrid);
    if (TVirtualNode* first = SelectLibraryGrid->GetFirst()) {
        SelectLibraryGrid->SetFocusedNode(first);
        SelectLibraryGrid->SetSelected(first, true);
    }
}

// Binds the window to a line and rebuilds all it shows. The line is kept by pointer and must stay
// alive while the window is used; the note, vendor and order values are stored for printing.
void TReceiptDistributionForm::SetupDistribution(TXarReceiptLineItemRec& line, bool editable,
                                                 const std::string& vendorNoteText, int32_t vendorId,
                                                 const std::string& poText)
{
    line_ = &line;
    Editable = editable;
    VendorNoteText = vendorNoteText;
    VendorId = vendorId;
    POText = poText;
    // A line without a distribution gets an empty list, so entries_ is set from here on and the
    // loops below need no null test.
    entries_ = line.GetDistribution() ? TXarReceiptGroupDistList::CreateCopy(line.GetDistribution())
                                      : std::make_unique<TXarReceiptGroupDistList>();
    SetCaption(editable ? RdfUnitText("EditDistribution", "Edit Distribution Groups")
                        : RdfUnitText("ViewDistribution", "View Distribution Groups"));
    SaveButton->SetEnabled(editable);
    PrintButton->SetEnabled(editable);
    SelectLibraryGrid->SetEnabled(editable);
    OrderedLabel->SetCaption(std::to_string(line.QuantityOrdered));
    ReceivedLabel->SetCaption(std::to_string(line.GetQuantityReceived()));
    SelectedGroupsListBox->GetItems().Clear();
    // One nonzero distributed quantity is enough to treat the list as already worked on, and its
    // figures are then kept.
    bool fresh = true;
    for (int i = 0; i < entries_->GetCount(); ++i)
        if (entries_->GetDist(i).DistributedQuantity != 0) fresh = false;
    TConnection* connection = GetConnection();
    for (int i = 0; i < entries_->GetCount(); ++i) {
        TXarReceiptGroupDist& entry = entries_->GetDist(i);
        if (connection) {
            TAcquisitionsParameters parameters(connection);
            entry.GroupName = parameters.GetListName(entry.GroupCode);
            const int row = parameters.IndexOfListCode(entry.GroupCode);
            // A library code is looked up within its group's row, so an unknown group also leaves
            // the library name empty.
            const int sub = row >= 0 ? parameters.IndexOfSubCode(row, entry.LibraryCode) : -1;
            entry.LibraryName = sub >= 0 ? parameters.GetSubName(row, sub) : std::string();
        }
        entry.Selected = entry.OrderedQuantity > 0;
        // A fresh list proposes what was ordered: 3 and 2 ordered start with a total of 5, even
        // when only 3 were received.
        if (fresh && entry.Selected) entry.DistributedQuantity = entry.OrderedQuantity;
        // A library with nothing ordered may hold copies from an earlier distribution. Its box
        // must be ticked, or saving would zero that quantity.
        if (editable && !fresh && entry.DistributedQuantity > 0) entry.Selected = true;
        // Only neighbouring entries are compared, so a group is listed once as long as its entries
        // stand together.
        if (i == 0 || entry.GroupCode != entries_->GetDist(i - 1).GroupCode)
            SelectedGroupsListBox->GetItems().Add(entry.GroupName);
    }
    Recount();
    loading_ = true;
    SelectLibraryGrid->Clear();
    // Makes one root node per entry; the check states below and the callbacks rely on node i
    // standing for entry i.
    SelectLibraryGrid->SetRootNodeCount(entries_->GetCount());
    for (int i = 0; i < entries_->GetCount(); ++i)
        SelectLibraryGrid->SetCheckState(SelectLibraryGrid->GetRoot(i), entries_->GetDist(i).Selected ? 1 : 0);
    loading_ = false;
}

// Serves both the drawing of the tree and the starting text of the editor. The checkbox column, an
// index outside the list and a window not yet set up give an empty text.
std::string TReceiptDistributionForm::CellText(int entry, int column) const
{
    if (!entries_ || entry < 0 || entry >= entries_->GetCount()) return "";
    const TXarReceiptGroupDist& dist = entries_->GetDist(entry);
    switch (column) {
    case colGroup:
        return dist.GroupName;
    case colLibraries:
        return dist.LibraryName;
    case colOrdered:
        return std::to_string(dist.OrderedQuantity);
    case colDistributed:
        return std::to_string(dist.DistributedQuantity);
    default:
        return "";
    }
}

// Sums every entry, ticked or not, which is why SetSelected zeroes a quantity before calling it.
// entries_ must be set.
void TReceiptDistributionForm::Recount()
{
    DistributedTotal = 0;
    for (int i = 0; i < entries_->GetCount(); ++i) DistributedTotal += entries_->GetDist(i).DistributedQuantity;
    ShowTotal();
}

void TReceiptDistributionForm::ShowTotal() { DistributedLabel->SetCaption(std::to_string(DistributedTotal)); }

// Unticking zeroes the quantity, and ticking again does not bring it back. The tree's own check
// box is not changed here.
void TReceiptDistributionForm::SetSelected(int entry, bool selected)
{
    if (!Editable || !entries_ || entry < 0 || entry >= entries_->GetCount()) return;
    TXarReceiptGroupDist& dist = entries_->GetDist(entry);
    dist.Selected = selected;
    if (!selected) dist.DistributedQuantity = 0;
    Recount();
    SelectLibraryGrid->InvalidateNode(SelectLibraryGrid->GetRoot(entry));
}

void TReceiptDistributionForm::SetDistributed(int entry, const std::string& text)
{
    if (!Editable || !entries_ || entry < 0 || entry >= entries_->GetCount()) return;
    TXarReceiptGroupDist& dist = entries_->GetDist(entry);
    const int quantity = RdfQuantity(text);
    // The total moves by the difference, so this must come before the entry is overwritten: a
    // total of 5 with an entry going from 3 to 1 becomes 5 + 1 - 3 = 3.
    DistributedTotal += quantity - dist.DistributedQuantity;
    dist.DistributedQuantity = quantity;
    ShowTotal();
    SelectLibraryGrid->InvalidateNode(SelectLibraryGrid->GetRoot(entry));
}

// The line and the window each end up with a list of their own, so further edits here do not show
// in the line.
void TReceiptDistributionForm::GiveLineACopy()
{
    if (line_ && entries_) line_->SetDistribution(TXarReceiptGroupDistList::CreateCopy(entries_.get()));
}

void TReceiptDistributionForm::SaveButtonClick()
{
    if (!line_ || !entries_) return;
    // Only an excess is refused: 5 distributed of 3 received stops here with the window open,
    // while 3 of 3, or fewer, goes on.
    if (line_->GetQuantityReceived() < DistributedTotal) {
        MessageDlg(GetFormMessage(this, DistributedQuantity), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    bool dropped = false;
    for (int i = 0; i < entries_->GetCount(); ++i) {
        TXarReceiptGroupDist& dist = entries_->GetDist(i);
        if (dist.Selected) continue;
        if (dist.DistributedQuantity != 0) dropped = true;
        dist.DistributedQuantity = 0;
    }
    if (dropped) MessageDlg(GetFormMessage(this, ChangesNotSaved), TMsgDlgType::mtInformation, mbOK);
    // The total still holds the quantities just dropped: with 3 and an unticked 2 it goes from 5
    // to 3.
    Recount();
    GiveLineACopy();
    SetModalResult(mrOk);
}

void TReceiptDistributionForm::PrintButtonClick()
{
    if (!line_ || !entries_) return;
    // A copy: what is edited after the print reaches the line only on Save.
    GiveLineACopy();
    // The handler is given the line, not entries_, so the copy has to be handed over first. The
    // window stays open.
    GetReceiptPrintHandler().PrintDistribution(*line_, GetConnection(), VendorNoteText, VendorId, POText);
}

}  // namespace halvex
