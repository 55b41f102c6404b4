/*
 * Fills and drives the grid of order lines. Each tree node holds the index of a line in the
 * order's list, not a pointer, and LineOfNode turns that index back into a line for the cell
 * texts, the sort and the buttons. RefreshGrid builds the nodes anew from the list and then sees
 * to focus, total quantity, sort and button states. An index goes stale when lines are added or
 * removed, so the grid must be refreshed after such a change before a node is used again. Renumber
 * and MarkModified keep the line numbers and the change marks in step with the edits.
 */
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/window/po_hdr_form.h"

#include <algorithm>
#include <map>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_payment_methods.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_number_rule.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_line_cancel.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/cat/record_files.h"
#include "client/opac/opac_commands.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/qel_supplier.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/msg_disp_form.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/drag.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/whats_this.h"
#include "utilities/algorithms.h"
#include "utilities/data_path.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "client/acqz/orders/window/po_hdr_form_internal.h"

namespace halvex {

using namespace ui;
namespace ph = po_header;

using namespace po_hdr_form_detail;

// --- the grid ---

TXarAcqzPODetail* TAcqzPO_HdrForm::LineOfNode(TVirtualNode* node) const
{
    // The pointer form of any_cast gives null for data of another type instead of throwing. No
    // node, no order, no list and an index outside 0 to LineCount() - 1 also end in null, so
    // callers need to test only the result.
    if (!node || !order_ || !order_->GetLines()) return nullptr;
    const int* index = std::any_cast<int>(&node->Data);
    if (!index || *index < 0 || *index >= order_->LineCount()) return nullptr;
    return &order_->GetLines()->GetDetail(*index);
}

// Works by field, not by column; the table in the constructor maps one to the other. It reads
// order_ untested, so pass it a line that LineOfNode returned, which shows that an order is there.
std::string TAcqzPO_HdrForm::CellText(const TXarAcqzPODetail& line, int field) const
{
    const std::string code = Trimmed(order_->CurrencyCode);
    const bool multiVolume = order_->OrderType == 5;
    const bool cancelled = line.StatusType == 6 || line.StatusType == 7;
    switch (field) {
    case gfNumber: {
        std::string text = std::to_string(line.LineNumber);
        if (line.GetNotes()) text = "*" + text;
        return cancelled ? "**" + text : text;
    }
    case gfVendorTitleId:
        return line.VendorTitleId;
    case gfStatus: {
        std::string text = statuses_ ? statuses_->FindStatus(line.StatusId).Name : std::string();
        // A date of 0 means none is set; without the test the cell would show a date nobody
        // entered.
        if (line.StatusType == 7 && line.SubscriptionCancelDate != 0)
            text += "   " + FormatDateTime("ddddd", line.SubscriptionCancelDate);
        return text;
    }
    case gfTitle:
        return line.BibId == -1 ? GetFormMessage(this, BibDeleted) : line.Title;
    case gfVolume:
        return line.VolumeText;
    case gfPrice:
        // The unit price counts unless the order type is 5. Otherwise the customer database
        // divides the line's base by its quantity, so a base of 30.00 for 4 copies shows 7.50; the
        // test for 0 keeps the division possible. What is left shows an empty amount.
        if (!multiVolume && line.GetUnitPrice()) return Money(line.GetUnitPrice()->GetValue(), code);
        if (customerDatabase_ && line.Quantity != 0)
            return Money(po_decimal::MulDiv(ph::LineBase(line, true), 1, line.Quantity), code);
        return Money({}, code);
    case gfQuantity:
        return std::to_string(line.Quantity);
    case gfTotal:
        return Money(line.GetLineTotal(), code);
    case gfDiscount:
        return Money(ValueOf(line.GetDiscount()), code);
    case gfFee:
        return Money(ValueOf(line.GetSurcharge()), code);
    case gfCredits:
        return line.GetCredits() && line.GetCredits()->Count() > 0 ? "*" : "";
    default:
        return {};
    }
}

void TAcqzPO_HdrForm::RefreshGrid()
{
    // The line the user chose stays chosen over the rebuild (a header change
    // such as the customer account refreshes the grid).
    const int* focusedIndex =
        LineItemsTree->GetFocusedNode() ? std::any_cast<int>(&LineItemsTree->GetFocusedNode()->Data) : nullptr;
    // Copied as a number now, because focusedIndex points into a node that Clear removes below.
    const int focused = focusedIndex ? *focusedIndex : -1;
    rows_.clear();
    for (int i = 0; i < (order_ ? order_->LineCount() : 0); ++i)
        if (order_->GetLines()->GetDetail(i).ActionCode != kPOActionDeleted) rows_.push_back(i);
    LineItemsTree->BeginUpdate();
    LineItemsTree->Clear();
    TVirtualNode* refocus = nullptr;
    for (int index : rows_) {
        TVirtualNode* node = LineItemsTree->AddChild(nullptr, index);
        if (index == focused) refocus = node;
    }
    LineItemsTree->EndUpdate();
    if (refocus) {
        LineItemsTree->SetFocusedNode(refocus);
        LineItemsTree->SetSelected(refocus, true);
    }
    if (order_) TotalQuantityLabelData->SetCaption(std::to_string(ph::TotalQuantity(*order_)));
    if (sortColumn_ >= 0) {
        const int column = sortColumn_;
        sortDescending_ = !sortDescending_;
        sortColumn_ = -1;
        SortByColumn(column);
    }
    UpdateLineButtons();
}

void TAcqzPO_HdrForm::SortByColumn(int column)
{
    // The range matches the eleven columns made in the constructor.
    if (column == 1 || column < 0 || column > 10) return;  // "CR" does not sort
    sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
    sortColumn_ = column;
    // The tree keeps this function, so it looks the lines up afresh at each comparison. Numbers
    // and amounts are compared by value, since as text "10" would come before "9". It answers for
    // ascending order only; SortTree applies the direction.
    LineItemsTree->OnCompareNodes = [this](TObject*, TVirtualNode* a, TVirtualNode* b, int col) {
        const TXarAcqzPODetail* x = LineOfNode(a);
        const TXarAcqzPODetail* y = LineOfNode(b);
        if (!x || !y) return 0;
        const bool multiVolume = order_->OrderType == 5;
        // For order type 5 the unit price plays no part, so any two lines compare as equal in this
        // column.
        const auto price = [multiVolume](const TXarAcqzPODetail* line) {
            return multiVolume ? TDecimalAmount{} : ValueOf(line->GetUnitPrice());
        };
        switch (col) {
        case 0:
            return x->LineNumber < y->LineNumber ? -1 : x->LineNumber > y->LineNumber ? 1 : 0;
        case 7:
            return x->Quantity < y->Quantity ? -1 : x->Quantity > y->Quantity ? 1 : 0;
        case 6:
            return CompareAmounts(price(x), price(y));
        case 8:
            return CompareAmounts(x->GetLineTotal(), y->GetLineTotal());
        case 9:
            return CompareAmounts(ValueOf(x->GetDiscount()), ValueOf(y->GetDiscount()));
        case 10:
            return CompareAmounts(ValueOf(x->GetSurcharge()), ValueOf(y->GetSurcharge()));
        default: {
            // The other columns sort by the text the user sees, byte by byte, so capitals come
            // before small letters.
            const std::string s = LineItemsTree->GetText(a, col), t = LineItemsTree->GetText(b, col);
            return s.compare(t) < 0 ? -1 : s.compare(t) > 0 ? 1 : 0;
        }
        }
    };
    LineItemsTree->SortTree(column, sortDescending_ ? TSortDirection::sdDescending : TSortDirection::sdAscending);
}

void TAcqzPO_HdrForm::UpdateLineButtons()
{
    // The line is null when no row has the focus, which turns both buttons off.
    TXarAcqzPODetail* line = LineOfNode(LineItemsTree->GetFocusedNode());
    CopyItemBtn->SetEnabled(CopyItemBtn->GetVisible() && mode_ != pmViewOrder && line && line->BibId != -1 &&
                            !LockedContinuation() &&
                            (mode_ == pmAddOrder || mode_ == pmUpdateOrder || mode_ == pmRenewOrder));
    if (ItemReminderBtn->GetVisible())
        ItemReminderBtn->SetEnabled(line && line->FromServer && line->BibId != -1 && mode_ != pmAddOrder &&
                                    mode_ != pmRenewOrder);
}

void TAcqzPO_HdrForm::FocusLine(int lineIndex)
{
    for (TVirtualNode* node = LineItemsTree->GetFirst(); node; node = LineItemsTree->GetNext(node)) {
        const int* index = std::any_cast<int>(&node->Data);
        if (index && (*index == lineIndex || lineIndex < 0)) {
            LineItemsTree->ClearSelection();
            LineItemsTree->SetFocusedNode(node);
            LineItemsTree->SetSelected(node, true);
            LineItemsTree->ScrollIntoView(node);
            break;
        }
    }
    UpdateLineButtons();
}

void TAcqzPO_HdrForm::GridKeyDown(TKey& key, TShiftState shift)
{
    if (key == vk::Space && shift == 0 && LineItemsTree->GetFocusedNode()) {
        // Zero marks the key as used, so the tree does not act on the space as well.
        key = 0;
        EditItemClick();
    }
}

void TAcqzPO_HdrForm::Renumber(int countBefore)
{
    // countBefore is the number of lines before the change. An equal count means that the list did
    // not shrink, so a removed line may still be in it, marked deleted.
    TXarAcqzPODetailList* lines = order_->GetLines();
    if (!lines) return;
    if (mode_ != pmAddOrder && (!IsContinuation() || lines->Count() == countBefore)) {
        int number = 1;
        for (int i = 0; i < lines->Count(); ++i) {
            TXarAcqzPODetail& line = lines->GetDetail(i);
            // Deleted lines take no number: with the second of three lines deleted, the first and
            // third become 1 and 2.
            if (line.ActionCode == kPOActionDeleted) continue;
            line.LineNumber = number++;
            // A new or renewed line keeps its code, because the modified mark would wipe out that
            // it is new or renewed.
            if (line.ActionCode != kPOActionNew && line.ActionCode != kPOActionRenewed)
                line.ActionCode = kPOActionModified;
        }
    } else {
        // Here the number simply follows the place in the list, and the action codes stay as they
        // are.
        for (int i = 0; i < lines->Count(); ++i) lines->GetDetail(i).LineNumber = i + 1;
    }
}

void TAcqzPO_HdrForm::MarkModified()
{
    // Only an unchanged order becomes modified, so a new one stays new. While the window closes,
    // changes in the controls no longer count.
    if (!closing_ && order_ && order_->ChangeState == kPOActionUnchanged) order_->ChangeState = kPOActionModified;
}

}  // namespace halvex
