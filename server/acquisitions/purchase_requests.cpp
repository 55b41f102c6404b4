/*
 * Keeps library purchase requests in an SQLite table as BER-encoded GRS-1 element lists and serves
 * their update, search, present and import from loaded titles. Each database callback first runs
 * EnsurePurchaseRequests, which creates and fills the table on first use, so the entry points need
 * no setup call. The table has just an id and a blob, so duplicate checks and searches by field
 * decode row after row instead of filtering in SQL. Updates pass the profile's status permissions
 * and ListToStore, which separates what a client may send from what the server owns. Presenting
 * adds computed elements to a decoded request without writing them back.
 */
#include "server/acquisitions/purchase_requests.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "server/circulation/circ_history.h"
#include "server/circ_wire.h"
#include "server/database_names.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

// StatusPermitted looks this parameter up per profile; its rows pair a status id with the
// permission to update requests of that status.
constexpr int32_t kStatusesParameter = 10018;
// A request the server makes is submitted for review.
constexpr int32_t kPurchaseRequestReviewStatusId = 1;

// Writing and reading share this one entry. Rows already stored can be decoded only as long as it
// still describes how they were encoded.
const TTagEntry kStoredRequestEntry{8, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};

// Wraps the element list in an EXTERNAL that carries the GRS-1 object identifier. RequestList
// undoes this, so the two must change together.
std::string StoredRequest(const TBERValue& list)
{
    return EncodeValue(TBERValue::ExternalValue(kGRS1Oid, list), kStoredRequestEntry);
}

// Decodes a stored blob and returns the element list inside the EXTERNAL, ready for the
// TPurchaseRequestRecord constructor.
TBERValue RequestList(const std::string& stored) { return DecodeValue(stored, kStoredRequestEntry).GetContent(); }

std::unique_ptr<TCurrencyUnit> Price(const char* amount, const char* currency)
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(currency);
    unit->SetValue(TDecimalAmount::Parse(amount));
    return unit;
}

// One row of demo data. Absence is marked differently by field: a null price or a zero BibId skips
// the setter in DemoRequest, while a vendor of -1 is passed on as it is.
struct TDemoRequest {
    int32_t Id;
    const char* Title;
    const char* Author;
    const char* Publisher;
    int32_t Status;
    int32_t Vendor;        // -1 none
    const char* Price;     // nullptr: no price
    int32_t BibId;         // 0 not linked
    bool Rush;
    int32_t Location;
    int32_t Source;
    int32_t SuggestionStatus;
};

// The demo requests (docs/server.md "Purchase requests").
const TDemoRequest kDemoRequests[] = {
    {1, "The Left Hand of Darkness", "Le Guin, Ursula K.", "Ace Books", 1, 1, "12.50", 0, false, 10000, 1, 1},
    {2, "Dune", "Herbert, Frank", "Chilton Books", 2, 1, "18.00", 1, true, 10000, 2, 2},
    {3, "Atlas of Remote Islands", "Schalansky, Judith", "Penguin", 3, 2, nullptr, 0, false, 10001, 1, 3},
    {4, "Nordic Birds", "Svensson, Lars", "Bonnier", 4, -1, "245.00", 0, false, 10000, 2, 1},
    {5, "The Old Man and the Sea", "Hemingway, Ernest", "Scribner", 5, 1, "9.90", 3, false, 10000, 1, 2},
    {6, "Library Journal", "", "Media Source", 1, 2, "160.00", 0, false, 10000, 2, 1},
    {7, "Station Eleven", "Mandel, Emily St. John", "Knopf", 2, 1, "21.00", 0, true, 10001, 1, 2},
    {8, "County Walks", "Hill, Ann", "Local Press", 1, 2, "7.50", 0, false, 20000, 4, 4},
    {9, "Gardening for Beginners", "Green, Tom", "Garden House", 1, -1, nullptr, 0, false, 10000, 1, 1},
    {10, "Collected Poems", "Larkin, Philip", "Faber", 2, 1, nullptr, 2, false, 10000, 2, 2},
};

// The request windows' own cases: approved requests of two vendors and two
// currencies, a title in error, an anonymous requester, a linked request
// whose title a delete may take along.
const TDemoRequest kWindowDemoRequests[] = {
    {9100, "Winter Gardens", "Moss, Ada", "Greenleaf", 2, 1, "14.00", 0, false, 10000, 1, 1},
    {9101, "Harbour Lights", "Quay, Ben", "Seaside Press", 2, 2, "11.00", 0, true, 10000, 2, 2},
    {9102, "Fjord Recipes", "Berg, Lise", "Nordbok", 2, 1, "199.00", 0, false, 10000, 1, 1},
    {9103, "Broken Record", "Error, Ed", "Faulty House", 2, 1, "5.00", 4, false, 10000, 1, 1},
    {9104, "A Suggestion Without a Name", "", "Unknown", 1, -1, nullptr, 0, false, 10000, 1, 1},
    {9105, "Linked Suggestion", "Link, Lara", "Chain Books", 1, 2, "8.00", 5, false, 10000, 2, 2},
};

