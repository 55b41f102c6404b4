// The session's shared pieces: the protocol's numbers and the helpers its
// rooms (start and access control, searching, results) use.
#pragma once

#include <map>
#include <string>

#include "server/catalogue.h"
#include "server/session.h"

namespace halvex::server::session_detail {

constexpr int kAdjustReasonParameter = 133;

constexpr const char* kBib1DiagnosticSet = "1.2.840.10003.4.1";
constexpr const char* kDiagnosticFormatOid = "1.2.840.10003.4.2";
constexpr const char* kParametersOid = "1.2.840.10003.10.1000.24.1";
constexpr const char* kPrompt1Oid = "1.2.840.10003.8.1";
constexpr const char* kQuestionOid = "1.2.840.10003.8.1000.24.3";
constexpr const char* kChangeLocationOid = "1.2.840.10003.9.1000.24.2";
constexpr int kUserLocationParameter = 4;
constexpr const char* kMarc21Oid = "1.2.840.10003.5.10";
constexpr const char* kSutrsOid = "1.2.840.10003.5.101";
constexpr const char* kDatabaseName = "Default";
// The titles of an item barcode (the desks' "Bib Record" commands).
constexpr int kUseTitleOfItem = 12127;

enum : int {
    kInitRequest = 20,
    kInitResponse = 21,
    kSearchRequest = 22,
    kSearchResponse = 23,
    kPresentRequest = 24,
    kPresentResponse = 25,
    kDeleteRequest = 26,
    kDeleteResponse = 27,
    kAccessControlRequest = 28,
    kAccessControlResponse = 29,
    kScanRequest = 35,
    kScanResponse = 36,
    kSortRequest = 43,
    kSortResponse = 44,
    kExtendedServicesRequest = 46,
    kClose = 48,
    kPrivate = 200,
};

// Close reasons.
enum : int { kCloseFinished = 0, kCloseProtocolError = 6 };

// Delete statuses.
enum : int { kDeleteSuccess = 0, kDeleteNoSuchSet = 1, kDeleteNotAll = 9 };

// Sort statuses, and the result-set status of a failed sort that made no set.
enum : int { kSortPartial = 1, kSortFailed = 2, kSortSetNone = 4 };

// The option bits this server grants when asked: search, present, delete
// result set, access control, scan, sort, extended services.
constexpr int kGrantedOptions[] = {0, 1, 2, 6, 7, 8, 10};
constexpr int kMaxQueryDepth = 64;
constexpr int kMaxScanTerms = 200;
constexpr int kMessageSize = 1048576;

TBERValue Apdu(int tag, const TTagTable& table);
std::map<int, int> Attributes(const TBERValue& list);
void CopyReferenceId(const TBERValue& request, TBERValue& response);
TBERValue DefaultDiagnostic(int condition, const std::string& addInfo);
TBERValue DiagRec(int condition, const std::string& addInfo);
TRecordIds Difference(const TRecordIds& a, const TRecordIds& b);
void FailSearch(TBERValue& response, const ESearchError& e);
std::string GenericName(const TBERValue& names);
TRecordIds Intersect(const TRecordIds& a, const TRecordIds& b);
bool IsPatronNumberQuery(const TBERValue& searchRequest);
std::string TermText(const TBERValue& term);
int64_t TrailingNumber(const std::string& term);
std::string UnFRBRizedOr(TCatalogue& catalogue, int64_t id, const std::string& elementSetName);
TRecordIds Union(const TRecordIds& a, const TRecordIds& b);
std::string Upper(std::string text);

}  // namespace halvex::server::session_detail
