/*
 * Carries out bulk work on purchase orders: cancelling lines, merging lines, renewing serial
 * orders, and finding a vendor by id. CancelOrderLines sends one request per line and opens the
 * summary window over the collected results. The merge and renewal managers are filled first,
 * through AddLine or AddDetail, and Execute then searches for all entries in one query. A merge
 * opens the order it finds in a request window; a renewal hands the orders and their lines on
 * together with a TMultiplePORenewManager, whose RenewOrders sends the actual requests. Errors are
 * mostly reported in message boxes on the spot, not returned to the caller.
 */
#include "client/acqz/orders/bulk/po_bulk_orders.h"

#include <algorithm>
#include <string>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/orders/bulk/cancel_orders_summary_form.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_record.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/component.h"
#include "platform/ui/forms.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

constexpr int kTaskAborted = 3;
constexpr int kUseMergeLine = 5077, kUseRenewOrderNumber = 5001, kUseVendorId = 12;
// How many records the renewal search asks for each time it has to fetch more than its first
// window brought.
constexpr int kRenewPresentCount = 30;

// The merged order lives as long as the request window that reads it.
class TMergedOrderHolder : public ui::TComponent {
public:
    // Takes over the order; as a component owned by the window, the holder is destroyed with it
    // and frees the order then.
    TMergedOrderHolder(ui::TComponent* owner, TPartialPtr<TXarRecAcqzPO> order)
        : ui::TComponent(owner), Order(std::move(order))
    {
    }
    TPartialPtr<TXarRecAcqzPO> Order;
};

void BulkError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

std::string BulkModuleText(const char* name, const char* english)
{
    if (!AcqModule) return english;
    const std::string text = GetDataModuleMessage(AcqModule, name);
    // A text equal to its own name is treated as missing, as is an empty one, so the user sees the
    // English sentence and not an identifier.
    return text.empty() || text == name ? english : text;
}

// Validator messages in a message window; false when the search is not valid.
bool BulkSearchValid(const TAPISearch& search)
{
    TSearchValidator validator(&search);
    if (validator.GetValid()) return true;
    // An invalid search without messages opens no window; the caller just gets false.
    if (!validator.GetMessages().empty()) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        messages->ShowMessageList(validator.GetMessages());
    }
    return false;
}

}  // namespace

// --- cancelling lines ---

TPurchaseOrderCancel::TPurchaseOrderCancel(TConnection* connection, const std::string& orderNumber,
                                           int32_t lineNumber)
    : TPurchaseOrderCancelResult({})
{
    // The request is sent from the constructor, so the object is already the finished result.
    // Without a connection nothing is sent and the values stay at their defaults.
    if (!connection) return;
    TXarESPurchaseOrderCancelRequest request(connection);
    request.SetField1(orderNumber);
    request.SetField2(lineNumber);
    const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get());
    // The cast gives null both for a missing reply and for one of another class, so one test
    // covers the two; the text then says "nil" or names the class.
    if (!response) {
        BulkError("Receieved " + (reply ? reply->ClassName() : std::string("nil")) +
                  " instead of a purchase order cancel response");
        return;
    }
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    // The null test must stay first, as the other two read the package. The type is checked before
    // AsPurchaseOrderCancel is used below, so the answer is read only from a package of the
    // expected kind.
    if (!package || package->GetTaskStatus() == kTaskAborted ||
        package->GetPackageType() != PrivatePackageOid(23)) {
        BulkError("A failure response was received without diagnostics.");
        // The row still names the line asked for.
        values_.PONumber = orderNumber;
        values_.LineNumber = lineNumber;
        return;
    }
    const TXarPurchaseOrderCancelResponse& answer = package->AsPurchaseOrderCancel();
    // From here the row shows what the server answered, including the order number and line, not
    // what was asked for.
    values_.PONumber = answer.GetField1();
    values_.LineNumber = answer.GetField2();
    values_.QuantityCanceled = answer.GetField3();
    values_.Success = answer.GetField4();
    values_.BibRequestorName = answer.GetField5();
    values_.BibRequestorId = answer.GetField6();
    values_.PurchaseRequestorName = answer.GetField7();
    values_.PurchaseRequestorId = answer.GetField8();
    values_.ErrorCode = answer.GetField9();
}

