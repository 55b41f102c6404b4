// The acquisitions code lists, the shipping methods, the order-number
// prefixes and the switches over small parameter trees.
#include "client/acqz/acq_reference_lists.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/acqz/acq_code_lists.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_flags.h"
#include "client/organisation/reference_list_test_support.h"
#include "platform/ui/strings.h"
#include "utilities/algorithms.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;
using organisation_test::ListTexts;

// The base fixture supplies the current connection, the Connected switch and the log check. A
// manager made without a connection reads this one; a test that needs another source passes it in.
class AcqReferenceListsTest : public organisation_test::TReferenceListTest {
protected:
    // Call it before constructing a TShippingMethodManager, which reads the parameter only in its
    // constructor.
    void Acquisitions(std::vector<TBERValue> entries) { Connection.Source.Arrive(pkAcquisitions, std::move(entries)); }
};

// Each list with a bad third row: the row is left out and logged, the rest
// keep their order, and institution -1 matches only its own rows.
TEST_F(AcqReferenceListsTest, EveryCodeListSkipsAndLogsABadRow)
{
    // Six of the eight tables have a bad row at index 2, and it fails in different columns: by its
    // id in 10009, by a later column in the others. 10060 and 10061 hold good rows only. Each bad
    // row but the one in 10009 has a valid id, so a reader that checked the id alone would let it
    // through.
    Acquisitions({
        Nested(10009, {TItem{1, "Shipping", 1, 1}, TItem{2, "Handling", 1, 0}, TItem{"x", "Bad"}, TItem{4, "All", -1, 0}}),
        Nested(10013, {TItem{1, "Processing", 2, 0}, TItem{2, "Binding", 1, 1}, TItem{3, "Bad", "one"},
                       TItem{4, "Labels", 1, 1}}),
        Nested(10006, {TItem{1, "Fiction", 1}, TItem{2, "Reference", 2}, TItem{3, "Bad", "x"}, TItem{4, "Maps", 1}}),
        Nested(10003, {TItem{1, "Good", 1, 1}, TItem{2, "Damaged", 0, 1}, TItem{3, "Bad", "x", 1}, TItem{4, "Good", 0, 2}}),
        Nested(10059, {TItem{1, "INV", "Invoice", 1, 1}, TItem{2, "GOV", "Government", 0, 2}, TItem{3, "B", "x", "x"},
                       TItem{4, "OLD", "Old", 0, 1}}),
        Nested(10060, {TItem{1, "PAY", "Payment", 1, 1}}),
        Nested(10061, {TItem{1, "CR", "Credit", 1, 1}, TItem{2, "CR2", "Second", 0, 1}}),
        Nested(10057, {TItem{1, "VAT", 2500, 1}, TItem{2, "Low", 1200, 1}, TItem{3, "Bad", "x", 1}, TItem{4, "Sales", 800, 2}}),
    });
    // A generic lambda, so one getter serves the fee, subject and condition lists; the SAP entries
    // are compared by code and have their own below.
    const auto name = [](const auto& entry) { return entry.GetName(); };
    const IAcqFeeManagerPtr fees = TAcqFeeManagerFactory::GetManager();
    EXPECT_EQ(ListTexts<IAcqFee>(fees->GetInvoiceFees(), name), (Strings{"Shipping", "Handling", "All"}));
    EXPECT_EQ(ListTexts<IAcqFee>(fees->GetInstitutionInvoiceFees(-1), name), (Strings{"All"}));
    EXPECT_EQ(ListTexts<IAcqFee>(fees->GetInstitutionLineFees(1), name), (Strings{"Binding", "Labels"}));
    EXPECT_EQ(ListTexts<IAcqFee>(fees->GetLineFees(), name), (Strings{"Processing", "Binding", "Labels"}));
    // Two defaults of one institution: the first counts.
    EXPECT_EQ(fees->GetDefaultLineFeeId(1), 2);
    // Institution 2 does have a line fee, Processing, but its default column is 0, so the answer
    // is -1 and not the only fee there is.
    EXPECT_EQ(fees->GetDefaultLineFeeId(2), -1);

    const IAcqSubjectCodeManagerPtr subjects = TAcqSubjectCodeManagerFactory::GetManager();
    EXPECT_EQ(ListTexts<IAcqSubjectCode>(subjects->GetInstitutionSubjectCodes(1), name), (Strings{"Fiction", "Maps"}));

    const IAcqConditionCodeManagerPtr conditions = TAcqConditionCodeManagerFactory::GetManager();
    EXPECT_EQ(ListTexts<IAcqConditionCode>(conditions->GetConditionCodes(), name), (Strings{"Good", "Damaged", "Good"}));
    // Two rows are named "Good": id 1 for institution 1 and id 4 for institution 2. The search has
    // to pass over the first, so the name alone does not make a hit. The assertion comes first
    // because the next line dereferences the result.
    ASSERT_NE(conditions->FindConditionCode("Good", 2), nullptr);
    EXPECT_EQ(conditions->FindConditionCode("Good", 2)->GetId(), 4);
    // Institution 1 has "Good", so only the case of the letter makes this search fail.
    EXPECT_EQ(conditions->FindConditionCode("good", 1), nullptr);

    const auto sapText = [](const IAcqSAP& sap) { return sap.GetCode(); };
    // The three factory calls read three parameters: INV, GOV and OLD stand in 10059, PAY in
    // 10060, CR and CR2 in 10061. The codes differ between the tables, so a swapped number would
    // show at once.
    EXPECT_EQ(ListTexts<IAcqSAP>(TAcqSAPManagerFactory::GetInvoiceSAPManager()->GetSAPCodes(), sapText),
              (Strings{"INV", "GOV", "OLD"}));
    EXPECT_EQ(ListTexts<IAcqSAP>(TAcqSAPManagerFactory::GetManager()->GetSAPCodes(), sapText), (Strings{"PAY"}));
    EXPECT_EQ(ListTexts<IAcqSAP>(TAcqSAPManagerFactory::GetCreditSAPManager()->GetInstitutionSAPCodes(1), sapText),
              (Strings{"CR", "CR2"}));
    // A find that fails gives nothing, not the entry of an earlier find.
    const IAcqSAPManagerPtr invoiceSAP = TAcqSAPManagerFactory::GetInvoiceSAPManager();
    ASSERT_NE(invoiceSAP->FindSAP(2), nullptr);
    EXPECT_EQ(invoiceSAP->FindSAP(2)->GetDescription(), "Government");
    EXPECT_EQ(invoiceSAP->FindSAP(9), nullptr);

    const auto taxes = ListItems<IAcqTax>(TAcqTaxManagerFactory::GetManager()->GetInstitutionTaxes(1));
    // Four rows less the bad one and "Sales" of institution 2 leave VAT and Low. The size is
    // asserted because taxes[1] would otherwise be read out of range.
    ASSERT_EQ(taxes.size(), 2u);
    EXPECT_EQ(taxes[1]->GetValue(), 1200);

    // The log counts rows from 0, so the third row is "row 2". The number before the slash is the
    // parameter kind, 1 for acquisitions; the prefixes further down log 0 for general.
    for (const char* number : {"1/10009", "1/10013", "1/10006", "1/10003", "1/10059", "1/10057"})
        EXPECT_TRUE(Logged(std::string("row 2 of parameter ") + number + " left out")) << number;

    // The caller's connection, else the current one; none: empty lists.
    TFakeParameterSource other;
    other.Arrive(pkAcquisitions, {Nested(10009, {TItem{9, "Other", 1, 0}})});
    EXPECT_EQ(ListTexts<IAcqFee>(TAcqFeeManagerFactory::GetManager(&other)->GetInvoiceFees(), name), (Strings{"Other"}));
    // This manager returned rows above and now gives an empty list, which shows that it looks up
    // the current connection at each call instead of holding the first one.
    Connected = false;
    EXPECT_EQ(fees->GetInvoiceFees()->Count(), 0);
}

