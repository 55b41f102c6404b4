#include "client/parameters/parameter_flags.h"

#include "client/parameters/current_connection_test_util.h"

namespace halvex {
namespace {

using testing_parameters::Flat;
using testing_parameters::Nested;
using testing_parameters::TItem;

class ParameterFlagsTest : public testing_parameters::TCurrentConnectionTest {};

struct TFlagCase {
    int32_t Number;
    bool (*Read)();
};

const TFlagCase Flags[] = {
    {70, &TPatronControlledValueValueParameter::IsEditable},
    {87, &TPatronControlledValueValueParameter::IsSet},
    {156, &TQelDatabaseFlag::IsSet},
    {105, &TKamsyFlag::IsSet},
    {110, &THideRequestButtonFlag::IsSet},
    {100, &TCanChangePasswordFlag::IsSet},
    {109, &TOverrideUserLocationFlag::IsSet},
    {120, &TDisallowNewStatus::IsSet},
    {116, &TPatronCkOutLimitFlags::IsPatronTypeLimit},
    {117, &TPatronCkOutLimitFlags::IsPatronTypeItemLimit},
    {114, &TPatronCkOutLimitFlags::IsPatronTypeLocationLimit},
    {115, &TPatronCkOutLimitFlags::IsPatronTypeItemLocationLimit},
    {118, &TPatronCkOutLimitFlags::IsPatronTypeItemGroupLimit},
    {128, &TPastedTagPlacementParameters::IsDefaultPlacement},
    {129, &TPastedTagPlacementParameters::IsPlacementAsked},
    {131, &TRemoveFocusForCkInCkOut::IsSet},
    {133, &TAdjustReasonRequiredFlag::IsSet},
    {123, &TIndexNationalBibNumberFlag::IsSet},
    {135, &TIndexOtherStandardIdentifierFlag::IsSet},
    {136, &TIndexPublisherNumberFlag::IsSet},
    {139, &TAcqUsePrefixesFlag::IsSet},
    {142, &TRequireNotesFlag::IsSet},
    {143, &TAlternateBarcodeFlag::IsSet},
    {161, &TRequireItemUnits::IsSet},
    {162, &TAddItemPrice::IsSet},
    {171, &TQelAllowVoucherCreditsFlag::IsSet},
    {172, &TIndexPublisherForBrowseFlag::IsSet},
    {185, &TPatronFormatFlag::IsSet},
    {179, &TPatronDepositAccountsFlag::IsSet},
    {187, &TRoutingListDisplayManager::IsSet},
    {183, &TCollectionGroupFilterFlag::IsSet},
    {184, &TItemClassFilterFlag::IsSet},
    {94, &TOPACHoldingsKeywordFlag::IsSet},
    {95, &TOPACPatronSearchFlag::IsSet},
    {90, &TNonNormalizedDiacriticalFlag::IsSet},
};

// Each flag reads its own number and only an integer counts.
TEST_F(ParameterFlagsTest, EachFlagReadsItsOwnParameterAsAnInteger) {
    for (const TFlagCase& flag : Flags) {
        SCOPED_TRACE(flag.Number);
        EXPECT_FALSE(flag.Read());
        Connection.General({Flat(flag.Number, "1")});
        EXPECT_FALSE(flag.Read()) << "a text, even the digit 1, is not a flag";
        Connection.General({Flat(flag.Number, 5)});
        EXPECT_TRUE(flag.Read());
        Connection.General({Flat(flag.Number, 0)});
        EXPECT_FALSE(flag.Read());
        Connection.General({Flat(flag.Number, 1)});
    }
    // All set now; a neighbour's number never leaks into another flag.
    for (const TFlagCase& flag : Flags) EXPECT_TRUE(flag.Read()) << flag.Number;
}

TEST_F(ParameterFlagsTest, AValueInARowIsNotTheRootValue) {
    Connection.General({Nested(100, {TItem{1}})});  // [0, 0] holds 1, [0] nothing
    EXPECT_FALSE(TCanChangePasswordFlag::IsSet());
}

TEST_F(ParameterFlagsTest, EveryMemberAnswersItsDefaultWithoutAConnection) {
    for (const TFlagCase& flag : Flags) Connection.General({Flat(flag.Number, 1)});
    Connection.General({Flat(163, 10), Flat(145, "http://tramu"), Flat(174, "http://fenra"), Flat(175, "u"),
                        Flat(176, "p"), Nested(182, {TItem{2, 9, 10000}}), Nested(119, {TItem{3, "Books"}})});
    Connected = false;
    for (const TFlagCase& flag : Flags) EXPECT_FALSE(flag.Read()) << flag.Number;
    EXPECT_EQ(TPriceThreshold::GetValue(), 999999999);
    EXPECT_EQ(TTramuURL::GetURL(), "");
    EXPECT_EQ(TFenraParams::GetURL(), "");
    EXPECT_FALSE(TFenraParams::IsConfigured());
    EXPECT_EQ(TDefaultShipToAddresses::GetDefault(2, 10000), -1);
    TCodedNames groups;
    TItemClassGroupsLoader::Load(groups);
    EXPECT_TRUE(groups.empty());
}

TEST_F(ParameterFlagsTest, PriceThresholdIsTheIntegerOrNineNines) {
    EXPECT_EQ(TPriceThreshold::GetValue(), 999999999);
    Connection.General({Flat(163, "500")});
    EXPECT_EQ(TPriceThreshold::GetValue(), 999999999);
    Connection.General({Flat(163, 500)});
    EXPECT_EQ(TPriceThreshold::GetValue(), 500);
}

TEST_F(ParameterFlagsTest, TextsAreReadOnlyWhenTheyAreTexts) {
    Connection.General({Flat(145, "http://tramu.example/"), Flat(174, 7)});
    EXPECT_EQ(TTramuURL::GetURL(), "http://tramu.example/");
    EXPECT_EQ(TFenraParams::GetURL(), "");
}

TEST_F(ParameterFlagsTest, RepositoryIsConfiguredOnlyWithAllThreeTexts) {
    Connection.General({Flat(174, "http://fenra"), Flat(175, "staff"), Flat(176, "")});
    EXPECT_FALSE(TFenraParams::IsConfigured());
    Connection.General({Flat(176, "secret")});
    EXPECT_TRUE(TFenraParams::IsConfigured());
    EXPECT_EQ(TFenraParams::GetUserName(), "staff");
    EXPECT_EQ(TFenraParams::GetPassword(), "secret");
}

TEST_F(ParameterFlagsTest, DefaultShipToAddressMatchesOrderTypeAndKey) {
    Connection.General({Nested(182, {TItem{2, 7, 20000}, TItem{"bad", 8, 10000}, TItem{2, 9, 10000}})});
    EXPECT_EQ(TDefaultShipToAddresses::GetDefault(2, 10000), 9);
    EXPECT_EQ(TDefaultShipToAddresses::GetDefault(2, 20000), 7);
    EXPECT_EQ(TDefaultShipToAddresses::GetDefault(3, 10000), -1);
}

TEST_F(ParameterFlagsTest, ItemClassGroupsSkipRowsThatDoNotConvert) {
    Connection.General({Nested(119, {TItem{3, "Books"}, TItem{"x", "Broken"}, TItem{5, "Media"}})});
    TCodedNames groups{{"kept", 1}};
    TItemClassGroupsLoader::Load(groups);
    EXPECT_EQ(groups, (TCodedNames{{"kept", 1}, {"Books", 3}, {"Media", 5}}));
}

}  // namespace
}  // namespace halvex
