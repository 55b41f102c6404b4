#pragma once
// The server's store: MARC records, their indexes and the users, in one
// SQLite file. Words go to an FTS5 table (one column per index); whole
// field texts go to an ordered term table for phrases, first-in-field
// searches, range relations and scan. Every change runs in a transaction.
// One catalogue serves all sessions; its calls are serialised.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/record_locks.h"
#include "utilities/exceptions.h"

struct sqlite3;

namespace halvex {
class TMARCTag;
}

namespace halvex::server {

class TCirculation;
struct TItemDetails;

// A request the store cannot carry out: a Bib-1 diagnostic condition.
class ESearchError : public Exception {
public:
    ESearchError(int condition, std::string addInfo)
        : Exception("Bib-1 diagnostic " + std::to_string(condition)), condition_(condition),
          addInfo_(std::move(addInfo))
    {
    }
    int GetCondition() const { return condition_; }
    const std::string& GetAddInfo() const { return addInfo_; }

private:
    int condition_;
    std::string addInfo_;
};

using TRecordIds = std::vector<int64_t>;  // ascending

// The Bib-1 use attributes the catalogue indexes.
enum : int {
    kUsePersonalName = 1,
    kUseCorporateName = 2,
    kUseTitle = 4,
    kUseIsbn = 7,
    kUseIssn = 8,
    kUseLccn = 9,
    kUseLocalNumber = 12,
    kUseCallNumber = 20,
    kUseSubject = 21,
    kUseDate = 31,
    kUsePlace = 59,
    kUseAuthor = 1003,
    kUseIdentifier = 1007,
    kUseAny = 1016,
    kUsePublisher = 1018,
    // The system's own use attributes.
    kUseBibId = 12101,
    kUseAuthId = 12102,
    // A publisher authority's parallel record in the other language, by
    // the control number its 7XX $0 links to.
    kUseParallelAuthority = 12170,
    kUseIssnL = 12130,
    kUseSeriesTitle = 12162,
    kUsePublisherOwn = 12163,
    kUseHoldingsId = 12104,  // a holdings record's number: finds its title
    kUsePatronRecordId = 12105,  // a patron's number: its record ("DEFAULT-P")
    kUseASN = 5107,          // "DEFAULT-H": the holdings records of an ASN
    kUseName = 1002,         // as author
    kUseTitleSeries = 5,     // as series title
    kUseNote = 63,
    // Codes of the leader and the fixed fields, the OPAC's filters (docs/server.md).
    kUseTypeOfRecord = 1001,
    kUseBibLevel = 1021,
    kUseCategoryOfMaterial = 8100,
    kUseFormOfItem = 1031,
    kUseLanguage = 54,
    kUseNatureOfContents = 1034,
    kUseSubjectThesaurus = 12157,
    kUseCreateDate = 12165,
    kUseModifyDate = 12166,
    kUseContextYear = 8777,
    kUseNoOrders = 12156,
    kUseNoCirculars = 12154,
    kUseFonds = 12134,
    // The ISSN register's limits (the bibliographic level 1021 and the
    // language 54 serve it too).
    kUseIssnCountry = 1053,
    kUseFrequency = 8160,
    kUseMedium = 6050,
    kUseIssnCentre = 8700,
    kUsePublicationStatus = 8111,
    // The copies of a title.
    kUseLocation = 8999,
    kUseCollectionGroup = 1037,
    kUseItemClass = 1038,
    kUseCircularStatus = 12155,
};
bool IsIndexedUse(int use);
// The index a use attribute searches (the own attributes that have one of
// the standard ones); the record-id attributes stay as they are.
int IndexOfUse(int use);

// What one term asks of an index (the Bib-1 attributes, resolved).
struct TTermQuery {
    int Use = kUseAny;
    int Relation = 3;      // 1 <, 2 <=, 3 =, 4 >=, 5 >
    bool FirstInField = false;
    bool Phrase = false;   // the term is one phrase, not a word list
    bool CompleteField = false;
    bool RightTruncation = false;
    bool LeftTruncation = false;
    std::string Term;
    bool ExactDiacritics = false;  // attribute type 11 value 2
    bool AllRecords = false;       // relation 103: every record of the database
};

struct TScanEntry {
    std::string Term;
    int64_t Count = 0;
};

enum class TSortKey { Title, Author, Date, CallNumber };

// One copy of a title: an item, with the fields the OPAC record carries.
struct TItemCopy {
    int64_t Id = -1;
    int64_t Holdings = -1;  // -1: none
    std::string Barcode;
    int Location = 0;
    int ShelfLocation = 0;
    int Copy = 1;
    std::string CallNumber;
    int ItemClass = 0;
    std::string Flags = "YNNNN";
    int LoanPeriod = 0;
    // What the item carries beyond these columns (item_records.h).
    std::shared_ptr<const TItemDetails> Details;
};

struct THoldingsCopy {
    int64_t Id = -1;
    std::string Marc;  // ISO 2709
    std::vector<TItemCopy> Items;
    bool Masked = false;
    int RecordState = 0;  // a record state (holdings_records.h); 0 none
};

// What a title has besides its bibliographic record.
struct TTitleCopies {
    bool Masked = false;
    std::vector<THoldingsCopy> Holdings;
    std::vector<TItemCopy> Items;  // every item of the title, in id order
};

struct TUser {
    std::string Name;
    std::string PasswordHash;
    bool MustChangePassword = false;
    std::string Profile;
};

// The title (245 $a $b $n $p, without a statement of responsibility that
// follows " / ") and main entry (1XX) of a record as catalogued, without
// their closing punctuation (a full stop too, unless it ends an initial):
// what the desk's windows show.
struct TDisplayForms {
    std::string Title, Author;
};
TDisplayForms DisplayForms(const std::string& isoText);

// Lower case ASCII letters, punctuation to blanks, blanks collapsed, trimmed;
// other UTF-8 octets are kept. ISBN and ISSN keep digits and X only.
std::string NormalizeTerm(const std::string& text, int use);
// The field's subfields of the codes (every letter when codes is empty),
// joined by blanks: the text the indexes read.
std::string SubfieldText(const TMARCTag& tag, const char* codes);

class TCatalogue {
public:
    // Opens (creating when missing) the database file; ":memory:" works too.
    explicit TCatalogue(const std::string& path);
    ~TCatalogue();
    TCatalogue(const TCatalogue&) = delete;
    TCatalogue& operator=(const TCatalogue&) = delete;

