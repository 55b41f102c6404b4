#include "client/parameters/parameter_retriever.h"

#include "client/parameters/current_connection_test_util.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TItem;

class ParameterRetrieverTest : public testing_parameters::TCurrentConnectionTest {};

std::vector<std::string> Codes(const IParameterRetriever& r) {
    std::vector<std::string> out;
    r.GetCodes(out);
    return out;
}

std::vector<std::string> Descriptions(const IParameterRetriever& r) {
    std::vector<std::string> out;
    r.GetDescriptions(out);
    return out;
}

TEST_F(ParameterRetrieverTest, ThreeRowsGiveFourEntriesTheLastBlank) {
    Connection.General({Nested(77, {TItem{"C1", "Chemistry"}, TItem{"C2", "Physics"}, TItem{3, "Art"}})});
    const TParameterRetriever retriever("302c");
    EXPECT_EQ(Codes(retriever), (std::vector<std::string>{"C1", "C2", "3", ""}));
    EXPECT_EQ(Descriptions(retriever), (std::vector<std::string>{"Chemistry", "Physics", "Art", ""}));
    EXPECT_EQ(retriever.GetEntries().back()->GetIndex(), 3);
    EXPECT_EQ(retriever.GetDescription("C2"), "Physics");
    EXPECT_EQ(retriever.GetDescription("C9"), "C9");
    EXPECT_EQ(retriever.GetCode("Art"), "3");
    EXPECT_EQ(retriever.GetCode("Music"), "Music");
    EXPECT_EQ(retriever.GetIndex("Physics"), 1);
    EXPECT_EQ(retriever.GetIndex("Music"), -1);
}

TEST_F(ParameterRetrieverTest, SubfieldTagsChooseTheirParameters) {
    Connection.General({Nested(13, {TItem{"ST", "Student"}}), Nested(164, {TItem{"A", "a"}}),
                        Nested(76, {TItem{"K", "College"}})});
    Connection.Source.Arrive(pkAcquisitions, {Nested(10065, {TItem{"Q", "Acq"}})});
    EXPECT_EQ(Codes(TParameterRetriever("030a")), (std::vector<std::string>{"ST", ""}));
    EXPECT_EQ(Codes(TParameterRetriever("997a")), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(Codes(TParameterRetriever("998Pf")), (std::vector<std::string>{"Q", ""}));
    EXPECT_TRUE(Codes(TParameterRetriever("245a")).empty());
    EXPECT_EQ(Codes(TParameterRetriever(76, true)), (std::vector<std::string>{"K", ""}));
    EXPECT_TRUE(Codes(TParameterRetriever(76, false)).empty());
    Connected = false;
    EXPECT_TRUE(Codes(TParameterRetriever("030a")).empty());
}

TEST_F(ParameterRetrieverTest, AlternativeValuesKeepOnlyTheirPrefix) {
    Connection.General({Nested(81, {TItem{"AFFSTAFF", "Staff"}, TItem{"INSMAIN", "Main campus"},
                                    TItem{"AFFSTU", "  Student  "}}),
                        Nested(82, {TItem{"M1", " Maths "}})});
    const auto affiliations = TAltControlledValueParameterRetriever::CreateAffiliations();
    EXPECT_EQ(Codes(*affiliations), (std::vector<std::string>{"STAFF", "STU"}));
    EXPECT_EQ(Descriptions(*affiliations), (std::vector<std::string>{"Staff", "Student"}));
    EXPECT_EQ(affiliations->GetEntries()[1]->GetIndex(), 1);
    EXPECT_EQ(Codes(TAltControlledValueParameterRetriever("302b")), (std::vector<std::string>{"MAIN"}));
    EXPECT_TRUE(Codes(TAltControlledValueParameterRetriever("302e")).empty());
    // Without a prefix every row is kept, trimmed, with the blank entry.
    const TAltControlledValueParameterRetriever majors("302g");
    EXPECT_EQ(Codes(majors), (std::vector<std::string>{"M1", ""}));
    EXPECT_EQ(Descriptions(majors), (std::vector<std::string>{"Maths", ""}));
    EXPECT_TRUE(Codes(TAltControlledValueParameterRetriever("302c")).empty());
    EXPECT_TRUE(IsAltControlledValueTag("302i"));
    EXPECT_FALSE(IsAltControlledValueTag("302c"));
}

}  // namespace
}  // namespace halvex
