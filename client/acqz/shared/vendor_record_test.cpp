// The vendor record on its own: defaults of absent elements, how elements
// are written, the repeating groups through their iterators, the MARC
// configurations, the schedule links and the record's trip through GRS-1.

#include <gtest/gtest.h>

#include <functional>

#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

// The vendor encoded as GRS-1 and made again by the schema factory.
TPartialPtr<TVendorRecord> Travelled(TVendorRecord& vendor)
{
    // Has to come before CreateRecord, which can make a TVendorRecord only if the class is
    // registered. Repeating it for each trip does no harm.
    RegisterVendorRecordClasses();
    TPartialPtr<TXarGenericRecord> record =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*vendor.GetRoot()->GetElementList()));
    // On another class the answer is null, and the record is still owned, and freed, by the
    // generic pointer.
    auto* typed = dynamic_cast<TVendorRecord*>(record.get());
    if (!typed) return nullptr;
    // Ownership is given up before the typed pointer takes it; with both holding the record it
    // would be deleted twice.
    record.release();
    return TPartialPtr<TVendorRecord>(typed);
}

// Parsed from text, so an amount such as 0.57 is the exact decimal and not the nearest double.
TDecimalAmount Decimal(const char* text) { return TDecimalAmount::Parse(text); }

// A record without elements must be readable everywhere: ids, links and choices give -1, the claim
// interval and the discount 0, text is empty and flags are false.
TEST(VendorRecord, AbsentElementsReadTheirDefaults)
{
    TVendorRecord vendor;
    EXPECT_EQ(vendor.GetVendorId(), -1);
    // The record id is the vendor id as text, so a missing one reads "-1" and not an empty string.
    EXPECT_EQ(vendor.GetRecordId(), "-1");
    EXPECT_EQ(vendor.GetInstitutionId(), -1);
    EXPECT_EQ(vendor.GetPreferredWorkflow(), -1);
    EXPECT_EQ(vendor.GetRenewalAlertInterval(), -1);
    EXPECT_EQ(vendor.GetSubscriptionPeriod(), -1);
    EXPECT_EQ(vendor.GetSubscriptionPeriodType(), -1);
    EXPECT_EQ(vendor.GetFetcherId(), -1);
    // Runs over the enum by number, so the kinds of schedule must stay consecutive from vsInvoice
    // to vsOrderResponse.
    for (int job = vsInvoice; job <= vsOrderResponse; ++job)
        EXPECT_EQ(vendor.GetScheduleId(static_cast<TVendorSchedule>(job)), -1);
    EXPECT_EQ(vendor.GetName(), "");
    EXPECT_EQ(vendor.GetClaimInterval(), 0);
    EXPECT_FALSE(vendor.IsActive());
    EXPECT_EQ(vendor.GetPODiscount(), Decimal("0"));
    // A missing configuration is null and callers must check for it; a missing group, as with the
    // addresses below, is an iterator that is already done.
    EXPECT_EQ(vendor.GetMARCOrderConfig(), nullptr);
    // The schema belongs to the class and is there without any elements.
    EXPECT_EQ(vendor.GetSchemaIdentifier(), SchemaOid(8));
    EXPECT_TRUE(vendor.GetAddresses()->IsDone());
}

TEST(VendorRecord, WritingReplacesEveryElementOfTheTag)
{
    TVendorRecord vendor;
    // Put into the tree directly, since SetName itself would not leave two names (29) behind.
    vendor.GetRoot()->AddElement(acq_grs1::NewElement(29))->SetContent(ElementValue(std::string("Old")));
    vendor.GetRoot()->AddElement(acq_grs1::NewElement(29))->SetContent(ElementValue(std::string("Older")));
    vendor.SetName("");
    // An empty name is still written as an element: one child is left, not none, and both old
    // names are gone.
    EXPECT_EQ(acq_grs1::CountChildren(vendor.GetRoot(), 29), 1);
    EXPECT_EQ(vendor.GetName(), "");
    vendor.SetName("Harrassowitz");
    vendor.SetVendorId(12);
    vendor.SetActive(true);
    EXPECT_EQ(acq_grs1::CountChildren(vendor.GetRoot(), 29), 1);
    EXPECT_EQ(vendor.GetName(), "Harrassowitz");
    // A record id that is not a number sets the vendor id to -1; the 12 inside the text is not
    // picked out, nor does the old id stay.
    vendor.SetRecordId("x12");
    EXPECT_EQ(vendor.GetVendorId(), -1);
    vendor.SetRecordId("12");
    EXPECT_EQ(vendor.GetRecordId(), "12");
}

