/*
 * Exercises the acquisitions parameter set against a fake source instead of a server. Parameters
 * put in the source's cache before the set is constructed are picked up by the constructor's load,
 * so the order of those two steps matters. Replies queued with Serve reach the cache only when the
 * set sends a request, and the BeforeReply hook lets a test look at the set in the middle of that
 * request. The tests cover values read from filled rows, the answers given when a row, cell or
 * whole parameter is absent, the fixed value lists, and the cycle of load, unload and reload.
 */
#include "client/parameters/acquisitions_parameters.h"

#include <gtest/gtest.h>

#include "client/parameters/parameter_test_util.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

// A server with one of every parameter the set reads.
void ArriveAll(TFakeParameterSource& source) {
    // The rows are uneven on purpose. The first 10052 row lists location 100 twice, which
    // separates the accessors that repeat a name from those that do not. The third has a text
    // where its integer code belongs and no cell 4, and the second 10055 row stops after its name,
    // so both sub-lists are missing there.
    source.Arrive(pkAcquisitions,
                  {Nested(10052, {TItem{10, "Books", 1, 1, TItem{100}, TItem{200}, TItem{100}},
                                  TItem{20, "Serials", 1, 2, TItem{200}}, TItem{"x", "Broken"}}),
                   Nested(10053, {250, 1, 0}),
                   Scalar(47, 1),
                   Scalar(10054, 1),
                   Nested(10055, {TItem{5, "Branches", 0, 3, 0, TItem{TItem{1, "North"}, TItem{2, 7}},
                                        TItem{TItem{11, 0, 12, 13}}},
                                  TItem{6, "Empty"}}),
                   Scalar(10062, 1),
                   Nested(10066, {TItem{1, "Fiction", 1}, TItem{2, "Reference", 0}})});
    // Key 7 of 10058 walks through the lookup: the row with the text key does not match, the row
    // {7, "x"} has no readable value and is skipped, {7, 2} answers, and {7, 5} is not reached.
    source.Arrive(pkGeneral, {Nested(10056, {TItem{3, 1}, TItem{4, 0}}),
                              Nested(10058, {TItem{"tax", 9}, TItem{7, "x"}, TItem{7, 2}, TItem{7, 5}}),
                              Nested(10064, {TItem{3, 1}, TItem{4, 0}})});
}

TEST(AcquisitionsParameters, NeedsAConnection) {
    try {
        TAcquisitionsParameters a(nullptr);
        // Without this line the test would pass when the constructor throws nothing, because the
        // catch block would simply not run.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TAcquisitionsParameters must have a valid connection.");
    }
}

