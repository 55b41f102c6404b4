// The vendor records and job schedules of the stand-in server: the demo
// records, a vendors table of before the records, numbering new customer
// accounts, the locks, the schedules' program check and the masked log text.

#include "server/acquisitions/acq_vendor_records.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/opac_records.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

// The term stays text, so a test can also send an id that is no number. Nothing but Use and Term
// is set, which leaves the lock request of attribute 7 at its default.
TTermQuery ById(const std::string& id)
{
    TTermQuery query;
    query.Use = kUseLocalNumber;
    query.Term = id;
    return query;
}

// The element list a present gives; absent for a diagnostic.
TBERValue Presented(const TBERValue& presented)
{
    // Choice 1 holds a record. An absent value or another choice becomes an absent TBERValue, so a
    // test can check for "no such record" with IsPresent.
    if (!presented.IsPresent() || presented.GetChoice() != 1) return TBERValue();
    return presented.GetAlternative()[0].GetContent();
}

TPartialPtr<TXarGenericRecord> Record(const TBERValue& list)
{
    return MakePartial<TXarGenericRecord>(kGRS1Oid, list);
}

// With n above 0 it reads element inner of the nth element tag, otherwise tag itself at the root:
// (46, 2, 112) is the second account's number. A missing element gives -99, which can't be
// mistaken for the -1 of a new account.
int32_t Integer(const TXarGenericRecord& record, int tag, int n = -1, int inner = 0)
{
    const TXarTaggedElement* parent = record.GetRoot();
    if (n > 0) parent = TGRS1TagAdapter::FindElement(4, tag, n, false, parent);
    return TGRS1TagAdapter::GetInteger(-99, 4, n > 0 ? inner : tag, -1, false, parent);
}

// Reads 114 inside the nth account (46). A missing 114 reads as false, just as a stored false
// does.
bool Deletable(const TXarGenericRecord& record, int n)
{
    const TXarTaggedElement* account = TGRS1TagAdapter::FindElement(4, 46, n, false, record.GetRoot());
    return TGRS1TagAdapter::GetBoolean(false, 4, 114, -1, false, account);
}

// A vendor of the name with customer accounts of the numbers (-1: new).
TBERValue VendorList(int32_t id, const std::string& name, std::vector<int32_t> accounts)
{
    TXarGenericRecord record(kGRS1Oid);
    TXarTaggedElement* root = record.GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(8)), 1, 1, -1, false, root);
    // An id of -1 leaves (4, 1) out altogether, as an insert has no id to send yet.
    if (id > 0) TGRS1TagAdapter::SetValue(ElementValue(id), 4, 1, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(name), 4, 29, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(true), 4, 2, -1, false, root);
    // Each account is an element 46 of its own under the root. Their order here is the order in
    // which Integer and Deletable count n.
    for (const int32_t number : accounts) {
        auto account = std::make_unique<TXarTaggedElement>();
        account->SetTagType(4);
        account->SetTagValue(ElementValue(46));
        // The move empties account, so the fields have to be added through the pointer that
        // AddElement returns.
        TXarTaggedElement* added = root->AddElement(std::move(account));
        auto field = std::make_unique<TXarTaggedElement>();
        field->SetTagType(4);
        field->SetTagValue(ElementValue(112));
        field->SetContent(ElementValue(number));
        added->AddElement(std::move(field));
        // Every account carries a password, so that the log check has something to find masked.
        TGRS1TagAdapter::SetValue(ElementValue(std::string("ftp-s3cret")), 4, 59, -1, false, added);
    }
    // Returned by value, since the record that owns the list ends with this function.
    return *root->GetElementList();
}

class AcqVendorRecords : public ::testing::Test {
protected:
    // SQLite keeps this database in memory, and each test gets a new fixture, so no test sees
    // another's saves.
    TCatalogue catalogue_{":memory:"};
    // Only the addresses of these two serve, as lock owners. Their equal values don't matter,
    // because two members never share an address.
    const int owner_ = 0;
    const int other_ = 0;
};

