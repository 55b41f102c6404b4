/*
 * Carries out the commands on an open order: adding, editing, copying, deleting and cancelling
 * lines, and the notes, claims, number, currency and status of the order. The line commands change
 * order_ first and then bring totals and grid into step. Editing happens in a window of its own:
 * EditItemClick notes the line and its quantity, disables this window and hands over callbacks,
 * and LineCanceled takes up the result after a save. Both ways of cancelling refresh the status
 * types of the lines and pass the setting built by CancelSetting to po_cancel.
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

// --- lines ---

std::string TAcqzPO_HdrForm::GetOrderNumber() const { return order_ ? order_->OrderNumber : std::string(); }

void TAcqzPO_HdrForm::AddRecord(const TMARCRec* record)
{
    if (!record || !order_) return;
    // The cast is needed because AddLineFromRecord takes a record that is not const.
    AddLineFromRecord(const_cast<TMARCRec*>(record));
    // The new line is taken to be the last in the list. FocusLine searches by list index, so it
    // also finds the row when a sort has put it elsewhere.
    FocusLine(order_->LineCount() - 1);
    // A title added from another window (the record view, a drop) leaves
    // the keyboard here on the new line: raising the window alone left it
    // with the window the title came from.
    if (LineItemsTree->CanFocus()) LineItemsTree->SetFocus();
}

void TAcqzPO_HdrForm::AddLineFromRecord(TXarRecord* record)
{
    if (!record || !order_) return;
    TXarAcqzPODetail& line =
        order_->AddLineFromRecord(record, GetConnection(), order_->OrderType, institution_, location_);
    // The texts and defaults must be in place before RefreshGrid and ShowTotals below read the
    // line.
    PrepareNewLine(line);
    line.AddedHere = true;
    // The warning does not take the line back: it stays in the order.
    if (!line.BibRecordUsable)
        MessageDlg(GetFormMessage(this, CannotUseBibWarning), TMsgDlgType::mtWarning, mbOK);
    StatusLabel->SetCaption(statuses_ ? statuses_->FindStatus(order_->StatusId).Name : std::string());
    RefreshGrid();
    ShowTotals();
    BringToFront();
}

void TAcqzPO_HdrForm::PrepareNewLine(TXarAcqzPODetail& line)
{
    // The fallback texts go into the line itself, not only onto the screen, and the title and
    // author are also kept in the form's description members.
    descriptionTitle_ = line.Title.empty() ? UnitText("NoTitleInfo") : line.Title;
    descriptionAuthor_ = line.Author.empty() ? UnitText("NoAuthorInfo") : line.Author;
    line.Title = descriptionTitle_;
    line.Author = descriptionAuthor_;
    if (line.StandardNumber.empty()) line.StandardNumber = UnitText("NoIsbn");
    // The currency shown in the combo wins; the order's own code serves only when the combo is
    // empty.
    if (line.GetUnitPrice()) line.GetUnitPrice()->SetCurrencyCode(Trimmed(CurrencyCombo->GetText().empty()
                                                                               ? order_->CurrencyCode
                                                                               : CurrencyCombo->GetText()));
    // Dates count in days, so a lead time of 30 makes the line due thirty days from today. Without
    // a vendor record the due date stays as it came.
    if (TVendorRecord* vendor = order_->GetVendorRecord())
        line.DueDate = Date() + vendor->GetOrderLeadTime();
    // A line added to a continuation order whose status type is already 5, 6 or 7 starts with the
    // status of type 5.
    if (IsContinuation() && mode_ == pmUpdateOrder && OrderStatusType() >= 5 && OrderStatusType() <= 7 && statuses_)
        line.StatusId = statuses_->FindStatusByType(5).Id;
    // The configured ship-to of the order type and institution for every
    // location of a new line.
    TXarAcqzMultipleLocationList* locations = line.GetMultipleLocations();
    if (!customerDatabase_ && (mode_ == pmAddOrder || mode_ == pmUpdateOrder) && order_->OrderType != 5 &&
        locations && locations->Count() > 0 && TAcqAllowMultipleLocationsFlag::IsSet(GetConnection())) {
        const int32_t shipTo = TDefaultShipToAddresses::GetDefault(order_->OrderType, institution_);
        // -1 means that no address is configured; the locations then keep the one they have.
        if (shipTo != -1)
            for (int i = 0; i < locations->Count(); ++i) locations->GetLocation(i).ShipToId = shipTo;
    }
}

po_cancel::TCancelSetting TAcqzPO_HdrForm::CancelSetting() const
{
    // Reads order_ untested, so an order must be open.
    po_cancel::TCancelSetting setting;
    setting.OrderType = order_->OrderType;
    setting.OrderId = order_->OrderId;
    // Without the status list the id is -1.
    setting.CancelStatusId = statuses_ ? statuses_->FindStatusByType(6).Id : -1;
    setting.CustomerDatabase = customerDatabase_;
    setting.MultipleLocations = TAcqAllowMultipleLocationsFlag::IsSet(GetConnection());
    // Digits keeps its initial value when there is no currency controller or it does not know the
    // order's currency.
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(Trimmed(order_->CurrencyCode)))
            setting.Digits = format->GetDecimalDigits();
    return setting;
}

void TAcqzPO_HdrForm::RefreshLineStatusTypes()
{
    if (!statuses_) return;
    // A line's StatusType is derived from its StatusId and can lag behind it after an edit. The
    // already-cancelled test and the grid's marks read the type, so it is refreshed before each
    // cancellation.
    for (int i = 0; i < order_->LineCount(); ++i) {
        TXarAcqzPODetail& line = order_->GetLines()->GetDetail(i);
        line.StatusType = statuses_->FindStatus(line.StatusId).StatusType;
    }
}

// Runs after each save in the line window, with or without a cancellation: a quantity of 0 only
// refreshes this window, a larger one is the amount to cancel. Cancelling 2 of a line opened with
// 5 passes 2 as Quantity and 5 as OpenedQuantity.
void TAcqzPO_HdrForm::LineCanceled(int32_t quantity, TDateTime date)
{
    SetEnabled(true);
    TXarAcqzPODetailList* lines = order_->GetLines();
    // The line is found by its address; with -1 the cancellation is left out, but the window is
    // still refreshed and enabled.
    const int index = lines && editedLine_ ? lines->IndexOf(editedLine_) : -1;
    // The line window calls back only after a save.
    lineChanged_ = true;
    if (index >= 0 && lines->GetDetail(index).Changed) OKBtn->SetCaption(UnitText("Save"));
    if (quantity > 0 && index >= 0) {
        RefreshLineStatusTypes();
        po_cancel::TLineCancel cancel;
        cancel.Index = index;
        cancel.Quantity = quantity;
        cancel.Date = date;
        // The quantity from before the line window opened, since the line itself may hold an
        // edited one by now.
        cancel.OpenedQuantity = openedQuantity_;
        cancel.PartialCancelMode = partialCancelMode_;
        linesRemainActive_ = po_cancel::CancelFromLineWindow(*order_, cancel, CancelSetting());
        // The mark set by SerialCancelMarked holds for one cancellation; left on, it would also
        // apply to the next line.
        partialCancelMode_ = false;
        lineChanged_ = true;
    }
    RefreshGrid();
    ShowTotals();
    // The status of a continuation order is not computed from its lines here.
    if (!IsContinuation()) order_->ComputeOrderStatus(GetConnection());
    StatusLabel->SetCaption(statuses_->FindStatus(order_->StatusId).Name);
    if ((mode_ == pmAddOrder || IsContinuation()) && GetConnection()) {
        TAcqzSaveOptions options(GetConnection()->GetName(), location_);
        ph::RememberLineDefaults(*order_, TAcquisitionsParameters(GetConnection()).GetDistributionMode() == 1, options);
    }
    LineItemsGroup->SetEnabled(true);
    OKBtn->SetEnabled(true);
}

void TAcqzPO_HdrForm::CancelAllClick()
{
    // ClaimsClick also ends up here, and switches the mode first so that this test lets it
    // through.
    if (!order_ || mode_ != pmCancelOrder) return;
    const po_cancel::TCancelSetting setting = CancelSetting();
    TDateTime serialDate = 0;
    if (customerDatabase_ && order_->OrderType == 1) {
        // The picker starts at the order's cancel date, or at today if there is none, and its box
        // is ticked only in the first case. For other orders serialDate stays 0.
        CancelDatePicker->SetDate(order_->CancelDate != 0 ? order_->CancelDate : Date());
        CancelDatePicker->SetChecked(order_->CancelDate != 0);
        if (order_->CancelDate == 0) CancelDateLabel->SetCaption("");
        serialDate = CancelDatePicker->GetDate();
    }
    linesRemainActive_ = false;
    RefreshLineStatusTypes();
    const bool cancelled = po_cancel::CancelAll(*order_, setting, serialDate);
    // With no line left there is nothing to compute a status from, so the order is only marked
    // modified.
    if (order_->LineCount() == 0) {
        MarkModified();
    } else {
        order_->ComputeOrderStatus(GetConnection());
    }
    StatusLabel->SetCaption(statuses_->FindStatus(order_->StatusId).Name);
    ShowTotals();
    if (cancelled) {
        lineChanged_ = true;
        OKBtn->SetEnabled(true);
    } else {
        MessageDlg(UnitText("NothingToCancel"), TMsgDlgType::mtInformation, mbOK);
    }
    RefreshGrid();
}

void TAcqzPO_HdrForm::EditItemClick()
{
    TVirtualNode* node = LineItemsTree->GetFocusedNode();
    TXarAcqzPODetail* line = LineOfNode(node);
    if (!line) {
        MessageDlg(UnitText("SelectLineItemToEdit"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // A vendor that needs a customer account blocks editing until one is chosen. View mode counts
    // as editing only under limited update.
    const bool needsAccount = ph::VendorNeedsCustomerAccount(order_->GetVendorRecord());
    const bool editing = mode_ == pmAddOrder || mode_ == pmUpdateOrder || mode_ == pmRenewOrder ||
                         (mode_ == pmViewOrder && limitedUpdate_);
    if (needsAccount && editing && order_->CustomerAccountId == -1) {
        MessageDlg(GetFormMessage(this, SelectCustomerAccount), TMsgDlgType::mtInformation, mbOK);
        // The page comes to the front and the combo is enabled first, because a control that is
        // hidden or disabled cannot take the focus.
        OrderViewPage->SetActivePage(BillingSheet);
        ShowControlIfPermitted(CustomerAcctCombo);
        CustomerAcctCombo->SetEnabled(true);
        CustomerAcctCombo->SetFocus();
        return;
    }
    // In view mode a cancelled line still opens, for reading.
    if ((line->StatusType == 6 || line->StatusType == 7) && mode_ != pmViewOrder) {
        MessageDlg(UnitText("AlreadyCancelled"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // With expected issues, a type 1 order in the customer database is counted in issues: 3 copies
    // of 12 issues make 36, and the line is spent once 36 are received. Without them the plain
    // quantity is compared.
    const int32_t cancellable = order_->OrderType == 1 && customerDatabase_ && line->ExpectedIssues > 0
                                    ? line->Quantity * line->ExpectedIssues
                                    : line->Quantity;
    const bool spent = cancellable == line->ReceivedQuantity || line->AlreadySplit ||
                       (order_->OrderType == 1 && customerDatabase_ && line->IssuesNotYetAdded == 0);
    if (mode_ == pmCancelOrder && spent) {
        MessageDlg(GetFormMessage(this, LineItemCannotBeCanceled), TMsgDlgType::mtError, mbOK);
        return;
    }
    // Kept for LineCanceled, which looks the line up by address; the line must therefore not move
    // or vanish in the list while its window is open.
    editedLine_ = line;
    openedQuantity_ = line->Quantity;
    TOrderLineWindowContext context;
    context.Mode = mode_;
    context.LimitedUpdate = limitedUpdate_;
    context.CopiedOrder = copiedOrder_;
    context.UpdateRefused = updateRefused_;
    // The callbacks hold this form's pointer, so the form has to outlive the line window.
    context.LineSaved = [this](int32_t quantity, TDateTime date) { LineCanceled(quantity, date); };
    context.LineCancelRequested = [this] { RequestLineCancel(); };
    context.SerialCancelMarked = [this] { partialCancelMode_ = true; };
    context.Closed = [this] {
        SetEnabled(true);
        BringToFront();
    };
    // Disabled before the call: should the line window finish inside it, Closed enables this
    // window again, and disabling it afterwards would lock it.
    SetEnabled(false);
    IOrderWindowLinks& links = GetOrderWindowLinks();
    const bool opened = customerDatabase_ ? links.OpenCustomerLine(GetConnection(), *line, *order_, context)
                                          : links.OpenLine(GetConnection(), *line, *order_, context);
    // No line window opened, so no callback can be relied on to enable this one.
    if (!opened) SetEnabled(true);
}

void TAcqzPO_HdrForm::CopyItemClick()
{
    TXarAcqzPODetail* line = LineOfNode(LineItemsTree->GetFocusedNode());
    if (!line) {
        MessageDlg(UnitText("SelectLineItemToCopy"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (order_->LineCount() == 0) return;
    const int index = order_->GetLines()->IndexOf(line);
    // The line pointer is not used after this call, so it does not matter if the list moves its
    // elements as it grows.
    TXarAcqzPODetail& copy = order_->GetLines()->DuplicateLine(index);
    // The copy is new to the order, whatever code the original line carries.
    copy.ActionCode = kPOActionNew;
    RefreshGrid();
    ShowTotals();
    FocusLine(-1);
}

void TAcqzPO_HdrForm::DeleteItemClick()
{
    TVirtualNode* node = LineItemsTree->GetFocusedNode();
    // No focused row and a row whose index leads to no line are told apart by their messages.
    if (!node) {
        MessageDlg(UnitText("SelectLineItemToDelete"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TXarAcqzPODetail* line = LineOfNode(node);
    if (!line) {
        MessageDlg(UnitText("InvalidLineItem"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // A single received copy is enough to refuse.
    if (line->ReceivedQuantity > 0) {
        MessageDlg(GetFormMessage(this, CannotDeleteLineItem), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    if (MessageDlg(UnitText("ConfirmDeleteItem"), TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes) return;
    // Taken before the line goes, so that Renumber can tell a list that shrank from one where the
    // line is only marked deleted.
    const int countBefore = order_->LineCount();
    order_->DiscardLine(order_->GetLines()->IndexOf(line));
    Renumber(countBefore);
    // The total of the lines that remain: a cancelled line never counted.
    ShowTotals();
    RefreshGrid();
    // RefreshGrid restores the focus by index, which may now belong to the next line, so the first
    // row is chosen outright. With no rows left there is nothing to focus.
    if (!rows_.empty()) FocusLine(-1);
}

void TAcqzPO_HdrForm::InsertItemClick()
{
    // A double click on an empty grid comes here without going through the button, so the button's
    // state is tested again.
    if (!InsertItemBtn->GetEnabled() || !InsertItemBtn->GetVisible()) return;
    HandleOPACCommand(InsertItemBtn);
}

void TAcqzPO_HdrForm::NotesClick()
{
    const bool readOnly = mode_ == pmViewOrder || mode_ == pmDeleteOrder || mode_ == pmClosing;
    if (readOnly && !limitedUpdate_) {
        // Without notes there is nothing to read, and the notes window is not opened.
        if (!order_->GetNotes()) {
            MessageDlg(UnitText("NoNotes"), TMsgDlgType::mtInformation, mbOK);
            return;
        }
        TAcqzNotesForm::EditNotes(GetConnection(), order_->GetNotes(), false, true);
        return;
    }
    // The mode changes only while the notes window is open. It must be put back afterwards, since
    // the line commands and the close query go by it.
    const uint8_t before = mode_;
    if (limitedUpdate_) mode_ = pmUpdateOrder;
    // An empty result leaves the order's notes and its change state alone.
    if (auto edited = TAcqzNotesForm::EditNotes(GetConnection(), order_->GetNotes(), true, true)) {
        order_->SetNotes(std::move(edited));
        notesChanged_ = true;
        if (order_->ChangeState != kPOActionNew) order_->ChangeState = kPOActionModified;
    }
    mode_ = before;
    const TXarAcqzAttachedNotes* notes = order_->GetNotes();
    // A notes object can exist and still be empty, so its content decides the caption.
    const bool attached = notes && (notes->GetNotes().GetCount() > 0 || notes->GetFamilyNotes());
    NotesBtn->SetCaption(GetFormMessage(this, attached ? NotesAttached : NoNotesAttached));
}

void TAcqzPO_HdrForm::ClaimsClick()
{
    const bool plainType = order_->OrderType == 0 || order_->OrderType == 1 || order_->OrderType == 5;
    // Orders of type 0, 1 or 5 stop here while they are being added or have no lines; other types
    // go on to the claims window.
    if (plainType && (order_->LineCount() == 0 || mode_ == pmAddOrder)) {
        MessageDlg(UnitText("NoClaimsExist"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const int32_t type = OrderStatusType();
    bool shortLine = false;
    for (int i = 0; i < order_->LineCount(); ++i) {
        const TXarAcqzPODetail& line = order_->GetLines()->GetDetail(i);
        if (line.ReceivedQuantity < line.Quantity) shortLine = true;
    }
    // The choice hangs on "type >= 5 && shortLine" as a whole. With 3 of 5 copies received, type 5
    // can be edited and type 6 cannot; with type 4, or with nothing outstanding, the mode decides.
    const bool editable = type >= 5 && shortLine ? type == 5 : mode_ > pmViewOrder && mode_ != pmCancelOrder;
    GetOrderWindowLinks().ShowClaims(GetConnection(), std::to_string(order_->OrderId), editable, [this] {
        // The mode comes first, because CancelAllClick returns at once in any other.
        SetMode(pmCancelOrder);
        CancelAllClick();
    });
}

void TAcqzPO_HdrForm::CloseNow()
{
    // Must come before Close: the close query lets this mode pass, while a mode with something
    // left to ask would run Cancel instead.
    mode_ = pmClosing;
    Close();
}

void TAcqzPO_HdrForm::OrderIdExit()
{
    if (!order_ || !OrderIdEdit->GetEnabled()) return;
    const std::string prefix = order_->PrefixId != -1 ? OrderIdPrefixLabel->GetCaption() : std::string();
    // One rule with the request window: prefix, "/" and number in 75 bytes.
    const std::string text = FitOrderNumber(prefix, DropOrderNumberHash(OrderIdEdit->GetText()));
    // Writes back only a text that the rule has changed.
    if (text != OrderIdEdit->GetText()) OrderIdEdit->SetText(text);
    // The order holds the joined number and the field only its own part: with prefix "AB" and
    // "123" typed, the order gets "AB/123".
    order_->OrderNumber = JoinOrderNumber(prefix, text);
    MarkModified();
}

void TAcqzPO_HdrForm::CurrencyChange()
{
    if (!order_ || closing_) return;
    const std::string code = Trimmed(CurrencyCombo->GetText());
    // Two decimals hold unless the controller knows the currency and says otherwise.
    int32_t decimals = 2;
    if (TCurrencyController* controller = GetSharedCurrencyController())
        if (const TCurrencyFormat* format = controller->FindFormat(code)) decimals = format->GetDecimalDigits();
    // The order must have the new code before the grid is refreshed, since the cell texts take the
    // currency from it.
    ph::ChangeCurrency(*order_, code, decimals);
    CurrencyLabel->SetCaption(code);
    MarkModified();
    ShowTotals();
    RefreshGrid();
}

void TAcqzPO_HdrForm::StatusChange()
{
    if (!order_ || closing_) return;
    statusChoices_.Selected = StatusCombo->GetItemIndex();
    const int32_t id = statusChoices_.SelectedId();
    const int32_t type = statuses_->FindStatus(id).StatusType;
    // Status types 5 to 7 cannot be picked by hand while an order is added or updated. order_
    // still has the old status at this point, so the combo can be set back from it.
    if ((mode_ == pmAddOrder || mode_ == pmUpdateOrder) && type >= 5 && type <= 7) {
        MessageDlg(UnitText("IncorrectStatus"), TMsgDlgType::mtError, mbOK);
        statusChoices_.Selected = statusChoices_.IndexOfId(order_->StatusId);
        StatusCombo->SetItemIndex(statusChoices_.Selected);
        return;
    }
    order_->StatusId = id;
    MarkModified();
}

}  // namespace halvex