// Builds the element list of one demo request. Details that need no column of their own hang on
// the id, so renumbering a demo row also changes its currency, quantity, requester and other
// values.
TBERValue DemoRequest(const TDemoRequest& demo)
{
    TPartialPtr<TPurchaseRequestRecord> record = TPurchaseRequestRecord::Create();
    TPurchaseRequestRecord& r = *record;
    r.SetRequestId(demo.Id);
    r.SetTitle(demo.Title);
    r.SetAuthor(demo.Author);
    r.SetPublisherName(demo.Publisher);
    r.SetStatusId(demo.Status);
    r.SetVendorId(demo.Vendor);
    if (demo.Price) {
        // The temporary owner frees the unit at the end of this statement, so the pointer is good
        // only during the call. Requests 4 and 9102 are priced in SEK, the other priced ones in
        // EUR.
        r.SetPrice(Price(demo.Price, demo.Id == 4 || demo.Id == 9102 ? "SEK" : "EUR").get());
    }
    if (demo.BibId) r.SetBibId(demo.BibId);
    r.SetRushOrder(demo.Rush);
    if (demo.Rush) r.SetRushReason("Book club in December");
    r.SetLocationId(demo.Location);
    r.SetSourceOfSelectionId(demo.Source);
    r.SetReaderSuggestionStatusId(demo.SuggestionStatus);
    r.SetQuantity(demo.Id == 10 ? 3 : 1);
    r.SetCategoryCode(demo.Id == 6 ? 2 : 1);
    r.SetMaterialType(demo.Id == 6 ? 5 : 1);
    r.SetStaffCreator(demo.Id % 2 ? "alice" : "bob");
    // The day comes from the id, which gives the date filter something to tell apart: request 5 is
    // dated 5 November, and 9103 gets 9103 - 9090 = 13 November. An id from 31 to 99 or above 9120
    // would leave the month.
    r.SetDateCreated(EncodeDateTime(2026, 11, demo.Id < 100 ? demo.Id : demo.Id - 9090, 10, 15, 0, 0));
    // The remainder spreads the requests over groups 1 to 3; request 4 gets 4 % 3 + 1 = 2.
    r.SetGroupId(demo.Id % 3 + 1);
    r.SetFiscalYearId(demo.Location == 20000 ? 3 : 1);
    r.SetFundAccountId(demo.Location == 20000 ? 9 : 2);
    if (demo.Id == 9103) r.SetBibInError(true);
    // These two ids get no requester name or barcode because the anonymous lines are added for
    // them further down. Both conditions must list the same ids.
    if (demo.Id != 9 && demo.Id != 9104) {
        r.SetRequestorName("Reader " + std::to_string(demo.Id));
        r.SetRequestorBarcode("2000000000" + std::to_string(1000 + demo.Id));
    }
    if (demo.Id == 1) {
        r.SetISBN("9780441478125");
        r.SetNotes("Asked for twice this year");
        r.SetEmail(true);
        r.SetHold(true);
        r.SetPublicationYear(1969);
        r.SetTreatment(2);
        r.SetNeedByDate(EncodeDateTime(2026, 12, 20, 0, 0, 0, 0));
    }
    if (demo.Id == 3) r.SetRejectionReason("Out of print");
    if (demo.Id == 6) {
        r.SetISSN("0363-0277");
        r.SetFrequencyCode("s");
        r.SetCountryCode("nyu");
        r.SetLanguageCode("eng");
        r.SetIssuesVolumesAvailable("v. 140-");
    }
    if (demo.Id == 10) r.SetPublicationYear(1999);
    // Taken after the last setter, since the anonymous lines below are appended to this list and
    // not set through the record.
    TBERValue list = *record->GetRoot()->GetElementList();
    if (demo.Id == 9 || demo.Id == 9104) {
        // An anonymous requester: what the public form took down.
        const char* lines[] = {"Jane", "Doe", "jane.doe@example.org", "Tel. 555 0199", "Prefers e-mail"};
        // Tags 35 to 39 take the five lines in order, so tag 37 holds lines[2]. The array and the
        // tag range must keep the same length. ListToStore preserves these same tags when a
        // request is replaced.
        for (int tag = 35; tag <= 39; ++tag)
            list.Items().push_back(GrsElement(tag, 1, GrsText(lines[tag - 35])));
    }
    return list;
}

// Stores the demo row under its own id, the same number that DemoRequest writes into the record.
// An id used twice in the demo tables would break the primary key.
void StoreDemoRequest(sqlite3* db, const TDemoRequest& demo)
{
    TStatement(db, "INSERT INTO purchase_requests(id, record) VALUES(?, ?)")
        .Bind(1, int64_t{demo.Id})
        .BindBlob(2, StoredRequest(DemoRequest(demo)))
        .Run();
}

// The table's existence is the mark that the demo data was loaded. Demo requests that were deleted
// later therefore do not come back, and a change to the demo arrays does not reach a database that
// already has the table.
void EnsurePurchaseRequests(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'purchase_requests'");
    if (exists.Step()) return;
    // The table and its demo rows are committed together, because a table committed without them
    // would be taken as complete by the check above.
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE purchase_requests(id INTEGER PRIMARY KEY, record BLOB NOT NULL)").Run();
    for (const TDemoRequest& demo : kDemoRequests) StoreDemoRequest(db, demo);
    for (const TDemoRequest& demo : kWindowDemoRequests) StoreDemoRequest(db, demo);
    transaction.Commit();
}

