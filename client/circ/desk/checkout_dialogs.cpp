// The check-out window's two small dialogs: "Blocks", the patron's blocks
// to override or not, and "Check Out: Number of Pieces".

#include "client/circ/desk/checkout_form.h"

#include <algorithm>

#include "client/circ/desk/checkout_form_internal.h"
#include "client/circ/desk/circ_desk_texts.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;
using namespace checkout_form_internal;

// ------------------------------------------------------------------ Blocks

TBlockDisplayForm::TBlockDisplayForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BlockDisplayForm");
    SetCaption("Blocks");
    SetPosition(TPosition::poScreenCenter);
    SetBounds(0, 0, 366, 204);
    SetMinSize(366, 204);
    BlocksMemo = new TMemo(this);
    BlocksMemo->SetName("BlocksMemo");
    BlocksMemo->SetParent(this);
    BlocksMemo->SetReadOnly(true);
    BlocksMemo->SetScrollBars(TScrollStyle::ssVertical);
    BlocksMemo->SetBounds(8, 8, 350, 150);
    // Attached before the two buttons that are built on it. The keeper has no list to fill until
    // ShowBlocks gives it one.
    scanKeeper_.Attach(*this);
    OverrideBtn = new TScanProofButton(this, scanKeeper_);
    OverrideBtn->SetName("OverrideBtn");
    OverrideBtn->SetParent(this);
    OverrideBtn->SetCaption("Override");
    OverrideBtn->SetDefault(true);
    // ShowBlocks hands the modal result to its caller: 1 from Override, 2 from Cancel.
    OverrideBtn->SetModalResult(static_cast<TModalResult>(1));
    OverrideBtn->SetBounds(196, 168, 75, 25);
    CancelBtn = new TScanProofButton(this, scanKeeper_);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetParent(this);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(static_cast<TModalResult>(2));
    CancelBtn->SetBounds(283, 168, 75, 25);
    BlocksPopupMenu = new TPopupMenu(this);
    BlocksPopupMenu->SetName("BlocksPopupMenu");
    NewMenuItem(BlocksPopupMenu, this, "WhatsThisMenuItem", "What's This?");
    SetPopupMenu(BlocksPopupMenu);
    // The focus starts on Override each time the dialog is shown, not in the read-only memo.
    OnShow = [this](TObject*) { SetActiveControl(OverrideBtn); };
}

// Shows the blocks and waits for the answer. With keptScans given, barcodes scanned while the
// dialog is up are collected in the caller's list; with nullptr the dialog behaves as an ordinary
// one.
int TBlockDisplayForm::ShowBlocks(const std::vector<std::string>& blocks, bool playSound,
                                  std::vector<std::string>* keptScans)
{
    // The form can be shown more than once, so the blocks of the time before are removed first.
    BlocksMemo->GetLines().Clear();
    for (const std::string& block : blocks) BlocksMemo->GetLines().Add(block);
    if (playSound) PlayAsteriskSound();
    // Kept scans: Override is no default a scan's Return could press.
    scanKeeper_.Keep = keptScans;
    OverrideBtn->SetDefault(keptScans == nullptr);
    const int result = static_cast<int>(ShowModal());
    // The list belongs to the caller and may be gone after this call, so the pointer is dropped.
    // The default button is restored for the next showing.
    scanKeeper_.Keep = nullptr;
    OverrideBtn->SetDefault(true);
    return result;
}

// Leaves no blocks on display and closes the dialog when the connection is gone.
void TBlockDisplayForm::ConnectionLost()
{
    BlocksMemo->GetLines().Clear();
    Close();
}

// ------------------------------------------------------------------ Pieces

TPiecesCheckOutForm::TPiecesCheckOutForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PiecesCheckOutForm");
    SetCaption("Check Out: Number of Pieces");
    SetPosition(TPosition::poScreenCenter);
    SetFixedSize(330, 190);
    PiecesLabel = NewLabel(this, this, "PiecesLabel", "Number of pieces to be checked out:", 8, 12, 210);
    PiecesEdit = new TMaskEdit(this);
    PiecesEdit->SetName("PiecesEdit");
    PiecesEdit->SetParent(this);
    PiecesEdit->SetText("1");
    PiecesEdit->SetBounds(222, 8, 60, 23);
    PiecesLabel->SetFocusControl(PiecesEdit);
    PiecesUpDown = new TUpDown(this);
    PiecesUpDown->SetName("PiecesUpDown");
    PiecesUpDown->SetParent(this);
    PiecesUpDown->SetBounds(283, 8, 17, 23);
    // The lower bound is fixed at one; the upper bound depends on the item and is set in Prepare.
    PiecesUpDown->SetMin(1);
    PiecesUpDown->SetPosition(1);
    PiecesUpDown->SetWrap(false);
    PiecesUpDown->SetAssociate(PiecesEdit);
    ItemNotesMemo = new TMemo(this);
    ItemNotesMemo->SetName("ItemNotesMemo");
    ItemNotesMemo->SetParent(this);
    ItemNotesMemo->SetMaxLength(2000);
    ItemNotesMemo->SetScrollBars(TScrollStyle::ssVertical);
    ItemNotesMemo->SetBounds(8, 40, 314, 100);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetParent(this);
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->SetBounds(166, 152, 75, 25);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(static_cast<TModalResult>(2));
    CancelButton->SetBounds(247, 152, 75, 25);
    // OK has no modal result of its own, unlike Cancel. OKButtonClick sets it after checking the
    // number, so a number that is too high leaves the dialog open.
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    // Digits and Backspace only; Enter is the default button's.
    PiecesEdit->OnKeyPress = [](TObject*, char32_t& key) {
        if (key != U'\b' && key != U'\r' && (key < U'0' || key > U'9')) key = 0;
    };
    OnShow = [this](TObject*) { SetActiveControl(PiecesEdit); };
}

// To be called after Pieces and Notes are filled in and before the dialog is shown. Pieces serves
// as both the limit and the proposed number: 3 offers 3 of at most 3, and 0 is raised to 1.
void TPiecesCheckOutForm::Prepare()
{
    maximum_ = std::max(Pieces, 1);
    PiecesUpDown->SetMax(maximum_);
    PiecesUpDown->SetPosition(maximum_);
    PiecesEdit->SetText(std::to_string(maximum_));
    ItemNotesMemo->SetText(Notes);
}

void TPiecesCheckOutForm::OKButtonClick(TObject*)
{
    // The box can also be left empty, which counts as 0.
    const std::string text = TrimDeskInput(PiecesEdit->GetText());
    const int number = text.empty() ? 0 : std::atoi(text.c_str());
    // With a maximum of 3, entering 4 gives the message and puts the cursor back in the box, with
    // Pieces and Notes untouched; 2 goes through.
    if (number > maximum_) {
        MessageDlg(NumberExceeds, TMsgDlgType::mtInformation, mbOK);
        PiecesEdit->SetFocus();
        return;
    }
    // The fields that brought the values in also take the answer out. They change only on OK, so
    // after Cancel they still hold what the caller set.
    Pieces = number;
    Notes = ItemNotesMemo->GetText();
    SetModalResult(static_cast<TModalResult>(1));
}

}  // namespace halvex
