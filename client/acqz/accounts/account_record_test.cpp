// The account record and the modify-account request over built structures:
// what an absent field reads as, what SetAccount leaves out and sends as
// zero, the child records of the tree, and the account types.
#include "client/acqz/accounts/account_record.h"

#include <gtest/gtest.h>

#include "client/acqz/orders/po_requests.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/query.h"
#include "client/protocol/records/int_unit_ber.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// The default currency differs from the USD that the request's constructor fills in, so finding
// EUR in a sent amount proves that SetAccount replaced it.
TBERValue Amount(const char* value, const char* currency = "EUR")
{
    TCurrencyUnit unit;
    unit.SetCurrencyCode(currency);
    unit.SetValue(TDecimalAmount::Parse(value));
    return IntUnitToBER(*unit.GetIntUnitRecord());
}

// The name is derived from the number, so FIC is called "FIC name" and a mix-up of the two slots
// would show.
TBERValue Child(int id, const char* number, int count)
{
    TBERValue child = TBERValue::Sequence(bt::T305);
    child[0] = TBERValue::Integer(id);
    child[1] = TBERValue::Text(number);
    child[2] = TBERValue::Text(std::string(number) + " name");
    child[3] = TBERValue::Integer(count);
    return child;
}

// A stored account with every optional field left out but the children.
TBERValue Stored(bool withChildren)
{
    // Slot 2, the name, is left out as well, which is why the record built from this has an empty
    // name.
    TBERValue a = TBERValue::Sequence(bt::T306);
    a[0] = TBERValue::Integer(2);
    a[1] = TBERValue::Text("GEN-BOOKS");
    a[3] = TBERValue::Integer(1);
    a[4] = TBERValue::Integer(1);
    if (withChildren) a[5] = TBERValue::SequenceOf({Child(3, "FIC", 0), Child(4, "OLD", 3)});
    a[6] = TBERValue::Integer(1);
    // These go to slots 7 to 14 in order: the allocation of 20000 lands in 7, the encumbrance of
    // 1200 in 8, the free balance of 18800 in 13 and the available balance of 20000 in 14.
    const char* values[] = {"20000", "1200", "0", "0", "0", "0", "18800", "20000"};
    for (size_t i = 0; i < 8; ++i) a[7 + i] = Amount(values[i]);
    a[15] = TBERValue::Integer(10);
    a[16] = TBERValue::Integer(0);
    a[21] = TBERValue::Boolean(false);
    a[22] = Amount("0");
    a[23] = TBERValue::Integer(60000);
    a[24] = TBERValue::Integer(0);
    return a;
}

// Encodes the request and decodes it again, so the tests look at what really travels and an absent
// slot is one that was absent from the encoded bytes.
TBERValue SentAccount(const TXarAcqzModifyAccountRequest& request)
{
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateOperationOf(wire), kModifyAccountRequest);
    return PrivateOperationRecordOf(wire);
}

// Follows one sparse account from the structure into a record and out again through the request.
TEST(AccountRecordTest, AbsentOptionalsReadMinusOneAndStayOutOfTheRequest)
{
    TXarRecAcqzAccount record("1.2.840.10003.5.1000.24.8", Stored(false));
    EXPECT_TRUE(record.IsLoaded());
    EXPECT_FALSE(record.IsLocked());
    EXPECT_EQ(record.Name, "");
    for (const int32_t value : {record.GetVendorId(), record.GetCustomerAccountId(), record.GetLocationId(),
                                record.GetAccountType()})
        EXPECT_EQ(value, -1);
    EXPECT_FALSE(record.HasChildren());
    EXPECT_EQ(record.GetChildCount(), 0);
    // Without a children list even index 0 is out of range.
    EXPECT_THROW(record.GetChild(0), ERangeError);
    EXPECT_EQ(record.GetFreeBalance(), TDecimalAmount::Parse("18800"));
    EXPECT_EQ(record.GetCurrencyCode(), "EUR");

    TXarAcqzModifyAccountRequest request(nullptr);
    request.SetAccount(record);
    request.SetAction(kAccountModify);
    const TBERValue sent = SentAccount(request);
    EXPECT_EQ(sent[1].GetInt(), kAccountModify);
    const TBERValue& a = sent[0];
    for (const size_t slot : {5, 17, 18, 19, 25, 26}) EXPECT_FALSE(a[slot].IsPresent()) << "[" << slot + 1 << "]";
    // The country goes even when empty; the name too.
    ASSERT_TRUE(a[27].IsPresent());
    EXPECT_EQ(a[27].GetText(), "");
    ASSERT_TRUE(a[2].IsPresent());
    // The balances are the server's: zero whatever the record holds.
    for (const size_t slot : {13, 14}) {
        // The record holds 18800 and 20000 here, so a zero shows that the values were not copied.
        TIntUnitRecord unit = IntUnitFromBER(a[slot]);
        EXPECT_EQ(TCurrencyUnit(&unit).GetValue(), TDecimalAmount{}) << slot;
    }
    TIntUnitRecord allocation = IntUnitFromBER(a[7]);
    EXPECT_EQ(TCurrencyUnit(&allocation).GetValue(), TDecimalAmount::Parse("20000"));
    EXPECT_EQ(TCurrencyUnit(&allocation).GetCurrencyCode(), "EUR");
    // Stands for 6 percent (60000 / 10000) and passes through the record without conversion.
    EXPECT_EQ(a[23].GetInt(), 60000);
}

