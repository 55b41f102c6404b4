/*
 * Fills a catalogue with sample claims by building GRS-1 records in memory and handing them to the
 * claim store. Plain rows hold what differs from one claim to the next; StoreClaimOf writes the
 * elements all of them share, calls back for the rest and stores the result. Where a function also
 * creates a title, holdings, a vendor or orders, it does so before the claims, because claims
 * refer to them by id. Dates are counted back from today, so the claims keep their age whenever
 * the demo is loaded.
 */
#include "server/claim_demo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "server/acquisitions/acq_demo_orders.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/acquisitions/claim_store.h"
#include "server/catalogue/holdings_records.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/serials/serials.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

// One row of the table in AddDemoClaims. The rows are brace lists matched by position, so a new
// field belongs at the end with a default, as Issue has; rows that leave Issue out get -1.
struct TDemoClaim {
    int64_t Holdings;
    // Counts from 1 again for each holdings record.
    int32_t Sequence;
    int32_t Status;
    // 0 Print, 1 E-mail, 2 EDIFACT, 3 EDIFACT & Print.
    int32_t Method;
    int32_t Vendor;
    int Age;  // days before today it was made
    int64_t Issue = -1;  // -1: a claim of the whole holdings record
};

// The element writer of a GRS-1 record under construction.
void WriteClaimElement(TXarTaggedElement* parent, int32_t tag, const ElementValue& value)
{
    // The tag type is fixed at 4, so a tag of 11 means (4, 11). The schema id is the exception: it
    // goes in as (1, 1) through a direct SetValue call.
    TGRS1TagAdapter::SetValue(value, 4, tag, -1, false, parent);
}

// A claim of the schema (24 serial, 23 order) with what every claim has:
// sequence, status, made age days ago (sent the day after), method; more
// writes the rest before it is stored, under id when it is given.
void StoreClaimOf(TCatalogue& catalogue, const char* database, int schema, int32_t sequence, int32_t status,
                  int32_t method, int age, const std::function<void(TXarTaggedElement*)>& more, int64_t id = -1)
{
    TXarGenericRecord record(kGRS1Oid);
    TXarTaggedElement* root = record.GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, root);
    // Dates count in days, so 0.375 is 9 hours: an age of 40 gives 09:00 forty days ago.
    const TDateTime made = Date() - age + 0.375;
    WriteClaimElement(root, 2, ElementValue(sequence));
    WriteClaimElement(root, 3, ElementValue(status));
    WriteClaimElement(root, 4, ElementValue::FromDateTime(made));
    // Only status 3 (Sent) has a sent date. With an age of 30 it falls 29 days ago; an age below 1
    // would put it in the future.
    if (status == 3) WriteClaimElement(root, 5, ElementValue::FromDateTime(made + 1));
    WriteClaimElement(root, 6, ElementValue(method));
    // Runs before this function returns, so the callers' lambdas may capture their locals by
    // reference.
    more(root);
    // A positive id fixes where the claim is stored, for demo data that other records name by
    // number. The default of -1 takes the other branch.
    if (id > 0)
        InsertClaimRecordAt(catalogue, database, id, *root->GetElementList());
    else
        UpdateClaimRecord(catalogue, database, 1, "", *root->GetElementList());
}

void StoreDemoClaim(TCatalogue& catalogue, const TDemoClaim& claim)
{
    StoreClaimOf(catalogue, kSerialClaimsDatabase, 24, claim.Sequence, claim.Status, claim.Method, claim.Age,
                 [&claim](TXarTaggedElement* root) {
                     // The element holds a 32-bit integer, so the id must fit in one.
                     WriteClaimElement(root, 9, ElementValue(static_cast<int32_t>(claim.Holdings)));
                     WriteClaimElement(root, 11, ElementValue(claim.Vendor));
                     WriteClaimElement(root, 39, ElementValue(static_cast<int32_t>(0)));
                     // A claim of the whole holdings record ends here. The issue (10) and the flag
                     // (33) are written together or not at all.
                     if (claim.Issue < 0) return;
                     WriteClaimElement(root, 10, ElementValue(static_cast<int32_t>(claim.Issue)));
                     WriteClaimElement(root, 33, ElementValue(true));
                 });
}

// The vendor is no field here: both demo orders share one, which StoreDemoOrderClaim takes as an
// argument.
struct TDemoOrderClaim {
    int64_t Order;
    int64_t Line;  // -1: a claim of the whole order
    int32_t Sequence;
    int32_t Status;
    int32_t Method;
    int Age;
};

