/*
 * Takes barcodes typed singly or as a range, refuses those already listed, and keeps the list box
 * and the text in barcodes_ in step. Edits and list clicks lead to UpdateBarcodeActions, which
 * enables the three actions; the buttons and Enter do their work through those actions. Each add
 * or remove ends in RebuildBarcodes, without which Barcodes() would still return the old text,
 * while SetBarcodes goes the other way, from text to list. Duplicates are found on the digits
 * BarcodeValue returns.
 */
#include "client/acqz/shipments/acq_barcodes_frame.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shipments/receipt_barcode_builder.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Empty text needs its own test because all_of is true for no characters. Signs, spaces and
// letters fail.
bool IsBarcodeDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A barcode's numeric value as its digits without leading zeros; a text
// that is no number has none.
std::optional<std::string> BarcodeValue(const std::string& text)
{
    if (!IsBarcodeDigits(text)) return std::nullopt;
    // "0102" gives "102". A text of zeros alone has no other digit to start at and gives "0", so
    // "0" and "000" count as the same barcode.
    const std::string::size_type first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : text.substr(first);
}

// Both texts must come from BarcodeValue: without leading zeros the longer number is the greater
// one, and at equal length text order is number order. Thus "9" is less than "10", which plain
// text order would deny.
bool BarcodeValueLess(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The value in 64 bits; none beyond.
std::optional<int64_t> BarcodeNumber(const std::string& value)
{
    // Eighteen digits reach at most 999999999999999999, which fits in int64_t, so stoll cannot run
    // out of range. Values of 19 digits are refused, also those that would still fit.
    if (value.size() > 18) return std::nullopt;
    return std::stoll(value);
}

TEdit* BarcodeEdit(TComponent* owner, const char* name)
{
    auto* edit = new TEdit(owner);
    edit->SetName(name);
    edit->SetMaxLength(50);
    return edit;
}

TButton* BarcodeButton(TComponent* owner, const char* name, TAction* action)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetAction(action);
    return button;
}

}  // namespace

