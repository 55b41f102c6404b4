/*
 * Shows amounts and currency choices for a currency controller: a label that lays out one amount,
 * and a combo box and a list box that pick a currency. All three join the controller as clients
 * through Attach and drop their pointer when it is destroyed first. The label asks the controller
 * for its caption and works out a home-currency hint. The pickers copy the codes into their items
 * but read descriptions and the chosen code from the controller by row, so items and formats must
 * stay in the same order.
 */
#include "components/currency_label.h"

#include "components/currency_edit.h"

namespace halvex {

namespace {

// The home-currency hint of an amount in a currency: empty without a
// controller or format, or beyond the fixed-point range.
std::string HomeCurrencyHint(TCurrencyController* controller, const std::string& currencyCode,
                             TCurrencyAmount value, bool useAlternative)
{
    if (!controller) return {};
    const TCurrencyFormat* format = controller->FindFormat(currencyCode);
    if (!format) return {};
    const TDecimalAmount alternative = format->GetAltConversionFactor();
    // An alternative factor without positive digits counts as not set, and the main one is used
    // even when the alternative was asked for.
    const TDecimalAmount factor = useAlternative && alternative.Digits > 0 ? alternative : format->GetConversionFactor();
    TCurrencyAmount home = 0;
    // The factor leads to the default currency: 12.50 at 0.92 is 11.50. A product beyond 64 bits
    // gives no hint rather than a wrong amount.
    if (!amount_text::MultiplyFixed(value, factor, home)) return {};
    const std::string& code = controller->GetDefaultCurrency();
    return controller->GetHomeCurrencyLabel() + " " + controller->FormatAmount(code, home) + " " + code;
}

// Moves a client from one controller to another.
template <class TClient>
void Attach(TClient* client, TCurrencyController*& current, TCurrencyController* controller)
{
    // The old controller is left completely before the pointer moves on. Both links are undone:
    // the client entry and the notice of destruction.
    if (current) {
        current->RemoveClient(client);
        client->RemoveFreeNotification(current);
    }
    // Set before AddClient, because joining may load currencies and call the client back; the
    // label, for one, compares the sender with this pointer. With nullptr the client is only
    // detached, which the destructors use.
    current = controller;
    if (current) {
        client->FreeNotification(current);
        current->AddClient(client);
    }
}

// The pickers list the controller's codes in its order; a row's code is the
// format at that position.
void FillCodes(ui::TStrings& items, TCurrencyController* controller)
{
    // Cleared first, so that without a controller the list ends up empty.
    items.Clear();
    if (!controller) return;
    std::vector<std::string> codes;
    controller->GetCurrencyCodes(codes);
    for (const std::string& code : codes) items.Add(code);
}

std::string CodeAt(TCurrencyController* controller, int index)
{
    // A negative index means no row is chosen. The upper bound is checked against the formats, not
    // the items, since the two can differ until the next fill.
    if (index < 0 || !controller || index >= controller->GetFormats().GetCount()) return {};
    return controller->GetFormats().GetItem(index)->GetCurrencyCode();
}

}  // namespace

// --- TOvelCurrencyLabel -------------------------------------------------------

TOvelCurrencyLabel::TOvelCurrencyLabel(ui::TComponent* owner) : ui::TLabel(owner)
{
    SetAlignment(ui::TAlignment::taRightJustify);
    SetWidth(85);
    SetShowHint(true);
}

TOvelCurrencyLabel::~TOvelCurrencyLabel()
{
    // Leaves the controller's clients, so that it keeps no pointer to a label that is gone.
    SetController(nullptr);
}

void TOvelCurrencyLabel::SetController(TCurrencyController* controller)
{
    // Setting the same controller again does not rejoin it but still refreshes the label.
    if (controller != controller_) Attach(this, controller_, controller);
    Redisplay();
}

void TOvelCurrencyLabel::Notification(ui::TComponent* component, ui::TOperation operation)
{
    ui::TLabel::Notification(component, operation);
    // The controller is on its way out, so the pointer is dropped without calling RemoveClient on
    // it.
    if (operation == ui::TOperation::opRemove && component == controller_) controller_ = nullptr;
}

void TOvelCurrencyLabel::SetCurrencyCode(const std::string& code)
{
    if (code == currencyCode_) return;
    currencyCode_ = code;
    Redisplay();
}

void TOvelCurrencyLabel::SetValue(TCurrencyAmount value)
{
    value_ = value;
    Redisplay();
}

void TOvelCurrencyLabel::SetDisplayZero(bool display)
{
    displayZero_ = display;
    Redisplay();
}

void TOvelCurrencyLabel::Redisplay()
{
    // Without a controller nothing can be laid out, and the last caption stays.
    if (!controller_ || IsDestroying()) return;
    // Zero shows as an empty caption unless displayZero_ is set; the hint is still worked out for
    // it.
    SetCaption(value_ != 0 || displayZero_ ? controller_->FormatAmount(currencyCode_, value_) : std::string());
    UpdateHint();
}

void TOvelCurrencyLabel::UpdateHint()
{
    const std::string hint = HomeCurrencyHint(controller_, currencyCode_, value_, useAltConversionFactor_);
    // Runs on each mouse move, so the hint is set only when its text differs.
    if (hint != GetHint()) SetHint(hint);
}

void TOvelCurrencyLabel::MouseMove(ui::TShiftState shift, int x, int y)
{
    // The factors may have changed since the last display, so the hint is brought up to date
    // before the base class handles the move.
    UpdateHint();
    ui::TLabel::MouseMove(shift, x, y);
}

// The caption depends on the label's own code, not on the default; the hint, which does use the
// default, catches up on the next mouse move.
void TOvelCurrencyLabel::DefaultCurrencyChanged(TCurrencyController*) {}

void TOvelCurrencyLabel::FormatChanged(TCurrencyController* sender, const std::string& currencyCode)
{
    // Changes to other currencies do not touch this label.
    if (sender == controller_ && currencyCode == currencyCode_) Redisplay();
}

void TOvelCurrencyLabel::ControllerChanged(TCurrencyController*) {}

// --- TCurrencyEntryPainter ----------------------------------------------------

void TCurrencyEntryPainter::Draw(TCurrencyController* controller, int index, const std::string& code,
                                 ui::TCanvas& canvas, const ui::TRect& rect, bool rightToLeft)
{
    const ui::TFont& font = canvas.GetFont();
    // Measured widths are kept until the font changes; a width of 0 means nothing has been
    // measured yet.
    if (codeWidth_ == 0 || !(font.Name == measured_.Name && font.Size == measured_.Size &&
                             font.Height == measured_.Height && font.Style == measured_.Style)) {
        measured_ = font;
        codeWidth_ = canvas.TextWidth("WWW");
        gap_ = codeWidth_ / 6;
        // When the canvas gives no usable width, fixed values step in; being above 0, they also
        // stop a new measurement on each row.
        if (codeWidth_ <= 0) {
            codeWidth_ = 40;
            gap_ = 7;
        }
    }
    canvas.FillRect(rect);
    const unsigned flags =
        ui::dt::EndEllipsis | ui::dt::SingleLine | ui::dt::VCenter | ui::dt::NoPrefix | (rightToLeft ? ui::dt::RtlReading : 0);
    // A row without a matching format still gets its code drawn below.
    if (controller && index >= 0 && index < controller->GetFormats().GetCount()) {
        ui::TRect description = rect;
        // The description ends before the code column. In a row from 0 to 200 with a code width of
        // 48 the gap is 8, so the description stops at 144 and the code starts at 152.
        // Right-to-left reading changes only the text flags; the column stays at the right.
        description.Right -= codeWidth_ + gap_;
        canvas.DrawText(controller->GetFormats().GetItem(index)->GetDescription(), description, flags);
    }
    ui::TRect codeRect = rect;
    codeRect.Left = rect.Right - codeWidth_;
    canvas.DrawText(code, codeRect, flags);
}

// --- TOvelCurrencyComboBox ----------------------------------------------------

TOvelCurrencyComboBox::TOvelCurrencyComboBox(ui::TComponent* owner) : ui::TComboBox(owner)
{
    SetStyle(ui::TComboBoxStyle::csOwnerDrawFixed);
    SetDropDownCount(8);
    // Reads controller_ at drawing time, so a new controller needs no new handler.
    OnDrawItem = [this](TObject*, int index, ui::TCanvas& canvas, const ui::TRect& rect, ui::TOwnerDrawState) {
        const std::string code = index >= 0 && index < GetItems().GetCount() ? GetItems().Get(index) : std::string();
        painter_.Draw(controller_, index, code, canvas, rect, GetBiDiMode() != ui::TBiDiMode::bdLeftToRight);
    };
}

TOvelCurrencyComboBox::~TOvelCurrencyComboBox()
{
    SetController(nullptr);
}

void TOvelCurrencyComboBox::SetController(TCurrencyController* controller)
{
    if (controller == controller_) return;
    Attach(this, controller_, controller);
    // The items must be filled before the default is chosen, because SetCurrencyCode searches
    // them. A row that is still selected is left alone.
    Fill();
    if (GetItemIndex() < 0 && controller_) SetCurrencyCode(controller_->GetDefaultCurrency());
}

void TOvelCurrencyComboBox::Notification(ui::TComponent* component, ui::TOperation operation)
{
    ui::TComboBox::Notification(component, operation);
    if (operation == ui::TOperation::opRemove && component == controller_) controller_ = nullptr;
}

void TOvelCurrencyComboBox::Fill()
{
    // The destructor gets here through SetController(nullptr), when the items are no longer to be
    // touched.
    if (IsDestroying()) return;
    FillCodes(GetItems(), controller_);
    Invalidate();
}

std::string TOvelCurrencyComboBox::GetCurrencyCode() const
{
    // The code comes from the controller's format at the selected row, not from the item text.
    return IsDestroying() ? std::string() : CodeAt(controller_, GetItemIndex());
}

void TOvelCurrencyComboBox::SetCurrencyCode(const std::string& code)
{
    // Only a code that Fill has put into the items can be selected.
    SetItemIndex(GetItems().IndexOf(code));
}

void TOvelCurrencyComboBox::DefaultCurrencyChanged(TCurrencyController*) {}
void TOvelCurrencyComboBox::FormatChanged(TCurrencyController*, const std::string&) {}

void TOvelCurrencyComboBox::ControllerChanged(TCurrencyController*)
{
    // Lists the new codes but does not select the default; only SetController does that.
    Fill();
}

// --- TOvelCurrencyListBox -----------------------------------------------------

TOvelCurrencyListBox::TOvelCurrencyListBox(ui::TComponent* owner) : ui::TListBox(owner)
{
    SetStyle(ui::TListBoxStyle::lbOwnerDrawFixed);
    // Same drawing as in the combo box; a row outside the items is drawn with an empty code.
    OnDrawItem = [this](TObject*, int index, ui::TCanvas& canvas, const ui::TRect& rect, ui::TOwnerDrawState) {
        const std::string code = index >= 0 && index < GetItems().GetCount() ? GetItems().Get(index) : std::string();
        painter_.Draw(controller_, index, code, canvas, rect, GetBiDiMode() != ui::TBiDiMode::bdLeftToRight);
    };
}

TOvelCurrencyListBox::~TOvelCurrencyListBox()
{
    SetController(nullptr);
}

void TOvelCurrencyListBox::SetController(TCurrencyController* controller)
{
    if (controller == controller_) return;
    Attach(this, controller_, controller);
    Fill();
    // Chooses the default only when nothing is selected after the fill.
    if (GetItemIndex() < 0 && controller_) SetCurrencyCode(controller_->GetDefaultCurrency());
}

void TOvelCurrencyListBox::Notification(ui::TComponent* component, ui::TOperation operation)
{
    ui::TListBox::Notification(component, operation);
    // The items stay as they are; with the pointer gone, GetCurrencyCode returns an empty code.
    if (operation == ui::TOperation::opRemove && component == controller_) controller_ = nullptr;
}

void TOvelCurrencyListBox::Fill()
{
    if (IsDestroying()) return;
    FillCodes(GetItems(), controller_);
    Invalidate();
}

std::string TOvelCurrencyListBox::GetCurrencyCode() const
{
    return IsDestroying() ? std::string() : CodeAt(controller_, GetItemIndex());
}

void TOvelCurrencyListBox::SetCurrencyCode(const std::string& code)
{
    SetItemIndex(GetItems().IndexOf(code));
}

void TOvelCurrencyListBox::DefaultCurrencyChanged(TCurrencyController*) {}
void TOvelCurrencyListBox::FormatChanged(TCurrencyController*, const std::string&) {}

void TOvelCurrencyListBox::ControllerChanged(TCurrencyController*)
{
    // Refilling keeps the rows in step with the formats, which drawing and GetCurrencyCode look up
    // by position.
    Fill();
}

}  // namespace halvex