TEST(AcquisitionsParameters, ValuesFromTheServer) {
    TFakeParameterSource source;
    ArriveAll(source);
    TAcquisitionsParameters a(&source);
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_TRUE(a.IsParameter47Set());
    EXPECT_EQ(a.GetDistributionMode(), 1);
    EXPECT_EQ(a.GetParameter10062(), 1);
    EXPECT_EQ(a.GetVarianceLimit(), 250);
    EXPECT_EQ(a.GetVarianceCheck(), 1);
    EXPECT_EQ(a.GetVarianceOverride(), 0);

    // key tables: first equal row wins; a row that cannot be read is passed over
    EXPECT_EQ(a.GetMappedValue10056(3), 1);
    // A missing key and a key mapped to 0 both read as 0, so a caller cannot tell them apart by
    // the result: key 4 is in this table with the value 0, key 9 is not in it.
    EXPECT_EQ(a.GetMappedValue10056(9), 0);
    EXPECT_EQ(a.GetMappedValue10058(7), 2);
    EXPECT_EQ(a.GetMappedValue10058(8), 0);
    EXPECT_TRUE(a.GetMappedFlag10064(3));
    EXPECT_FALSE(a.GetMappedFlag10064(4));
    EXPECT_FALSE(a.GetMappedFlag10064(5));

    // groups
    EXPECT_EQ(a.GetGroupCode(0), 10);
    EXPECT_EQ(a.GetGroupCode(2), -1);  // not an integer
    EXPECT_EQ(a.GetGroupCode(9), -1);
    EXPECT_EQ(a.GetGroupName(20), "Serials");
    EXPECT_EQ(a.GetGroupName(30), "");
    EXPECT_EQ(a.GetGroupMemberCount(0), 3);
    // Members start at cell 4, and row 2 has only two cells, so the count is 0 and not negative.
    EXPECT_EQ(a.GetGroupMemberCount(2), 0);
    EXPECT_EQ(a.GetGroupMemberCount(9), 0);
    EXPECT_EQ(a.GetGroupMember(0, 1), 200);
    // Row 0 has three members, so index 3 is the first one past the end.
    EXPECT_EQ(a.GetGroupMember(0, 3), -1);
    EXPECT_EQ(a.GetGroupMember(0, -1), -1);
    // Location 100 stands in cells 4 and 6 of the first row, hence the name twice. The address
    // accessor further down reads the same row and gives the name once.
    EXPECT_EQ(a.GetGroupNamesFor(100), (Strings{"Books", "Books"}));
    EXPECT_EQ(a.GetGroupNamesFor(200), (Strings{"Books", "Serials"}));
    EXPECT_TRUE(a.GetGroupNamesFor(300).empty());
    EXPECT_EQ(a.GetGroupCodeByName("Serials"), 20);
    EXPECT_EQ(a.GetGroupCodeByName("Maps"), -1);
    // A row whose code cannot be read still contributes its name, so the three names stay in step
    // with the three rows.
    EXPECT_EQ(a.GetGroupNames()->ToVector(), (Strings{"Books", "Serials", "Broken"}));

    // the same rows as addresses: each address once per location it serves
    EXPECT_EQ(a.GetAddressId(1), 20);
    EXPECT_EQ(a.GetAddressId(2), -1);
    EXPECT_EQ(a.GetAddressName(10), "Books");
    EXPECT_EQ(a.GetAddressName(99), "");
    EXPECT_EQ(a.GetAddressIdByName("Serials"), 20);
    EXPECT_EQ(a.GetAddressIdByName("Maps"), -1);
    EXPECT_EQ(a.GetAddressNamesForLocation(100), (Strings{"Books"}));
    EXPECT_EQ(a.GetAddressNamesForLocation(200), (Strings{"Books", "Serials"}));
    EXPECT_TRUE(a.GetAddressNamesForLocation(1).empty());  // the enabled flag is no location

    // distribution lists
    EXPECT_EQ(a.IndexOfListCode(6), 1);
    EXPECT_EQ(a.IndexOfListCode(7), -1);
    EXPECT_EQ(a.GetListName(5), "Branches");
    EXPECT_EQ(a.GetListCode(1), 6);
    EXPECT_EQ(a.GetListCell3(0), 3);
    // Row 1 has two cells, so cell 3 does not exist. The -1 differs from a stored 0.
    EXPECT_EQ(a.GetListCell3(1), -1);
    EXPECT_EQ(a.GetListCodeByName("Empty"), 6);
    EXPECT_EQ(a.GetListNames()->GetCount(), 2);
    EXPECT_EQ(a.GetSubCount(0), 2);
    EXPECT_EQ(a.GetSubCount(1), 0);
    // The second entry is found by its code even though its name cell is not a text.
    EXPECT_EQ(a.IndexOfSubCode(0, 2), 1);
    EXPECT_EQ(a.IndexOfSubCode(0, 3), -1);
    EXPECT_EQ(a.GetSubCode(0, 0), 1);
    EXPECT_EQ(a.GetSubCode(0, 5), -1);
    EXPECT_EQ(a.GetSubName(0, 0), "North");
    EXPECT_EQ(a.GetSubName(0, 1), "");  // not a text
    EXPECT_EQ(a.GetSub6Count(0), 1);
    EXPECT_EQ(a.GetSub6Cell(0, 0, 0), 11);
    EXPECT_EQ(a.GetSub6Cell(0, 0, 2), 12);
    EXPECT_EQ(a.GetSub6Cell(0, 0, 3), 13);
    // Cell 1 does hold an integer, 0, in this entry. The answer is still -1 because only cells 0,
    // 2 and 3 are served.
    EXPECT_EQ(a.GetSub6Cell(0, 0, 1), -1);
    EXPECT_EQ(a.GetSub6Cell(0, 1, 0), -1);

    // categories
    EXPECT_EQ(a.IndexOfCategory(2), 1);
    EXPECT_EQ(a.GetCategoryName(1), "Fiction");
    EXPECT_EQ(a.GetCategoryName(3), "");
    EXPECT_EQ(a.GetCategoryCode(1), 2);
    EXPECT_TRUE(a.GetCategoryFlag(0));
    EXPECT_FALSE(a.GetCategoryFlag(1));
    EXPECT_EQ(a.GetCategoryNames()->ToVector(), (Strings{"Fiction", "Reference"}));
}

