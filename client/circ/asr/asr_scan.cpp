/*
 * Sends stack item scans to the server and hands each reply to the window that asked for it.
 * SendASRScan() is the single route for a scan; the two managers at the end first search the stack
 * requests to decide which barcodes to send, one for a reader's awaiting items and one for items
 * coming back. The remaining functions help a window read a reply: they pull the scan part out of
 * the response, turn it into a display record, collect its diagnostic conditions and choose one
 * follow-up from them.
 */
#include "client/circ/asr/asr_scan.h"

#include <array>
#include <charconv>

#include "client/circ/asr/asr_record.h"
#include "client/circ/asr/asr_searches.h"
#include "client/circ/asr/asr_services.h"
#include "client/organisation/locations.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "platform/ui/dialogs.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace {

// The use number tells the keyword search how to read its term: with this one as a patron barcode,
// with the next as an item barcode.
constexpr int kScanUsePatron = 12126;
constexpr int kScanUseItem = 12127;
constexpr int kScanStatusOut = 3;
constexpr int kScanStatusAwaiting = 5;
constexpr uint32_t kScanFetchCount = 20;

// The requests one status filter (and, when location is set, one reading
// room) lets through for the term.
TAPISearchPtr FindRequests(TConnection* connection, const std::string& term, int use, int32_t status,
                           int32_t readingRoom)
{
    // The status filter is always on, while a reading room of -1 leaves the room filter off and so
    // finds requests for every room.
    TASRSearchFiltersManager filters;
    filters.SetStatusFilter(true);
    IListPtr statuses = TStdTypedListFactory::CreateList<IASRStatus>();
    statuses->Append(TASRStatusFactory::CreateStatus(status, ASRStatusName(status)));
    filters.SetStatuses(statuses);
    if (readingRoom != -1) {
        filters.SetReadingRoomFilter(true);
        IListPtr rooms = TStdTypedListFactory::CreateList<ILocation>();
        rooms->Append(TLocationFactory::CreateLocation(readingRoom, StackLocationName(connection, readingRoom), 0));
        filters.SetReadingRooms(rooms);
    }
    TASRKeywordSearch search(connection);
    search.Search(term, use, filters);
    return search.GetSearch();
}

// The request record at position, fetched with the next positions when the
// search does not hold it yet.
TASRRecord* RequestAt(TAPISearch& search, uint32_t position)
{
    // Positions start at 1. A miss moves the window to the missing position and asks for 20
    // records, so walking on from a miss at 21 needs no further fetch until 41. The result is null
    // when the record is still absent or is of another class.
    if (!search.FindRecord(position)) {
        search.SetWindowStart(position);
        search.SetWindowCount(kScanFetchCount);
        search.Update();
    }
    return dynamic_cast<TASRRecord*>(search.FindRecord(position));
}

std::vector<std::string> ItemBarcodesOf(TAPISearch& search)
{
    // The barcodes are copied out before any scan is sent, so the callers' loops do not depend on
    // the search while scans change the requests. Records that cannot be fetched are left out, so
    // the list may be shorter than the result count.
    std::vector<std::string> barcodes;
    const int count = search.GetResultCount();
    for (int i = 1; i <= count; ++i)
        if (TASRRecord* record = RequestAt(search, static_cast<uint32_t>(i))) barcodes.push_back(record->GetItemBarcode());
    return barcodes;
}

}  // namespace

IASRScanRecordPtr TASRScanRecordFactory::CreateScanRecord(int32_t lineNumber, const std::string& barcode,
                                                          const std::string& title, const std::string& author,
                                                          const std::string& destination, const std::string& via,
                                                          const std::string& callNumber, int32_t locationNumber,
                                                          int32_t pageIndex, TDateTime end, int32_t requestNumber)
{
    // The values fill TFields by position, so their order here must match the order of its
    // members.
    return std::make_shared<TASRScanRecord>(TASRScanRecord::TFields{lineNumber, barcode, title, author, destination,
                                                                    via, callNumber, locationNumber, pageIndex, end,
                                                                    requestNumber});
}

IASRScanRecordPtr ScanRecordOf(const TXarASRScanResponse& part, int32_t location, int32_t pageIndex,
                               IParameterConnection* connection)
{
    // Locations become names joined by a comma and a space: two give "A, B", and none gives an
    // empty string. The line number passed below is 0.
    std::string via;
    for (int i = 0; i < part.GetViaCount(); ++i) {
        if (i > 0) via += ", ";
        via += StackLocationName(connection, part.GetVia(i));
    }
    return TASRScanRecordFactory::CreateScanRecord(0, part.GetItemBarcode(), part.GetTitle(), part.GetAuthor(),
                                                   StackLocationName(connection, part.GetDestination()), via,
                                                   part.GetCallNumber(), location, pageIndex, part.GetEnd(),
                                                   part.GetRequestNumber());
}

// Null means the response carries no scan result: no package, another package type, or a result of
// another class. Otherwise the pointer refers into the response and is valid only as long as it
// is.
const TXarASRScanResponse* ScanPartOf(const TXarExtendedServicesResponse& response)
{
    const TXarTaskPackageRecord* package = response.GetTaskPackage();
    if (!package || package->GetPackageType() != PrivatePackageOid(7)) return nullptr;
    return dynamic_cast<const TXarASRScanResponse*>(package->GetResult());
}

