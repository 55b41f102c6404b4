/*
 * Writes an edited receipt into the body of a modify-receipt request, collects the texts for
 * printed receipts and hands a saved receipt to the installed print handler. The request starts
 * with a body whose operation and ids are -1, and each setter then replaces its own slot, so the
 * setters can run in any order and be repeated. The print data copies names looked up through the
 * connection but only points at the line's lists and notes, so the receipt must outlive it.
 * Printing a saved receipt comes last, once the server's answer is there, and goes through one
 * handler shared by the whole program.
 */
#include "client/acqz/receipts/receipt_request.h"

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/connection/connection.h"
#include "utilities/algorithms.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

namespace bt = ber_tables;

// Slots of the request body, counted from 0. The copy entries below are addressed by element
// number through RqSlot instead, where element 9 is slot 8.
constexpr size_t kReceiptOperation = 0, kReceiptPOId = 1, kReceiptVendorId = 2, kReceiptCopies = 3,
                 kReceiptDistributions = 4, kReceiptEnriched = 5;
constexpr int32_t kReceiptStatuses = 10004;

// Element n of an entry sits in slot n - 1.
constexpr size_t RqSlot(int element) { return static_cast<size_t>(element - 1); }

// The entries of all lines go into one flat list, so the line number is what ties a copy to its
// line. Elements 1 to 7 and 14 are written every time, with -1 for an id not set, so a new copy
// goes out with CopyRef -1. The others are left absent when there is nothing to say.
TBERValue RqCopyEntry(int32_t lineNumber, const TXarReceivedCopyRec& copy)
{
    TBERValue entry = TBERValue::Sequence(bt::T286);
    entry[RqSlot(1)] = TBERValue::Integer(lineNumber);
    entry[RqSlot(2)] = TBERValue::Integer(copy.Quantity);
    entry[RqSlot(3)] = TBERValue::Integer(copy.StatusId);
    entry[RqSlot(4)] = CircZDateTimeValue(copy.ReceiptDate);
    entry[RqSlot(5)] = TBERValue::Boolean(copy.NewBookList);
    entry[RqSlot(6)] = TBERValue::Integer(copy.ConditionId);
    entry[RqSlot(7)] = TBERValue::Integer(copy.CopyRef);
    std::unique_ptr<TAcqNoteChain> chain;
    BuildNoteLines(chain, copy.Notes.get(), true);
    // The chain is created only when there are note lines to send; otherwise the element stays
    // absent. The lines are moved into the first slot of a wrapping sequence, not put into the
    // entry directly.
    if (chain) {
        TBERValue notes = TBERValue::Sequence(bt::T254);
        notes[0] = TBERValue::SequenceOf(std::move(chain->Notes));
        entry[RqSlot(8)] = std::move(notes);
    }
    if (!copy.Volume.empty()) entry[RqSlot(9)] = TBERValue::Text(copy.Volume);
    // Here -1 means that no value was chosen, and the slot is left out rather than sent as -1. The
    // same holds for location, shipping method and treatment.
    if (copy.ShipToAddressId != -1) entry[RqSlot(10)] = TBERValue::Integer(copy.ShipToAddressId);
    if (copy.LocationId != -1) entry[RqSlot(11)] = TBERValue::Integer(copy.LocationId);
    if (copy.ShippingMethodId != -1) entry[RqSlot(12)] = TBERValue::Integer(copy.ShippingMethodId);
    if (copy.TreatmentCode != -1) entry[RqSlot(13)] = TBERValue::Integer(copy.TreatmentCode);
    // Sends PrintRequested, not PrintReceipt. TXarReceivedCopyRec::CreateCopy does not carry this
    // flag, so it has to be set on the very copies that are handed to the request.
    entry[RqSlot(14)] = TBERValue::Boolean(copy.PrintRequested);
    if (!copy.PrintFile.empty()) entry[RqSlot(15)] = TBERValue::Text(copy.PrintFile);
    return entry;
}

// Sets the slot to the entries, or leaves it absent when there are none.
void RqSetEntries(TBERValue& slot, std::vector<TBERValue> entries)
{
    // Clearing first matters when a setter runs again: if the lines now give no entries, the list
    // from the earlier call must not stay in the body.
    slot.Clear();
    if (!entries.empty()) slot = TBERValue::SequenceOf(std::move(entries));
}

