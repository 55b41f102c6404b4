/*
 * Keeps purchase requests as encoded GRS-1 element lists in one SQLite table and answers searches
 * and presents from it. Search and present each call EnsurePurchaseRequests first, which makes the
 * table and its demo rows when the table is absent, so either may be the first to touch the
 * database. A search hands back ids alone; a present loads the row of one id, decodes it, adds the
 * values worked out for this answer and wraps the list as an EXTERNAL. Those added values go into
 * the decoded copy and are not written back to the table.
 */
#include "server/purchase_requests.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/purchase_request_record.h"
#include "server/circ_wire.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr int32_t kStatusesParameter = 10018;

// Universal tag 8 is EXTERNAL. StoredRequest and RequestList share this entry, so changing it
// would leave rows already stored undecodable by the new form.
const TTagEntry kStoredRequestEntry{8, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};

std::string StoredRequest(const TBERValue& list)
{
    // The element list is wrapped with the GRS-1 OID before encoding; RequestList undoes both
    // steps, decoding the EXTERNAL and returning its content.
    return EncodeValue(TBERValue::ExternalValue(kGRS1Oid, list), kStoredRequestEntry);
}

TBERValue RequestList(const std::string& stored) { return DecodeValue(stored, kStoredRequestEntry).GetContent(); }

// The caller owns the unit. In DemoRequest it is a temporary that lives until the end of the
// SetPrice statement.
std::unique_ptr<TCurrencyUnit> Price(const char* amount, const char* currency)
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(currency);
    unit->SetValue(TDecimalAmount::Parse(amount));
    return unit;
}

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

// Builds one request from its table row and derives the remaining fields from the id, so the demo
// data is the same on each fresh database. Row 4, for example, gets a price in SEK, creator bob, 4
// November 2026 and group 4 % 3 + 1 = 2.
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
    // A null amount sets no price at all, as in rows 3, 9 and 10, rather than a price of zero.
    if (demo.Price) {
        r.SetPrice(Price(demo.Price, demo.Id == 4 ? "SEK" : "EUR").get());
    }
    // Zero means not linked and leaves the element out, unlike the vendor above, whose -1 is
    // passed on to the setter.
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
    r.SetDateCreated(EncodeDateTime(2026, 11, demo.Id, 10, 15, 0, 0));
    r.SetGroupId(demo.Id % 3 + 1);
    r.SetFiscalYearId(demo.Location == 20000 ? 3 : 1);
    r.SetFundAccountId(demo.Location == 20000 ? 9 : 2);
    if (demo.Id != 9) {
        r.SetRequestorName("Reader " + std::to_string(demo.Id));
        // Adding 1000 keeps the suffix at four digits: id 1 gives 20000000001001 and id 10 gives
        // 20000000001010, both 14 digits long.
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
    // Taken after the setters have run, so that the list holds their elements.
    TBERValue list = *record->GetRoot()->GetElementList();
    if (demo.Id == 9) {
        // An anonymous requester: what the public form took down.
        const char* lines[] = {"Jane", "Doe", "jane.doe@example.org", "Tel. 555 0199", "Prefers e-mail"};
        // Tags 35 to 39 match the five lines in order, so tag 37 takes lines[2], the mail address.
        // Adding a line means widening this range too.
        for (int tag = 35; tag <= 39; ++tag)
            list.Items().push_back(GrsElement(tag, 1, GrsText(lines[tag - 35])));
    }
    return list;
}

// Must run on the connection that the caller's statement will use, before that statement is
// prepared, since preparing a query on an absent table fails.
void EnsurePurchaseRequests(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'purchase_requests'");
    // The table's existence is the sole marker. Demo rows deleted later therefore do not come
    // back, and an empty table stays empty.
    if (exists.Step()) return;
    // Table and rows are committed together: a table left without its rows would pass the check
    // above and the demo requests would not be added again.
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE purchase_requests(id INTEGER PRIMARY KEY, record BLOB NOT NULL)").Run();
    for (const TDemoRequest& demo : kDemoRequests)
        TStatement(db, "INSERT INTO purchase_requests(id, record) VALUES(?, ?)")
            .Bind(1, int64_t{demo.Id})
            .BindBlob(2, StoredRequest(DemoRequest(demo)))
            .Run();
    transaction.Commit();
}