IPurchaseOrderCancelPtr TPurchaseOrderCancelResponseFactory::CreateResult(
    const std::string& orderNumber, int32_t lineNumber, int32_t quantityCanceled, bool success,
    const std::string& bibRequestorName, int32_t bibRequestorId, const std::string& purchaseRequestorName,
    int32_t purchaseRequestorId, int32_t errorCode)
{
    // The values are filled by position. A name and its id sit side by side for each requestor, so
    // a changed order here or in the struct can put the values in the wrong columns.
    return std::make_shared<TPurchaseOrderCancelResult>(
        TPurchaseOrderCancelValues{orderNumber, lineNumber, quantityCanceled, success, bibRequestorName,
                                   bibRequestorId, purchaseRequestorName, purchaseRequestorId, errorCode});
}

std::vector<IPurchaseOrderCancelPtr> CancelOrderLines(TConnection* connection,
                                                      const std::vector<std::pair<std::string, int32_t>>& lines,
                                                      ui::TComponent* owner)
{
    std::vector<IPurchaseOrderCancelPtr> results;
    for (const auto& [number, line] : lines) {
        // Each pass sends its request and waits for the reply before the next line is tried; a
        // line that fails still gets its row, so the results match the given lines in number and
        // order.
        const TPurchaseOrderCancel cancel(connection, number, line);
        results.push_back(TPurchaseOrderCancelResponseFactory::CreateResult(
            cancel.GetPONumber(), cancel.GetLineNumber(), cancel.GetQuantityCanceled(), cancel.GetSuccess(),
            cancel.GetBibRequestorName(), cancel.GetBibRequestorId(), cancel.GetPurchaseRequestorName(),
            cancel.GetPurchaseRequestorId(), cancel.GetErrorCode()));
    }
    // The list is passed as a copy, so the summary window and the caller share the same result
    // objects. With no lines given, no window opens.
    if (!results.empty()) TCancelOrdersSummaryForm::ShowResults(connection, results, owner);
    return results;
}

// --- merging lines ---

void TPOMergeSearchManager::AddLine(int32_t orderLineId)
{
    lines_.push_back(std::make_shared<TPOMergeDetailInfo>(orderLineId));
}

void TPOMergeSearchManager::Execute()
{
    if (lines_.empty() || !connection_) return;
    search_ = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), "DEFAULT-PO_MERGE");
    for (const auto& line : lines_) {
        TXarAttributesPlusTerm& leaf = search_->GetSearchRequest().GetQuery().AddAttributesPlusTerm(kOperatorOr);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, kUseMergeLine));
        leaf.GetTerm().SetText(std::to_string(line->GetId()));
    }
    search_->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
    search_->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
    search_->Execute();
    // Validity is tested before the count, so an invalid search shows its messages; a valid one
    // that finds nothing ends here without a word.
    if (!BulkSearchValid(*search_) || search_->GetResultCount() < 1) return;
    TXarRecord* record = search_->FindRecord(1);
    if (dynamic_cast<TXarRecAcqzPO*>(record)) {
        if (TAcqzPORequestForm* window = TAcqzPORequestForm::Create(connection_)) {
            // The record is extracted because search_ would otherwise keep owning it, and the
            // window may outlive this manager. The static_cast relies on the dynamic_cast above
            // having proved the type. If no window could be made, this is not reached and the
            // record stays with the search.
            auto* held = new TMergedOrderHolder(
                window, TPartialPtr<TXarRecAcqzPO>(static_cast<TXarRecAcqzPO*>(search_->ExtractRecord(1).release())));
            window->SetMode(0);
            window->OpenMergeRequest(held->Order.get());
        }
    } else if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(record)) {
        BulkError(diagnostic->GetMessage());
    }
}