// Reads the number at the end of a record id, whatever stands before it: "PR-12" gives 12. Text
// that does not end in a digit, such as "12a", and a number too large for 64 bits give -1. No sign
// is read, so a result below 0 always means that there is no id.
int64_t RequestIdOf(const std::string& text)
{
    size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    int64_t value = -1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data() + start, last, value);
    // The last test covers text without trailing digits, and the error code covers overflow.
    return error == std::errc() && end == last && start < text.size() ? value : -1;
}

// Lowercases letters and turns each run of other ASCII characters into one space, with none at
// either end: "Le Guin, Ursula K." becomes "le guin ursula k". Presenting uses it for the sort
// elements and KeywordWords for splitting, so a change here also changes what searches match.
std::string SortForm(const std::string& text)
{
    std::string sorted;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept as letters, which stops a multi-byte UTF-8 character from
        // being split by a space.
        if (std::isalnum(u) || u >= 0x80) sorted += static_cast<char>(std::tolower(u));
        else if (!sorted.empty() && sorted.back() != ' ') sorted += ' ';
    }
    while (!sorted.empty() && sorted.back() == ' ') sorted.pop_back();
    return sorted;
}

// Whether the profile may update a request of this status: the status's
// permitted column for the profile (no row: no).
bool StatusPermitted(const TParameterTable* parameters, const std::string& profile, int32_t status)
{
    const TBERValue* rows = parameters ? parameters->Find(0, kStatusesParameter, profile) : nullptr;
    // Without a parameter table, without an entry for the profile or with a value that is not a
    // list, the answer is no.
    if (!rows || rows->GetChoice() != 7) return false;
    for (const TBERValue& row : rows->GetAlternative().Items()) {
        // A row that is not a list of at least four items is passed over, so that the id in item 0
        // and the permission in item 3 can be read.
        if (row.GetChoice() != 3 || row.GetAlternative().GetCount() < 4) continue;
        const TBERValue& id = row.GetAlternative()[0];
        const TBERValue& permitted = row.GetAlternative()[3];
        // The first row with this status decides, even if its answer is no; later rows for the
        // same status are not read.
        if (id.GetChoice() == 1 && id.GetAlternative().GetInt() == status)
            return permitted.GetChoice() == 1 && permitted.GetAlternative().GetInt() == 1;
    }
    return false;
}

void SetServerText(TXarTaggedElement* root, int32_t tag, const std::string& text)
{
    TGRS1TagAdapter::SetValue(ElementValue(text), 4, tag, -1, false, root);
}


// Names the format of the supplemental record sent with an update. QualifierHas and
// ReadSelectionListQualifier both ignore a qualifier that carries another identifier.
constexpr const char* kUpdateQualifierOid = "1.2.840.10003.10.1000.24.2";
constexpr const char* kDuplicateText = "A purchase request already exists for this item";
// Condition 224 reports a request that is missing, a duplicate or an action that is not supported;
// 223 reports a refusal by the profile's permissions.
constexpr int kDiagRequestFailed = 224;
constexpr int kDiagRequestPermission = 223;

// Whether the supplemental record holds the element (4, tag).
bool QualifierHas(const TBERValue& qualifier, int32_t tag)
{
    // The content is walked only if it is this server's format and was decoded into elements. An
    // absent qualifier simply holds no element.
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != kUpdateQualifierOid ||
        qualifier.GetEncoding() != 0 || qualifier.IsRawContent())
        return false;
    for (const TBERValue& element : qualifier.GetContent().Items()) {
        const TBERValue& value = SlotOf(element, 1);
        // An element matches by tag type 4 and a numeric tag value. The choice is tested before
        // GetInt, since a tag value may be of another kind.
        if (SlotOf(element, 0).GetInt() == 4 && value.IsPresent() && value.GetChoice() == 2 &&
            value.GetAlternative().GetInt() == tag)
            return true;
    }
    return false;
}

// A general switch of the profile: a tree whose first item is an integer not 0.
bool GeneralSwitch(const TParameterTable* parameters, int number, const std::string& profile)
{
    const TBERValue* value = parameters ? parameters->Find(0, number, profile) : nullptr;
    if (!value) return false;
    // A bare integer is accepted as well as a tree. A missing value, an empty tree or a first item
    // of another kind counts as off.
    if (value->GetChoice() == 1) return value->GetAlternative().GetInt() != 0;
    if (value->GetChoice() != 7 || value->GetAlternative().GetCount() == 0) return false;
    const TBERValue& first = value->GetAlternative()[0];
    return first.GetChoice() == 1 && first.GetAlternative().GetInt() != 0;
}

// Reduces a number to its letters and digits in upper case so that punctuation does not hide a
// match: "0363-0277" becomes "03630277". Letters are kept because an ISBN or ISSN may end in X.
std::string Digits(const std::string& text)
{
    std::string digits;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digits;
}

