#pragma once
// Publication patterns of titles for the bulk serials check-in.
//
// Table bulk_patterns(id, title, link, data_853): the 853 subfield text (0x1F
// form, no indicators) of a title's pattern under its linking number.
// The text comes as the client writes a field ("\\a v. \\b no."), in "$a"
// form or in 0x1F form.
// Serials request 23 adds a pattern to the title its target id names (a
// control number): the next linking number of the title goes in front as
// $8 unless the text brings its own. It answers with the acquisitions add
// response, one transaction; an unknown title or a text without subfields
// fails with diagnostic 224 and the reason.
//
// Tables bulk_orders(id, title, line_number, vendor, order_date, quantity,
// issues_remaining, holdings, expected_count, po_id, po_line_id,
// issues_to_bind), bulk_issues(id, order_line, link, data_863, special,
// note, quantity_received) and bulk_copies(id, issue, status, participant,
// copy_number, shipping_method, treatment, expected, received, reason,
// barcode). "DEFAULT-BULK_EXPECTED", "DEFAULT-BULK_RECEIVED" and
// "DEFAULT-BULK_BINDING" answer use 12101 (a title's control number) with
// one GRS-1 record of schema .24.57 when the title has order lines: the
// expected database the issues with an expected or claimed copy (or none
// yet) and those copies, the other two the issues with received copies
// (received, ready for binding, being bound, bound) and those copies. An
// empty term matches nothing; other uses fail with diagnostic 114.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

// The route of one of the three databases (upper-case name); ids carry the
// database, so one present answers all three.
TRecordIds SearchBulkExpected(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchBulkReceived(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchBulkBinding(TCatalogue& catalogue, const TTermQuery& query);
// "DEFAULT-BULK_CLAIM": the serial claims (schema .24.24, as "DEFAULT-SCLAIM"
// stores and presents them) of the holdings of a title's order lines by use
// 12101 (its control number), or of one issue by use 5108; an empty term
// matches nothing, other uses fail with diagnostic 114.
inline constexpr int kUseBulkClaimIssue = 5108;
TRecordIds SearchBulkClaims(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentBulkSerials(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);

// The reply to the bulk serials requests (the private PDU); absent for others.
// Request 21 adds an issue (its copies as those of the line's latest issue,
// or one per copy ordered) to each order line; 22 predicts the next issue of
// each line from its latest regular issue and takes one issue remaining (a
// line with none left is refused); 24 changes issue data, a note when asked
// and the line's expected-issue count when one >= 0 is given; 25 marks
// received copies ready for binding (1) or takes the mark back (0), copies
// in other states left as they are. One
// transaction each; a refusal changes nothing.
TBERValue BulkSerialsReply(TCatalogue& catalogue, const TBERValue& privatePdu);
// Requests 3 (delete issues, none received), 4 (check in copies, the
// barcodes given to them in order) and 5 (return received copies to
// expected) when their ids are bulk ids (from 1000000, which the single
// check-in's issue ids never reach); absent otherwise. A check-in after
// which an issue has no copy left to come answers success with diagnostic
// 17007.
TBERValue BulkSerialsIssueReply(TCatalogue& catalogue, const TBERValue& privatePdu);

// The customer's distribution (package 1.2.840.10003.9.1000.24.27): for a
// quantity and issue ids, the ids of up to that many expected copies of
// each issue, a diagnostic for an issue with fewer; a quantity below 1 is
// refused. Reads only. Nothing without a request part.
inline constexpr const char* kBulkSerialsDistributePackageOid = "1.2.840.10003.9.1000.24.27";
std::optional<TBERValue> BulkSerialsDistribution(TCatalogue& catalogue, const TBERValue& request);
// Test switch: the next distribution answers an aborted task package
// (status 3) with a diagnostic, once; kept in the data folder until then.
void SetBulkDistributionAborted(TCatalogue& catalogue);
// True once after the switch, which it clears.
bool TakeBulkDistributionAborted(TCatalogue& catalogue);

struct TBulkPatternRow {
    int64_t Id = -1, Title = -1;
    int32_t Link = 0;
    std::string Data853;
};
// A title's patterns in linking-number order.
std::vector<TBulkPatternRow> BulkPatternRows(TCatalogue& catalogue, int64_t title);
int64_t AddBulkPattern(TCatalogue& catalogue, int64_t title, const std::string& data853);

struct TBulkOrderRow {
    int64_t Id = -1, Title = -1;
    std::string LineNumber, OrderDate, PurchaseOrderId;  // date yyyymmdd
    int32_t Vendor = 0, Quantity = 0, IssuesRemaining = 0, ExpectedCount = -1, PurchaseOrderLineId = 0,
            IssuesToBind = 0;
    int64_t Holdings = 0;
};
struct TBulkIssueRow {
    int64_t Id = -1, OrderLine = -1;
    int32_t Link = 1, QuantityReceived = 0;
    std::string Data863, Note;  // 0x1F form
    bool Special = false;
};
struct TBulkCopyRow {
    int64_t Id = -1, Issue = -1;
    int32_t Status = 0, Participant = 0, CopyNumber = 1, ShippingMethod = 0, Treatment = -1;
    std::string Expected, Received, Reason, Barcode;  // dates yyyymmdd
};
int64_t AddBulkOrder(TCatalogue& catalogue, const TBulkOrderRow& row);  // the row's id is kept
int64_t AddBulkIssue(TCatalogue& catalogue, const TBulkIssueRow& row);
int64_t AddBulkCopy(TCatalogue& catalogue, const TBulkCopyRow& row);
std::vector<TBulkCopyRow> BulkCopyRows(TCatalogue& catalogue, int64_t issue);

struct TDemoBulkSerials {
    int64_t Title = -1;  // "BULK Gazette of the realm." with two patterns
    std::string ControlNumber;  // its 001, the record id
    // Order lines 5550 (vendor 140) and 5551 (vendor 141) with issues,
    // 5552 (vendor 141) with no issues remaining and none listed.
    int64_t Holdings = -1;
    int64_t ExpectedIssue = -1;   // 5550: v. 31 no. 1, three expected copies
    int64_t SecondPattern = -1;   // 5551: an expected issue of pattern 2
    int64_t SpecialIssue = -1;    // 5550: "BULK supplement", with a note
    int64_t ReceivedIssue = -1;   // 5550: v. 30 no. 12, copies received, ready for binding and bound
    // Claims of 5550 (vendor 140): waiting and sent of v. 31 no. 1, filled
    // of the supplement ("Received late", a transmit date kept), one deleted.
    // The holdings (941 $a 140 $k 6) and four more of the title for the
    // customer's claim checks, at location 10000 (institution 1):
    int64_t PrintHoldings = -1;             // 941 $a 140 (letters) $k 2
    int64_t EdifactHoldings = -1;           // 941 $a 141 (uploads claims) $k 3, 942 $a VP-942
    int64_t NoMaximumHoldings = -1;         // 941 $a 140 without $k
    int64_t OtherInstitutionHoldings = -1;  // 941 $a 3, a vendor of institution 2
};
TDemoBulkSerials AddDemoBulkSerials(TCatalogue& catalogue);

}  // namespace halvex::server
