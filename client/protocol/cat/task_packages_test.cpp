// Every private task package: the request as the server decodes it, and the
// task package the server returns read back through the typed result.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/cat_task_packages.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/es_test_support.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/record_factory.h"

namespace halvex {
namespace {

using testing::DiagList;
using testing::ESResponseWithPackage;
using TShape = TPackageShape;

// A row drives both directions of one package. CheckRequest runs only when Build is set, so a row
// without Build may leave both null. CheckResult is called unconditionally and must be set,
// because calling an empty std::function throws.
struct TPackageCase {
    int Number;  // 1.2.840.10003.9.1000.24.<Number>
    TShape Shape;
    // The request with its setters called; nullptr: the request class is another module's.
    std::function<std::unique_ptr<TXarESPackageRequest>()> Build;
    // The request part as the server decodes it.
    std::function<void(const TBERValue& part)> CheckRequest;
    // The result slot of the diagnostics, -1 none; Success is slot 0 unless -1 too.
    int DiagnosticsSlot;
    // When true, the test writes a Boolean true into slot 0 of the result. Package 23 sets it
    // false because its slot 0 carries a text, "PO-1".
    bool HasSuccess;
    // Runs after the success flag and the diagnostics are in place, so it can overwrite them. Null
    // leaves the result with just those two.
    std::function<void(TBERValue& part)> FillResult;
    // Gets the package read from the encoded and decoded response, not the value that FillResult
    // edited.
    std::function<void(const TXarTaskPackageRecord& package)> CheckResult;
};

// Builds a T and lets the row call its setters before the pointer is handed on as the base type.
// Without a callback the request keeps its constructor defaults, which is how the rows for
// packages 9, 11 and 25 check them.
template <class T>
std::unique_ptr<TXarESPackageRequest> New(const std::function<void(T&)>& fill = nullptr)
{
    auto request = std::make_unique<T>(nullptr);
    if (fill) fill(*request);
    return request;
}

// Keeps the order and any duplicates of the list, so a comparison with a vector also checks the
// sequence of the items.
std::vector<int64_t> IntsOf(const TBERValue& list)
{
    std::vector<int64_t> result;
    for (const TBERValue& item : list.Items()) result.push_back(item.GetInt());
    return result;
}

// The result refers into the argument, so the decoded value has to outlive it. A Wrapped package
// has two more levels around its fields; Flat and Bare ones are read directly, Bare being a single
// value in the request instead of a list of slots.
const TBERValue& PartOf(const TBERValue& alternative, TShape shape)
{
    return shape == TShape::Wrapped ? alternative[0][0] : alternative;
}

// The taskPackage alternative of the package with an empty result part.
TBERValue NewResult(int number, TShape shape, TBERValue*& part)
{
    // Entry 1 is the taskPackage alternative and entry 0 the esRequest one. The lookup result is
    // dereferenced at once, so the number must be one that FindExternalType knows.
    const TTagEntry& entry = FindExternalType(PrivatePackageOid(number))->Content.Table->Entries[1];
    TBERValue alternative = es_detail::NewValueFor(entry);
    // Two inner levels have to exist before alternative[0][0] can be filled: the wrapper, then the
    // wrapper's own first entry. For Flat and Bare packages the alternative itself holds the
    // result slots.
    if (shape == TShape::Wrapped) {
        const TTagEntry& wrapper = entry.Table->Entries[0];
        alternative[0] = es_detail::NewValueFor(wrapper);
        alternative[0][0] = es_detail::NewValueFor(wrapper.Table->Entries[0]);
    }
    part = nullptr;
    return alternative;
}

// The 15 seconds matter: a conversion that drops them would not compare equal. As 14-digit text
// the same moment is 20261215093015.
TDateTime When()
{
    return EncodeDateTime(2026, 12, 15, 9, 30, 15, 0);
}

// Slots in the checks count from 0, so p[3] is the fourth field of a part. Many rows leave some
// setters out on purpose to pin what an unset field looks like, which differs by package: absent,
// empty, 0 or -1.
std::vector<TPackageCase> Cases()
{
    using Part = const TBERValue&;
    using Package = const TXarTaskPackageRecord&;
    return {
        {1, TShape::Wrapped,
         [] { return New<TXarESMergeRequest>([](auto& r) {
                 // The four setters land in slots 0 to 3 in this order.
                 r.SetDatabaseName("DEFAULT-A");
                 r.SetMergeKind(0);
                 r.SetSourceRecordId(17);
                 r.SetTargetRecordId(42);
             }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetText(), "DEFAULT-A");
             EXPECT_EQ(p[1].GetInt(), 0);
             EXPECT_EQ(p[2].GetInt(), 17);
             EXPECT_EQ(p[3].GetInt(), 42);
         },
         1, true, nullptr, [](Package t) { EXPECT_TRUE(t.AsMerge().GetSuccess()); }},
        {2, TShape::Bare,
         [] {
             auto r = std::make_unique<TXarESChangeLocationRequest>(nullptr);
             r->SetInteger(1, 12);
             // The refused index must leave the request as it was: CheckRequest still expects the
             // 12 set through index 1.
             EXPECT_THROW(r->SetInteger(2, 0), ERangeError);
             return r;
         },
         [](Part p) { EXPECT_EQ(p.GetInt(), 12); }, 1, true, nullptr,
         [](Package t) { EXPECT_EQ(t.GetResult(), nullptr); }},
        {3, TShape::Flat,
         [] { return New<TXarESPatronUpdateRequest>([](auto& r) { r.SetPatronId("P-77"); }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetText(), "P-77");
             // Never set, and sent as 0 here, where the unset integers of package 9 go out as -1.
             EXPECT_EQ(p[1].GetInt(), 0);
         },
         1, true, nullptr, [](Package t) { EXPECT_EQ(t.AsPatronUpdate().GetDiagnosticCount(), 1); }},
        {4, TShape::Wrapped,
         [] { return New<TXarESSetChildOrderRequest>([](auto& r) {
                 r.SetParentRecordId(5);
                 // The ids are added out of numeric order, so the check for 30, 10, 20 would fail
                 // if the request sorted them.
                 r.AddChildRecordId(30);
                 r.AddChildRecordId(10);
                 r.AddChildRecordId(20);
             }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetInt(), 5);
             EXPECT_EQ(IntsOf(p[1]), (std::vector<int64_t>{30, 10, 20}));
         },
         1, true, nullptr, [](Package t) { EXPECT_EQ(t.GetResult(), nullptr); }},
        {9, TShape::Wrapped, [] { return New<TXarESSetChildDepthRequest>(); },
         [](Part p) {
             // No setter was called; the three integers are still sent, with -1 in them.
             EXPECT_EQ(p[0].GetInt(), -1);
             EXPECT_EQ(p[1].GetInt(), -1);
             EXPECT_EQ(p[2].GetInt(), -1);
         },
         1, true, nullptr, [](Package t) { EXPECT_EQ(t.GetResult(), nullptr); }},
        {11, TShape::Bare, [] { return New<TXarESPasswordChangeRequest>(); },
         [](Part p) { EXPECT_EQ(p.GetKind(), TTagKind::TTbNull); }, 1, true, nullptr,
         [](Package t) { EXPECT_TRUE(t.AsPasswordChange().GetSuccess()); }},
        {20, TShape::Flat, nullptr, nullptr, 1, true, nullptr,
         [](Package t) { EXPECT_TRUE(t.AsLostDamaged().GetSuccess()); }},
        {21, TShape::Wrapped,
         [] { return New<TXarESOfflineTransactionsServicesRequest>([](auto& r) { r.Process(-1, 1, 2, 3, 255); }); },
         [](Part p) {
             // The part is a choice and Process selects alternative 2. Its five arguments fill
             // slots 0 to 4 in call order, so the last one, 255, is in slot 4.
             ASSERT_EQ(p[0].GetChoice(), 2);
             const TBERValue& process = p[0].GetAlternative();
             EXPECT_EQ(process[0].GetInt(), -1);
             EXPECT_EQ(process[1].GetInt(), 1);
             EXPECT_EQ(process[4].GetInt(), 255);
         },
         1, true, nullptr, [](Package t) { EXPECT_TRUE(t.AsOfflineTransactionServices().GetSuccess()); }},
        {22, TShape::Wrapped,
         [] { return New<TXarESEmailRequest>([](auto& r) {
                 // The seven arguments correspond to slots 0 to 6. The three empty ones are not
                 // treated alike: slots 2 and 6 are left out, while slot 4 is sent as an empty
                 // text.
                 r.SetMessage("to@example.org", "reply@example.org", "", "from@example.org", "", "Body", "");
             }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetText(), "to@example.org");
             EXPECT_FALSE(p[2].IsPresent());
             EXPECT_TRUE(p[4].IsPresent());  // attachment name: sent empty
             EXPECT_EQ(p[4].GetText(), "");
             EXPECT_EQ(p[5].GetText(), "Body");
             EXPECT_FALSE(p[6].IsPresent());  // no subject
         },
         -1, true, nullptr,
         [](Package t) {
             EXPECT_TRUE(t.AsSendEmail().GetSuccess());
             // This result has no diagnostics slot, and asking for the count raises an assertion
             // instead of answering 0.
             EXPECT_THROW(t.AsSendEmail().GetDiagnosticCount(), EAssertionFailed);
         }},
        {30, TShape::Wrapped,
         [] { return New<TXarESDepositAccountRequest>([](auto& r) { r.SetTransaction2(8, 3, "cash", 99); }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetInt(), 8);
             // SetTransaction2 selects alternative 2, whose second slot is itself a choice between
             // a text and a number. Given both "cash" and 99, only the text is sent.
             ASSERT_EQ(p[1].GetChoice(), 2);
             EXPECT_EQ(p[1].GetAlternative()[0].GetInt(), 3);
             EXPECT_EQ(p[1].GetAlternative()[1].GetChoice(), 1);  // the text wins
             EXPECT_EQ(p[1].GetAlternative()[1].GetAlternative().GetText(), "cash");
         },
         4, true, [](TBERValue& p) { p[1] = TBERValue::Text("20261215093015"); p[3] = TBERValue::Integer(4); },
         [](Package t) {
             const auto& r = t.AsDepositAccountServices();
             // FillResult supplied this moment as plain 14-digit text, not in the encoded date
             // form used for package 5.
             EXPECT_DOUBLE_EQ(r.GetTransactionDateTime(), When());
             // Accessor numbers are one above the slot here: field 3 is slot 2, which was left
             // empty and reads as -1, and field 4 is slot 3, which holds the 4.
             EXPECT_EQ(r.GetField3(), -1);
             EXPECT_EQ(r.GetField4(), 4);
         }},
        {5, TShape::Wrapped,
         [] { return New<TXarESASRStackRequest>([](auto& r) {
                 r.SetPatronId(1);
                 r.SetReadingRoomId(2);
                 r.SetHoldingsId(3);
                 // Two calls append two rows to slot 4. The second has an empty value and must
                 // still be sent.
                 r.AddFormInput("volume", "4", true);
                 r.AddFormInput("year", "", false);
                 r.SetDateTime(When());
                 r.SetNote("");
             }); },
         [](Part p) {
             // The item id was never set and is left out, unlike the unset integers of package 6,
             // which are sent as -1.
             EXPECT_FALSE(p[1].IsPresent());  // no item
             EXPECT_EQ(p[5].GetInt(), 3);
             ASSERT_EQ(p[4].GetCount(), 2u);
             EXPECT_EQ(p[4][0][0].GetText(), "volume");
             EXPECT_EQ(p[4][1][0].GetText(), "year");
             EXPECT_FALSE(p[6].GetBool());
             EXPECT_DOUBLE_EQ(es_detail::DecodeProtocolDateTime(p[7]), When());
             // SetNote was called with an empty text, which leaves the field out.
             EXPECT_FALSE(p[8].IsPresent());
         },
         4, true, [](TBERValue& p) { p[5] = es_detail::EncodeProtocolDateTime(When()); },
         [](Package t) {
             const auto& r = t.AsASRStackRequest();
             // Fields missing from the result have their own defaults: -1 for field 2, but 0 for
             // field 10 and for the second date.
             EXPECT_EQ(r.GetField2(), -1);
             // The value comes from slot 5, so the accessor's number is not slot plus one here.
             EXPECT_DOUBLE_EQ(r.GetDateTime7(), When());
             EXPECT_EQ(r.GetDateTime9(), 0);
             EXPECT_EQ(r.GetField10(), 0);
             // The single diagnostic is the one the test loop put in slot 4, this row's
             // DiagnosticsSlot.
             EXPECT_EQ(r.GetDiagnosticCount(), 1);
         }},
        {6, TShape::Wrapped, [] { return New<TXarESASRSlipReprintRequest>([](auto& r) { r.SetSlipCode(3); }); },
         [](Part p) {
             // Slot 0 was not set and goes out as -1, while the slip code arrives in slot 2.
             EXPECT_EQ(p[0].GetInt(), -1);
             EXPECT_EQ(p[2].GetInt(), 3);
         },
         1, true, nullptr, [](Package t) { EXPECT_TRUE(t.AsASRSlipReprint().GetSuccess()); }},
        {7, TShape::Wrapped,
         [] { return New<TXarESASRScanRequest>([](auto& r) {
                 r.SetItemBarcode("39001");
                 r.SetPatronBarcode("");
                 r.SetScanType(3);
             }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetText(), "39001");
             // Among the unset or empty fields, slot 1 is sent as -1 and slot 2 is not sent.
             EXPECT_EQ(p[1].GetInt(), -1);
             EXPECT_FALSE(p[2].IsPresent());
             EXPECT_EQ(p[4].GetInt(), 3);
         },
         9, true,
         [](TBERValue& p) {
             // Each text names its field number, slot plus one: slot 5 gets "t6", which GetText6
             // has to return. A reader that is off by one slot would show a different text or
             // none.
             for (size_t slot : {1, 2, 3, 5}) p[slot] = TBERValue::Text("t" + std::to_string(slot + 1));
             p[7] = TBERValue::SequenceOf({TBERValue::Integer(4), TBERValue::Integer(5)});
             p[8] = es_detail::EncodeProtocolDateTime(When());
         },
         [](Package t) {
             const auto& r = t.AsASRScan();
             EXPECT_EQ(r.GetText6(), "t6");
             ASSERT_EQ(r.GetIntegerCount(), 2);
             // The index counts from 0, so 1 picks the second of the integers 4 and 5.
             EXPECT_EQ(r.GetInteger(1), 5);
             EXPECT_DOUBLE_EQ(r.GetDateTime(), When());
             EXPECT_EQ(r.GetField11(), -1);
         }},
        {8, TShape::Wrapped, [] { return New<TXarESASRServicesRequest>([](auto& r) { r.Renew(0, 1, 0); }); },
         [](Part p) {
             // Renew selects alternative 1. Of its arguments 0, 1, 0 the middle one arrives in
             // slot 2, and slots 0 and 1 stay absent instead of carrying a zero.
             ASSERT_EQ(p[1].GetChoice(), 1);
             const TBERValue& renew = p[1].GetAlternative();
             EXPECT_FALSE(renew[0].IsPresent());
             EXPECT_FALSE(renew[1].IsPresent());
             EXPECT_EQ(renew[2].GetInt(), 1);
         },
         2, true, nullptr, [](Package t) { EXPECT_EQ(t.AsASRService().GetDateTime(), 0); }},
        {18, TShape::Wrapped,
         [] { return New<TXarESAgencyRequestServicesRequest>([](auto& r) { r.Modify(2, When()); }); },
         [](Part p) {
             // Modify selects alternative 1 and puts the date in slot 1. Deny, tested further
             // down, selects alternative 3.
             ASSERT_EQ(p[1].GetChoice(), 1);
             EXPECT_DOUBLE_EQ(es_detail::DecodeProtocolDateTime(p[1].GetAlternative()[1]), When());
         },
         1, true, nullptr,
         [](Package t) {
             // One check covers two failures, since dynamic_cast gives null both for a missing
             // result and for a result of another class.
             EXPECT_NE(dynamic_cast<TXarAgencyRequestServicesResponse*>(t.GetResult()), nullptr);
         }},
        {19, TShape::Wrapped, [] { return New<TXarESAgencyRequest>([](auto& r) { r.SetField2(6); }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetInt(), -1);
             EXPECT_EQ(p[1].GetInt(), 6);
             // The date was never set, and whatever is sent for it must decode to 0.
             EXPECT_EQ(es_detail::DecodeProtocolDateTime(p[2]), 0);
         },
         1, true, nullptr,
         [](Package t) {
             ASSERT_EQ(t.AsAgencyRequest().GetDiagnosticCount(), 1);  // under tag 6
             // 42 is the condition the test loop gives to its diagnostic.
             EXPECT_EQ(t.AsAgencyRequest().GetDiagnostic(0)->GetCondition(), 42);
         }},
        {13, TShape::Flat, nullptr, nullptr, 1, true, nullptr,
         [](Package t) { EXPECT_TRUE(t.AsEdifactDelete().GetSuccess()); }},
        {17, TShape::Flat, nullptr, nullptr, 1, true, nullptr,
         [](Package t) { EXPECT_EQ(t.AsEdifactDelete().GetDiagnosticCount(), 1); }},
        {23, TShape::Flat, [] { return New<TXarESPurchaseOrderCancelRequest>([](auto& r) { r.SetField2(9); }); },
         [](Part p) {
             // The text was not set and reads as empty, while SetField2 fills slot 1.
             EXPECT_EQ(p[0].GetText(), "");
             EXPECT_EQ(p[1].GetInt(), 9);
         },
         -1, false, [](TBERValue& p) { p[0] = TBERValue::Text("PO-1"); p[1] = TBERValue::Integer(2); },
         [](Package t) {
             // This result has neither a success flag nor diagnostics, so its own fields start at
             // slot 0. Only the first two are filled; field 3 then reads as 0, and fields 6, 8 and
             // 9 as -1.
             const auto& r = t.AsPurchaseOrderCancel();
             EXPECT_EQ(r.GetField1(), "PO-1");
             EXPECT_EQ(r.GetField3(), 0);
             EXPECT_EQ(r.GetField6(), -1);
             EXPECT_EQ(r.GetField8(), -1);
             EXPECT_EQ(r.GetField9(), -1);
         }},
        {24, TShape::Flat,
         [] { return New<TXarESQelDistributeRequest>([](auto& r) {
                 r.SetObjectId(3);
                 // Passing -1 means "none" for this request: slots 1 and 3 are left out instead of
                 // being sent as -1.
                 r.SetNumber(-1);
                 r.SetSecondId(-1);
             }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetInt(), 3);
             EXPECT_FALSE(p[1].IsPresent());
             EXPECT_FALSE(p[3].IsPresent());
         },
         1, true, nullptr, [](Package t) { EXPECT_FALSE(t.AsQelDistribute().GetDistributionRows().IsPresent()); }},
        {25, TShape::Flat, [] { return New<TXarESQelAssignAccountRequest>(); },
         [](Part p) {
             // With no setter called, the two integers differ: slot 0 is sent as 0 and slot 1 as
             // -1.
             EXPECT_EQ(p[0].GetInt(), 0);
             EXPECT_EQ(p[1].GetInt(), -1);
         },
         1, true, nullptr,
         [](Package t) {
             EXPECT_EQ(t.AsQelAssignAccount().GetField3(), -1);
             // An absent field 4 reads as 6, not as -1 like field 3.
             EXPECT_EQ(t.AsQelAssignAccount().GetField4(), 6);
         }},
        {26, TShape::Flat, [] { return New<TXarESQelReceiptDistributeRequest>([](auto& r) {
                 r.SetReceiptId(1);
                 r.SetText("");
             }); },
         [](Part p) {
             EXPECT_EQ(p[0].GetInt(), 1);
             // The empty text is sent here, whereas the empty note of package 5 is left out.
             EXPECT_TRUE(p[2].IsPresent());
         },
         1, true,
         [](TBERValue& p) {
             // A row needs the slot layout of the list's element type. The path goes from the
             // taskPackage alternative to its third entry, the row list, and on to the table of
             // that list's element.
             TBERValue row = TBERValue::Sequence(*FindExternalType(PrivatePackageOid(26))
                                                      ->Content.Table->Entries[1].Table->Entries[2].Element->Table);
             row[2] = TBERValue::Integer(11);
             p[2] = TBERValue::SequenceOf({std::move(row)});
         },
         [](Package t) {
             // Package 26 is read through the same accessor as package 24.
             const TBERValue& rows = t.AsQelDistribute().GetDistributionRows();
             // A fatal check, so that rows[0] is not reached when the list is empty.
             ASSERT_EQ(rows.GetCount(), 1u);
             EXPECT_EQ(rows[0][2].GetInt(), 11);
         }},
        {27, TShape::Flat, [] { return New<TXarESQelBulkSerialsDistributeRequest>([](auto& r) { r.AddId(2); }); },
         [](Part p) { EXPECT_EQ(IntsOf(p[1]), std::vector<int64_t>{2}); }, 1, true,
         [](TBERValue& p) { p[2] = TBERValue::SequenceOf({TBERValue::Integer(7)}); },
         [](Package t) { EXPECT_EQ(t.AsQelBulkSerialsDistribute().GetIdList(), std::vector<int64_t>{7}); }},
        {28, TShape::Flat, [] { return New<TXarESQelParticipantBlockRequest>([](auto& r) { r.SetBlockId(4); }); },
         [](Part p) { EXPECT_EQ(p[0].GetInt(), 4); }, 1, true, nullptr,
         [](Package t) { EXPECT_TRUE(t.AsQelParticipantBlock().GetSuccess()); }},
        {29, TShape::Flat, [] { return New<TXarESISBNPublisherPrefixRequest>([](auto& r) { r.SetField3(3); }); },
         [](Part p) { EXPECT_EQ(p[2].GetInt(), 3); }, 1, true,
         [](TBERValue& p) { p[2] = TBERValue::Text("978-91-7"); },
         [](Package t) { EXPECT_EQ(t.AsISBNPublisherPrefix().GetPrefix(), "978-91-7"); }},
        {31, TShape::Flat,
         [] { return New<TXarQelDetermineBoundVolumeESRequest>([](auto& r) {
                 // Added as 3, 1, 2 and expected back in that order, not sorted.
                 r.AddId(3);
                 r.AddId(1);
                 r.AddId(2);
             }); },
         [](Part p) { EXPECT_EQ(IntsOf(p[0]), (std::vector<int64_t>{3, 1, 2})); }, 1, true, nullptr,
         [](Package t) { EXPECT_FALSE(t.AsQelDetermineBoundVolume().GetRows().IsPresent()); }},
        {32, TShape::Bare, [] { return New<TXarQelBindingNextIdESRequest>(); },
         [](Part p) { EXPECT_EQ(p.GetKind(), TTagKind::TTbNull); }, 1, true,
         [](TBERValue& p) { p[2] = TBERValue::Text("B-100"); },
         [](Package t) { EXPECT_EQ(t.AsQelBindingNextId().GetNextId(), "B-100"); }},
        {33, TShape::Flat, [] { return New<TXarQelNextBoxIdESRequest>([](auto& r) { r.SetParticipantId(12); }); },
         [](Part p) { EXPECT_EQ(p[0].GetInt(), 12); }, 1, true, [](TBERValue& p) { p[2] = TBERValue::Text("X-1"); },
         [](Package t) { EXPECT_EQ(t.AsQelNextBoxId().GetNextId(), "X-1"); }},
        {34, TShape::Bare, [] { return New<TXarQelNextShipmentIdESRequest>(); },
         [](Part p) { EXPECT_EQ(p.GetKind(), TTagKind::TTbNull); }, 1, true,
         [](TBERValue& p) { p[2] = TBERValue::Text("S-9"); },
         [](Package t) { EXPECT_EQ(t.AsQelNextShipmentId().GetNextId(), "S-9"); }},
    };
}

// Runs the rows in two halves. The request is encoded, decoded and checked by the row; then a
// response with a filled result is encoded, decoded and read through the typed classes.
TEST(TaskPackages, EveryPackageTravelsBothWays)
{
    // Several tests in this program call this, so it has to tolerate repeated calls in one
    // process.
    RegisterExtendedServicesClasses();
    for (const TPackageCase& c : Cases()) {
        const std::string oid = PrivatePackageOid(c.Number);
        // The rows share the assertions below, so the OID in the failure message is what tells
        // which package failed.
        SCOPED_TRACE(oid);
        // Packages 13, 17 and 20 have no Build and are tested on the result side only.
        if (c.Build) {
            auto request = c.Build();
            // The decoded PDU needs a name of its own, because apdu and the part given to
            // CheckRequest refer into it.
            const TBERValue pdu = DecodePDU(request->Encode());
            const TBERValue& apdu = pdu.GetAlternative();
            // The package OID is sent twice, as the package type in slot 2 and as the direct
            // reference of the parameters in slot 8, and the two must agree.
            EXPECT_EQ(apdu[2].GetText(), oid);
            EXPECT_EQ(apdu[8].GetDirectReference(), oid);
            EXPECT_EQ(apdu[8].GetEncoding(), 0);
            // Choice 1 is the esRequest alternative. A fatal failure here leaves the whole test
            // and skips the remaining rows, while an ASSERT inside a row's own lambda only leaves
            // that lambda.
            ASSERT_EQ(apdu[8].GetContent().GetChoice(), 1);
            c.CheckRequest(PartOf(apdu[8].GetContent().GetAlternative(), c.Shape));
        }

        TBERValue* unused = nullptr;
        TBERValue alternative = NewResult(c.Number, c.Shape, unused);
        // Refers into alternative, so all filling has to happen before alternative is moved into
        // the response below.
        TBERValue& part = c.Shape == TShape::Wrapped ? alternative[0][0] : alternative;
        if (c.HasSuccess) part[0] = TBERValue::Boolean(true);
        // -1 has to be excluded before the cast, as it would become a huge index in size_t.
        if (c.DiagnosticsSlot >= 0) part[static_cast<size_t>(c.DiagnosticsSlot)] = DiagList({42});
        if (c.FillResult) c.FillResult(part);
        // as the server sends it
        const TBERValue wire = DecodePDU(EncodePDU(ESResponseWithPackage(1, oid, std::move(alternative))));
        // pdu keeps ownership; the response pointer from the cast is only a view of it and must
        // not outlive it.
        auto pdu = TXarPDU::CreateFromData(nullptr, wire);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(pdu.get());
        ASSERT_NE(response, nullptr);
        ASSERT_NE(response->GetTaskPackage(), nullptr);
        EXPECT_EQ(response->GetTaskPackage()->GetPackageType(), oid);
        // The creation time comes from the response helper and has zero seconds, so it is not the
        // moment that When returns.
        EXPECT_DOUBLE_EQ(response->GetTaskPackage()->GetCreationDateTime(), EncodeDateTime(2026, 12, 15, 9, 30, 0, 0));
        c.CheckResult(*response->GetTaskPackage());
    }
}

// A typed result needs two things at once: parameters whose OID matches the package type, and the
// taskPackage alternative inside them. The two halves break one condition each.
TEST(TaskPackages, ResultNeedsMatchingParametersAndTheTaskPackageAlternative)
{
    RegisterExtendedServicesClasses();
    TBERValue* unused = nullptr;
    // parameters of another package: no typed result
    TXarExtendedServicesResponse foreign(nullptr, ESResponseWithPackage(1, PrivatePackageOid(28),
                                                                         NewResult(28, TShape::Flat, unused),
                                                                         PrivatePackageOid(29)));
    // The package record itself still exists; only its typed result is missing.
    ASSERT_NE(foreign.GetTaskPackage(), nullptr);
    EXPECT_EQ(foreign.GetTaskPackage()->GetResult(), nullptr);
    try {
        // Without a typed result the accessor throws instead of returning an empty object. FAIL is
        // reached only if it does not.
        foreign.GetTaskPackage()->AsQelParticipantBlock();
        FAIL() << "no exception";
    } catch (const EInvalidCast& e) {
        // The comparison is exact, including the two spaces before "Response".
        EXPECT_STREQ(e.what(), "Cannot cast this task package to a Qel Participant Block  Response - incompatible type");
    }
    // the esRequest alternative sent back: no typed result
    TBERValue echoed = ESResponseWithPackage(1, PrivatePackageOid(28), TBERValue());
    // Entry 0 is the esRequest alternative, so this is an empty request laid out as the client
    // would send it.
    TBERValue request = TBERValue::Sequence(*FindExternalType(PrivatePackageOid(28))->Content.Table->Entries[0].Table);
    // Slot 3 of the response holds the task package, and slot 10 of that package holds the
    // parameters. Only their content is replaced, with choice 1, so the OIDs still match and the
    // alternative alone is wrong.
    echoed.GetAlternative()[3].GetContent()[10].GetContent() = TBERValue::Choice(1, std::move(request));
    TXarExtendedServicesResponse echo(nullptr, DecodePDU(EncodePDU(echoed)));
    ASSERT_NE(echo.GetTaskPackage(), nullptr);
    EXPECT_EQ(echo.GetTaskPackage()->GetResult(), nullptr);
}

// Pins the fields that the request base class sends for any package, and how the numbered setters
// map to slots: string 1 to slot 3, string 3 to slot 7, integer 2 to slot 9.
TEST(TaskPackages, RequestBaseFieldsAndErrors)
{
    TXarESQelParticipantBlockRequest request(nullptr);
    // Held by value because the decoded PDU is a temporary that ends with this statement.
    TBERValue apdu = DecodePDU(request.Encode()).GetAlternative();
    EXPECT_EQ(apdu[1].GetInt(), 1);
    EXPECT_EQ(apdu[9].GetInt(), 1);
    // The slot number is streamed so that a failure shows which optional field was sent.
    for (size_t optional : {0, 3, 4, 5, 6, 7, 10, 11}) EXPECT_FALSE(apdu[optional].IsPresent()) << optional;

    // An empty text leaves its slot out, as the absent slot 3 shows after encoding.
    request.SetString(1, "");
    request.SetString(3, "Binding list update");
    request.SetInteger(2, 3);
    apdu = DecodePDU(request.Encode()).GetAlternative();
    EXPECT_FALSE(apdu[3].IsPresent());
    EXPECT_EQ(apdu[7].GetText(), "Binding list update");
    EXPECT_EQ(apdu[9].GetInt(), 3);
    try {
        // The message carries the refused index, here 3. Another exception type would not be
        // caught here and would fail the test.
        request.SetInteger(3, 0);
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "ExtendedServicesRequest: Invalid integer range (3)");
    }
    try {
        request.SetString(4, "x");
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "ExtendedServicesRequest: Invalid string range (4)");
    }