TEST_F(AcqReferenceListsTest, LoadersAndMatchesWorkOverTheTypedLists)
{
    Acquisitions({Nested(10059, {TItem{1, "INV", "Invoice", 0, 1}, TItem{2, "GOV", "Government", 1, 1}}),
                  Nested(10057, {TItem{1, "VAT", 2500, 1}, TItem{2, "Low", 1200, 1}})});
    ui::TStringList strings;
    const IListPtr codes = TAcqSAPManagerFactory::GetInvoiceSAPManager()->GetSAPCodes();
    ForEach(codes->BeginIterator(), codes->EndIterator(), std::make_shared<TAcqSAPLoader>(strings));
    // Each text is the code, a space and the description. The object carries the id, so index 1
    // gives 2, the id of GOV.
    EXPECT_EQ(strings.ToVector(), (Strings{"INV Invoice", "GOV Government"}));
    EXPECT_EQ(ObjectId(strings.GetObject(1)), 2);

    // INV has 0 in its default column and GOV has 1, so the search must go past the first item.
    TAcqSAPDefault isDefault;
    const IStdIteratorPtr found = FindIf(codes->BeginIterator(), codes->EndIterator(), isDefault);
    EXPECT_EQ(Supports<IAcqSAP>(found->GetValue())->GetCode(), "GOV");
    TAcqSAPCodeMatch gov("gov");
    // The code is compared with its case, so "gov" misses GOV. A miss is told by an iterator equal
    // to the end.
    EXPECT_TRUE(FindIf(codes->BeginIterator(), codes->EndIterator(), gov)->IsEqual(codes->EndIterator()));

    const IListPtr taxes = TAcqTaxManagerFactory::GetManager()->GetTaxes();
    TAcqTaxNameMatch low("Low");
    EXPECT_EQ(Supports<IAcqTax>(FindIf(taxes->BeginIterator(), taxes->EndIterator(), low)->GetValue())->GetId(), 2);
}

