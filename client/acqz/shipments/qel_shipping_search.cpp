/*
 * Looks up shipping boxes, shipments and shipment invoices on the server, asks for the next
 * shipment id and sends shipping updates. A manager turns its terms into an ANDed query, runs it,
 * and then deals with diagnostics, no hits and records, in that order. What was found is moved out
 * of the search into the manager, where it waits until the caller takes it or the next search of
 * its kind drops it. Box and shipment ids, and the update flag that asks for a lock, therefore
 * have to be set before the search that uses them.
 */
#include "client/acqz/shipments/qel_shipping_search.h"

#include <charconv>
#include <exception>
#include <memory>
#include <utility>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shipments/qel_box_titles_search.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// The window is created with the application as its owner, so the functions here don't free it.
// Without a connection it still shows its messages.
TMsgDispForm* NewShippingMessages(TConnection* connection)
{
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    if (connection) messages->SetConnection(connection);
    return messages;
}

void ShowShippingMessage(TConnection* connection, const std::string& text)
{
    TMsgDispForm* messages = NewShippingMessages(connection);
    messages->AddMessage(text);
    messages->ShowIfNotEmpty();
}

// Attribute 1 carries the use and attribute 7 the lock. A box id "42" with lock set becomes a leaf
// with 1 = 13009 and 7 = 1; without lock the second attribute is left out.
void AddShippingLeaf(TXarQuery& query, int use, const std::string& term, bool lock)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    if (lock) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    leaf->GetTerm().GetTerm().SetText(term);
    query.AddNode(kOperatorAnd, std::move(leaf));
}

// The records of the class at positions 1 to the count, taken from the search.
template <class T>
std::vector<TPartialPtr<T>> ExtractAll(TAPISearch& search)
{
    std::vector<TPartialPtr<T>> records;
    // Read once before the loop, which relies on an extraction leaving the later positions as they
    // were.
    const int count = search.GetResultCount();
    for (int position = 1; position <= count; ++position) {
        // Looking before extracting leaves records of another class with the search, and makes the
        // static_cast below valid.
        if (!dynamic_cast<T*>(search.FindRecord(static_cast<uint32_t>(position)))) continue;
        TPartialPtr<TXarRecord> record = search.ExtractRecord(static_cast<uint32_t>(position));
        records.emplace_back(static_cast<T*>(record.release()));
    }
    return records;
}

void ShowAcqMessage(const char* name)
{
    // Without the acquisitions module there is no text to look up, so the message's name itself is
    // shown.
    if (AcqModule)
        ShowDataModuleMessage(AcqModule, name, ui::TMsgDlgType::mtInformation, ui::mbOK);
    else
        ui::MessageDlg(name, ui::TMsgDlgType::mtInformation, ui::mbOK);
}

// A shipment or box search: the server's reason, or the message of no hits,
// or the last record of the class kept (the others go now).
template <class T>
bool KeepLastFound(TAPISearch* search, TConnection* connection, const char* notFound, TPartialPtr<T>& kept)
{
    // No search means there was no connection or no query; this ends without a message and leaves
    // kept alone.
    if (!search) return false;
    // Diagnostics are tested before the count, so a refused search shows the server's reason and
    // not the message of no hits.
    if (search->GetDiagnosticCount() > 0) {
        ShowShippingMessage(connection, search->GetDiagnostic(0)->GetMessage());
        return false;
    }
    if (search->GetResultCount() <= 0) {
        ShowAcqMessage(notFound);
        return false;
    }
    // Each assignment frees the record before it: of three, the first two go and the third stays.
    // Records of another class are not counted here, so kept is set only by those of class T.
    for (TPartialPtr<T>& record : ExtractAll<T>(*search)) kept = std::move(record);
    return true;
}

}  // namespace

TQelShippingSearchManager::TQelShippingSearchManager(TConnection* connection) : connection_(connection) {}

TQelShippingSearchManager::~TQelShippingSearchManager() = default;

ISearchConnectionPtr TQelShippingSearchManager::SearchConnection()
{
    // A connection set through the test hook wins over the window's own.
    if (searchConnection_) return searchConnection_;
    return connection_ ? SearchConnectionOf(*connection_) : nullptr;
}

void TQelShippingSearchManager::AddTerm(TXarQuery& query, const std::string& term, int use)
{
    // Only the two id searches can lock; the search for available boxes never does, whatever the
    // flag. The flag holds for later searches too, until it is set again.
    AddShippingLeaf(query, use, term, updateFlag_ && (use == kUseShipBoxId || use == kUseShipShipmentId));
}