TAcqBarcodesFrame::TAcqBarcodesFrame(TComponent* owner) : TFrame(owner)
{
    SetName("AcqBarcodesFrame");
    ValidBarcodeRange = new TMessageString(this, "ValidBarcodeRange",
                                           "The ending barcode must be greater than the beginning barcode.");
    DuplicateBarcode = new TMessageString(this, "DuplicateBarcode", "Duplicate barcode.  Please enter a unique barcode.");
    DuplicateBarcodeRange = new TMessageString(this, "DuplicateBarcodeRange",
                                               "Duplicate barcode.  Please enter a unique barcode range.");
    BarcodeRangeTooLarge = new TMessageString(this, "BarcodeRangeTooLarge", "The barcode range is too large.");

    BarcodeActions = new TActionList(this);
    BarcodeActions->SetName("BarcodeActions");
    auto action = [this](const char* name, const char* caption, std::function<void()> run) {
        auto* made = new TAction(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetActionList(BarcodeActions);
        made->OnExecute = [run](TObject*) { run(); };
        made->OnUpdate = [this](TObject*) { UpdateBarcodeActions(); };
        return made;
    };
    AddBarcodeAction = action("AddBarcodeAction", "Add", [this] { AddBarcodeActionExecute(); });
    AddBarcodeRangeAction = action("AddBarcodeRangeAction", "Add", [this] { AddBarcodeRangeActionExecute(); });
    RemoveBarcodeAction = action("RemoveBarcodeAction", "Remove", [this] { RemoveBarcodeActionExecute(); });

    // Made in the order Tab walks: the barcode, its Add, the range, the list.
    BarcodeListGroupBox = new TGroupBox(this);
    BarcodeListGroupBox->SetName("BarcodeListGroupBox");
    BarcodeListGroupBox->SetCaption("Barcode List");
    NewBarcodeEdit = BarcodeEdit(this, "NewBarcodeEdit");
    NewBarcodeLabel = acq_controls::Label(this, "NewBarcodeLabel", "Barcode:", NewBarcodeEdit);
    AddBarcodeBtn = BarcodeButton(this, "AddBarcodeBtn", AddBarcodeAction);
    AddBarcodesGroupBox = new TGroupBox(this);
    AddBarcodesGroupBox->SetName("AddBarcodesGroupBox");
    AddBarcodesGroupBox->SetCaption("Specify Barcode Range");
    BeginBarcodeEdit = BarcodeEdit(this, "BeginBarcodeEdit");
    BeginBarcodeLabel = acq_controls::Label(this, "BeginBarcodeLabel", "Beginning Barcode:", BeginBarcodeEdit);
    EndBarcodeEdit = BarcodeEdit(this, "EndBarcodeEdit");
    EndBarcodeLabel = acq_controls::Label(this, "EndBarcodeLabel", "Ending Barcode:", EndBarcodeEdit);
    AddBarcodeRangeBtn = BarcodeButton(this, "AddBarcodeRangeBtn", AddBarcodeRangeAction);
    BarcodeList = new TListBox(this);
    BarcodeList->SetName("BarcodeList");
    BarcodeList->SetMinSize(180, 120);
    RemoveBarcodeBtn = BarcodeButton(this, "RemoveBarcodeBtn", RemoveBarcodeAction);

    auto& range = AddBarcodesGroupBox->SetFormLayout();
    range.AddRow(BeginBarcodeLabel, BeginBarcodeEdit);
    range.AddRow(EndBarcodeLabel, EndBarcodeEdit);
    range.AddRow(AddBarcodeRangeBtn);
    auto& list = BarcodeListGroupBox->SetColumnLayout();
    auto& entry = list.AddRow();
    entry.Add(NewBarcodeLabel);
    entry.Add(NewBarcodeEdit, 1);
    entry.Add(AddBarcodeBtn);
    list.Add(AddBarcodesGroupBox);
    auto& rows = list.AddRow();
    rows.Add(BarcodeList, 1);
    auto& side = rows.AddColumn();
    side.Add(RemoveBarcodeBtn);
    side.AddStretch();
    SetColumnLayout().Add(BarcodeListGroupBox, 1);

    NewBarcodeEdit->OnChange = [this](TObject*) { UpdateBarcodeActions(); };
    BeginBarcodeEdit->OnChange = [this](TObject*) { UpdateBarcodeActions(); };
    EndBarcodeEdit->OnChange = [this](TObject*) { UpdateBarcodeActions(); };
    BarcodeList->OnClick = [this](TObject*) { UpdateBarcodeActions(); };
    // Enter runs the edit's own action while it may run.
    NewBarcodeEdit->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        // Clearing the key marks Enter as handled, even when the barcode cannot be added.
        key = 0;
        // The enabling is worked out afresh, so the next test goes by the text as it stands now
        // and not as of the last update event.
        UpdateBarcodeActions();
        if (AddBarcodeAction->GetEnabled()) AddBarcodeAction->Execute();
    };
    EndBarcodeEdit->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::Return) return;
        key = 0;
        UpdateBarcodeActions();
        if (AddBarcodeRangeAction->GetEnabled()) AddBarcodeRangeAction->Execute();
    };
    UpdateBarcodeActions();
}

void TAcqBarcodesFrame::UpdateBarcodeActions()
{
    // Only the digits are checked here. Order, size and duplicates wait for
    // AddBarcodeRangeActionExecute, which can tell the user why it refuses.
    AddBarcodeRangeAction->SetEnabled(IsBarcodeDigits(BeginBarcodeEdit->GetText()) &&
                                      IsBarcodeDigits(EndBarcodeEdit->GetText()));
    AddBarcodeAction->SetEnabled(IsBarcodeDigits(NewBarcodeEdit->GetText()));
    RemoveBarcodeAction->SetEnabled(BarcodeList->GetItemIndex() >= 0);
}

void TAcqBarcodesFrame::SetBarcodes(const std::string& text)
{
    barcodes_ = text;
    BarcodeList->Clear();
    // Splitting an empty text would give one empty item, so an empty text just leaves the list
    // cleared.
    if (!text.empty()) TReceiptBarcodeBuilder::SplitBarcodes(text, BarcodeList->GetItems());
    UpdateBarcodeActions();
}