TEST_F(AcqVendorRecords, TheDemoVendorsAndTheirJobs)
{
    EXPECT_EQ(SearchVendorRecords(catalogue_, ById("2")), TRecordIds{2});
    EXPECT_TRUE(SearchVendorRecords(catalogue_, ById("999")).empty());
    // A term that is no number finds nothing and does not throw, unlike the unsupported use below.
    EXPECT_TRUE(SearchVendorRecords(catalogue_, ById("x")).empty());
    TTermQuery title = ById("2");
    title.Use = 4;
    EXPECT_THROW(SearchVendorRecords(catalogue_, title), ESearchError);

    // The presents in this test ask for "B", "F" and an empty element set name, and the same
    // helper must be able to read each answer.
    const auto acme = Record(Presented(PresentVendorRecord(catalogue_, 1, kGRS1Oid, "B")));
    EXPECT_EQ(acme->GetSchemaIdentifier(), SchemaOid(8));
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 46, acme->GetRoot()), 2);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 32, acme->GetRoot()), 2);
    const auto nordic = Record(Presented(PresentVendorRecord(catalogue_, 2, kGRS1Oid, "F")));
    EXPECT_EQ(Integer(*nordic, 72), 1);
    EXPECT_EQ(Integer(*nordic, 70), 2);
    for (const int64_t job : {1, 2}) {
        EXPECT_EQ(SearchSchedulerRecords(catalogue_, ById(std::to_string(job))), TRecordIds{job});
        const auto schedule = Record(Presented(PresentSchedulerRecord(catalogue_, job, kGRS1Oid, "")));
        EXPECT_EQ(schedule->GetSchemaIdentifier(), SchemaOid(18));
        EXPECT_EQ(TGRS1TagAdapter::GetString("", 4, 15, -1, false, schedule->GetRoot()), "-v 2");
        EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 18, schedule->GetRoot()), 1);
    }
    // A vendor without a record of its own stands for its row.
    const auto baltic = Record(Presented(PresentVendorRecord(catalogue_, 3, kGRS1Oid, "")));
    EXPECT_EQ(TGRS1TagAdapter::GetString("", 4, 29, -1, false, baltic->GetRoot()), "Baltic Book Distributors");
    // The institution comes from the vendor's row, as the name does.
    EXPECT_EQ(Integer(*baltic, 104), 2);
    EXPECT_FALSE(Presented(PresentVendorRecord(catalogue_, 999, kGRS1Oid, "")).IsPresent());
}

TEST_F(AcqVendorRecords, AVendorsTableOfBeforeTheRecordsGetsThem)
{
    // This must run before the first vendor call: CREATE TABLE has no IF NOT EXISTS and would fail
    // on a table already made. The table lacks the record column on purpose.
    catalogue_.WithDatabase([](sqlite3* db) {
        TStatement(db, "CREATE TABLE vendors(id INTEGER PRIMARY KEY, institution INTEGER NOT NULL,"
                       " name TEXT NOT NULL, sort_name TEXT NOT NULL, active INTEGER NOT NULL,"
                       " excluded INTEGER NOT NULL, binder INTEGER NOT NULL, shipper INTEGER NOT NULL)")
            .Run();
        TStatement(db, "INSERT INTO vendors VALUES(1, 1, 'Acme Library Supply', 'acme', 1, 0, 0, 0)").Run();
        // Id 1 is also a demo vendor's and 77 is not, so the two rows take different ways to their
        // records.
        TStatement(db, "INSERT INTO vendors VALUES(77, 1, 'Own Vendor', 'own', 1, 0, 0, 0)").Run();
    });
    // Still two rows: the other demo vendors are not added to a table that was already there.
    ASSERT_EQ(VendorRows(catalogue_).size(), 2u);
    const auto acme = Record(Presented(PresentVendorRecord(catalogue_, 1, kGRS1Oid, "")));
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 46, acme->GetRoot()), 2);
    const auto own = Record(Presented(PresentVendorRecord(catalogue_, 77, kGRS1Oid, "")));
    EXPECT_EQ(TGRS1TagAdapter::GetString("", 4, 29, -1, false, own->GetRoot()), "Own Vendor");
    // A row saved again keeps its record.
    TVendorRow row = VendorRows(catalogue_)[0];
    // Only the row changes here. The two accounts counted below live in the record alone, so they
    // show that SaveVendor leaves it in place.
    row.Name = "Acme";
    SaveVendor(catalogue_, row);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(
                  4, 46, Record(Presented(PresentVendorRecord(catalogue_, 1, kGRS1Oid, "")))->GetRoot()),
              2);
}

