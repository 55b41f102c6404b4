#pragma once
// One client's protocol session: takes decoded PDUs and gives the PDUs to
// send back. It keeps the client's named result sets and the state of the
// login (an open access-control challenge and the request it holds back).

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

class TCannedReplies;
class TParameterTable;

struct TServerIdentity {
    std::string ImplementationId = "Halvex Stand-in Server";
    std::string ImplementationName = "Halvex Server";
    std::string ImplementationVersion = "16.1-188";
};

// Switches that make the server misbehave on purpose, for tests of clients.
struct TFaultOptions {
    int DelayMs = 0;         // wait before every reply
    int SegmentSize = 0;     // write replies in pieces of this many octets
    int CloseMidPduAt = 0;   // the n-th reply (from 1) is cut short and the connection closed
    int SendCloseAt = 0;     // instead of the n-th reply, a Close
    int Diag16Position = 0;  // the record at this result-set position is refused with diagnostic 16
    int QuestionNumber = 0;  // the first search of a session is met with this numbered question first
    bool DuplicateBarcodes = false;  // a barcode on several items is challenged (dup_barcode.h)
    // Every sort answers this sort status: 1 partial (the set is sorted all the same), 2 failed
    // without diagnostics and with result-set status 4 (the set left as it was); 0 the rules.
    int SortStatus = 0;
};

// A database that answers searches its own way ("DEFAULT-H": holdings
// records by number); the catalogue answers every other name. Search: the
// ids a term finds. Present: a found id as the record CHOICE of a
// NamePlusRecord in the syntax (and element-set name) asked for.
struct TDatabaseRoute {
    std::function<TRecordIds(TCatalogue& catalogue, const TTermQuery& query)> Search;
    std::function<TBERValue(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                            const std::string& elementSetName)>
        Present;
    bool NoLocks = false;  // a lock request (attribute 7 = 1) takes no record lock
    // Two terms near each other (as TCatalogue::Proximity) among the route's
    // own result ids; unset: the catalogue's records answer.
    std::function<TRecordIds(TCatalogue& catalogue, const TTermQuery& left, const TTermQuery& right, int distance,
                             int relation, bool ordered, const TRecordIds& candidates)>
        Proximity;
    // A server sort of the route's ids on a use; unset: the catalogue's keys.
    std::function<TRecordIds(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending)> Sort;
    // Set: presents in place of Present, for what the user's profile may do.
    std::function<TBERValue(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                            const std::string& elementSetName, const TParameterTable* parameters,
                            const std::string& profile)>
        PresentForProfile;
    // Set: the route's last word on a search's ids, after its terms were joined.
    std::function<TRecordIds(const TRecordIds& ids)> Finish;
    // Set: presents a run of ids at once in place of Present (one read of the
    // database for them all), each record as Present gives it.
    std::function<std::vector<TBERValue>(TCatalogue& catalogue, std::span<const int64_t> ids,
                                         const std::string& syntax, const std::string& elementSetName)>
        PresentRun;
};
// The route of a database name (compared without case); nullptr for the catalogue's.
const TDatabaseRoute* FindDatabaseRoute(const std::string& databaseName);

struct TSessionReply {
    std::vector<TBERValue> Pdus;
    bool CloseConnection = false;  // after the PDUs are written
};

class TServerSession {
public:
    static constexpr size_t kMaxResultSets = 100;
    static constexpr int kMaxPresent = 1000;
    // Refused logins on one connection before it is closed: a socket may
    // retry a mistyped password but not guess for ever.
    static constexpr int kMaxRefusedLogins = 5;
    // The permission profile of a login whose prompts were left blank.
    static constexpr const char* kGuestProfile = "guest";

    TServerSession(TCatalogue& catalogue, const TParameterTable* parameters, TServerIdentity identity,
                   TFaultOptions faults, const TCannedReplies* canned = nullptr);
    ~TServerSession();

