// The record editors the program installs: archive records to the level
// windows, everything else to the editors joined to them.

#include "client/cat/kamsy/kamsy_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_test_support.h"

namespace halvex {
namespace {

// The patron editors as the join sees them.
class TRecordingEditors : public IRecordEditors {
public:
    void ShowPatronEditor(TPartialPtr<TMARCRec> record, int mode) override
    {
        Calls.push_back("patron " + std::to_string(mode) + (record ? " record" : ""));
    }
    bool EditArchiveRecord(TPartialPtr<TMARCRec>&) override
    {
        Calls.push_back("archive");
        return false;
    }
    void AddInstitution(TMARCRec&) override { Calls.push_back("institution"); }
    std::vector<std::string> Calls;
};

TEST(JoinedRecordEditors, ArchiveRecordsGoToTheLevelsAndTheRestToTheOthers)
{
    auto others = std::make_shared<TRecordingEditors>();
    auto levels = MakeKamsyLevelRegistry();
    int accessions = 0;
    levels->SetEditOpener(TKamsyLevel::Accession, [&](TPartialPtr<TMARCRec>) { ++accessions; });
    auto joined = JoinArchiveRecordEditors(others, levels);

    auto accession = kamsy_test::MakeRecord("00000ngm  22000005a 4500", {"351    $cAccession level."});
    EXPECT_TRUE(joined->EditArchiveRecord(accession));
    EXPECT_EQ(accessions, 1);
    EXPECT_TRUE(others->Calls.empty());

    // No window of the level: the others are asked, then the MARC editor.
    levels->SetEditOpener(TKamsyLevel::Title, nullptr);
    auto title = kamsy_test::MakeRecord("00000ngm  22000005a 4500", {"351    $cTitle level."});
    EXPECT_FALSE(joined->EditArchiveRecord(title));
    ASSERT_NE(title, nullptr);
    joined->ShowPatronEditor(kamsy_test::MakeRecord("00000nz  a2200000n  4500", {}), 1);
    joined->AddInstitution(*title);
    EXPECT_EQ(others->Calls, (std::vector<std::string>{"archive", "patron 1 record", "institution"}));

    // Without others the patron calls go nowhere.
    auto alone = JoinArchiveRecordEditors(nullptr, levels);
    alone->ShowPatronEditor(nullptr, 0);
    EXPECT_FALSE(alone->EditArchiveRecord(title));
}

}  // namespace
}  // namespace halvex