TAPISearchPtr TQelShippingSearchManager::RunSearch(const std::string& term, int use, const char* resultSet)
{
    ISearchConnectionPtr connection = SearchConnection();
    if (!connection) return TAPISearchPtr(nullptr, ReleaseSearch);
    TAPISearchPtr search = TAPISearch::CreateForDatabase(connection, kQelShippingDatabase);
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    AddTerm(query, term, use);
    // AddTerm is virtual, so an override may add nothing; an empty query is not sent.
    if (!query.GetRoot()) return TAPISearchPtr(nullptr, ReleaseSearch);
    SetQelShippingPresent(*search, resultSet);
    search->Execute();
    return search;
}

bool TQelShippingSearchManager::SearchAvailableBoxes()
{
    // Cleared before the search, so a failed one leaves no boxes of an earlier search behind.
    availableBoxes_.clear();
    TAPISearchPtr search = RunSearch("", kUseShipAvailableBoxes, kAvailableBoxesResultSet);
    if (!search) return false;
    if (search->GetDiagnosticCount() > 0) {
        ShowShippingMessage(connection_, search->GetDiagnostic(0)->GetMessage());
        return false;
    }
    if (search->GetResultCount() <= 0) return false;
    availableBoxes_ = ExtractAll<TQelBoxRecord>(*search);
    return true;
}

bool TQelShippingSearchManager::SearchShipment()
{
    // Dropped first, so after a failure GetShipment gives null and not the shipment of an earlier
    // id.
    shipment_.reset();
    // The temporary search lives until the end of this full expression, so the bare pointer is
    // valid throughout KeepLastFound.
    return KeepLastFound(RunSearch(shipmentId_, kUseShipShipmentId, kShipmentResultSet).get(), connection_,
                         "ShippingIdNotFound", shipment_);
}

bool TQelShippingSearchManager::SearchBox()
{
    box_.reset();
    return KeepLastFound(RunSearch(boxId_, kUseShipBoxId, kBoxIdResultSet).get(), connection_, "BoxIdDoesnotExist",
                         box_);
}

// Taking empties the member: a second call without a new search gives null. GetBox works the same
// way.
TPartialPtr<TQelShipmentRecord> TQelShippingSearchManager::GetShipment() { return std::move(shipment_); }

TPartialPtr<TQelBoxRecord> TQelShippingSearchManager::GetBox() { return std::move(box_); }

// The update flag and the records already found are left as they are.
void TQelShippingSearchManager::ClearIds()
{
    boxId_.clear();
    shipmentId_.clear();
}

void TQelShippingSearchManager::CopyAvailableBoxesTo(TQelBoxRecordIterator& boxes)
{
    // With no boxes the iterator is not touched, not even moved to its first record.
    if (availableBoxes_.empty()) return;
    boxes.First();
    for (const TPartialPtr<TQelBoxRecord>& box : availableBoxes_) {
        boxes.Append();
        // Relies on Append having made the new record the current one.
        box->CopyTo(boxes.GetCurrent());
    }
}

// ---------------------------------------------------------------------------

TQelShipmentInvoiceSearchManager::TQelShipmentInvoiceSearchManager(TConnection* connection) : connection_(connection)
{
}

TQelShipmentInvoiceSearchManager::~TQelShipmentInvoiceSearchManager() = default;

TAPISearchPtr TQelShipmentInvoiceSearchManager::RunSearch(const char* database, const std::vector<TInvoiceTerm>& terms)
{
    // Comes before the connection test, so even a search that cannot run leaves no earlier invoice
    // for GetRecord.
    record_.reset();
    ISearchConnectionPtr connection = searchConnection_;
    if (!connection && connection_) connection = SearchConnectionOf(*connection_);
    if (!connection) return TAPISearchPtr(nullptr, ReleaseSearch);
    TAPISearchPtr search = TAPISearch::CreateForDatabase(connection, database);
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    // Invoice searches never ask for a lock, not even on a shipment id, which the other manager
    // can lock.
    for (const TInvoiceTerm& term : terms) AddShippingLeaf(query, term.Use, term.Term, false);
    search->Execute();
    return search;
}

// Only position 1 is looked at. If it holds another class, nothing is extracted and record_ stays
// null from RunSearch.
void TQelShipmentInvoiceSearchManager::KeepFirstInvoice(TAPISearch& search)
{
    if (!dynamic_cast<TQelShipmentInvoiceRecord*>(search.FindRecord(1))) return;
    TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
    record_.reset(static_cast<TQelShipmentInvoiceRecord*>(record.release()));
}

void TQelShipmentInvoiceSearchManager::SearchUninvoicedWith(const std::vector<TInvoiceTerm>& terms)
{
    TAPISearchPtr search = RunSearch(kQelAddShipmentInvoiceDatabase, terms);
    if (!search) return;
    if (search->GetDiagnosticCount() > 0) {
        const TXarDiagRec& diagnostic = *search->GetDiagnostic(0);
        const int condition = diagnostic.GetCondition();
        // These two conditions take their text from the client's own messages, for example under
        // "Diagnostic3295"; others show what the server sent.
        ShowShippingMessage(connection_, condition == 3295 || condition == 3299
                                             ? GetDiagnosticMessage("Diagnostic" + std::to_string(condition))
                                             : diagnostic.GetMessage());
        return;
    }
    if (search->GetResultCount() < 1) {
        ShowShippingMessage(connection_, GetUnitMessage("TAPISearch", "TASNoHits"));
        return;
    }
    KeepFirstInvoice(*search);
}