int32_t RqInstitution(TConnection* connection)
{
    return connection ? connection->GetCirculationParameters().GetInstitution() : -1;
}

std::string RqVendorName(TConnection* connection, int32_t vendorId)
{
    if (!connection) return {};
    // The whole list, as the receipts window's header names the vendor: an
    // order of another institution's vendor still names it.
    TVendorMatch match(vendorId);
    // An id that matches no vendor gives an empty name instead of an error, so the print data can
    // still be made. The condition name below works the same way.
    const IVendorPtr vendor = FirstMatch<IVendor>(TVendorManagerFactory::GetManager(connection)->GetVendors(), match);
    return vendor ? vendor->GetName() : std::string();
}

std::string RqAddressName(TConnection* connection, int32_t id)
{
    return connection && id != -1 ? connection->GetAcquisitionsParameters().GetAddressName(id) : std::string();
}

std::string RqConditionName(TConnection* connection, int32_t id)
{
    if (!connection) return {};
    TAcqConditionCodeMatch match(id);
    const IAcqConditionCodePtr code = FirstMatch<IAcqConditionCode>(
        TAcqConditionCodeManagerFactory::GetManager(connection)->GetConditionCodes(), match);
    return code ? code->GetName() : std::string();
}

std::string RqStatusName(TConnection* connection, int32_t id)
{
    // The list exists only for this call; the name is copied into the returned string before the
    // list goes. Without a connection the institution passed is -1.
    const TAcqzStatuses statuses(connection, RqInstitution(connection), kReceiptStatuses);
    return statuses.FindStatus(id).Name;
}

// The language table's word, else the English one.
std::string RqYesNo(bool value)
{
    // The key does two jobs: it is part of the message name looked up, and it is the English word
    // used when the table has none.
    const char* key = value ? "True" : "False";
    const std::string name = GetUnitMessageKey("TXarPrintReceipt", key);
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), name);
    // A missing text can show up as an empty string or as the message name itself. Both fall back
    // to the key, so true without a translation prints "True" and not the name of the message.
    return text.empty() || text == name ? key : text;
}

const TXarReceivedCopyRec& RqCopyOf(const TXarReceiptLineItemRec* line, int copyIndex)
{
    // Covers a missing line and a line without history. A wrong index is left to GetCopy, which
    // raises the history list's own message, so callers can meet either text.
    if (!line || !line->GetReceivedCopies()) throw ERangeError("Acqz Print Receipt: Data out of range");
    return line->GetReceivedCopies()->GetCopy(copyIndex);
}

// What both kinds of print data take from the line and the copy.
void RqFillCommon(TXarPrintReceipt& print, TConnection* connection, const std::string& vendorNotes,
                  const TXarReceiptLineItemRec& line, const TXarReceivedCopyRec& copy, int32_t vendorId)
{
    print.LineNumber = std::to_string(line.LineNumber);
    print.Title = line.Title;
    print.BibId = std::to_string(line.BibId);
    print.StdNumber = line.StdNumber;
    print.VendorName = RqVendorName(connection, vendorId);
    print.ReceiptDate = copy.ReceiptDate;
    print.Condition = RqConditionName(connection, copy.ConditionId);
    print.Status = RqStatusName(connection, copy.StatusId);
    print.OnNBL = RqYesNo(copy.NewBookList);
    print.VendorNotes = vendorNotes;
    print.VendorTitleId = line.VendorTitleId;
    // From here on mostly pointers are stored, not copies. They stay valid only while the line and
    // the copy live and keep these lists; replacing a list on the line or deleting the received
    // copy leaves the print data pointing at freed memory.
    print.Distribution = line.GetDistribution();
    print.CopyNotes = copy.Notes.get();
    print.OrderValues = line.GetOrderValues();
    print.ReceiveValues = line.GetReceiveValues();
    print.LineNotes = line.GetNotes();
    print.PrintFile = copy.PrintFile;
}