// The value must already be without leading zeros, as BarcodeValue returns it. Listed items that
// are empty or no number have no value and so never match.
bool TAcqBarcodesFrame::IsUniqueBarcode(const std::string& value) const
{
    TStrings& items = const_cast<TListBox*>(BarcodeList)->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (BarcodeValue(items.Get(i)) == value) return false;
    return true;
}

void TAcqBarcodesFrame::RebuildBarcodes()
{
    // The join writes over barcodes_. It leaves out empty items at the front but keeps later ones,
    // so "1", "", "2" becomes "1,,2".
    TReceiptBarcodeBuilder::JoinBarcodes(BarcodeList->GetItems(), barcodes_);
    UpdateBarcodeActions();
}

void TAcqBarcodesFrame::ShowFrameError(const std::string& name)
{
    MessageDlg(GetFrameMessage(this, name), TMsgDlgType::mtError, mbOK);
}

void TAcqBarcodesFrame::AddBarcodeActionExecute()
{
    const std::string text = NewBarcodeEdit->GetText();
    const std::optional<std::string> value = BarcodeValue(text);
    if (!value) return;
    if (!IsUniqueBarcode(*value)) {
        ShowFrameError("DuplicateBarcode");
        if (NewBarcodeEdit->CanFocus()) NewBarcodeEdit->SetFocus();
        return;
    }
    TStrings& items = BarcodeList->GetItems();
    // The list gets the text as typed: "0102" is listed as "0102", though it was compared as 102.
    items.Add(text);
    BarcodeList->SetItemIndex(items.GetCount() - 1);
    NewBarcodeEdit->SetText("");
    RebuildBarcodes();
}

void TAcqBarcodesFrame::AddBarcodeRangeActionExecute()
{
    const std::optional<std::string> begin = BarcodeValue(BeginBarcodeEdit->GetText());
    const std::optional<std::string> end = BarcodeValue(EndBarcodeEdit->GetText());
    if (!begin || !end) return;
    // Equal ends are refused too, so a range has at least two barcodes; "007" to "09" passes as 7
    // to 9.
    if (!BarcodeValueLess(*begin, *end)) {
        ShowFrameError("ValidBarcodeRange");
        return;
    }
    // The order check above makes last - first positive, one less than the number of barcodes: 1
    // to 10000 gives 9999 and passes, 1 to 10001 gives 10000 and is refused.
    const std::optional<int64_t> first = BarcodeNumber(*begin);
    const std::optional<int64_t> last = BarcodeNumber(*end);
    // Beyond 64 bits or too many barcodes would freeze the window.
    if (!first || !last || *last - *first >= kMaxBarcodeRange) {
        ShowFrameError("BarcodeRangeTooLarge");
        return;
    }
    // The listed values are gathered once, so a range of thousands does not walk the list again
    // for each number. to_string writes no leading zeros, which makes its text comparable with
    // these values.
    std::set<std::string> listed;
    TStrings& items = BarcodeList->GetItems();
    for (int i = 0; i < items.GetCount(); ++i)
        if (const std::optional<std::string> value = BarcodeValue(items.Get(i))) listed.insert(*value);
    // The whole range is checked before anything is added, so a refusal leaves the list as it was:
    // 100 to 103 with 102 listed stops at 102.
    for (int64_t n = *first; n <= *last; ++n) {
        if (listed.count(std::to_string(n))) {
            ShowFrameError("DuplicateBarcodeRange");
            if (BeginBarcodeEdit->CanFocus()) BeginBarcodeEdit->SetFocus();
            return;
        }
    }
    TReceiptBarcodeBuilder::AddBarcodeRange(*first, *last, BarcodeList->GetItems());
    BeginBarcodeEdit->SetText("");
    EndBarcodeEdit->SetText("");
    RebuildBarcodes();
}

void TAcqBarcodesFrame::RemoveBarcodeActionExecute()
{
    const int index = BarcodeList->GetItemIndex();
    if (index < 0) return;
    BarcodeList->GetItems().Delete(index);
    RebuildBarcodes();
}

}  // namespace halvex