void TQelShipmentInvoiceSearchManager::SearchUninvoiced(const std::string& invoiceId, int32_t shipperId,
                                                        int32_t insertFlag)
{
    // All three terms have to match, as RunSearch joins them with AND.
    SearchUninvoicedWith({{kUseShipInvoiceId, invoiceId},
                          {kUseShipShipper, std::to_string(shipperId)},
                          {kUseShipInsertFlag, std::to_string(insertFlag)}});
}

void TQelShipmentInvoiceSearchManager::SearchUninvoicedShipment(const std::string& invoiceId, int32_t shipperId,
                                                                const std::string& shipmentId)
{
    SearchUninvoicedWith({{kUseShipInvoiceId, invoiceId},
                          {kUseShipShipper, std::to_string(shipperId)},
                          {kUseShipShipmentId, shipmentId}});
}

void TQelShipmentInvoiceSearchManager::SearchInvoice(const std::string& invoiceId, int32_t shipperId)
{
    TAPISearchPtr search =
        RunSearch(kQelShipmentInvoiceDatabase, {{kUseShipInvoiceId, invoiceId}, {kUseShipShipper, std::to_string(shipperId)}});
    if (!search) return;
    if (search->GetDiagnosticCount() > 0) {
        ShowShippingMessage(connection_, search->GetDiagnostic(0)->GetMessage());
        return;
    }
    if (search->GetResultCount() < 1) {
        ShowAcqMessage("NoRecordForShipmentInvoiceRequest");
        return;
    }
    KeepFirstInvoice(*search);
}

TPartialPtr<TQelShipmentInvoiceRecord> TQelShipmentInvoiceSearchManager::GetRecord() { return std::move(record_); }

// ---------------------------------------------------------------------------

void TQelNextShipmentId::GetNextShipmentId(TConnection* connection, std::string& shipmentId)
{
    // Emptied first, so that a caller without a connection doesn't go on with an old id.
    shipmentId.clear();
    if (!connection) return;
    TXarQelNextShipmentIdESRequest request(connection);
    // The lambda picks this request's part out of the task package; the shared routine does the
    // rest and fills shipmentId.
    RequestQelNextId(
        connection, request,
        "Cannot cast this task package to a QelNextShipmentIdResponse  Response - incompatible type",
        [](const TXarTaskPackageRecord& package) -> const TXarQelNextIdResponse& {
            return package.AsQelNextShipmentId();
        },
        shipmentId);
}

// The connection is used without a test and has to be there. Messages are only added to the
// window, so showing it is left to the caller.
TShippingUpdateResult SendShippingUpdate(TConnection* connection, const std::string& description, int action,
                                         int32_t recordNumber, TXarRecord* record, const std::string& sender,
                                         TMsgDispForm& messages)
{
    TShippingUpdateResult result;
    TXarESUpdateRequest request(connection, kQelShippingDatabase);
    request.SetString(3, description);
    request.SetInteger(2, 1);
    request.SetAction(action);
    request.AddSuppliedRecord(std::to_string(recordNumber), record);
    std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    // A dynamic_cast of a null reply gives null, so a missing reply passes both tests and ends in
    // the last branch as "nil".
    if (const auto* error = dynamic_cast<const TXarError*>(reply.get())) {
        messages.AddMessage(error->GetText());
    } else if (const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get())) {
        TExtendedServicesValidator validator(response);
        // Added whether or not the update succeeded, so warnings of a successful one are kept too.
        messages.AddMessages(validator.GetMessages());
        result.Success = validator.GetSuccess();
        // The id comes first in the answer's record id.
        std::string id = validator.GetRecordId();
        // "1234 7" becomes "1234"; without a space, find gives npos and the whole text stays.
        id = id.substr(0, id.find(' '));
        int32_t number = 0;
        // An empty id, one without leading digits or one too large for 32 bits makes from_chars
        // fail, and zero or less is refused; RecordId then stays 0 although Success may be true.
        // Parsing stops at the first character that is no digit, so "12x" would give 12.
        if (result.Success && std::from_chars(id.data(), id.data() + id.size(), number).ec == std::errc() && number > 0)
            result.RecordId = number;
    } else {
        messages.AddMessage(sender + " received message from unexpected class " +
                            std::string(reply ? reply->ClassName() : "nil"));
    }
    return result;
}

}  // namespace halvex