std::shared_ptr<IReceiptPrintHandler>& RqHandler()
{
    // Made on first use, so the order in which other static objects start does not matter. It
    // begins with the handler that prints nothing, and the reference returned lets
    // SetReceiptPrintHandler put another in its place.
    static std::shared_ptr<IReceiptPrintHandler> handler = std::make_shared<TNoReceiptPrintHandler>();
    return handler;
}

}  // namespace

// --- TXarAcqzModifyReceiptRequest ---

TXarAcqzModifyReceiptRequest::TXarAcqzModifyReceiptRequest(TObject* connection)
    : TXarOvelRequest(connection, psAcquisitions)
{
    TBERValue body = TBERValue::Sequence(bt::T288);
    body[kReceiptOperation] = TBERValue::Integer(-1);
    body[kReceiptPOId] = TBERValue::Integer(-1);
    body[kReceiptVendorId] = TBERValue::Integer(-1);
    // The class name is needed: this class has its own SetOperation, taking only a number, which
    // hides the base method. The base method sets the request kind and hands over the body; the
    // other only fills a slot inside that body, and so works only after this call.
    TXarOvelRequest::SetOperation(kModifyReceiptRequest, std::move(body));
}

void TXarAcqzModifyReceiptRequest::SetOperation(int32_t value)
{
    GetOperationRecord()[kReceiptOperation] = TBERValue::Integer(value);
}

void TXarAcqzModifyReceiptRequest::SetPOId(int32_t id) { GetOperationRecord()[kReceiptPOId] = TBERValue::Integer(id); }

void TXarAcqzModifyReceiptRequest::SetVendorId(int32_t id)
{
    GetOperationRecord()[kReceiptVendorId] = TBERValue::Integer(id);
}

void TXarAcqzModifyReceiptRequest::SetReceivedCopies(const TXarReceiptLineItems& lines)
{
    std::vector<TBERValue> entries;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const TXarReceiptLineItemRec& line = lines.GetItem(i);
        const TXarReceivedCopies* copies = line.GetReceivedCopies();
        if (!copies) continue;
        for (int c = 0; c < copies->GetCount(); ++c) entries.push_back(RqCopyEntry(line.LineNumber, copies->GetCopy(c)));
    }
    RqSetEntries(GetOperationRecord()[kReceiptCopies], std::move(entries));
}

void TXarAcqzModifyReceiptRequest::SetDistribution(const TXarReceiptLineItems& lines)
{
    std::vector<TBERValue> entries;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const TXarReceiptLineItemRec& line = lines.GetItem(i);
        const TXarReceiptGroupDistList* groups = line.GetDistribution();
        if (!groups) continue;
        for (int g = 0; g < groups->GetCount(); ++g) {
            const TXarReceiptGroupDist& group = groups->GetDist(g);
            TBERValue entry = TBERValue::Sequence(bt::T287);
            // The order of the four slots is line number, quantity, library, group. The quantity
            // is what was distributed; the ordered quantity and the names are not sent.
            entry[0] = TBERValue::Integer(line.LineNumber);
            entry[1] = TBERValue::Integer(group.DistributedQuantity);
            entry[2] = TBERValue::Integer(group.LibraryCode);
            entry[3] = TBERValue::Integer(group.GroupCode);
            entries.push_back(std::move(entry));
        }
    }
    RqSetEntries(GetOperationRecord()[kReceiptDistributions], std::move(entries));
}

void TXarAcqzModifyReceiptRequest::SetEnrichedValues(const TXarReceiptLineItems& lines)
{
    std::vector<TBERValue> entries;
    for (int i = 0; i < lines.GetCount(); ++i) {
        const TXarReceiptLineItemRec& line = lines.GetItem(i);
        const TXarAcqzEnrichedValueList* values = line.GetReceiveValues();
        // Values and free text are independent. A line with neither is skipped; a line with text
        // only still gets an entry, with an empty list of values in slot 1 and the text in slot 2.
        // The values are those entered at receipt, not those of the order.
        const bool hasValues = values && values->Count() > 0;
        if (!hasValues && line.EnrichedText.empty()) continue;
        TBERValue entry = TBERValue::Sequence(bt::T262);
        entry[0] = TBERValue::Integer(line.LineNumber);
        std::vector<TBERValue> pairs;
        if (hasValues)
            for (int v = 0; v < values->Count(); ++v) pairs.push_back(values->GetValue(v).Write());
        entry[1] = TBERValue::SequenceOf(std::move(pairs));
        if (!line.EnrichedText.empty()) entry[2] = TBERValue::Text(line.EnrichedText);
        entries.push_back(std::move(entry));
    }
    RqSetEntries(GetOperationRecord()[kReceiptEnriched], std::move(entries));
}