// The counterpart of the test above: the same slots, once filled, must be present with their
// values.
TEST(AccountRecordTest, SetOptionalsAndAFundCodeTravel)
{
    TXarRecAcqzAccount record("1.2.840.10003.5.1000.24.8", Stored(false));
    record.FundCode = "GF-B";
    record.SetVendorId(1);
    record.SetCustomerAccountId(7);
    record.SetLocationId(10000);
    record.SetAccountType(0);  // a code of 0 is a value, not absent
    record.SetCountryCode("fi");
    TXarAcqzModifyAccountRequest request(nullptr);
    request.SetAccount(record);
    const TBERValue a = SentAccount(request)[0];
    EXPECT_EQ(a[17].GetText(), "GF-B");
    EXPECT_EQ(a[18].GetInt(), 1);
    EXPECT_EQ(a[19].GetInt(), 7);
    EXPECT_EQ(a[25].GetInt(), 10000);
    ASSERT_TRUE(a[26].IsPresent());
    EXPECT_EQ(a[26].GetInt(), 0);
    EXPECT_EQ(a[27].GetText(), "fi");
}

TEST(AccountRecordTest, ChildrenCountingChildrenGetAnEmptyListUntilFetched)
{
    TXarRecAcqzAccount record("1.2.840.10003.5.1000.24.8", Stored(true));
    ASSERT_EQ(record.GetChildCount(), 2);
    EXPECT_THROW(record.GetChild(2), ERangeError);
    EXPECT_THROW(record.GetChild(-1), ERangeError);
    // FIC counts 0 children and so gets no list, which marks it as a leaf.
    const auto leaf = TXarRecAcqzAccount::CreateChild(record.GetChild(0));
    EXPECT_FALSE(leaf->HasChildren());
    EXPECT_FALSE(leaf->IsLoaded());
    // OLD counts 3, yet its list is empty: the count only tells that there is something to fetch.
    const auto parent = TXarRecAcqzAccount::CreateChild(record.GetChild(1));
    EXPECT_TRUE(parent->HasChildren());
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_EQ(parent->Id, 4);
    EXPECT_EQ(parent->Number, "OLD");
    EXPECT_EQ(parent->Name, "OLD name");

    // The fetched child takes its entry's place under the same id.
    TBERValue fetched = Stored(false);
    // Gives the fetched account the id of the OLD entry; its number stays GEN-BOOKS from Stored,
    // and only the name is checked below.
    fetched[0] = TBERValue::Integer(4);
    fetched[2] = TBERValue::Text("Old Stock");
    TXarRecAcqzAccount whole("1.2.840.10003.5.1000.24.8", std::move(fetched));
    // The first argument refers into the very list being changed, so this also covers ReplaceChild
    // stopping after its assignment.
    record.ReplaceChild(record.GetChild(1), whole);
    EXPECT_EQ(record.GetChild(1).Name, "Old Stock");
    // Removing FIC moves the entry with id 4 from index 1 to index 0.
    record.RemoveChild(3);
    ASSERT_EQ(record.GetChildCount(), 1);
    EXPECT_EQ(record.GetChild(0).Id, 4);

    EXPECT_THROW(TXarRecAcqzAccount("1.2.840.10003.5.1000.24.8", TBERValue()), EInvalidPointer);
}