// The order of the table decides, not the order of the conditions. For {8039, 8017} the first row
// matches 8017, so the answer is SecondaryConsultation although 8039 came first. No conditions
// give None, and conditions that match no row give Messages. Moving a row changes which follow-up
// wins.
TScanFollowUp ChooseScanFollowUp(const std::vector<int>& conditions)
{
    if (conditions.empty()) return TScanFollowUp::None;
    const auto has = [&](int code) { return std::find(conditions.begin(), conditions.end(), code) != conditions.end(); };
    struct TStep {
        std::array<int, 2> Codes;
        TScanFollowUp FollowUp;
    };
    static constexpr TStep kOrder[] = {
        {{8002, 8017}, TScanFollowUp::SecondaryConsultation}, {{8019, 0}, TScanFollowUp::ReceiveFromRequestor},
        {{8021, 0}, TScanFollowUp::KeepReservation},          {{8033, 0}, TScanFollowUp::WrongReadingRoom},
        {{8034, 8037}, TScanFollowUp::ScanDiagnostics},       {{8039, 0}, TScanFollowUp::MembershipOverride},
        {{8027, 8028}, TScanFollowUp::ReservationActivated},
    };
    for (const TStep& step : kOrder)
        for (int code : step.Codes)
            if (code != 0 && has(code)) return step.FollowUp;
    return TScanFollowUp::Messages;
}

std::vector<int> ScanConditions(const TXarASRScanResponse& part)
{
    std::vector<int> conditions;
    for (int i = 0; i < part.GetDiagnosticCount(); ++i)
        if (const TXarDiagRec* diagnostic = part.GetDiagnostic(i)) conditions.push_back(diagnostic->GetCondition());
    return conditions;
}

// The whole text must be a number: "5012" gives 5012, while an empty text, "5012 x", a leading
// space or a value too large for 32 bits gives -1.
int32_t ReservationToCancel(const std::string& additionalInformation)
{
    int32_t number = -1;
    const char* first = additionalInformation.data();
    const char* last = first + additionalInformation.size();
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last && !additionalInformation.empty() ? number : -1;
}

// True means only that an extended services response arrived and was passed to the window; the
// scan itself may still carry diagnostics. No connection gives false without a message, whereas a
// reply of another kind, or none, is shown to the user first.
bool SendASRScan(const TASRScan& scan, IASRScanWindow& window)
{
    TConnection* connection = StackConnection(window.ScanConnection());
    if (!connection) return false;
    TXarESASRScanRequest request(connection);
    request.SetItemBarcode(scan.ItemBarcode);
    request.SetLocation(scan.Location);
    request.SetPatronBarcode(scan.PatronBarcode);
    request.SetConsultationNote(scan.ConsultationNote);
    request.SetScanType(scan.ScanType);
    request.SetOverride1(scan.Override1);
    request.SetOverride2(scan.Override2);
    // The reply is destroyed when this function returns, so the window must copy whatever it wants
    // to keep from the response.
    std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    if (auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get())) {
        window.ProcessScanResponse(*response);
        return true;
    }
    ui::MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nothing")) +
                       " instead of a scan request response",
                   ui::TMsgDlgType::mtError, ui::mbOK);
    return false;
}

// Sends one scan to the reader for each of the patron's awaiting requests, limited to location_
// unless that is -1. The result of each scan is ignored, so one failure does not stop the rest.
void TASRScanManager::ScanAll()
{
    TConnection* connection = StackConnection(window_.ScanConnection());
    TAPISearchPtr search =
        FindRequests(connection, patronBarcode_, kScanUsePatron, kScanStatusAwaiting, location_);
    if (!search) return;
    for (const std::string& barcode : ItemBarcodesOf(*search))
        SendASRScan({barcode, location_, patronBarcode_, {}, kScanToReader, false, false}, window_);
}

// Works in two searches: the scanned item's issued request names the requester, then the
// requester's issued requests give the other items. When no requester is found, the scanned item
// is still sent, with an empty patron barcode.
void TASRScanFromReaderManager::Run()
{
    TConnection* connection = StackConnection(window_.ScanConnection());
    std::string requester;
    if (TAPISearchPtr item = FindRequests(connection, itemBarcode_, kScanUseItem, kScanStatusOut, -1);
        item && item->GetResultCount() > 0)
        if (TASRRecord* first = RequestAt(*item, 1); first && first->GetStatusText() == ASRStatusName(kScanStatusOut))
            requester = first->GetPatronBarcode();
    // Starts with just the scanned item, which is what gets sent if the question below is never
    // asked or is cancelled.
    std::vector<std::string> barcodes{itemBarcode_};
    if (!requester.empty()) {
        TAPISearchPtr reader = FindRequests(connection, requester, kScanUsePatron, kScanStatusOut, -1);
        const int found = reader ? reader->GetResultCount() : 0;
        // The count includes the scanned item, so the question appears from two upwards and names
        // one fewer: 3 found reads as 2 others. On OK the search's barcodes replace the list
        // instead of being added to it, which avoids sending the scanned item twice.
        if (found >= 2 &&
            ui::MessageDlg("This patron has " + std::to_string(found - 1) +
                               " other item(s) currently issued to them.  Do you wish to receive them all back?",
                           ui::TMsgDlgType::mtConfirmation, ui::mbOKCancel) == ui::mrOk)
            barcodes = ItemBarcodesOf(*reader);
    }
    for (const std::string& barcode : barcodes)
        SendASRScan({barcode, location_, requester, {}, kScanFromReader, false, false}, window_);
}

}  // namespace halvex