// Whether another request has the bibliographic link, ISBN or ISSN of this one.
bool HasDuplicate(sqlite3* db, const TPurchaseRequestRecord& request, int64_t ownId)
{
    const int32_t bib = request.GetBibId();
    const std::string isbn = Digits(request.GetISBN());
    const std::string issn = Digits(request.GetISSN());
    // A request with none of the three keys cannot be a duplicate, and the table need not be read.
    if (bib == 0 && isbn.empty() && issn.empty()) return false;
    TStatement all(db, "SELECT id, record FROM purchase_requests");
    while (all.Step()) {
        if (all.Int(0) == ownId) continue;
        const TPurchaseRequestRecord other(kGRS1Oid, RequestList(all.Text(1)));
        // Each key counts only if this request has it. Without those guards two requests that both
        // lack an ISBN would match on the empty text.
        if ((bib != 0 && other.GetBibId() == bib) || (!isbn.empty() && Digits(other.GetISBN()) == isbn) ||
            (!issn.empty() && Digits(other.GetISSN()) == issn))
            return true;
    }
    return false;
}

// The element list to store: without what the server fills at a present
// (the sort forms, "may update") and the write-only status reason; the
// link, the error flag and the anonymous requester's lines come from the
// stored request when there is one.
TBERValue ListToStore(const TBERValue& sent, const TBERValue* stored)
{
    auto serverOwned = [](int64_t tag) { return tag == 13 || tag == 34 || (tag >= 35 && tag <= 39); };
    auto dropped = [](int64_t tag) { return (tag >= 40 && tag <= 42) || tag == 54 || tag == 55; };
    // Gives -1 for an element outside tag type 4 or without a numeric tag. That value is in
    // neither set, so such elements are stored as sent.
    auto tagOf = [](const TBERValue& element) -> int64_t {
        const TBERValue& value = SlotOf(element, 1);
        if (SlotOf(element, 0).GetInt() != 4 || !value.IsPresent() || value.GetChoice() != 2) return -1;
        return value.GetAlternative().GetInt();
    };
    TBERValue list = TBERValue::SequenceOf();
    for (const TBERValue& element : sent.Items()) {
        const int64_t tag = tagOf(element);
        if (dropped(tag) || (stored && serverOwned(tag))) continue;
        list.Items().push_back(element);
    }
    // The preserved elements go after the sent ones, so a replacement can change the order of
    // elements but not their content.
    if (stored)
        for (const TBERValue& element : stored->Items())
            if (serverOwned(tagOf(element))) list.Items().push_back(element);
    return list;
}

}  // namespace

bool IsPurchaseRequestUpdateDatabase(const std::string& name)
{
    return IsDatabaseNamed(name, {"DEFAULT-SELECTION", kPurchaseRequestsDatabase});
}