// --- renewing serial orders ---

TXarRecAcqzPO* TPOFinder::FindByNumber(const std::string& number, const std::vector<TXarRecAcqzPO*>& orders)
{
    // Returns a borrowed pointer to the first order with this number, skipping null entries; null
    // means that the search brought no such order.
    for (TXarRecAcqzPO* order : orders)
        if (order && order->OrderNumber == number) return order;
    return nullptr;
}

void TMultiplePOSearchManager::AddDetail(const std::string& number, int32_t lineNumber)
{
    entries_.push_back(std::make_shared<TPODetailInfo>(number, lineNumber));
}

void TMultiplePOSearchManager::Execute()
{
    if (entries_.empty() || !connection_) return;
    // The list holds bare pointers to records of the previous search, so it is emptied before that
    // search is replaced.
    orders_.clear();
    search_ = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), "DEFAULT-ORDERS");
    for (const auto& entry : entries_) {
        TXarAttributesPlusTerm& leaf = search_->GetSearchRequest().GetQuery().AddAttributesPlusTerm(kOperatorOr);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, kUseRenewOrderNumber));
        // Read without the order's lock.
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(7, 2));
        leaf.GetTerm().SetText(entry->GetNumber());
    }
    // Asks for as many records as there are entries, so that one round trip can be enough for the
    // first window.
    search_->SetWindowCount(static_cast<uint32_t>(entries_.size()));
    search_->GetSearchRequest().SetString(5, kPurchaseOrderSyntax);
    search_->GetPresentRequest().SetPreferredRecordSyntax(kPurchaseOrderSyntax);
    search_->Execute();
    if (!BulkSearchValid(*search_)) return;
    const int hits = search_->GetResultCount();
    for (int position = 1; position <= hits; ++position) {
        // Records are fetched when the loop reaches one that is not yet held. If position 31 is
        // missing, the window moves to start at 31 and asks for 30 more, which covers 31 to 60.
        if (!search_->FindRecord(static_cast<uint32_t>(position))) {
            search_->SetWindowStart(static_cast<uint32_t>(position));
            search_->SetWindowCount(kRenewPresentCount);
            search_->Update();
        }
        TXarRecord* record = search_->FindRecord(static_cast<uint32_t>(position));
        // FindRecord leaves the record with the search, so these pointers are good only while
        // search_ keeps its records. A diagnostic in place of an order is shown, and the loop goes
        // on with the next position.
        if (auto* order = dynamic_cast<TXarRecAcqzPO*>(record))
            orders_.push_back(order);
        else if (auto* diagnostic = dynamic_cast<TXarDiagRec*>(record))
            BulkError(diagnostic->GetMessage());
    }
    // Reached with no hits at all, and also when every hit turned out to be something other than
    // an order.
    if (orders_.empty()) {
        BulkError(BulkModuleText("NoRemindersEligibleForRenewal",
                                 "Sorry, none of the selected reminders are eligible for renewal.  Please send, "
                                 "receive, invoice, and pay the associated orders before attempting to renew. "));
        return;
    }
    // From the last entry to the first: entries without an order go; each
    // found order's other lines join after the given ones.
    for (size_t i = entries_.size(); i-- > 0;) {
        // A copy of the pointer, not a reference: push_back below can move the vector's storage
        // while the entry is still being read.
        const IPODetailInfoPtr entry = entries_[i];
        TXarRecAcqzPO* order = TPOFinder::FindByNumber(entry->GetNumber(), orders_);
        if (!order) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        for (int32_t line = 1; line <= order->LineCount(); ++line) {
            const TPODetailInfoMatch match(entry->GetNumber(), line);
            // Lines the user had already chosen, or that an earlier pass appended, are not added
            // twice.
            if (std::none_of(entries_.begin(), entries_.end(),
                             [&match](const IPODetailInfoPtr& e) { return match.Execute(*e); }))
                entries_.push_back(std::make_shared<TPODetailInfo>(entry->GetNumber(), line));
        }
    }
    GetOrderWindowLinks().OpenBatchSerialRenewal(connection_, orders_, entries_,
                                                 std::make_shared<TMultiplePORenewManager>());
}