    // Stores and indexes ISO 2709 records (each ends with 0x1D), all or
    // nothing. Returns the count stored.
    int LoadRecords(const std::string& isoText);
    int LoadFile(const std::string& path);
    int64_t GetRecordCount();

    TRecordIds AllRecords();
    // Raises ESearchError with the Bib-1 condition for what it cannot do.
    TRecordIds Search(const TTermQuery& query);
    // The records among candidates where a word of left and a word of right
    // stand in one field of their index (the same index) with distance words
    // between them by relation (1 <, 2 <=, 3 =), right after left when
    // ordered. ESearchError 129 for another relation or two indexes.
    TRecordIds Proximity(const TTermQuery& left, const TTermQuery& right, int distance, int relation, bool ordered,
                         const TRecordIds& candidates);
    // The ISO 2709 octets of a record; empty when there is none.
    std::string GetRecord(int64_t id);
    // The record as readable text (SUTRS): the leader, then one line per
    // field, "245 10 $a Title $c Author".
    std::string GetRecordText(int64_t id);
    // Terms of the ordered index around start: before terms before it, the
    // rest from it on; Position (1-based) is where start would stand.
    std::vector<TScanEntry> Scan(int use, const std::string& start, int before, int count, int& position);
    TRecordIds Sort(const TRecordIds& ids, TSortKey key, bool descending);

    // Record changes, each one transaction, indexed at once. StoreRecord
    // inserts (id -1: a new number, written into 001) or replaces a
    // bibliographic record, which keeps the 001 it has whatever the new text
    // holds; it returns the number, -1 when a record to replace is not there.
    // Deleting a title deletes its holdings and items. With keepControlNumber
    // a record without a 001 of its own keeps the one it was given (an
    // authority's own number).
    int64_t StoreRecord(int64_t id, const std::string& isoText, bool keepControlNumber = false);
    bool DeleteRecord(int64_t id);
    bool HasRecord(int64_t id);
    // The record a control number names: the one whose own 001 reads so
    // (a loaded record keeps the 001 it came with), else the record whose
    // number the text ends in ("ocm4711" is 4711), else for a plain number
    // the record whose 001 begins with it and a blank or a mark ("95008884"
    // names "95008884 /AC"); -1 when there is none.
    int64_t RecordOfControlNumber(const std::string& text);
    // Holdings records (linked to their title by 004); -1 when the title or
    // the holdings record to replace is not there.
    int64_t StoreHoldings(int64_t id, const std::string& isoText);
    bool DeleteHoldings(int64_t id);
    bool SetMasked(int64_t id, bool masked);
    // The title of a holdings record; -1 when there is no such holdings record.
    int64_t TitleOfHoldings(int64_t id);
    bool SetHoldingsMasked(int64_t id, bool masked);
    // Items: an insert (id -1) goes to the title, under its first holdings
    // record at the item's location when there is one; -1 when the title or
    // the item to replace is not there. Item.Holdings is kept on a replace.
    int64_t StoreItem(int64_t id, int64_t title, const TItemCopy& item);
    bool DeleteItem(int64_t id);
    std::optional<TItemCopy> GetItem(int64_t id);

    TTitleCopies GetCopies(int64_t id);
    // Demo holdings and items for every title without holdings: one or two
    // holdings records at the demo locations with one to three items each,
    // the same for the same record numbers. Returns the titles given copies.
    int AddDemoCopies();

    void SetUser(const TUser& user);
    std::optional<TUser> FindUser(const std::string& name);

    // The lending desk on this store (circulation.h), made at first use.
    TCirculation& Circulation();
    // Runs body on the database under the store's lock: the desk's tables
    // live beside the records and items.
    void WithDatabase(const std::function<void(sqlite3* db)>& body);
    // The records sessions hold open for modification.
    TRecordLocks& GetLocks() { return locks_; }

private:
    int64_t RecordOfControlNumberLocked(const std::string& text);
    void Exec(const char* sql);
    // Builds the word and term indexes again when they were made by an older
    // version (user_version below the current one).
    void UpgradeIndexes();
    TRecordIds SearchCopies(const TTermQuery& query);
    void Index(int64_t id, const std::string& isoText);
    void Unindex(int64_t id);
    int64_t AddItem(int64_t record, int64_t holdings, const TItemCopy& item);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::once_flag circulationMade_;
    std::unique_ptr<TCirculation> circulation_;
    TRecordLocks locks_;
};

}  // namespace halvex::server