// Action 1 inserts, 2 replaces and 3 deletes. A refusal fills Condition and AddInfo and leaves the
// callback before Commit; Success and Id are set only after it.
TPurchaseRequestUpdate UpdatePurchaseRequest(TCatalogue& catalogue, const TParameterTable* parameters,
                                             const std::string& userName, const std::string& profile, int action,
                                             const std::string& recordId, const TBERValue& list,
                                             const TBERValue& qualifier)
{
    TPurchaseRequestUpdate result;
    auto refuse = [&result](int condition, std::string text) {
        result.Condition = condition;
        result.AddInfo = std::move(text);
    };
    int64_t deleteTitle = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePurchaseRequests(db);
        TPurchaseRequestRecord sent(kGRS1Oid, list);
        // An insert ignores any id the client gives. The other actions take the id from recordId,
        // or from the sent record when recordId does not end in a number.
        int64_t id = action == 1 ? -1 : RequestIdOf(recordId);
        if (action != 1 && id < 0) id = sent.GetRequestId();
        std::string storedText;
        if (action != 1) {
            TStatement find(db, "SELECT record FROM purchase_requests WHERE id = ?");
            find.Bind(1, id);
            if (find.Step()) storedText = find.Text(0);
            // An empty text stands for both no such row and a row without content, and both are
            // refused as not existing.
            if (storedText.empty()) return refuse(kDiagRequestFailed, "purchase request " + std::to_string(id) + " does not exist");
        }
        // The duplicate check, the choice of the next id and the write share this transaction.
        TTransaction transaction(db);
        if (action == 1) {
            if (HasDuplicate(db, sent, -1)) {
                // Element 28 in the qualifier accepts the duplicate. Without it the insert is
                // refused with a warning, whose code depends on general switch 156.
                if (!QualifierHas(qualifier, 28)) {
                    refuse(kDiagRequestFailed, "Record was not inserted");
                    result.Warning = GeneralSwitch(parameters, 156, profile) ? kDiagDuplicateRequestOrOrder
                                                                              : kDiagDuplicateRequest;
                    result.WarningText = kDuplicateText;
                    return;
                }
                // Accepting a duplicate is a right of its own, so a profile that is denied it is
                // refused even though the qualifier asked for the insert.
                if (parameters && parameters->IsPermissionDenied(kDuplicateOverridePermission, profile))
                    return refuse(kDiagRequestPermission, std::string(kDuplicateOverridePermission) + " is not granted");
            }
            // COALESCE makes the first id 1 in an empty table, where MAX is null. With the demo
            // rows in place, whose highest id is 9105, the next one is 9106.
            TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM purchase_requests");
            next.Step();
            id = next.Int(0);
            TPurchaseRequestRecord stored(kGRS1Oid, ListToStore(list, nullptr));
            // Set after ListToStore so that the number in the record equals the row's key,
            // whatever number the client sent.
            stored.SetRequestId(static_cast<int32_t>(id));
            stored.SetDateCreated(Now());
            // A request saved without a status is submitted for review.
            if (stored.GetStatusId() <= 0) stored.SetStatusId(1);
            // A creator named in the record is kept; the signed-on user is only the fallback.
            if (stored.GetStaffCreator().empty()) stored.SetStaffCreator(userName);
            TStatement(db, "INSERT INTO purchase_requests(id, record) VALUES(?, ?)")
                .Bind(1, id)
                .BindBlob(2, StoredRequest(*stored.GetRoot()->GetElementList()))
                .Run();
            result.What = "Record inserted";
        } else {
            const TBERValue storedList = RequestList(storedText);
            const TPurchaseRequestRecord old(kGRS1Oid, storedList);
            // The stored status is checked before both replacing and deleting, so a request whose
            // status is closed to the profile cannot be removed either.
            if (!StatusPermitted(parameters, profile, old.GetStatusId()))
                return refuse(kDiagRequestPermission, "the request's status may not be updated by this user");
            if (action == 2) {
                // The new status must be permitted too. A profile that may update status 1 but not
                // 2 can edit a request at 1, but cannot move it to 2.
                if (!StatusPermitted(parameters, profile, sent.GetStatusId()))
                    return refuse(kDiagRequestPermission, "status " + std::to_string(sent.GetStatusId()) +
                                                              " may not be given by this user");
                // The stored list is passed along so that the server-owned elements survive the
                // replacement.
                TPurchaseRequestRecord stored(kGRS1Oid, ListToStore(list, &storedList));
                stored.SetRequestId(static_cast<int32_t>(id));
                // The modification date is kept as digits in text, unlike the creation date, which
                // takes the value of Now() itself.
                stored.SetDateModified(FormatDateTime("yyyymmddhhnnss", Now()));
                TStatement(db, "UPDATE purchase_requests SET record = ? WHERE id = ?")
                    .BindBlob(1, StoredRequest(*stored.GetRoot()->GetElementList()))
                    .Bind(2, id)
                    .Run();
                result.What = "Record replaced";
            } else if (action == 3) {
                const int32_t bib = old.GetBibId();
                // Element 29 asks for the linked title to go as well. The other requests linked to
                // it are then deleted too, since they would point to a title that is gone.
                if (bib != 0 && QualifierHas(qualifier, 29)) {
                    TStatement all(db, "SELECT id, record FROM purchase_requests");
                    // The ids are collected first and deleted afterwards, so that no row is
                    // removed while the SELECT is still reading the table.
                    std::vector<int64_t> linked;
                    while (all.Step())
                        if (TPurchaseRequestRecord(kGRS1Oid, RequestList(all.Text(1))).GetBibId() == bib)
                            linked.push_back(all.Int(0));
                    for (const int64_t other : linked)
                        TStatement(db, "DELETE FROM purchase_requests WHERE id = ?").Bind(1, other).Run();
                    deleteTitle = bib;
                }
                // Needed for a request without a link or without element 29. If the linked
                // requests were deleted above, this one was among them and the statement finds no
                // row.
                TStatement(db, "DELETE FROM purchase_requests WHERE id = ?").Bind(1, id).Run();
                result.What = "Record deleted";
            } else {
                // Reached only for an existing request whose status the profile may update;
                // otherwise one of the earlier refusals is given.
                return refuse(kDiagRequestFailed, "action " + std::to_string(action) + " is not supported");
            }
        }
        transaction.Commit();
        result.Success = true;
        result.Id = id;
    });
    // The title goes in a transaction of its own, after the requests'.
    if (deleteTitle > 0 && catalogue.HasRecord(deleteTitle)) catalogue.DeleteRecord(deleteTitle);
    return result;
}