TEST(AcquisitionsParameters, DefaultsWithoutParameters) {
    TFakeParameterSource source;
    TAcquisitionsParameters a(&source);
    EXPECT_FALSE(a.IsParameter47Set());
    EXPECT_EQ(a.GetDistributionMode(), 0);
    EXPECT_EQ(a.GetParameter10062(), 0);
    // The variance accessors answer -1 for an absent parameter where the mode accessors above
    // answer 0, which keeps a missing switch distinct from one set to 0.
    EXPECT_EQ(a.GetVarianceLimit(), -1);
    EXPECT_EQ(a.GetVarianceCheck(), -1);
    EXPECT_EQ(a.GetVarianceOverride(), -1);
    EXPECT_EQ(a.GetMappedValue10056(1), 0);
    EXPECT_EQ(a.GetMappedValue10058(1), 0);
    EXPECT_FALSE(a.GetMappedFlag10064(1));
    EXPECT_EQ(a.GetGroupCode(0), -1);
    EXPECT_EQ(a.GetGroupName(1), "");
    EXPECT_EQ(a.GetGroupMemberCount(0), 0);
    EXPECT_TRUE(a.GetGroupNamesFor(1).empty());
    EXPECT_EQ(a.GetGroupCodeByName("Books"), -1);
    // A loaded set with no parameters gives an empty list object here, not a null pointer.
    EXPECT_EQ(a.GetGroupNames()->GetCount(), 0);
    EXPECT_EQ(a.IndexOfListCode(1), -1);
    EXPECT_EQ(a.GetListName(1), "");
    EXPECT_EQ(a.GetSubCount(0), 0);
    EXPECT_EQ(a.GetSub6Count(0), 0);
    EXPECT_EQ(a.GetCategoryCode(0), -1);
    EXPECT_FALSE(a.GetCategoryFlag(0));
    EXPECT_EQ(a.GetCategoryNames()->GetCount(), 0);
}

TEST(AcquisitionsParameters, VarianceRowsMayBeOneCellLists) {
    TFakeParameterSource source;
    source.Arrive(pkAcquisitions, {Nested(10053, {TItem{500}, TItem{1}, TItem{"yes"}})});
    TAcquisitionsParameters a(&source);
    // A row may be a bare value, as in the shared data, or a list holding that value in cell 0;
    // both read the same.
    EXPECT_EQ(a.GetVarianceLimit(), 500);
    EXPECT_EQ(a.GetVarianceCheck(), 1);
    EXPECT_EQ(a.GetVarianceOverride(), -1);
}