    // A deletion differs in three places: slot 1 is 2 instead of 1, the package type is the update
    // OID, and no parameters are sent in slot 8.
    TXarESDeleteTaskPackageRequest deletion(nullptr);
    deletion.SetString(1, "saved state 7");
    apdu = DecodePDU(deletion.Encode()).GetAlternative();
    EXPECT_EQ(apdu[1].GetInt(), 2);
    EXPECT_EQ(apdu[2].GetText(), kUpdatePackageOid);
    EXPECT_EQ(apdu[3].GetText(), "saved state 7");
    EXPECT_FALSE(apdu[8].IsPresent());
}

TEST(TaskPackages, StackServicesAndTheirLimits)
{
    TXarESASRServicesRequest cancel(nullptr);
    // Both arguments stand for "none", so alternative 2 is selected but its two slots stay absent.
    cancel.Cancel(-1, "");
    // Copied out of the temporary PDU: slot 8 holds the parameters, and the two indexes at the end
    // step through the Wrapped levels.
    TBERValue part = DecodePDU(cancel.Encode()).GetAlternative()[8].GetContent().GetAlternative()[0][0];
    ASSERT_EQ(part[1].GetChoice(), 2);
    EXPECT_FALSE(part[1].GetAlternative()[0].IsPresent());
    EXPECT_FALSE(part[1].GetAlternative()[1].IsPresent());

    // the mandatory item text left out: the codec refuses to send it
    TXarESASRServicesRequest change(nullptr);
    change.ChangeItem("");
    // The setter accepts the empty text; the failure only comes when the request is encoded. The
    // same object can be corrected and encoded afterwards.
    EXPECT_THROW(change.Encode(), Exception);
    change.ChangeItem("39002");
    EXPECT_NO_THROW(change.Encode());

    TXarESAgencyRequestServicesRequest deny(nullptr);
    deny.Deny(5);
    part = DecodePDU(deny.Encode()).GetAlternative()[8].GetContent().GetAlternative()[0][0];
    // The id in slot 0 was not set and is sent as -1 next to the selected service.
    EXPECT_EQ(part[0].GetInt(), -1);
    ASSERT_EQ(part[1].GetChoice(), 3);
    EXPECT_EQ(part[1].GetAlternative()[0].GetInt(), 5);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Task packages found by a search arrive as retrieval records.
TEST(TaskPackages, SearchedTaskPackageIsATaskPackageRecord)
{
    RegisterExtendedServicesClasses();
    TBERValue response = ESResponseWithPackage(1, kUpdatePackageOid,
                                               testing::UpdateTaskPackage(1, {}, {{1, "55 new", {}}}));
    // A copy of the task package external from slot 3, so the edit below does not touch the
    // response.
    TBERValue external = response.GetAlternative()[3];
    external.GetContent()[5] = TBERValue::Text("7");  // the record state
    // The value was edited by hand, so it is encoded and decoded under the response's own table
    // entry to get the form a received record has.
    external = DecodeValue(EncodeValue(external, ber_tables::ExtendedServicesResponse.Entries[3]),
                           ber_tables::ExtendedServicesResponse.Entries[3]);
    TPartialPtr<TXarRecord> record = CreateRecordFromExternal(external);
    auto* package = dynamic_cast<TXarTaskPackageRecord*>(record.get());
    ASSERT_NE(package, nullptr);
    // The state was stored as the text "7" and is read back as a number.
    EXPECT_EQ(package->GetRecordState(), 7);
    EXPECT_EQ(package->AsUpdate().GetRecord(0).GetCorrelationNote(), "55 new");
    // A typed accessor for another package must throw even though this record does have a typed
    // result.
    EXPECT_THROW(package->AsMerge(), EInvalidCast);
}

}  // namespace
}  // namespace halvex