namespace {

// The request's value a filter use compares; nullopt for another use.
std::optional<int64_t> FilterValue(const TPurchaseRequestRecord& r, int use)
{
    switch (use) {
    case 5064: return r.GetFundAccountId();
    case 8999: return r.GetLocationId();
    case 5057: return r.GetVendorId();
    case 5065: return r.GetStatusId();
    case 5067: return r.GetCategoryCode();
    case 5068: return r.GetMaterialType();
    // The staff requestor by user number (general parameter 138).
    case 5069: return DeskUserNumber(r.GetStaffCreator());
    case 5070: return r.GetGroupId();
    case 5072: return r.GetSourceOfSelectionId();
    case 5087: return r.GetReaderSuggestionStatusId();
    case 5073: return r.GetQuantity();
    case 5222: return r.GetRequestId();
    case 5066: {
        // A request without a creation date has no value, so no relation matches it, not even "not
        // equal".
        if (r.GetDateCreated() <= 0) return std::nullopt;
        // The date becomes a plain number that orders like the calendar: 5 November 2026 gives
        // 20261105. A search term must therefore be written with the same eight digits.
        return std::stoll(FormatDateTime("yyyymmdd", r.GetDateCreated()));
    }
    default: return std::nullopt;
    }
}

// The stored value is on the left: relation 4 with the term 20261103 finds requests created on
// that day or later. Relation 3 and unknown numbers compare for equality.
bool Related(int64_t value, int relation, int64_t term)
{
    switch (relation) {
    case 1: return value < term;
    case 2: return value <= term;
    case 4: return value >= term;
    case 5: return value > term;
    case 6: return value != term;
    default: return value == term;
    }
}

// The keyword indexes of the request search: numbers compare their letters
// and digits whole, texts match when every word of the term is a word of
// the element.
enum class TKeywordIndex { kiNumber, kiWords };

// Decides which uses are keyword searches and how they compare. A use added here also needs its
// element in KeywordText, or it would compare an empty text and find nothing.
std::optional<TKeywordIndex> KeywordIndexOf(int use)
{
    switch (use) {
    case 7: case 8: case 5071: case 5085: case 12126: return TKeywordIndex::kiNumber;
    case 4: case 31: case 59: case 1003: case 1018: case 5086: return TKeywordIndex::kiWords;
    default: return std::nullopt;
    }
}

std::string KeywordText(const TPurchaseRequestRecord& r, int use)
{
    switch (use) {
    case 4: return r.GetTitle();
    case 7: return r.GetISBN();
    case 8: return r.GetISSN();
    case 31: return r.GetPublicationDate();
    case 59: return r.GetPublicationPlace();
    case 1003: return r.GetAuthor();
    case 1018: return r.GetPublisherName();
    case 5071: return r.GetMusicPublisherNumber();
    case 5085: return r.GetBranchReferenceNumber();
    case 5086: return r.GetAdditionalRemarks();
    case 12126: return r.GetRequestorBarcode();
    default: return std::string();
    }
}

// Splits by the rules of SortForm, so case and punctuation do not count: "Mandel, Emily St. John"
// gives mandel, emily, st and john.
std::vector<std::string> KeywordWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The added space closes the last word, which would otherwise never be pushed.
    for (const char c : SortForm(text) + " ") {
        if (c != ' ') word += c;
        else if (!word.empty()) words.push_back(std::move(word)), word.clear();
    }
    return words;
}

bool KeywordMatches(TKeywordIndex index, const std::string& value, const std::string& term)
{
    const std::vector<std::string> have = KeywordWords(value), want = KeywordWords(term);
    // A term without letters or digits matches nothing. Otherwise it would equal an empty number,
    // and the word test over an empty list would be true for each request.
    if (want.empty()) return false;
    // Joining the words drops hyphens and spaces on both sides, so "0363 0277" finds "0363-0277".
    // Part of a number does not match.
    if (index == TKeywordIndex::kiNumber) {
        std::string a, b;
        for (const std::string& w : have) a += w;
        for (const std::string& w : want) b += w;
        return a == b;
    }
    // The order of words is free and extra words in the element do no harm: "darkness hand" finds
    // "The Left Hand of Darkness", but "dark" does not.
    return std::all_of(want.begin(), want.end(),
                       [&have](const std::string& w) { return std::find(have.begin(), have.end(), w) != have.end(); });
}

}  // namespace

// The use picks one of four ways: a numeric filter, a listing of the whole table, a keyword search
// or a lookup by local number. Results come in ascending id order. An unknown use throws error
// 114.
TRecordIds SearchPurchaseRequests(TCatalogue& catalogue, const TTermQuery& query)
{
    TRecordIds found;
    // The request filters: 5074 (the bibliographic records beside the
    // requests, which the stand-in does not keep) takes every request.
    static const int kFilterUses[] = {5064, 5074, 8999, 5057, 5065, 5067, 5068, 5069, 5070, 5072, 5087, 5073, 5222, 5066};
    if (std::find(std::begin(kFilterUses), std::end(kFilterUses), query.Use) != std::end(kFilterUses)) {
        const int64_t term = RequestIdOf(query.Term);
        // RequestIdOf alone would read "x12" as 12, so a filter term must also consist of digits
        // throughout. An empty or overflowing term gives -1 and is an error as well.
        if (query.Use != 5074 && (term < 0 || query.Term.find_first_not_of("0123456789") != std::string::npos))
            throw ESearchError(125, query.Term);
        catalogue.WithDatabase([&](sqlite3* db) {
            EnsurePurchaseRequests(db);
            TStatement all(db, "SELECT id, record FROM purchase_requests ORDER BY id");
            while (all.Step()) {
                const TPurchaseRequestRecord request(kGRS1Oid, RequestList(all.Text(1)));
                const std::optional<int64_t> value = FilterValue(request, query.Use);
                // Use 5074 needs its own test because FilterValue has no value for it, which would
                // otherwise exclude each request.
                if (query.Use == 5074 || (value && Related(*value, query.Relation, term))) found.push_back(all.Int(0));
            }
        });
        return found;
    }
    if (query.Use == kUseAny) {
        // The general use lists the whole table for an empty term and finds nothing for any other.
        if (!query.Term.empty()) return found;
        catalogue.WithDatabase([&](sqlite3* db) {
            EnsurePurchaseRequests(db);
            TStatement all(db, "SELECT id FROM purchase_requests ORDER BY id");
            while (all.Step()) found.push_back(all.Int(0));
        });
        return found;
    }
    if (const std::optional<TKeywordIndex> index = KeywordIndexOf(query.Use)) {
        catalogue.WithDatabase([&](sqlite3* db) {
            EnsurePurchaseRequests(db);
            TStatement all(db, "SELECT id, record FROM purchase_requests ORDER BY id");
            while (all.Step()) {
                const TPurchaseRequestRecord request(kGRS1Oid, RequestList(all.Text(1)));
                if (KeywordMatches(*index, KeywordText(request, query.Use), query.Term)) found.push_back(all.Int(0));
            }
        });
        return found;
    }
    if (query.Use != kUseLocalNumber) throw ESearchError(114, std::to_string(query.Use));
    // Unlike in the filters, text before the number is accepted here, and a term without a usable
    // number gives an empty result instead of an error.
    const int64_t id = RequestIdOf(query.Term);
    if (id < 0) return found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePurchaseRequests(db);
        TStatement find(db, "SELECT id FROM purchase_requests WHERE id = ?");
        find.Bind(1, id);
        if (find.Step()) found.push_back(id);
    });
    return found;
}

