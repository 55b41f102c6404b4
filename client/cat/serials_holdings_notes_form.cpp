/*
 * Builds a window of nineteen labelled, read-only memos and fills them from one holdings record.
 * The constructor makes the memos through one local helper, which also fixes their place in the
 * grid and their order in the shared list. ShowNotes takes the record over, empties every memo
 * through that list, then gathers lines by tag range or by subfield and hands them to SetLines.
 * The record stays with the form until another replaces it or the window closes, so ShowNotes has
 * to come after the form's creation, which resets it.
 */
#include "client/cat/serials_holdings_notes_form.h"

#include "client/protocol/records/marc_tag.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace {

// The lines of every field from first to last (except one tag), in tag and
// occurrence order: each the field's text.
std::vector<std::string> FieldLines(const TMARCRec& record, int first, int last, int except = -1)
{
    std::vector<std::string> lines;
    // Walking by tag number rather than through the record sorts the lines: a 901 that stands
    // before a 900 in the record is still shown after it.
    for (int tag = first; tag <= last; ++tag) {
        // The default of -1 matches no tag, so nothing is left out unless the caller asks.
        if (tag == except) continue;
        for (int n = 0; n < record.CountTags(tag); ++n) lines.push_back(record.FindTag(tag, n)->GetData());
    }
    return lines;
}

std::vector<std::string> SubfieldLines(const TMARCTag* field, char code)
{
    std::vector<std::string> lines;
    // FindTag's result is passed straight in, so a record without the field ends up here and
    // yields no lines.
    if (!field) return lines;
    for (int n = 0; n < field->CountSubfields(code); ++n) lines.push_back(field->GetSubfield(code, n));
    return lines;
}

}  // namespace

TSerialsHoldingsNotesForm::TSerialsHoldingsNotesForm(ui::TComponent* owner) : THalvexForm(owner)
{
    using namespace ui;
    SetUniqueName("SerialsHoldingsNotesForm");
    SetCaption("Holding:");
    SetPosition(TPosition::poScreenCenter);

    auto& column = SetColumnLayout();
    auto& grid = column.AddGrid();
    int index = 0;
    auto memo = [&](const char* name, const char* caption) {
        auto* label = new TLabel(this);
        // Swaps the last four letters for "Label", so "VendorIDMemo" gives "VendorIDLabel". Every
        // name passed in must therefore end in "Memo".
        label->SetName(std::string(name).replace(std::string(name).size() - 4, 4, "Label"));
        label->SetCaption(caption);
        auto* box = new TMemo(this);
        box->SetName(name);
        box->SetReadOnly(true);
        // Without wrapping, one line on the screen is one field or subfield, however long it is.
        box->SetWordWrap(false);
        box->SetMinSize(220, 44);
        label->SetFocusControl(box);
        // Two columns of label and memo, filled down the first, then the second.
        const int row = index % 10, side = index / 10;
        grid.Add(label, row, side * 2);
        grid.Add(box, row, side * 2 + 1);
        ++index;
        memos_.push_back(box);
        return box;
    };
    // The order of these calls decides both the place on the screen and the position in memos_, so
    // moving one moves the memo for the user too.
    GeneralHoldingNotesMemo = memo("GeneralHoldingNotesMemo", "General Holdings Notes:");
    RetentionNotesMemo = memo("RetentionNotesMemo", "Retention Notes: ");
    ReceivingHandlingNotesMemo = memo("ReceivingHandlingNotesMemo", "Receiving/Handling Notes: ");
    CheckinNotesMemo = memo("CheckinNotesMemo", "Checkin Notes:");
    ClaimingNotesMemo = memo("ClaimingNotesMemo", "Claiming Notes: ");
    RoutingNotesMemo = memo("RoutingNotesMemo", "Routing Notes: ");
    BindingNotesMemo = memo("BindingNotesMemo", "Binding Notes: ");
    VendorIDforBindingMemo = memo("VendorIDforBindingMemo", "Vendor ID for Binding:");
    CatalogingNotesMemo = memo("CatalogingNotesMemo", "Cataloging Notes: ");
    AcquisitionsNotesMemo = memo("AcquisitionsNotesMemo", "Acquisitions Notes: ");
    VendorIDMemo = memo("VendorIDMemo", "Vendor ID:");
    VendorTitleMemo = memo("VendorTitleMemo", "Vendor Title Number:");
    PONumberMemo = memo("PONumberMemo", "P.O. Number:");
    VendorNameMemo = memo("VendorNameMemo", "Vendor Name:");
    OrderDateMemo = memo("OrderDateMemo", "Order Date:");
    PaidThroughMemo = memo("PaidThroughMemo", "Paid Through: ");
    InvoiceNumberMemo = memo("InvoiceNumberMemo", "Invoice Number:");
    InvoiceDateMemo = memo("InvoiceDateMemo", "Invoice Date:");
    ShelvingLabelMemo = memo("ShelvingLabelMemo", "Shelving Label:");
    // Columns 1 and 3 hold the memos, so they take the extra width when the window grows and the
    // labels keep theirs.
    grid.SetColumnStretch(1, 1);
    grid.SetColumnStretch(3, 1);

    CloseBtn = new TButton(this);
    CloseBtn->SetName("CloseBtn");
    CloseBtn->SetCaption("&Close");
    // Makes the Escape key press this button.
    CloseBtn->SetCancel(true);
    CloseBtn->OnClick = [this](TObject* sender) { CloseBtnClick(sender); };
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseBtn);

    // Runs FormCreate when the form is created. It must not fire after ShowNotes, since it would
    // drop the record just taken over.
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TSerialsHoldingsNotesForm::~TSerialsHoldingsNotesForm() = default;