TEST(VendorRecord, WrappersWithoutAnElementAndUnsupportedCallsSaySo)
{
    // Turns the outcome into text, so a constructor that raises nothing fails with a readable
    // difference. An exception of another class passes through and fails the test.
    const auto refused = [](const std::function<void()>& make) {
        try {
            make();
        } catch (const EXarInvalidData& e) {
            return std::string(e.what());
        }
        return std::string("nothing raised");
    };
    // Each wrapper works on an element of the tree and has none to work on here, so it refuses at
    // construction and not at the first read. The message names the class without its T.
    EXPECT_EQ(refused([] { TVendorAddress(nullptr); }), "VendorAddress: Constructor was given NIL tag pointer");
    EXPECT_EQ(refused([] { TVendorNotes(nullptr); }), "VendorNotes: Constructor was given NIL tag pointer");
    EXPECT_EQ(refused([] { TVendorCustomerAccount(nullptr); }),
              "VendorCustomerAccount: Constructor was given NIL tag pointer");
    EXPECT_EQ(refused([] { TVendorAdditionalFields(nullptr); }),
              "VendorAdditionalFields: Constructor was given NIL tag pointer");
    TVendorRecord vendor;
    for (const auto& [call, text] : std::vector<std::pair<std::function<void()>, std::string>>{
             {[&] { vendor.BuildBatchSave(); }, "Unsupported call to TVendorRecord.BuildBatchSave"},
             {[&] { vendor.BuildBatchDelete(); }, "Unsupported call to TVendorRecord.BuildBatchDelete"},
         }) {
        // ADD_FAILURE records and does not throw, so it cannot end up in the catch below and pass
        // for the expected exception.
        try {
            call();
            ADD_FAILURE() << text;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
}

// Percentages are kept as whole ten-thousandths: 0.57 becomes 5700. What lies beyond the fourth
// decimal is floored, not rounded.
TEST(VendorRecord, PercentagesAreStoredFloored)
{
    struct Case {
        const char* given;
        int32_t stored;
        const char* read;
    };
    // 33.33339 gives 333333.9 and is stored as 333333. Flooring goes down for negative values as
    // well: -0.00001 gives -0.1, stored as -1 and read as -0.0001, where cutting off would give 0.
    const Case cases[] = {
        {"0.57", 5700, "0.57"},      {"33.33339", 333333, "33.3333"}, {"12.5", 125000, "12.5"},
        {"-0.00001", -1, "-0.0001"}, {"100", 1000000, "100"},          {"0", 0, "0"},
    };
    for (const Case& c : cases) {
        TVendorRecord vendor;
        vendor.SetPODiscount(Decimal(c.given));
        // The default of 7 is none of the expected values, so the case "0" also proves that a zero
        // is written as an element and not left out.
        EXPECT_EQ(acq_grs1::Integer(vendor.GetRoot(), 119, 7), c.stored) << c.given;
        EXPECT_EQ(vendor.GetPODiscount(), Decimal(c.read)) << c.given;
    }
    TVendorRecord vendor;
    vendor.SetInvoiceDiscount(Decimal("5"));
    // 300000 times 10000 is 3,000,000,000, more than a 32-bit integer holds (2,147,483,647). The
    // range is checked before the element is touched, so the 5 stays.
    EXPECT_THROW(vendor.SetInvoiceDiscount(Decimal("300000")), ERangeError);
    EXPECT_EQ(vendor.GetInvoiceDiscount(), Decimal("5"));
}

// Iterators change the record itself, and the order they make must survive encoding. The first
// half fills the groups, the second reads and shrinks a copy that has travelled.
TEST(VendorRecord, GroupsGrowAndShrinkThroughTheirIterators)
{
    TVendorRecord vendor;
    {
        auto addresses = vendor.GetAddresses();
        addresses->Append();
        addresses->GetCurrentAddress()->SetAddressType(vaReturns);
        addresses->GetCurrentAddress()->SetCity("Leipzig");
        addresses->Append();
        addresses->GetCurrentAddress()->SetAddressType(vaDefault);
        addresses->GetCurrentAddress()->SetCity("Wiesbaden");
        addresses->First();
        // Insert puts the new item before the current one, Append behind the last. From returns,
        // default this makes order, returns, default.
        addresses->Insert();
        addresses->GetCurrentAddress()->SetAddressType(vaOrder);
    }
    auto names = vendor.GetNames();
    names->Append();
    names->SetCurrentName("Otto Harrassowitz GmbH");
    auto methods = vendor.GetShippingMethods();
    methods->Append();
    methods->SetCurrentMethodId(3);
    methods->Append();
    methods->SetCurrentMethodId(7);
    auto accounts = vendor.GetCustomerAccounts();
    accounts->Append();
    accounts->GetCurrentAccount()->SetAccountId("Main 1");
    accounts->GetCurrentAccount()->SetPassword("ftp-s3cret");
    // Written straight into the account's element. The second account gets no 114 and reads as
    // deletable below, so a missing element counts as not in use.
    acq_grs1::WriteBoolean(accounts->GetCurrentAccount()->GetElement(), 114, false);
    accounts->Append();
    // Close to "Main 1" but for case and space, so a loose comparison would find one of the two
    // when asked for "main 1".
    accounts->GetCurrentAccount()->SetAccountId("main1");

    TPartialPtr<TVendorRecord> copy = Travelled(vendor);
    ASSERT_NE(copy, nullptr);
    auto addresses = copy->GetAddresses();
    std::vector<int32_t> types;
    // Leaves the iterator past the last item, which is why First follows before anything is
    // searched.
    for (; !addresses->IsDone(); addresses->Next()) types.push_back(addresses->GetCurrentAddress()->GetAddressType());
    EXPECT_EQ(types, (std::vector<int32_t>{vaOrder, vaReturns, vaDefault}));
    addresses->First();
    ASSERT_TRUE(addresses->FindAddressType(vaDefault));
    EXPECT_EQ(addresses->GetCurrentAddress()->GetCity(), "Wiesbaden");
    addresses->First();
    EXPECT_FALSE(addresses->FindAddressType(vaClaim));
    EXPECT_EQ(copy->GetNames()->GetCurrentName(), "Otto Harrassowitz GmbH");
    auto copiedMethods = copy->GetShippingMethods();
    // The order is 3, 7. Finding 7 moves past 3, so the next search does not see it.
    EXPECT_TRUE(copiedMethods->FindMethodId(7));
    EXPECT_FALSE(copiedMethods->FindMethodId(3));  // searches on from where it stands

    // Account ids compare exactly; 114 false says "in use".
    auto copiedAccounts = copy->GetCustomerAccounts();
    EXPECT_FALSE(copiedAccounts->FindAccountId("main 1"));
    // The failed search ran through to the end; without going back, the next one would fail as
    // well.
    copiedAccounts->First();
    ASSERT_TRUE(copiedAccounts->FindAccountId("Main 1"));
    EXPECT_FALSE(copiedAccounts->GetCurrentAccount()->IsDeletable());
    EXPECT_EQ(copiedAccounts->GetCurrentAccount()->GetPassword(), "ftp-s3cret");
    // Moves from "Main 1" to the account behind it, "main1".
    copiedAccounts->Next();
    EXPECT_TRUE(copiedAccounts->GetCurrentAccount()->IsDeletable());

    // Deleting an item takes its element out of the record.
    addresses->First();
    // Takes away the order address, which Insert had put first: 3 addresses become 2.
    addresses->DeleteCurrent();
    EXPECT_EQ(acq_grs1::CountChildren(copy->GetRoot(), 32), 2);
    EXPECT_EQ(copy->GetAddresses()->GetCount(), 2);
    // Sent round once more to show that the deletion is in the encoded record and not just in the
    // iterator; the returns address now comes first.
    TPartialPtr<TVendorRecord> again = Travelled(*copy);
    EXPECT_EQ(again->GetAddresses()->GetCurrentAddress()->GetAddressType(), vaReturns);
}

// FindAddressOfType works on the record and not on an iterator, so it starts from the first
// address at each call and repeating it gives the same answer.
TEST(VendorRecord, TheLettersFindTheFirstAddressOfAType)
{
    TVendorRecord vendor;
    vendor.SetName("Otto Harrassowitz GmbH");
    vendor.SetLanguage("ger");
    auto addresses = vendor.GetAddresses();
    // Two claim addresses with the default one between them: the claim search must give Leipzig,
    // the earlier one, and not Halle.
    for (const auto& [type, city] : {std::pair{vaClaim, "Leipzig"}, {vaDefault, "Wiesbaden"}, {vaClaim, "Halle"}}) {
        addresses->Append();
        addresses->GetCurrentAddress()->SetAddressType(type);
        addresses->GetCurrentAddress()->SetCity(city);
    }
    // Read through the interface, which is all that code writing letters gets to see of the
    // vendor.
    IVendorRecord& letters = vendor;
    EXPECT_EQ(letters.GetName(), "Otto Harrassowitz GmbH");
    EXPECT_EQ(letters.GetLanguage(), "ger");
    ASSERT_NE(letters.FindAddressOfType(vaClaim), nullptr);
    EXPECT_EQ(letters.FindAddressOfType(vaClaim)->GetCity(), "Leipzig");
    EXPECT_EQ(letters.FindAddressOfType(vaDefault)->GetCity(), "Wiesbaden");
    // No address of the type gives null; it does not fall back on the default address, so that
    // choice is the caller's.
    EXPECT_EQ(letters.FindAddressOfType(vaOrder), nullptr);
}

TEST(VendorRecord, MARCConfigurationsReplaceTheirElements)
{
    TVendorRecord vendor;
    auto order = TVendorMARCOrder::CreateNew();
    order->SetAutoReceive(true);
    auto mapping = TFieldMappingRecord::CreateNew(0);
    mapping->SetMARCTag(980);
    mapping->SetSubfield("a");
    // Ownership goes up step by step: the mapping to the order configuration, and that to the
    // vendor.
    order->SetPONumberMapping(std::move(mapping));
    vendor.SetMARCOrderConfig(std::move(order));
    TVendorMARCOrder* held = vendor.GetMARCOrderConfig();
    ASSERT_NE(held, nullptr);
    // The cached one handed back changes nothing.
    vendor.SetMARCOrderConfig(std::unique_ptr<TVendorMARCOrder>(held));
    EXPECT_EQ(vendor.GetMARCOrderConfig(), held);
    EXPECT_EQ(acq_grs1::CountChildren(vendor.GetRoot(), kVendorMARCOrderTag), 1);

    TPartialPtr<TVendorRecord> copy = Travelled(vendor);
    TVendorMARCOrder* copied = copy->GetMARCOrderConfig();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsAutoReceive());
    ASSERT_NE(copied->GetPONumberMapping(), nullptr);
    EXPECT_EQ(copied->GetPONumberMapping()->GetMARCTag(), 980);
    EXPECT_EQ(copied->GetPONumberMapping()->GetSubfield(), "a");
    // A mapping that was never set is null, not an empty mapping.
    EXPECT_EQ(copied->GetFundCodeMapping(), nullptr);
    // A mapping handed back is the same; a new one takes the old one's place.
    TFieldMappingRecord* mapped = copied->GetPONumberMapping();
    // The same rule one level down: the configuration has to recognise the mapping it already
    // owns.
    copied->SetPONumberMapping(std::unique_ptr<TFieldMappingRecord>(mapped));
    EXPECT_EQ(copied->GetPONumberMapping(), mapped);
    auto other = TFieldMappingRecord::CreateNew(0);
    other->SetMARCTag(981);
    copied->SetPONumberMapping(std::move(other));
    // The new mapping replaces the element (86) as a whole. Tag 981 has no subfield set, and it
    // reads empty: the "a" of the old mapping is not carried over.
    EXPECT_EQ(acq_grs1::CountChildren(copied->GetElement(), 86), 1);
    EXPECT_EQ(copied->GetPONumberMapping()->GetMARCTag(), 981);
    EXPECT_EQ(copied->GetPONumberMapping()->GetSubfield(), "");

    // A new configuration takes the old one's place.
    copy->SetMARCOrderConfig(TVendorMARCOrder::CreateNew());
    EXPECT_EQ(acq_grs1::CountChildren(copy->GetRoot(), kVendorMARCOrderTag), 1);
    EXPECT_FALSE(copy->GetMARCOrderConfig()->IsAutoReceive());
    EXPECT_EQ(copy->GetMARCOrderConfig()->GetPONumberMapping(), nullptr);
}

// The vendor holds the schedule object and, apart from it, a link element with its id. The two can
// differ: a schedule that has not been saved is held but has no link.
TEST(VendorRecord, SchedulesAreLinkedByTheirIds)
{
    TVendorRecord vendor;
    auto claims = MakePartial<TSchedulerRecord>();
    // Taken before the move; it stays good while the vendor owns the schedule.
    TSchedulerRecord* held = claims.get();
    vendor.SetClaimSchedule(std::move(claims));
    // A held schedule is returned as it is, so no connection is needed.
    EXPECT_EQ(vendor.GetClaimSchedule(nullptr), held);
    EXPECT_EQ(vendor.GetScheduleId(vsClaim), -1);  // no id, no link
    held->SetId(41);
    // The link is written when the schedule is set, so it is set again now that it has an id. As
    // with the MARC configurations, the vendor must recognise the object it already owns.
    vendor.SetClaimSchedule(TPartialPtr<TSchedulerRecord>(held));  // the held one again
    EXPECT_EQ(vendor.GetHeldSchedule(vsClaim), held);
    EXPECT_EQ(acq_grs1::Integer(vendor.GetRoot(), 103, -1), 41);
    // Null takes the link away together with the schedule, so the id reads -1 again and not 41.
    vendor.SetClaimSchedule(nullptr);
    EXPECT_EQ(vendor.GetScheduleId(vsClaim), -1);
    // A link without a connection to fetch it by finds nothing.
    acq_grs1::WriteInteger(vendor.GetRoot(), 70, 9);
    EXPECT_EQ(vendor.GetOrderSchedule(nullptr), nullptr);
}

// "-v" carries the vendor id. The two MARC jobs are told apart by "-p", 0 for orders and 1 for
// requests; claim and invoice jobs take nothing more.
TEST(VendorRecord, ScheduleCommandLines)
{
    EXPECT_EQ(TVendorSaveCommand::ScheduleArguments(vsMARCOrder, 12), "-v 12 -p 0");
    EXPECT_EQ(TVendorSaveCommand::ScheduleArguments(vsMARCRequest, 12), "-v 12 -p 1");
    EXPECT_EQ(TVendorSaveCommand::ScheduleArguments(vsClaim, 12), "-v 12");
    EXPECT_EQ(TVendorSaveCommand::ScheduleArguments(vsInvoice, 3), "-v 3");
}

// Two types and two sizes give 2 x 2 = 4 binding rates, and the single attribute gives one
// attribute rate.
class TwoByTwoCodes : public IVendorBindingCodes {
public:
    std::vector<int32_t> GetBindingTypeIds() const override { return {1, 2}; }
    std::vector<int32_t> GetBindingSizeIds() const override { return {5, 6}; }
    std::vector<int32_t> GetBindingAttributeIds() const override { return {9}; }
};

// With codes given, a vendor without rates gets one for each pair of type and size, at zero;
// without codes the list stays empty.
TEST(VendorRecord, BindingRatesStartFromTheCustomersCodes)
{
    const TwoByTwoCodes codes;
    TVendorRecord bare;
    EXPECT_EQ(bare.GetBindingRates()->Count(), 0);
    TVendorRecord vendor;
    IListPtr rates = vendor.GetBindingRates(&codes);
    ASSERT_EQ(rates->Count(), 4);
    // The list gives general objects, hence the cast. The last pair is the last type with the last
    // size, 2 and 6.
    auto last = std::dynamic_pointer_cast<IVendorBindingRateRecord>(rates->Last());
    EXPECT_EQ(last->GetBindingTypeId(), 2);
    EXPECT_EQ(last->GetSizeId(), 6);
    EXPECT_EQ(last->GetRate()->GetValue(), Decimal("0"));
    auto rate = TCurrencyUnit::CreateFrom(nullptr);
    rate->SetValue(Decimal("12.50"));
    // Set on an entry of the list but kept in the vendor's own elements, as the copy made below
    // shows.
    last->SetRate(*rate);
    EXPECT_EQ(vendor.GetBindingAttributeRates(&codes)->Count(), 1);

    // Stored rates are not topped up.
    TPartialPtr<TVendorRecord> copy = Travelled(vendor);
    // The codes are passed again and the count is still 4, with the 12.50 kept: rates that came
    // with the record are neither added to nor set back to zero.
    IListPtr copied = copy->GetBindingRates(&codes);
    ASSERT_EQ(copied->Count(), 4);
    EXPECT_EQ(std::dynamic_pointer_cast<IVendorBindingRateRecord>(copied->Last())->GetRate()->GetValue(),
              Decimal("12.5"));
}

// The scheduler record alone: its timing is held, handed back and replaced like the vendor's
// configurations, and times that are missing are answered from a clock the test can set.
TEST(SchedulerRecord, TimingAndIdsTravel)
{
    RegisterVendorRecordClasses();
    TSchedulerRecord scheduler;
    EXPECT_EQ(scheduler.GetId(), -1);
    EXPECT_EQ(scheduler.GetScheduleInformation(), nullptr);
    scheduler.SetProgramName(kClaimTransmissionProgram);
    auto timing = TScheduleInformation::CreateNew();
    // A fixed time in whole seconds, so it can be compared for equality after the trip.
    const TDateTime first = EncodeDateTime(2024, 3, 1, 6, 30, 0, 0);
    timing->SetStartDateTime(first);
    timing->SetInterval(2);
    timing->SetIntervalUnit(2);
    timing->SetTuesday(true);
    timing->SetNotificationEmail("acq@library.example");
    scheduler.SetScheduleInformation(std::move(timing));
    TScheduleInformation* held = scheduler.GetScheduleInformation();
    // The record's own timing handed back must change nothing: the same object, and still one
    // element (18).
    scheduler.SetScheduleInformation(std::unique_ptr<TScheduleInformation>(held));
    EXPECT_EQ(scheduler.GetScheduleInformation(), held);
    EXPECT_EQ(acq_grs1::CountChildren(scheduler.GetRoot(), 18), 1);

    TPartialPtr<TXarGenericRecord> record =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*scheduler.GetRoot()->GetElementList()));
    // Just a look at the record, which the generic pointer goes on owning; nothing is released, so
    // copy is good until the test ends.
    auto* copy = dynamic_cast<TSchedulerRecord*>(record.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(acq_grs1::Text(copy->GetRoot(), 14), kClaimTransmissionProgram);
    TScheduleInformation* information = copy->GetScheduleInformation();
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(information->GetStartDateTime(), first);
    EXPECT_EQ(information->GetInterval(), 2);
    EXPECT_EQ(information->GetIntervalUnit(), 2);
    EXPECT_TRUE(information->IsTuesday());
    // Monday was not set; only Tuesday may come out true, so the days are not mixed up on the way.
    EXPECT_FALSE(information->IsMonday());
    EXPECT_EQ(information->GetNotificationEmail(), "acq@library.example");
    // Absent window times read "now".
    const TDateTime now = EncodeDateTime(2024, 5, 6, 7, 8, 9, 0);
    // A fixed clock makes "now" a known value. The start that was stored does not consult it and
    // still reads as first.
    information->SetClock([now] { return now; });
    EXPECT_EQ(information->GetWindowStart(), now);
    EXPECT_EQ(information->GetWindowEnd(), now);
    EXPECT_EQ(information->GetStartDateTime(), first);
    // The id arrives as text here and is read back as a number.
    copy->SetRecordId("77");
    EXPECT_EQ(copy->GetId(), 77);

    // A new timing without a start starts now.
    auto fresh = TScheduleInformation::CreateNew();
    // Set after CreateNew and yet used for the start: the missing time is worked out when it is
    // read, not when the timing is made.
    fresh->SetClock([now] { return now; });
    EXPECT_EQ(fresh->GetStartDateTime(), now);
    EXPECT_EQ(fresh->GetInterval(), 0);
}

}  // namespace
}  // namespace halvex