// Reads the digits at the end of the text as the id, whatever stands before them. "REQ-12" gives
// 12, while "12x", an empty text and a number too large for int64_t give -1.
int64_t RequestIdOf(const std::string& text)
{
    // Walks back from the end to the first digit of the trailing run; start stays at the text's
    // size when the last character is no digit.
    size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    int64_t value = -1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data() + start, last, value);
    return error == std::errc() && end == last && start < text.size() ? value : -1;
}

// Lowers letters and turns each run of other ASCII characters into one space, with none at either
// end. "Le Guin, Ursula K." becomes "le guin ursula k": the comma adds a space, the blank after it
// adds nothing, and the space from the final stop is popped. Leading articles stay.
std::string SortForm(const std::string& text)
{
    std::string sorted;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept, so the letters of a multi-byte UTF-8 character are not
        // split by spaces. The unsigned value is needed because isalnum and tolower are undefined
        // for negative arguments other than EOF.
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
    // No parameter table, no rows for the profile or a value of another kind all mean that the
    // update is not permitted.
    if (!rows || rows->GetChoice() != 7) return false;
    for (const TBERValue& row : rows->GetAlternative().Items()) {
        // Rows of another shape are passed over; four columns are needed because the permitted
        // flag is read at index 3.
        if (row.GetChoice() != 3 || row.GetAlternative().GetCount() < 4) continue;
        const TBERValue& id = row.GetAlternative()[0];
        const TBERValue& permitted = row.GetAlternative()[3];
        // The first row with the status decides, even if a later row repeats it; a flag other than
        // the integer 1 counts as no.
        if (id.GetChoice() == 1 && id.GetAlternative().GetInt() == status)
            return permitted.GetChoice() == 1 && permitted.GetAlternative().GetInt() == 1;
    }
    return false;
}

void SetServerText(TXarTaggedElement* root, int32_t tag, const std::string& text)
{
    TGRS1TagAdapter::SetValue(ElementValue(text), 4, tag, -1, false, root);
}

}  // namespace

TRecordIds SearchPurchaseRequests(TCatalogue& catalogue, const TTermQuery& query)
{
    TRecordIds found;
    if (query.Use == kUseAny) {
        // A term with this use matches nothing, and the answer is given before the database is
        // opened.
        if (!query.Term.empty()) return found;
        catalogue.WithDatabase([&](sqlite3* db) {
            EnsurePurchaseRequests(db);
            TStatement all(db, "SELECT id FROM purchase_requests ORDER BY id");
            while (all.Step()) found.push_back(all.Int(0));
        });
        return found;
    }
    // 114 is the Bib-1 diagnostic for an unsupported Use attribute; the number refused goes along
    // as additional information.
    if (query.Use != kUseLocalNumber) throw ESearchError(114, std::to_string(query.Use));
    const int64_t id = RequestIdOf(query.Term);
    // A term without a usable number is an empty result, not an error.
    if (id < 0) return found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsurePurchaseRequests(db);
        TStatement find(db, "SELECT id FROM purchase_requests WHERE id = ?");
        find.Bind(1, id);
        if (find.Step()) found.push_back(id);
    });
    return found;
}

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
    // The id may come from an earlier search, so its row can be gone by now. The reply is then
    // choice 2, a diagnostic, where a found record is choice 1.
    if (stored.empty())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "purchase request " + std::to_string(id) + " was deleted"));
    TPurchaseRequestRecord request(kGRS1Oid, RequestList(stored));
    TXarTaggedElement* root = request.GetRoot();
    SetServerText(root, 40, SortForm(request.GetTitle()));
    SetServerText(root, 41, SortForm(request.GetAuthor()));
    SetServerText(root, 42, SortForm(request.GetPublisherName()));
    request.SetMayUpdate(StatusPermitted(parameters, profile, request.GetStatusId()));
    TBERValue record = TBERValue::Sequence(bt::T68);
    // The list must be read after the sort forms and the update flag are set on the same tree, or
    // the client would get the stored elements alone.
    record[0] = TBERValue::ExternalValue(kGRS1Oid, *root->GetElementList());
    return TBERValue::Choice(1, std::move(record));
}

}  // namespace halvex::server