void StoreDemoOrderClaim(TCatalogue& catalogue, int64_t vendor, const TDemoOrderClaim& claim)
{
    StoreClaimOf(catalogue, kAcqClaimsDatabase, 23, claim.Sequence, claim.Status, claim.Method, claim.Age,
                 [&](TXarTaggedElement* root) {
                     WriteClaimElement(root, 7, ElementValue(static_cast<int32_t>(claim.Order)));
                     WriteClaimElement(root, 11, ElementValue(static_cast<int32_t>(vendor)));
                     WriteClaimElement(root, 39, ElementValue(static_cast<int32_t>(-1)));
                     // For a whole order neither the flag (33) nor the line entry is written, as
                     // with a whole holdings record in StoreDemoClaim.
                     if (claim.Line == -1) return;
                     WriteClaimElement(root, 33, ElementValue(true));
                     // The claim's entry (4, 27) names the line.
                     auto entry = std::make_unique<TXarTaggedElement>();
                     entry->SetTagType(4);
                     entry->SetTagValue(ElementValue(static_cast<int32_t>(27)));
                     // The move hands the entry to the root and leaves the unique_ptr empty, so
                     // the line number has to be added through the returned pointer.
                     TXarTaggedElement* added = root->AddElement(std::move(entry));
                     WriteClaimElement(added, 8, ElementValue(static_cast<int32_t>(claim.Line)));
                 });
}

// The vendor's row and record: a maximum of two claims, claims printed.
void AddDemoClaimVendor(TCatalogue& catalogue, int64_t id, const std::string& name)
{
    // The vendor is kept twice, as a row and as a GRS-1 record, and both must carry the same id
    // and name.
    SaveVendor(catalogue, {id, 1, name, name, true, false, false, false});
    TXarGenericRecord record(kGRS1Oid);
    TXarTaggedElement* root = record.GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(8)), 1, 1, -1, false, root);
    WriteClaimElement(root, 1, ElementValue(static_cast<int32_t>(id)));
    WriteClaimElement(root, 2, ElementValue(true));
    WriteClaimElement(root, 5, ElementValue(static_cast<int32_t>(2)));  // the maximum of claims
    WriteClaimElement(root, 8, ElementValue(static_cast<int32_t>(0)));  // claims by Print
    WriteClaimElement(root, 29, ElementValue(name));
    WriteClaimElement(root, 104, ElementValue(static_cast<int32_t>(1)));
    // Being static, this gives the call below an address that stays valid after the return and is
    // the same for each demo vendor.
    static const int demoSession = 0;
    UpdateVendorRecord(catalogue, 2, std::to_string(id), *root->GetElementList(), &demoSession, "alice", {});
}

}  // namespace

TDemoOrderClaims AddDemoOrderClaims(TCatalogue& catalogue)
{
    TDemoOrderClaims demo;
    const std::string vendorName = "Claims Test Supply";
    // Stored first, since the orders and claims below name this vendor by id.
    AddDemoClaimVendor(catalogue, demo.Vendor, vendorName);
    // Copies of 5003 (on order, one line of Station Eleven) for the vendor.
    const auto order = [&](int64_t id, const std::string& number) {
        TDemoDeskOrder copy;
        copy.Number = number;
        copy.Prefix = 1;
        copy.Id = id;
        copy.Source = 5003;
        copy.Vendor = demo.Vendor;
        copy.VendorName = vendorName;
        copy.Free = true;
        copy.SourceStates = true;
        return AddDemoDeskOrder(catalogue, copy);
    };
    demo.Claimed = order(5120, "CL-5120");
    demo.LineClaims = order(5121, "CL-5121");
    std::vector<TDemoOrderClaim> claims;
    // A negative id means the order was not added; its claims are then left out instead of
    // pointing at nothing.
    if (demo.Claimed >= 0) {
        claims.push_back({demo.Claimed, -1, 1, 3, 0, 30});
        claims.push_back({demo.Claimed, -1, 2, 2, 0, 5});
    }
    if (demo.LineClaims >= 0) {
        int32_t sequence = 1;
        // Brace lists are evaluated from left to right, so the age sees the sequence already
        // raised: the first claim has sequence 1 and age 20 - 2 = 18, the seventh has sequence 7
        // and age 12. Status 1 goes by E-mail, the rest by Print.
        for (const int32_t status : {8, 6, 7, 9, 1, 4, 5})
            claims.push_back({demo.LineClaims, 1, sequence++, status, status == 1 ? 1 : 0, 20 - sequence});
    }
    for (const TDemoOrderClaim& claim : claims) StoreDemoOrderClaim(catalogue, demo.Vendor, claim);
    return demo;
}