// Returns choice 1 with the record or choice 2 with a diagnostic. The additions are made to the
// decoded request and never saved, so they follow the current title and the asking profile's
// permissions.
TBERValue PresentPurchaseRequest(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&,
                                 const TParameterTable* parameters, const std::string& profile)
{
    std::string stored;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePurchaseRequests(db);
        TStatement find(db, "SELECT record FROM purchase_requests WHERE id = ?");
        find.Bind(1, id);
        if (find.Step()) stored = find.Text(0);
    });
    // A search result may name a request that was deleted since, so a missing row is answered with
    // a diagnostic for this record.
    if (stored.empty())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "purchase request " + std::to_string(id) + " was deleted"));
    TPurchaseRequestRecord request(kGRS1Oid, RequestList(stored));
    TXarTaggedElement* root = request.GetRoot();
    // Tags 40 to 42 hold the sort forms of title, author and publisher. ListToStore drops them
    // again when a client sends the record back.
    SetServerText(root, 40, SortForm(request.GetTitle()));
    SetServerText(root, 41, SortForm(request.GetAuthor()));
    SetServerText(root, 42, SortForm(request.GetPublisherName()));
    request.SetMayUpdate(StatusPermitted(parameters, profile, request.GetStatusId()));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, *root->GetElementList());
    return TBERValue::Choice(1, std::move(record));
}

namespace {

// The element (4, tag) of a GRS-1 element list; nullptr when absent.
const TBERValue* SelectionElement(const TBERValue& list, int32_t tag)
{
    for (const TBERValue& element : list.Items()) {
        const TBERValue& value = SlotOf(element, 1);
        if (SlotOf(element, 0).GetInt() == 4 && value.IsPresent() && value.GetChoice() == 2 &&
            value.GetAlternative().GetInt() == tag)
            return &element;
    }
    return nullptr;
}

// Returns a pointer into the given list, valid only as long as that list lives. An absent element
// and content of another choice both give nullptr. Callers read choice -2 with GetInt, -1 with
// GetBool and 6 as a subtree.
const TBERValue* SelectionContent(const TBERValue& list, int32_t tag, int choice)
{
    const TBERValue* element = SelectionElement(list, tag);
    if (!element) return nullptr;
    const TBERValue& content = SlotOf(*element, 3);
    return content.IsPresent() && content.GetChoice() == choice ? &content.GetAlternative() : nullptr;
}

// Puts a space between the parts only when both have text, so a title without a subtitle gets no
// trailing space.
std::string Joined(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return a + b;
    return a + " " + b;
}

}  // namespace

// Gives nullopt unless the qualifier has this server's format and a subtree with both vendor and
// category, so a caller can tell an ordinary update from a selection list import.
std::optional<TSelectionListImport> ReadSelectionListQualifier(const TBERValue& qualifier)
{
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != kUpdateQualifierOid ||
        qualifier.GetEncoding() != 0 || qualifier.IsRawContent())
        return std::nullopt;
    // (4, 3) holds a subtree: its content is the choice of an element list.
    const TBERValue* tree = SelectionContent(qualifier.GetContent(), 3, 6);
    if (!tree || !SlotOf(*tree, 0).IsPresent()) return std::nullopt;
    const TBERValue& inner = SlotOf(*tree, 0);
    const TBERValue* vendor = SelectionContent(inner, 4, -2);
    const TBERValue* category = SelectionContent(inner, 5, -2);
    if (!vendor || !category) return std::nullopt;
    // The four case flags are set by the mere presence of elements 6 to 9, whatever they contain.
    // Masked is taken from the value of element 10 and keeps its default when that is absent or
    // not a boolean.
    TSelectionListImport import;
    import.Vendor = static_cast<int32_t>(vendor->GetInt());
    import.Category = static_cast<int32_t>(category->GetInt());
    import.IsNew = SelectionElement(inner, 6) != nullptr;
    import.Overwrites = SelectionElement(inner, 7) != nullptr;
    import.Discarded = SelectionElement(inner, 8) != nullptr;
    import.InErrorState = SelectionElement(inner, 9) != nullptr;
    if (const TBERValue* masked = SelectionContent(inner, 10, -1)) import.Masked = masked->GetBool();
    return import;
}

