#pragma once
// Serial issues of holdings records, for the check-in window.
//
// Table serial_issues(id, holdings, link, data_863, display, expected,
// received, status, note, special, item_id, item_kind, binding, copies,
// prevent_reminders). The catalogue's database answers 12204 (expected and
// claimed issues, presented as .24.15) and 12203 (received issues, .24.16)
// by the holdings id. Serials requests 1-7, one transaction each: 1 add,
// 2 modify, 3 delete, 5 uncheck and 6 predict-and-add answer with the
// acquisitions add response; 4 check in answers with the check-in response
// (the pull count reached by the Not Bound received issues); 7 predict with
// the predict response. Issue texts come as "$a12 $b3 " or in 0x1F form
// and are kept in 0x1F form. An unknown id, or holdings at a location that
// is not among the user's rows of general parameter 2, fail with
// diagnostic 224 and the reason. The prediction is in docs/server.md.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"
#include "server/parameter_table.h"

namespace halvex::server {

inline constexpr const char* kSerialIssuesRoute = "SERIAL-ISSUES";
enum : int { kUseExpectedIssues = 12204, kUseReceivedIssues = 12203 };

// The received Not Bound issues that reach the pull count (default 5), and
// a predictor that fails; kept in the data folder like the other switches.
void SetSerialIssueOptions(TCatalogue& catalogue, int pullCount, bool predictFail);

bool IsSerialIssueUse(int use);
TRecordIds SearchSerialIssues(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentSerialIssue(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);

// The reply to serials requests 1-7 (the private PDU); absent for others.
TBERValue SerialIssueReply(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                           const TBERValue& privatePdu);

// The issue that follows current (0x1F or "$a" form) under the pattern:
// the 863 subfields in 0x1F form, and the days after current's date.
struct TPredictedIssue {
    std::string Text;
    int Days = 0;
    bool Valid = false;
};
TPredictedIssue PredictNextIssue(const std::string& pattern, const std::string& current);
// "$a12 $b3 " or 0x1F form as (code, value) pairs.
std::vector<std::pair<char, std::string>> IssueSubfields(const std::string& text);

struct TDemoSerialIssueHoldings {
    int64_t Monthly = -1, Quarterly = -1, Weekly = -1, ChronologyOnly = -1;
    int64_t ClosedLocation = -1;   // at 10002, whose accessible flag is 0
    int64_t UnknownLocation = -1;  // 852 $b "x"
};
TDemoSerialIssueHoldings AddDemoSerialCheckIn(TCatalogue& catalogue);
// Two expected issues of the claims' holdings record, which the serial
// reminders open in the check-in window: "no. 41 (March 2026)" and
// "no. 42 (April 2026)".
struct TDemoClaimIssues {
    int64_t First = -1, Second = -1;
};
TDemoClaimIssues AddDemoReminderIssues(TCatalogue& catalogue, int64_t holdings);

struct TSerialIssueRow {
    int64_t Id = -1, Holdings = -1;
    int32_t Link = 0;
    std::string Data863, Display, Expected, Received, Note;
    int32_t Status = 0, Binding = 0, Copies = -1, ItemKind = -1;
    int64_t ItemId = -1;
    bool Special = false, PreventReminders = false;
};
// Rows of a holdings record in id order, for tests and the demo.
std::vector<TSerialIssueRow> SerialIssueRows(TCatalogue& catalogue, int64_t holdings);
int64_t AddSerialIssue(TCatalogue& catalogue, const TSerialIssueRow& row);

// The acquisitions add response to a serials request: status 0 with the
// id (when not negative), or status 1 with diagnostic 224 and the refusal.
TBERValue SerialsAddResponse(const TBERValue& privatePdu, const std::string& refusal, int64_t id = -1);
// A protocol DateTime as "yyyymmddhhnnss"; empty when it has no date.
std::string SerialsStoredDate(const TBERValue& dateTime);
// The check-in response; a condition above 0 comes with it as its diagnostic.
TBERValue SerialsCheckinReply(const TBERValue& privatePdu, bool succeeded, int condition, const std::string& text);

}  // namespace halvex::server