TEST(AcquisitionsParameters, FixedListsAndTheirMessages) {
    TFakeParameterSource source;
    TAcquisitionsParameters a(&source);
    // With no message lookup set, the key itself is the text.
    EXPECT_EQ(a.GetOrderTypeName(5), "MultiVolume");
    EXPECT_EQ(a.GetOrderTypeName(6), "");
    EXPECT_EQ(a.GetOrderTypeName(-1), "");
    EXPECT_EQ(a.GetPaymentTypeName(2), "Deposit");
    // Code 2 gives "Deposit" by name, but position 2 of the list holds "Donation", so a list entry
    // cannot stand in for the name of that code.
    EXPECT_EQ(a.GetPaymentTypeNames()[2], "Donation");
    EXPECT_EQ(a.GetTransmissionMethodName(3), "EDIPrint");
    EXPECT_EQ(a.GetTransmissionMethodName(4), "");

    std::vector<std::pair<std::string, std::string>> asked;
    // Joining section and key in the answer lets the expected texts check both at once. The
    // payment names were already read before the lookup was set, so the second reading also shows
    // that texts are not kept from the first.
    a.SetMessageLookup([&](const std::string& section, const std::string& key) {
        asked.emplace_back(section, key);
        return section + "/" + key;
    });
    EXPECT_EQ(a.GetOrderTypeNames(),
              (Strings{"TAcquisitionsParameters/Monograph", "TAcquisitionsParameters/Serial",
                       "TAcquisitionsParameters/StandingOrder", "TAcquisitionsParameters/MonographicSet",
                       "TAcquisitionsParameters/PlannedOrder", "NewMessages/MultiVolume"}));
    EXPECT_EQ(a.GetPaymentTypeNames(),
              (Strings{"TAcquisitionsParameters/Standard", "TAcquisitionsParameters/Prepaid", "NewMessages/Donation",
                       "NewMessages/PrepaidSpecial", "NewMessages/VendorDeposit"}));
    struct Case {
        int32_t code;
        const char* payment;
        const char* transmission;
    } cases[] = {
        {0, "TAcquisitionsParameters/Standard", "TAcquisitionsParameters/Print"},
        {1, "TAcquisitionsParameters/Prepaid", "TAcquisitionsParameters/Email"},
        {2, "TAcquisitionsParameters/Deposit", "TAcquisitionsParameters/EDI"},
        {3, "NewMessages/PrepaidSpecial", "TAcquisitionsParameters/EDIPrint"},
        {4, "NewMessages/VendorDeposit", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.GetPaymentTypeName(c.code), c.payment) << c.code;
        EXPECT_EQ(a.GetTransmissionMethodName(c.code), c.transmission) << c.code;
    }
    // The range runs one past both ends of the order types 0 to 5. Types 0 and 5 are neither
    // continuation nor serial.
    for (int32_t code = -1; code <= 6; ++code) {
        EXPECT_EQ(TAcquisitionsParameters::IsContinuationOrderType(code), code >= 2 && code <= 4) << code;
        EXPECT_EQ(TAcquisitionsParameters::IsSerialOrderType(code), code == 1) << code;
    }
}

TEST(AcquisitionsParameters, ValueLists) {
    TFakeParameterSource source;
    TAcquisitionsParameters a(&source);
    EXPECT_EQ(a.GetValueList(0), (TCodedNames{{"Approver", 1}}));
    EXPECT_EQ(a.GetValueList(2).size(), 6u);
    EXPECT_EQ(a.GetValueList(3), (TCodedNames{{"Credit", 1}, {"Check", 2}}));
    EXPECT_EQ(&a.GetValueList(1), &a.GetValueList(1));  // kept by the set
    EXPECT_EQ(a.GetValueCode(2, "   "), -1);
    EXPECT_EQ(a.GetValueCode(2, ""), -1);
    EXPECT_EQ(a.GetValueCode(2, "X12"), 5);
    // The text is matched without regard to case.
    EXPECT_EQ(a.GetValueCode(2, "x12"), 5);
    EXPECT_EQ(a.GetValueCode(2, " X12"), -1);  // not trimmed for the lookup
    EXPECT_EQ(a.GetValueCode(1, "X12"), -1);
    EXPECT_EQ(a.GetValueText(2, 6), "No Method Specified");
    EXPECT_EQ(a.GetValueText(2, 7), "");
    // Codes here start at 1 and positions at 0, so code 3 is at position 2.
    EXPECT_EQ(a.IndexOfValueCode(1, 3), 2);
    EXPECT_EQ(a.IndexOfValueCode(1, 9), -1);
    EXPECT_EQ(a.GetFirstValueCode(1), 1);
    EXPECT_EQ(a.GetFirstValueCode(4), -1);
    EXPECT_TRUE(a.GetValueList(9).empty());
    // a slot that does not exist: the lookups answer as for a missing entry
    EXPECT_THROW(a.GetValueList(10), ERangeError);
    EXPECT_EQ(a.GetValueText(10, 1), "");
    EXPECT_EQ(a.GetValueCode(-1, "Fax"), -1);
    EXPECT_EQ(a.IndexOfValueCode(10, 1), -1);
    EXPECT_EQ(a.GetFirstValueCode(10), -1);
}