void TSerialsHoldingsNotesForm::FormCreate(ui::TObject* /*sender*/)
{
    // No record yet.
    record_.reset();
}

void TSerialsHoldingsNotesForm::SetLines(ui::TMemo* memo, const std::vector<std::string>& lines)
{
    ui::TStrings& text = memo->GetLines();
    // Holds back repainting until EndUpdate, so the memo does not redraw for each line.
    text.BeginUpdate();
    text.Clear();
    for (const std::string& line : lines) text.Add(line);
    text.EndUpdate();
    // One line or none needs no scroll bar, and the bar is chosen again on each call because the
    // next record may have fewer lines.
    memo->SetScrollBars(lines.size() > 1 ? ui::TScrollStyle::ssVertical : ui::TScrollStyle::ssNone);
}

void TSerialsHoldingsNotesForm::ShowNotes(TPartialPtr<TMARCRec> record)
{
    record_ = std::move(record);
    // Clearing comes before the null test, so passing no record leaves an empty window rather than
    // the notes of the last one.
    for (ui::TMemo* memo : memos_) SetLines(memo, {});
    if (!record_) return;
    const TMARCRec& r = *record_;
    SetLines(GeneralHoldingNotesMemo, FieldLines(r, 900, 909));
    SetLines(RetentionNotesMemo, FieldLines(r, 910, 919));
    SetLines(ReceivingHandlingNotesMemo, FieldLines(r, 920, 929));
    SetLines(CheckinNotesMemo, FieldLines(r, 930, 939));
    // 941 is left out because its subfields are spread over the vendor and order memos below.
    SetLines(ClaimingNotesMemo, FieldLines(r, 940, 949, 941));
    SetLines(RoutingNotesMemo, FieldLines(r, 950, 959));
    // 961 has a memo of its own on the next line.
    SetLines(BindingNotesMemo, FieldLines(r, 960, 969, 961));
    SetLines(VendorIDforBindingMemo, FieldLines(r, 961, 961));
    SetLines(CatalogingNotesMemo, FieldLines(r, 970, 979));
    SetLines(AcquisitionsNotesMemo, FieldLines(r, 980, 989));
    // Only the first 941 is read. If there is none the pointer is null and the eight memos below
    // stay empty. A repeated subfield gives one line each time it occurs.
    const TMARCTag* order = r.FindTag(941, 0);
    SetLines(VendorIDMemo, SubfieldLines(order, 'a'));
    SetLines(VendorTitleMemo, SubfieldLines(order, 'b'));
    SetLines(PONumberMemo, SubfieldLines(order, 'c'));
    SetLines(VendorNameMemo, SubfieldLines(order, 'd'));
    SetLines(OrderDateMemo, SubfieldLines(order, 'e'));
    SetLines(PaidThroughMemo, SubfieldLines(order, 'f'));
    SetLines(InvoiceNumberMemo, SubfieldLines(order, 'g'));
    SetLines(InvoiceDateMemo, SubfieldLines(order, 'h'));
    std::vector<std::string> labels;
    for (int n = 0; n < r.CountTags(990); ++n) {
        std::string line;
        // Every part gets a blank before it, the first included: $a "Vol." and $a "12" become "
        // Vol. 12". A 990 without $a still adds an empty line.
        for (const std::string& part : SubfieldLines(r.FindTag(990, n), 'a')) line += " " + part;
        labels.push_back(line);
    }
    SetLines(ShelvingLabelMemo, labels);
}

void TSerialsHoldingsNotesForm::CloseBtnClick(ui::TObject* /*sender*/) { Close(); }

void TSerialsHoldingsNotesForm::FormClose(ui::TObject* /*sender*/, ui::TCloseAction& action)
{
    // Lets go of the record at once, without waiting for the window to be destroyed; caFree then
    // has the form free itself, so callers must not use their pointer after closing.
    record_.reset();
    action = ui::TCloseAction::caFree;
}

}  // namespace halvex