TEST(AccountRecordTest, DepletionPercentsTravelAsTenThousandthsOfTheirDigits)
{
    struct TCase {
        const char* Percent;
        int32_t Sent;
    };
    // Covers widening (12.5), zero, a whole number, a value with too many places that gets cut,
    // and 0.0001, the smallest step that can travel.
    for (const TCase& c : {TCase{"12.5", 125000}, TCase{"0", 0}, TCase{"100", 1000000}, TCase{"3.14159", 31415},
                           TCase{"0.0001", 1}}) {
        EXPECT_EQ(DepletionFromPercent(TDecimalAmount::Parse(c.Percent)), c.Sent) << c.Percent;
        // The fifth decimal is gone after the cut: 31415 reads back as 3.1415, so this case can't
        // make the round trip.
        if (std::string(c.Percent) != "3.14159") {
            EXPECT_EQ(PercentFromDepletion(c.Sent), TDecimalAmount::Parse(c.Percent)) << c.Percent;
        }
    }
}

// Uses the small setters without SetAccount, so whatever they don't touch must show the
// constructor's defaults.
TEST(AccountRecordTest, AnEmptyRequestAndTheSmallSetters)
{
    TXarAcqzModifyAccountRequest request(nullptr);
    request.SetAccountId(3);
    request.SetAccountNumber("GEN-BOOKS-FIC");
    request.SetFiscalYearId(1);
    request.SetParentId(2);
    request.SetAction(kAccountRelease);
    const TBERValue sent = SentAccount(request);
    EXPECT_EQ(sent[1].GetInt(), kAccountRelease);
    EXPECT_EQ(sent[0][0].GetInt(), 3);
    EXPECT_EQ(sent[0][1].GetText(), "GEN-BOOKS-FIC");
    EXPECT_EQ(sent[0][4].GetInt(), 2);
    EXPECT_EQ(sent[0][6].GetInt(), 1);
    // No setter was called for the status, so it keeps the -1 of the constructor.
    EXPECT_EQ(sent[0][3].GetInt(), -1);
    // The constructor never fills these slots. Slots 20, 27 and 28 are absent here, whereas
    // SetAccount always sends them.
    for (const size_t slot : {5, 17, 18, 19, 20, 25, 26, 27, 28}) EXPECT_FALSE(sent[0][slot].IsPresent()) << slot;
}

TEST(AccountRecordTest, TheSevenTypesListInCodeOrder)
{
    const IAccountTypeManagerPtr types = TAccountTypeManager::Create();
    ui::TStringList names;
    // An entry from before must vanish; if FillNames only appended, the count would be 8.
    names.Add("left over");
    types->FillNames(names);
    ASSERT_EQ(names.GetCount(), 7);
    for (int code = 0; code < 7; ++code) {
        // Checks both directions for each code, and with them that the index in the list equals
        // the code.
        EXPECT_EQ(types->GetCode(names[code]), code);
        EXPECT_EQ(types->GetName(code), names[code]);
    }
    EXPECT_EQ(names[2], "Material - All");
    // The lookup is case-sensitive, so other capitals find nothing.
    EXPECT_EQ(types->GetCode("material - all"), -1);
    // Codes run from 0 to 6, which makes 7 the first one past the end.
    EXPECT_EQ(types->GetName(7), "");
}

TEST(AccountRecordTest, TheAccountSearchLocksOnlyForUpdate)
{
    for (const bool forUpdate : {false, true}) {
        // The search term is the account id and the fiscal year id joined by a space, the form
        // FetchAccount builds.
        TXarAcqzAccountRequest request(nullptr, "3 1", forUpdate);
        const TXarAttributeList& attributes = request.GetSimpleTerm().GetAttributes();
        bool lock = false;
        for (int i = 0; i < attributes.GetCount(); ++i)
            if (attributes.GetItem(i).GetType() == 7 && attributes.GetItem(i).GetNumericValue() == 1) lock = true;
        // Compared with the flag itself, so the test fails both when the lock is missing from an
        // update and when a plain read asks for it.
        EXPECT_EQ(lock, forUpdate);
    }
}

}  // namespace
}  // namespace halvex