    TSessionReply Handle(const TBERValue& pdu);
    bool IsInitialized() const { return initialized_; }
    const std::string& GetUserName() const { return user_; }
    // The location the user changed to in this session; 0 before any change.
    int GetLocation() const { return location_; }
    // Where the session's notes go (the load options of the records it
    // receives); unset, they are dropped.
    std::function<void(const std::string& line)> OnLog;

private:
    TSessionReply HandleInit(const TBERValue& request);
    TSessionReply FinishInit(const TBERValue& request, bool granted);
    TSessionReply HandleAccessControlResponse(const TBERValue& response);
    TBERValue Search(const TBERValue& request);
    TBERValue Present(const TBERValue& request);
    TBERValue Scan(const TBERValue& request);
    TBERValue Sort(const TBERValue& request);
    TBERValue Delete(const TBERValue& request);
    TBERValue ParameterResponse(const TBERValue& request);
    TSessionReply HandleDuplicateBarcodeAnswer(const TBERValue& answer);
    TSessionReply HandleDuplicatePatronAnswer(const TBERValue& answer);
    TSessionReply HandleQuestionAnswer(const TBERValue& answer);
    // A Prompt-1 access-control request for these prompts: type (1 user, 2
    // password, 3 new password) and the text shown beside it.
    TBERValue Challenge(const std::vector<std::pair<int, std::string>>& prompts);
    // A named result set and the database that answers for its records.
    struct TResultSet {
        TRecordIds Ids;
        std::string Database = "Default";
        const TDatabaseRoute* Route = nullptr;
    };
    TBERValue Records(const TResultSet& set, size_t first, size_t count, const std::string& syntax,
                      const std::string& elementSetName, int& returned);
    TRecordIds Evaluate(const TBERValue& structure, int depth);
    TRecordIds EvaluateTerm(const TBERValue& attributesPlusTerm);
    // A search with attribute type 7 value 1 under a record-id use locks the
    // record it found; ESearchError 2 when another session holds it.
    void LockFound(int use, const TTermQuery& query, const TRecordIds& found);
    // The term's query; allRecords for relation 103 (every record).
    TTermQuery TermQuery(const TBERValue& attributesPlusTerm, bool& allRecords);
    TRecordIds EvaluateProximity(const TBERValue& operation, int depth);
    // A search on a lending-desk database (circulation.h): its records are
    // kept by result-set name beside the catalogue's sets.
    TBERValue CirculationSearch(const TBERValue& request, const std::string& database);
    // "DEFAULT-READING_ROOM" (stack_requests.h): the rooms for the user's profile.
    TBERValue ReadingRoomSearch(const TBERValue& request, const std::string& database);
    TBERValue AgencySearch(const TBERValue& request, const std::string& database);
    // The use and term of each leaf of a query joined by one operator only
    // (0 AND, 1 OR); another shape is diagnostic 108.
    std::vector<std::pair<int, std::string>> JoinedTerms(const TBERValue& structure, const std::string& database,
                                                         int joinedBy);
    // A search whose records answer makes at once from the query's structure.
    TBERValue PrecomputedSearch(const TBERValue& request,
                                const std::function<std::vector<TBERValue>(const TBERValue& structure)>& answer);
    TBERValue CirculationRecords(const std::vector<TBERValue>& records, size_t first, size_t count, int& returned);

    TCatalogue& catalogue_;
    const TParameterTable* parameters_;
    const TCannedReplies* canned_;
    TServerIdentity identity_;
    TFaultOptions faults_;
    bool initialized_ = false;
    std::string user_;
    std::string profile_;  // the user's permission profile: which parameter values apply
    std::map<std::string, std::vector<TBERValue>> circulationSets_;
    std::map<std::string, TResultSet> resultSets_;
    const TDatabaseRoute* route_ = nullptr;  // the database of the search being evaluated
    TRecordIds crossReferences_;             // the order of a cross-reference search being evaluated
    bool invoiceLockPending_ = false;        // an invoice term asked for the lock and hit several

    enum class TPending { None, Login, NewPassword, Question, DuplicateBarcode, DuplicatePatron };
    TPending pending_ = TPending::None;
    TBERValue pendingInit_;
    TBERValue pendingSearch_;  // held back while a question is open
    int refusedLogins_ = 0;
    int location_ = 0;
    bool questionAsked_ = false;
    std::string duplicateBarcode_;  // the barcode of the search held back
    std::string duplicatePatron_;   // the patron barcode of the search held back
    int64_t duplicateChoice_ = 0;   // while it runs again: the chosen item, -1 declined
};

}  // namespace halvex::server
