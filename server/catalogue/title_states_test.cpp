// A title in a record state on the stand-in: its OPAC record carries the
// Update task package with the state, user and record in place of the plain
// record; out of its state (and for any other title) the plain record.

#include "server/catalogue/title_states.h"

#include <gtest/gtest.h>

#include "server/catalogue.h"
#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// The content of the bibliographic record element (4, 81).
const TBERValue* StateRecordContent(const TBERValue& list)
{
    for (const TBERValue& element : list.Items())
        if (element[0].GetInt() == 4 && element[1].GetAlternative().GetInt() == 81) return &element[3];
    return nullptr;
}

TEST(TitleStates, ATitleInAStateCarriesItsTaskPackageAndOtherTitlesTheirRecord)
{
    testing::TTempDir dir;
    TCatalogue catalogue((dir.Path() / "states.db").string());
    const int64_t title = AddDemoStateTitle(catalogue);
    ASSERT_GT(title, 0);
    const int64_t other = catalogue.StoreRecord(-1, catalogue.GetRecord(title));
    EXPECT_EQ(TitleRecordState(catalogue, title), 1);
    EXPECT_EQ(TitleRecordState(catalogue, other), 0);
    const auto present = [&](int64_t id, const char* set) {
        TBERValue list = OPACRecord(catalogue.GetRecord(id), catalogue.GetCopies(id), *ParseElementSetName(set));
        MarkTitleInState(catalogue, id, list);
        return list;
    };
    for (const char* set : {"B", "F"}) {
        SCOPED_TRACE(set);
        const TBERValue list = present(title, set);
        const TBERValue* content = StateRecordContent(list);
        ASSERT_NE(content, nullptr);
        ASSERT_EQ(content->GetChoice(), -8);  // EXTERNAL
        EXPECT_EQ(content->GetAlternative().GetDirectReference(), "1.2.840.10003.5.106");
        const TBERValue& package = content->GetAlternative().GetContent();
        EXPECT_EQ(package[2].GetText(), "alice");
        EXPECT_EQ(package[5].GetText(), "1");  // the state as the description
        EXPECT_EQ(StateRecordContent(present(other, set))->GetChoice(), -4);  // octets
    }
    SetTitleRecordState(catalogue, title, 0, "");
    EXPECT_EQ(TitleRecordState(catalogue, title), 0);
    EXPECT_EQ(StateRecordContent(present(title, "F"))->GetChoice(), -4);
}

}  // namespace
}  // namespace halvex::server