TEST(AcquisitionsParameters, ReloadUnloadsBeforeTheRequestAndLoadsTheReply) {
    TFakeParameterSource source;
    ArriveAll(source);
    TAcquisitionsParameters a(&source);
    EXPECT_EQ(a.GetDistributionMode(), 1);
    EXPECT_EQ(a.GetMappedValue10056(3), 1);

    bool checked = false;
    source.BeforeReply = [&](int kind, const std::vector<int32_t>&) {
        EXPECT_EQ(kind, pkAcquisitions);
        EXPECT_FALSE(a.IsLoaded());
        // The hook runs after the unload and before the load. A use count of 2 is taken to mean
        // that no view of the set still holds the root; a view kept across the request would raise
        // it.
        for (int32_t n : {10052, 10053, 47, 10054, 10055, 10062, 10066})
            EXPECT_EQ(source.Manager.FindRoot(pkAcquisitions, n).use_count(), 2) << n;
        // The kind 0 tables are released as well, although the request asks for kind 1 only. The
        // following load takes them from the cache again.
        for (int32_t n : {10056, 10058, 10064}) EXPECT_EQ(source.Manager.FindRoot(pkGeneral, n).use_count(), 2) << n;
        checked = true;
    };
    source.Serve(pkAcquisitions, Scalar(10054, 2));
    source.Serve(pkAcquisitions, Nested(10066, {TItem{9, "Local history", 1}}));
    a.Reload();
    // The expectations inside the hook count for nothing if it is never called, so this makes sure
    // it was.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(a.IsLoaded());
    // Stops the test here on a wrong count, since the next check indexes the first request.
    ASSERT_EQ(source.Requests.size(), 1u);
    // The comparison includes the order of the numbers, so adding, dropping or moving a requested
    // parameter means changing this list too.
    EXPECT_EQ(source.Requests[0].second,
              (std::vector<int32_t>{10051, 10050, 5000, 10003, 10006, 10008, 10009, 47, 10012, 10013, 10014, 10052,
                                    10053, 10054, 10055, 10057, 10059, 10060, 10061, 10062, 10066}));
    EXPECT_EQ(a.GetDistributionMode(), 2);
    // The reply replaces the whole parameter: the two earlier categories are gone, and the name
    // list is built anew from the new rows.
    EXPECT_EQ(a.GetCategoryNames()->ToVector(), (Strings{"Local history"}));
    EXPECT_EQ(a.GetVarianceLimit(), 250);  // not in the reply: the cached value stays
    EXPECT_EQ(a.GetMappedValue10056(3), 1);
}

TEST(AcquisitionsParameters, SingleRequestsLeaveTheViewsAlone) {
    TFakeParameterSource source;
    ArriveAll(source);
    TAcquisitionsParameters a(&source);
    // Unlike a reload, a single request leaves the set loaded while it is under way.
    source.BeforeReply = [&](int, const std::vector<int32_t>&) { EXPECT_TRUE(a.IsLoaded()); };
    a.RequestVendors();
    a.RequestAccounts();
    ASSERT_EQ(source.Requests.size(), 2u);
    EXPECT_EQ(source.Requests[0], (std::pair<int, std::vector<int32_t>>{pkAcquisitions, {10050}}));
    EXPECT_EQ(source.Requests[1], (std::pair<int, std::vector<int32_t>>{pkAcquisitions, {10051}}));
    EXPECT_EQ(a.GetDistributionMode(), 1);
}

TEST(AcquisitionsParameters, AccessorsAfterUnloadAnswerDefaults) {
    TFakeParameterSource source;
    ArriveAll(source);
    TAcquisitionsParameters a(&source);
    a.Unload();
    EXPECT_EQ(a.GetDistributionMode(), 0);
    // After an unload the name list is a null pointer, so a caller that may run then has to check
    // before using it.
    EXPECT_EQ(a.GetGroupNames(), nullptr);
    EXPECT_EQ(a.GetListName(5), "");
    // The fixed value lists do not come from parameters and answer the same in either state.
    EXPECT_EQ(a.GetValueCode(2, "X12"), 5);
    // the accessors that load first
    EXPECT_EQ(a.GetGroupCodeByName("Books"), 10);
    EXPECT_TRUE(a.IsLoaded());
}

}  // namespace
}  // namespace halvex