// --- TXarPrintReceipt ---

std::unique_ptr<TXarPrintReceipt> TXarPrintReceipt::Create(int32_t poId, TConnection* connection,
                                                           const std::string& poNumber, const std::string& vendorNotes,
                                                           int copyIndex, const TXarReceiptLineItemRec* line,
                                                           int32_t vendorId)
{
    // Has to come first: it refuses a missing line, and everything below dereferences the pointer.
    const TXarReceivedCopyRec& copy = RqCopyOf(line, copyIndex);
    auto print = std::make_unique<TXarPrintReceipt>();
    RqFillCommon(*print, connection, vendorNotes, *line, copy, vendorId);
    print->OrderIdText = std::to_string(poId);
    print->RequestCount = std::to_string(line->RequestCount);
    print->Author = line->Author;
    print->VolumeStatement = line->VolumeStatement;
    print->InvoiceNumber = line->InvoiceNumber;
    print->OrderNumber = poNumber;
    print->Location = RqAddressName(connection, line->ShipToAddressId);
    // The fields for a single location are filled only when the order line is spread over several;
    // otherwise they keep their defaults. Location above comes from the line's ship-to address,
    // LocationAddress here from that of the copy.
    if (line->GetLocations()) {
        if (copy.LocationId != -1 && connection) {
            const TLocationList locations(connection, -1);
            if (const TLocationItem* location = locations.FindLocation(copy.LocationId))
                print->LocationName = location->Name;
        }
        print->LocationAddress = RqAddressName(connection, copy.ShipToAddressId);
        print->OrderQuantity = std::to_string(copy.OrderQuantity);
        print->ReceivedQuantity = std::to_string(copy.Quantity);
    }
    return print;
}

std::unique_ptr<TXarPrintReceipt> TXarPrintReceipt::CreateForDistribution(const std::string& poNumberText,
                                                                          TConnection* connection,
                                                                          const std::string& vendorNotes,
                                                                          TXarReceiptLineItemRec* line,
                                                                          int32_t vendorId)
{
    // The first copy stands for the whole line in a distribution print, so a line without history
    // is refused here too.
    const TXarReceivedCopyRec& copy = RqCopyOf(line, 0);
    auto print = std::make_unique<TXarPrintReceipt>();
    RqFillCommon(*print, connection, vendorNotes, *line, copy, vendorId);
    print->OrderIdText = poNumberText;
    // The names are written into the line's own entries, which is why the line is not const here.
    // The print data already points at the same list and so sees them. Without a connection the
    // names stay as they were.
    if (TXarReceiptGroupDistList* groups = line->GetDistribution(); groups && connection) {
        TAcquisitionsParameters& parameters = connection->GetAcquisitionsParameters();
        for (int i = 0; i < groups->GetCount(); ++i) {
            TXarReceiptGroupDist& group = groups->GetDist(i);
            group.LibraryName = parameters.GetAddressName(group.LibraryCode);
            group.GroupName = parameters.GetListName(group.GroupCode);
        }
    }
    return print;
}

std::string TXarPrintReceipt::GetInternalNotes(const TXarPrintReceipt& print)
{
    if (!print.LineNotes || !print.LineNotes->GetFamilyNotes()) return {};
    const TXarAcqzNoteList& family = *print.LineNotes->GetFamilyNotes();
    std::string joined;
    for (int i = 0; i < family.GetCount(); ++i) {
        const TXarAcqzNoteRecord& note = family.GetNote(i);
        // A note is taken only when both flags are set. The separator goes in only once there is
        // text before it, so "A" and "B" give "A -- B" and a single note stands alone.
        if (!note.Priority || !note.TransmitToVendor) continue;
        if (!joined.empty()) joined += " -- ";
        joined += note.Text;
    }
    return joined;
}