namespace {

// A new request of a loaded title, submitted for review, described by the
// title's record; stored under the next free id, which it returns.
int64_t StoreLoadedTitleRequest(TCatalogue& catalogue, const TIsoRecord& record, int64_t titleId, int32_t vendor,
                                std::optional<int32_t> category, int64_t quantity, const std::string& userName,
                                const std::function<void(TPurchaseRequestRecord&)>& more)
{
    // The imprint is read from field 260 if the record has one, otherwise from 264, the field used
    // by RDA records. If both are present, 260 wins.
    const bool rda = record.Find("260") == nullptr;
    const std::string imprint = rda ? "264" : "260";
    TPartialPtr<TPurchaseRequestRecord> request = TPurchaseRequestRecord::Create();
    TPurchaseRequestRecord& r = *request;
    r.SetTitle(Joined(record.Subfield("245", 'a'), record.Subfield("245", 'b')));
    r.SetAuthor(record.Subfield("100", 'a'));
    r.SetPublisherName(record.Subfield(imprint, 'b'));
    r.SetPublicationPlace(record.Subfield(imprint, 'a'));
    r.SetPublicationDate(record.Subfield(imprint, 'c'));
    r.SetISBN(record.Subfield("020", 'a'));
    r.SetISSN(record.Subfield("022", 'a'));
    r.SetBibId(static_cast<int32_t>(titleId));
    // A vendor number of 0 or less leaves the element out of the request.
    if (vendor > 0) r.SetVendorId(vendor);
    if (category) r.SetCategoryCode(*category);
    r.SetQuantity(static_cast<int32_t>(quantity));
    r.SetStatusId(kPurchaseRequestReviewStatusId);
    r.SetStaffCreator(userName);
    r.SetDateCreated(Now());
    // Runs after the common fields, so a caller can override them, and before the record is
    // encoded. The request id is not known yet at this point.
    more(r);
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePurchaseRequests(db);
        TTransaction transaction(db);
        // The highest id is read in the same transaction as the insert, so that the id is still
        // free when the row is written.
        TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM purchase_requests");
        next.Step();
        id = next.Int(0);
        r.SetRequestId(static_cast<int32_t>(id));
        TStatement(db, "INSERT INTO purchase_requests(id, record) VALUES(?, ?)")
            .Bind(1, id)
            .BindBlob(2, StoredRequest(*r.GetRoot()->GetElementList()))
            .Run();
        transaction.Commit();
    });
    return id;
}

}  // namespace

// Adds a request for a loaded title if the import asked for this kind of case. Returns the new id,
// or -1 if the case was not chosen, the record does not parse or there is no title to link to.
int64_t AddSelectionListRequest(TCatalogue& catalogue, const TSelectionListImport& import, TSelectionCase what,
                                int64_t titleId, const std::string& iso, const std::string& userName)
{
    // Each case counts only together with its own flag, so an import that asked just for new
    // titles adds nothing for an overwritten one.
    const bool chosen = (what == TSelectionCase::scNew && import.IsNew) ||
                        (what == TSelectionCase::scOverwrites && import.Overwrites) ||
                        (what == TSelectionCase::scDiscarded && import.Discarded) ||
                        (what == TSelectionCase::scInErrorState && import.InErrorState);
    const std::optional<TIsoRecord> record = ParseIso(iso);
    if (!chosen || !record || titleId <= 0) return -1;
    // A selection list gives no quantity, so one copy is requested. Vendor and category come from
    // the import and are the same for all its titles.
    return StoreLoadedTitleRequest(catalogue, *record, titleId, import.Vendor, import.Category, 1, userName,
                                   [&](TPurchaseRequestRecord& r) {
        r.SetMasked(import.Masked);
        if (what == TSelectionCase::scInErrorState) r.SetBibInError(true);
    });
}

// Unlike a selection list, a vendor's record brings its own quantity and texts but no category,
// which is left unset. Returns -1 when the record does not parse or titleId is not positive.
int64_t AddVendorMARCRequest(TCatalogue& catalogue, int64_t titleId, const std::string& iso, int32_t vendor,
                             const TVendorMARCRequestLine& line, const std::string& userName)
{
    const std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record || titleId <= 0) return -1;
    return StoreLoadedTitleRequest(catalogue, *record, titleId, vendor, std::nullopt, line.Quantity, userName,
                                   [&](TPurchaseRequestRecord& r) {
        if (!line.Notes.empty()) r.SetNotes(line.Notes);
        if (!line.SupplierNumber.empty()) r.SetSupplierNumber(line.SupplierNumber);
        // The order number goes into the remarks, which use 5086 searches by word: "Vendor order
        // 77" is found by the term 77.
        if (!line.OrderNumber.empty()) r.SetAdditionalRemarks("Vendor order " + line.OrderNumber);
    });
}

}  // namespace halvex::server