TDemoClaimHoldings AddDemoClaims(TCatalogue& catalogue)
{
    TDemoClaimHoldings demo;
    TIsoRecord title;
    title.Leader = "00000nas a2200000 a 4500";
    title.Fields.push_back({"001", "hxclaims1"});
    title.Fields.push_back({"008", "100101c20109999xx mr p       0   a0eng d"});
    title.Fields.push_back({"245", DataField("00", {{'a', "Claims monthly."}})});
    // The title must be stored before the lambda below runs: it reads demo.Title by reference for
    // field 004, which ties the holdings to their title.
    demo.Title = catalogue.StoreRecord(-1, BuildIso(title));
    const auto holdings = [&](const std::string& call, std::vector<TIsoField> fields) {
        TIsoRecord record;
        record.Leader = "00000ny  a2200000   4500";
        record.Fields.push_back({"001", "0"});
        record.Fields.push_back({"004", std::to_string(demo.Title)});
        record.Fields.push_back({"008", "1001010u    8   4001aueng0000000"});
        record.Fields.push_back({"852", DataField("0 ", {{'b', "10000"}, {'h', call}})});
        // The list was taken by value, so its fields can be moved out. They follow 852, which
        // keeps the tags ascending.
        for (TIsoField& field : fields) record.Fields.push_back(std::move(field));
        return catalogue.StoreHoldings(-1, BuildIso(record));
    };
    demo.Claimed = holdings("CLAIMS 1", {{"941", DataField("  ", {{'a', "1"}, {'k', "3"}})}});
    demo.NoVendor = holdings("CLAIMS 2", {{"941", DataField("  ", {{'k', "3"}})}});
    // Same vendor as the Edifact holdings below; only the account in 942 $a differs, NSA-00 here
    // and NSA-77 there.
    demo.UnknownAccount = holdings("CLAIMS 3", {{"941", DataField("  ", {{'a', "2"}})},
                                                {"942", DataField("  ", {{'a', "NSA-00"}})}});
    demo.OtherInstitution = holdings("CLAIMS 4", {{"941", DataField("  ", {{'a', "3"}})}});
    demo.Edifact = holdings("CLAIMS 5", {{"941", DataField("  ", {{'a', "2"}})},
                                         {"942", DataField("  ", {{'a', "NSA-77"}})}});
    // Check-in claims an issue: the window counts the claims of that issue
    // against 941 $k, so the three claims of "CLAIMS 1" are its first issue's.
    const TDemoClaimIssues issues = AddDemoReminderIssues(catalogue, demo.Claimed);
    // Set before the table below is built, because its rows copy ClaimedIssue. Left at -1, the
    // three claims would count as claims of the whole holdings record.
    demo.ClaimedIssue = issues.First;
    demo.UnclaimedIssue = issues.Second;
    // Statuses 2 Created, 3 Sent, 8 Draft with Print and E-mail; the rest
    // with EDIFACT and EDIFACT & Print.
    for (const TDemoClaim& claim : std::vector<TDemoClaim>{
             {demo.Claimed, 1, 3, 1, 1, 40, demo.ClaimedIssue},
             {demo.Claimed, 2, 2, 0, 1, 10, demo.ClaimedIssue},
             {demo.Claimed, 3, 8, 0, 1, 2, demo.ClaimedIssue},
             {demo.Edifact, 1, 1, 2, 2, 60},
             {demo.Edifact, 2, 4, 3, 2, 50},
             {demo.Edifact, 3, 5, 2, 2, 45},
             {demo.Edifact, 4, 6, 3, 2, 30},
             {demo.Edifact, 5, 7, 2, 2, 20},
             {demo.Edifact, 6, 9, 3, 2, 15},
             {demo.Edifact, 7, 0, 2, 2, 12},
             {demo.Edifact, 8, 2, 3, 2, 1},
             {demo.Edifact, 9, 3, 3, 2, 5},
         })
        StoreDemoClaim(catalogue, claim);
    return demo;
}

void AddDemoEdifactClaims(TCatalogue& catalogue)
{
    constexpr int32_t kVendor = 111;
    // Two to go as EDIFACT, one queued for a printed letter; all created, none sent.
    const struct {
        int64_t Id;
        int32_t Method;
        const char* Issue;
    } claims[] = {{9101, 2, "v.4 no.1"}, {9102, 2, "v.4 no.2"}, {9103, 0, "v.4 no.3"}};
    // Numbers the three claims 1 to 3 in array order, whatever their ids. Their ids are positive,
    // so StoreClaimOf stores each under its own.
    int32_t sequence = 1;
    for (const auto& claim : claims)
        StoreClaimOf(
            catalogue, kSerialClaimsDatabase, 24, sequence++, 2, claim.Method, 14,
            [&claim](TXarTaggedElement* root) {
                WriteClaimElement(root, 11, ElementValue(kVendor));
                // Made a std::string explicitly: a bare const char* can convert to bool, and
                // ElementValue takes a bool too.
                WriteClaimElement(root, 14, ElementValue(std::string(claim.Issue)));
                WriteClaimElement(root, 39, ElementValue(static_cast<int32_t>(0)));
                WriteClaimElement(root, 44, ElementValue(static_cast<int32_t>(1)));
                // The claimed title, as the claim's entry (4, 27).
                auto entry = std::make_unique<TXarTaggedElement>();
                entry->SetTagType(4);
                entry->SetTagValue(ElementValue(static_cast<int32_t>(27)));
                TXarTaggedElement* added = root->AddElement(std::move(entry));
                WriteClaimElement(added, 12, ElementValue(std::string("Zenith Quarterly")));
                WriteClaimElement(added, 17, ElementValue(static_cast<int32_t>(1)));
            },
            claim.Id);
}

}  // namespace halvex::server