TEST_F(AcqVendorRecords, SavesNumberNewAccountsAndBringTheRowAlong)
{
    std::vector<std::string> log;
    const auto keep = [&log](const std::string& line) { log.push_back(line); };
    // A new vendor takes the id after the highest demo vendor's.
    int64_t next = 0;
    // The next id is worked out from the rows, so the test holds when demo vendors are added.
    for (const TVendorRow& row : VendorRows(catalogue_)) next = std::max(next, row.Id);
    ++next;
    const std::string nextText = std::to_string(next);
    const TAcqRecordUpdate inserted =
        UpdateVendorRecord(catalogue_, 1, "-1", VendorList(-1, "Riverside Books", {-1, -1}), &owner_, "alice", keep);
    ASSERT_TRUE(inserted.Success) << inserted.AddInfo;
    EXPECT_EQ(inserted.Id, next);
    EXPECT_EQ(inserted.What, "Record inserted");
    // Returned is the record itself and not a present's answer, so it does not go through
    // Presented.
    const auto stored = Record(inserted.Returned.GetContent());
    EXPECT_EQ(Integer(*stored, 1), next);
    // A vendor without accounts starts at 1, so the two sent as -1 become 1 and 2 in the order
    // sent.
    EXPECT_EQ(Integer(*stored, 46, 1, 112), 1);
    EXPECT_EQ(Integer(*stored, 46, 2, 112), 2);
    EXPECT_TRUE(Deletable(*stored, 1));
    // The new vendor has the highest id and is expected as the last row.
    EXPECT_EQ(VendorRows(catalogue_).back().Name, "Riverside Books");
    ASSERT_EQ(log.size(), 1u);
    // rfind from position 0 tests that the line starts with this text.
    EXPECT_EQ(log[0].rfind("alice saved vendor " + nextText + ": ", 0), 0u) << log[0];
    // The tag stays visible and only its value is masked.
    EXPECT_NE(log[0].find("59=*****"), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find("s3cret"), std::string::npos) << log[0];

    // Demo vendor 1's first account is in use: it stays so whatever is sent.
    const TAcqRecordUpdate replaced =
        UpdateVendorRecord(catalogue_, 2, "1", VendorList(1, "Acme", {1, -1}), &owner_, "alice", keep);
    ASSERT_TRUE(replaced.Success) << replaced.AddInfo;
    const auto acme = Record(replaced.Returned.GetContent());
    EXPECT_FALSE(Deletable(*acme, 1));
    EXPECT_EQ(Integer(*acme, 46, 2, 112), 3);  // after the two it had
    EXPECT_TRUE(Deletable(*acme, 2));
    EXPECT_EQ(VendorRows(catalogue_).front().Name, "Acme");

    // A delete goes by the record id alone, so an absent list will do.
    const TAcqRecordUpdate removed = UpdateVendorRecord(catalogue_, 3, nextText, TBERValue(), &owner_, "alice", keep);
    ASSERT_TRUE(removed.Success) << removed.AddInfo;
    EXPECT_TRUE(SearchVendorRecords(catalogue_, ById(nextText)).empty());
    // Replacing an id that is gone fails; it does not bring the vendor back.
    EXPECT_FALSE(
        UpdateVendorRecord(catalogue_, 2, nextText, VendorList(static_cast<int32_t>(next), "Gone", {}), &owner_,
                           "alice", keep)
            .Success);
}

TEST_F(AcqVendorRecords, AnotherSessionsLockRefusesReplaceAndDelete)
{
    std::string holder;
    // The lock is taken straight from the lock table under the address of other_, which stands for
    // bob's session.
    ASSERT_TRUE(catalogue_.GetLocks().Lock(TRecordLocks::TKind::Vendor, 2, &other_, "bob", holder));
    for (const int action : {2, 3}) {
        const TAcqRecordUpdate refused =
            UpdateVendorRecord(catalogue_, action, "2", VendorList(2, "Nordic", {}), &owner_, "alice", nullptr);
        EXPECT_FALSE(refused.Success);
        EXPECT_EQ(refused.Condition, 2);
        EXPECT_EQ(refused.AddInfo, TRecordLocks::LockedText(2, "bob"));
    }
    // The holder's release gives it free.
    EXPECT_TRUE(UpdateVendorRecord(catalogue_, 5, "2", VendorList(2, "Nordic", {}), &other_, "bob", nullptr).Success);
    EXPECT_FALSE(catalogue_.GetLocks().IsLocked(TRecordLocks::TKind::Vendor, 2));
    // owner_ never locked vendor 2: a replace needs no lock of its own, only that no other session
    // holds one.
    EXPECT_TRUE(UpdateVendorRecord(catalogue_, 2, "2", VendorList(2, "Nordic", {}), &owner_, "alice", nullptr).Success);
}

TEST_F(AcqVendorRecords, ASchedulerRecordNeedsItsProgram)
{
    TXarGenericRecord schedule(kGRS1Oid);
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(18)), 1, 1, -1, false, schedule.GetRoot());
    // Only the command line (15) is set at first. The same record is sent again once 14 is added,
    // so the program is the one difference between refusal and success.
    TGRS1TagAdapter::SetValue(ElementValue(std::string("-v 12 -p 1")), 4, 15, -1, false, schedule.GetRoot());
    const TAcqRecordUpdate refused =
        UpdateSchedulerRecord(catalogue_, 1, "000000000", *schedule.GetRoot()->GetElementList(), &owner_);
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.AddInfo, "the schedule names no program");
    TGRS1TagAdapter::SetValue(ElementValue(std::string("Fendle.exe")), 4, 14, -1, false, schedule.GetRoot());
    const TAcqRecordUpdate stored =
        UpdateSchedulerRecord(catalogue_, 1, "000000000", *schedule.GetRoot()->GetElementList(), &owner_);
    ASSERT_TRUE(stored.Success) << stored.AddInfo;
    // The id follows the stored jobs 1 and 2, not the "000000000" sent, and the refused insert
    // used none up.
    EXPECT_EQ(stored.Id, 3);  // after the two demo jobs
    int64_t vendor = 0;
    catalogue_.WithDatabase([&](sqlite3* db) {
        // The vendor column is filled from the command line: "-v 12 -p 1" gives 12. If the row
        // were missing, vendor would stay 0 and the check would fail.
        TStatement find(db, "SELECT vendor FROM schedulers WHERE id = 3");
        if (find.Step()) vendor = find.Int(0);
    });
    EXPECT_EQ(vendor, 12);
}

}  // namespace
}  // namespace halvex::server