// --- TXarQelPrintReceipt ---

std::unique_ptr<TXarQelPrintReceipt> TXarQelPrintReceipt::Create(std::string barcodeNumber, std::string title,
                                                                 std::string bibId, std::string issnIsbn,
                                                                 std::string lccn, std::string participant,
                                                                 std::string marcFormat, std::string country,
                                                                 bool continuation, std::string issue,
                                                                 std::string volume, std::string orderId)
{
    // Most parameters are strings, so two of them swapped in a call would still compile. Callers
    // have to keep to the declared order.
    auto print = std::make_unique<TXarQelPrintReceipt>();
    print->BarcodeNumber = std::move(barcodeNumber);
    print->Title = std::move(title);
    print->BibId = std::move(bibId);
    print->IssnIsbn = std::move(issnIsbn);
    print->Lccn = std::move(lccn);
    print->Participant = std::move(participant);
    print->MarcFormat = std::move(marcFormat);
    print->Country = std::move(country);
    print->Continuation = continuation;
    print->Issue = std::move(issue);
    print->Volume = std::move(volume);
    print->OrderId = std::move(orderId);
    return print;
}

std::unique_ptr<TXarQelPrintReceipt> TXarQelPrintReceipt::CreateFromPrintRecord(const TXarQelReceiptPrintRec& entry,
                                                                                int32_t poId)
{
    // The string numbers match the parameters of Create counted from 1: 1 to 8 and 11 come from
    // the entry's strings, the ninth is its flag. The tenth, the issue, is passed empty, and the
    // order id comes from the caller.
    auto print = Create(entry.GetString(1), entry.GetString(2), entry.GetString(3), entry.GetString(4),
                        entry.GetString(5), entry.GetString(6), entry.GetString(7), entry.GetString(8),
                        entry.GetFlag(), std::string(), entry.GetString(11), std::to_string(poId));
    print->PrintFile = entry.GetTemplateName();
    return print;
}

// --- the print handler ---

void TNoReceiptPrintHandler::HandleAddResponse(TXarRecAcqzReceipt&, bool) { Say(); }

void TNoReceiptPrintHandler::PrintDistribution(TXarReceiptLineItemRec&, TConnection*, const std::string&, int32_t,
                                               const std::string&)
{
    Say();
}

void TNoReceiptPrintHandler::Say()
{
    // Said once for each handler object, so saving many receipts does not fill the log. A new
    // object, as made when the handler is reset, says it once more.
    if (said_) return;
    said_ = true;
    GetLogger().Log("receipts: no receipt printer is installed; nothing is printed\n");
}

void SetReceiptPrintHandler(std::shared_ptr<IReceiptPrintHandler> handler)
{
    // nullptr brings back the handler that prints nothing. The pointer is thus never empty, which
    // GetReceiptPrintHandler relies on when it dereferences it without a check.
    RqHandler() = handler ? std::move(handler) : std::make_shared<TNoReceiptPrintHandler>();
}

// The reference may end when another handler is installed, so ask for it anew instead of keeping
// it.
IReceiptPrintHandler& GetReceiptPrintHandler() { return *RqHandler(); }

void PrintSavedReceipt(TXarRecAcqzReceipt& receipt, const TXarAddResponse& answer)
{
    // A refused save prints nothing. The wish to print is read from the receipt that was sent, not
    // from the answer.
    if (!answer.Succeeded() || !receipt.HasPrintRequest()) return;
    // The list must be in place before the handler is called, as the handler is given only the
    // receipt. It is copied because the answer is const and keeps its own. When the flag is off or
    // the answer has no list, the receipt's present list is left alone.
    if (TQelDatabaseFlag::IsSet() && answer.GetReceiptPrintList())
        receipt.SetPrintList(TXarQelReceiptPrintList::CreateCopy(*answer.GetReceiptPrintList()));
    GetReceiptPrintHandler().HandleAddResponse(receipt, false);
}

}  // namespace halvex
