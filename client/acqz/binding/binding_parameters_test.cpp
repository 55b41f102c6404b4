// The binding tables over small parameter trees: defaults, inactive rows, a
// row that does not convert, the two switches, and the zero rates a binder
// gets from them, exact to the digit.
#include "client/acqz/binding/binding_parameters.h"

#include <gtest/gtest.h>

#include "client/organisation/reference_list_test_support.h"
#include "client/protocol/records/grs1_element.h"
#include "platform/ui/strings.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

class BindingParametersTest : public organisation_test::TReferenceListTest {
protected:
    void General(std::vector<TBERValue> entries) { Connection.General(std::move(entries)); }
    void DemoTables()
    {
        General({Nested(kBindingTypesParameter, {TItem{1, "Buckram", 0, 1, 0}, TItem{2, "Leather", 0, 1, 1},
                                                 TItem{3, "Pamphlet", 1, 1, 1}, TItem{4, "Perfect", 0, 0, 0}}),
                 Nested(kBindingSizesParameter, {TItem{1, "Small", 0, 0}, TItem{2, "Large", 0, 1}}),
                 Nested(kBindingAttributesParameter, {TItem{7, "Note Sheet", 0}, TItem{8, "Map Pocket", 1}})});
    }
    static std::vector<int32_t> Ids(const ui::TStringList& strings)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < strings.GetCount(); ++i) ids.push_back(ObjectId(strings.GetObject(i)));
        return ids;
    }
};

// Two customer defaults: the later wins; the inactive third type is in no
// list, even flagged, and is named by its number; without a flag the
// caller's index stays.
TEST_F(BindingParametersTest, DefaultsInactiveRowsAndNames)
{
    DemoTables();
    TQelBindingTypeManager types;
    ui::TStringList strings;
    strings.Add("left over");
    int qel = -1, participant = -1;
    types.FillListWithDefaults(strings, qel, participant);
    EXPECT_EQ(strings.ToVector(), (Strings{"Buckram", "Leather", "Perfect"}));
    EXPECT_EQ(Ids(strings), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(qel, 1);
    EXPECT_EQ(participant, 1);

    const struct {
        int32_t Id;
        const char* Name;
    } names[] = {{2, "Leather"}, {3, "3"}, {99, "99"}, {-1, "-1"}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.Id);
        std::string name = "old";
        types.GetName(c.Id, name);
        EXPECT_EQ(name, c.Name);
    }

    TQelBindingColorManager colors;  // no parameter 10023
    int colorDefault = 5;
    colors.FillListWithDefault(strings, colorDefault);
    EXPECT_TRUE(strings.ToVector().empty());
    EXPECT_EQ(colorDefault, 5);
    TQelBindingSizeManager sizes;
    int sizeDefault = 0;
    sizes.FillListWithDefault(strings, sizeDefault);
    EXPECT_EQ(sizeDefault, 1);
}

// A row whose id is no number is left out with a log line; the rows after it stay.
TEST_F(BindingParametersTest, ARowThatDoesNotConvertIsLeftOut)
{
    General({Nested(kBindingSizesParameter, {TItem{1, "Small", 0, 0}, TItem{"x", "Bad", 0, 1}, TItem{3, "Big", 0, 0}})});
    TQelBindingSizeManager sizes;
    ui::TStringList strings;
    int index = -1;
    sizes.FillListWithDefault(strings, index);
    EXPECT_EQ(strings.ToVector(), (Strings{"Small", "Big"}));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(Logged("row 1 of parameter 0/10022 left out"));
}