void TMultiplePORenewManager::RenewOrders(TConnection* connection, const std::vector<TXarRecAcqzPO*>& orders)
{
    // Counts requests, not orders: three orders, one of them sent again after a confirmation, give
    // 4.
    sent_ = 0;
    if (!connection) return;
    try {
        // The try block surrounds the whole loop, so an exception on one order ends the batch;
        // orders renewed before it stay renewed and the rest are not sent.
        for (TXarRecAcqzPO* order : orders) {
            if (!order) continue;
            bool confirmed = false;
            // Runs once per order, and a second time only after the user has agreed to go on.
            // Since confirmed is set at that point, the same condition cannot cause a third
            // request.
            for (bool again = true; again;) {
                again = false;
                TXarAcqzModifyPORequest request(connection);
                request.SetOrderId(order->OrderId);
                request.SetAction(kModifyOrderRenew);
                request.SetConfirmed(confirmed);
                request.SetOrder(order);
                const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
                ++sent_;
                const auto* added = dynamic_cast<const TXarAddResponse*>(reply.get());
                if (!added) break;
                if (added->Succeeded()) {
                    // A renewal can succeed and still carry a diagnostic; its text is then shown
                    // in place of the order number.
                    std::string text = added->GetDiagnosticText();
                    if (!added->HasDiagnostic()) {
                        // Doubled so that the message box shows one.
                        std::string number;
                        for (const char c : added->GetText()) number += c == '&' ? std::string("&&") : std::string(1, c);
                        text = BulkModuleText("PORenewed", "Purchase Order Renewed:") + " " + number;
                    }
                    ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK);
                    break;
                }
                if (!added->HasDiagnostic()) {
                    // Nothing said why: the response's own text.
                    BulkError(added->GetDiagnosticText());
                    break;
                }
                const int condition = added->GetDiagnosticCondition();
                // These conditions come with a list of encumbrance failures, shown in its own
                // window. Only 18001 puts a question to the user; for the others the answer has no
                // effect and the order is left as it is.
                if (condition == 3209 || condition == 3216 || condition == 3217 || condition == 3218 ||
                    condition == 17003 || condition == 18001) {
                    const bool ask = condition == 18001;
                    if (ShowEncumbranceFailures(added->GetEncumberExpendList(), ask) == ui::mrYes && ask &&
                        !confirmed) {
                        confirmed = true;
                        again = true;
                    }
                } else {
                    BulkError(added->GetDiagnosticText());
                }
            }
        }
    } catch (const std::exception& e) {
        BulkError(std::string("Batch Serial Order Renewal: ") + e.what());
    }
}

// Every failure gives null without a message: no connection, a failed search, no hits, or a first
// record that is not a vendor. The caller has to tell the user.
TPartialPtr<TVendorRecord> TVendorSearch::FindVendor(TConnection* connection, const std::string& vendorIdText)
{
    if (!connection) return nullptr;
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1,
                                                        kUseVendorId, vendorIdText);
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    if (search->Failed() || search->GetResultCount() < 1) return nullptr;
    // The type is checked while the search still owns the record; only a vendor record is
    // extracted, and the caller then owns it.
    if (!dynamic_cast<TVendorRecord*>(search->FindRecord(1))) return nullptr;
    return TPartialPtr<TVendorRecord>(static_cast<TVendorRecord*>(search->ExtractRecord(1).release()));
}

}  // namespace halvex