TEST_F(AcqReferenceListsTest, ShippingMethodsCompareTheirFlagWithOne)
{
    // "Equals 1": 1 and "1" true, -1 false; a missing or non-numeric flag
    // fails its row.
    Acquisitions({Nested(10065, {TItem{1, "Post", 1}, TItem{2, "Courier", "1"}, TItem{3, "Air", -1}, TItem{4, "Van"},
                                 TItem{5, "Boat", "True"}, TItem{6, "Rail", 0}})});
    const TShippingMethodManager methods(nullptr);
    // Six rows arrive and four stay: Van has no flag and the "True" of Boat is not a number. Air
    // stays, as -1 is a readable flag that is merely false. The lines below dereference what they
    // find, so a wrong count stops the test here.
    ASSERT_EQ(methods.GetCount(), 4);
    EXPECT_TRUE(methods.FindShippingMethod(1)->Flag);
    EXPECT_TRUE(methods.FindShippingMethod(2)->Flag);
    EXPECT_FALSE(methods.FindShippingMethod(3)->Flag);
    EXPECT_EQ(methods.FindShippingMethod(4), nullptr);
    EXPECT_EQ(methods.FindShippingMethod(5), nullptr);
    EXPECT_TRUE(Logged("row 3 of parameter 1/10065 left out"));
    // Rail has flag 0 and is still found: the flag does not filter the list.
    EXPECT_EQ(methods.GetShippingMethodName(6), "Rail");
    EXPECT_EQ(methods.GetShippingMethodName(9), "");
    EXPECT_EQ(methods.GetShippingMethodId("Air"), 3);
    EXPECT_EQ(methods.GetShippingMethodId("air"), -1);
    ui::TStringList strings;
    // This entry is missing from the names expected below, which proves that the fill clears the
    // list first.
    strings.Add("old");
    methods.ListShippingMethods(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"Post", "Courier", "Air", "Rail"}));
}

TEST_F(AcqReferenceListsTest, PrefixesListByInstitutionAndVisibility)
{
    Connection.General({Nested(140, {TItem{1, "AB", 0, 1}, TItem{2, "XX", 1, 1}, TItem{"x", "Bad"}, TItem{3, "CO", 0, 2}})});
    const TPOPrefixList prefixes(nullptr);
    // The hidden XX is kept and counted; only the row with a text id is dropped, so four rows give
    // 3.
    ASSERT_EQ(prefixes.GetCount(), 3);
    EXPECT_TRUE(Logged("row 2 of parameter 0/140 left out"));
    ui::TStringList strings;
    prefixes.ListVisiblePrefixes(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"AB", "CO"}));
    // Cleared by hand because the next two calls append. The first adds AB alone, since XX is
    // hidden; the second adds AB and XX with an empty label. CO belongs to institution 2 and
    // appears in neither.
    strings.Clear();
    prefixes.ListPrefixes(strings, 1, "(HCL) ");
    prefixes.ListAllInstitutionPrefixes(strings, 1, "");
    EXPECT_EQ(strings.ToVector(), (Strings{"(HCL) AB", "AB", "XX"}));
    EXPECT_TRUE(prefixes.FindPrefix(2)->IsHidden);
    EXPECT_EQ(prefixes.FindPrefix(9), nullptr);
}

TEST_F(AcqReferenceListsTest, ASwitchIsOnOnlyForANonZeroInteger)
{
    const struct {
        const char* Name;
        std::optional<TItem> Value;
        bool On;
    } cases[] = {
        {"2", TItem(2), true}, {"-1", TItem(-1), true}, {"0", TItem(0), false}, {"text 1", TItem("1"), false},
        {"absent", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new source for each case, so no value is left over from the one before; the "absent"
        // case delivers nothing to it.
        TFakeParameterSource source;
        // All five switches get the same value, so one that followed another rule would fail in at
        // least one case.
        if (c.Value)
            source.Arrive(pkGeneral, {Flat(92, *c.Value), Flat(148, *c.Value), Flat(135, *c.Value), Flat(136, *c.Value),
                                      Flat(149, *c.Value)});
        EXPECT_EQ(TAcqSuperUserFlag::IsSet(&source), c.On);
        EXPECT_EQ(TAcqAllowMultipleLocationsFlag::IsSet(&source), c.On);
        EXPECT_EQ(TIndexOtherStandardIdentifierFlag::IsSet(&source), c.On);
        EXPECT_EQ(TIndexPublisherNumberFlag::IsSet(&source), c.On);
        EXPECT_EQ(TAcqAlertsParameter::IsSet(&source), c.On);
    }
    // The calls in the loop name their source; these leave it out and read the current connection.
    // Once that is gone the switch is off, although the stored 1 was not changed.
    Connection.General({Flat(92, 1)});
    EXPECT_TRUE(TAcqSuperUserFlag::IsSet());
    Connected = false;
    EXPECT_FALSE(TAcqSuperUserFlag::IsSet());
}

}  // namespace
}  // namespace halvex