TEST_F(BindingParametersTest, PrintReceiptsAndThePettyCashLimit)
{
    const struct {
        std::vector<TBERValue> Entries;
        bool On;
        std::string Limit;
    } cases[] = {
        {{}, false, "0"},
        {{Flat(kBindingPrintReceiptsParameter, 1), Flat(kBindingPettyCashParameter, 12345)}, true, "123.45"},
        {{Flat(kBindingPrintReceiptsParameter, 0), Flat(kBindingPettyCashParameter, 2500)}, false, "25.00"},
        {{Flat(kBindingPrintReceiptsParameter, "1"), Flat(kBindingPettyCashParameter, "500")}, false, "0"},
        {{Flat(kBindingPrintReceiptsParameter, 7), Flat(kBindingPettyCashParameter, -5)}, true, "-0.05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Limit);
        // Each case names both parameters again, so the last arrival counts.
        if (!c.Entries.empty()) General(c.Entries);
        EXPECT_EQ(TQelBindingPrintReceipts::IsOn(), c.On);
        EXPECT_EQ(TQelBindingPettyCashLimit::GetLimit().ToString(), c.Limit);
    }
    Connected = false;
    EXPECT_FALSE(TQelBindingPrintReceipts::IsOn());
    EXPECT_EQ(TQelBindingPettyCashLimit::GetLimit().ToString(), "0");
}

// A binder without rates gets types x sizes zero rates, types outer, once;
// one attribute rate per active attribute; a rate of 0.57 stays 0.57.
TEST_F(BindingParametersTest, ZeroRatesForABinderWithoutAnyAndExactChanges)
{
    DemoTables();
    TVendorRecord vendor;
    const TQelVendorBindingCodes codes;
    const auto rates = ListItems<IVendorBindingRateRecord>(vendor.GetBindingRates(&codes));
    std::vector<std::pair<int32_t, int32_t>> grid;
    for (const auto& rate : rates) {
        grid.emplace_back(rate->GetBindingTypeId(), rate->GetSizeId());
        EXPECT_EQ(rate->GetRateValue().ToString(), "0");
        EXPECT_EQ(rate->GetRate()->GetCurrencyCode(), "USD");
    }
    EXPECT_EQ(grid, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 1}, {4, 2}}));
    // Asked again: the same list, nothing built twice.
    EXPECT_EQ(vendor.GetBindingRates(&codes)->Count(), 6);
    EXPECT_EQ(vendor.GetRoot()->CountElements({{4, 125, -1}}), 6);

    const auto attributes = ListItems<IVendorBindingAttributeRateRecord>(vendor.GetBindingAttributeRates(&codes));
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(attributes[0]->GetAttributeId(), 7);

    rates[2]->SetRateValue(TDecimalAmount::Parse("0.57"));
    EXPECT_EQ(rates[2]->GetRateValue().ToString(), "0.57");
    const std::unique_ptr<TCurrencyUnit> rate = rates[2]->GetRate();
    const TIntUnitRecord* stored = rate->GetIntUnitRecord();
    EXPECT_EQ(stored->Value.value_or(""), "057");
    EXPECT_EQ(stored->Unit.ScaleFactor.value_or(0), 2);
    attributes[0]->SetRateValue(TDecimalAmount::Parse("1234567.89"));
    EXPECT_EQ(attributes[0]->GetRateValue().ToString(), "1234567.89");
}

// A vendor that holds one rate of a kind gets no zero rates of that kind;
// a rate element without an amount reads 0 and ignores a change.
TEST_F(BindingParametersTest, ABinderWithARateKeepsItsOwn)
{
    DemoTables();
    TVendorRecord vendor;
    TXarTaggedElement* rate = vendor.GetRoot()->AddElement(acq_grs1::NewSubtree(125));
    acq_grs1::WriteInteger(rate, 128, 2);
    const TQelVendorBindingCodes codes;
    const auto rates = ListItems<IVendorBindingRateRecord>(vendor.GetBindingRates(&codes));
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0]->GetBindingTypeId(), 2);
    EXPECT_EQ(rates[0]->GetSizeId(), -1);
    rates[0]->SetRateValue(TDecimalAmount{5, 0});
    EXPECT_EQ(rates[0]->GetRateValue().ToString(), "0");
    EXPECT_EQ(rates[0]->GetRate(), nullptr);
    EXPECT_EQ(TVendorBindingRateRecordFactory::CreateRate(rate)->GetBindingTypeId(), 2);
}

}  // namespace
}  // namespace halvex
