#include "client/protocol/records/system_fields.h"

#include <gtest/gtest.h>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/records/typed_tags_test_support.h"

namespace halvex {
namespace {

using test::Layout;
using test::MakeRecord;
using SystemFields = test::TTypedTagsTest;

void MarkSaved(TMARCRec& record) {
    record.SetSavedToFile(true);
    record.SetSavedToDatabase(true);
}

TEST_F(SystemFields, EnsureHalvexTagOnAnAuthorityRecord) {
    auto record = MakeRecord('z', 'c');
    record->AppendTag("100", "1 ", "\\a Name");
    MarkSaved(*record);
    EnsureHalvexTag(*record);
    ASSERT_EQ(record->GetTagCount(), 2);
    THalvexTag* system = FindHalvexTag(*record);
    ASSERT_EQ(system, record->GetTag(1));
    EXPECT_EQ(system->GetTagNumber(), 999);
    EXPECT_EQ(system->GetRawSubfield('a', 0), "HALVEX" + std::string(11, ' ') + "c   ");
    EXPECT_EQ(system->GetIndicators(), "");
    EXPECT_TRUE(record->GetSavedToFile());
    EXPECT_TRUE(record->GetSavedToDatabase());

    EnsureHalvexTag(*record);
    EXPECT_EQ(record->GetTagCount(), 2);
    EXPECT_EQ(GetRecordBibLevel(*record), 'c');
    // The level lives in the system tag; leader/07 is not it.
    record->SetLeaderChar(8, 'x');
    EXPECT_EQ(GetRecordBibLevel(*record), 'c');
}

TEST_F(SystemFields, EnsureHalvexTagAppendsAfterLaterFields) {
    auto record = MakeRecord('a', 'm');
    record->AppendTag("245", "10", "\\a T");
    record->AppendTag("999", "  ", "\\c local");
    EnsureHalvexTag(*record);
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"245:T", "999", "999:HALVEX" + std::string(15, ' ')}));
}

TEST_F(SystemFields, SystemDataPositions) {
    THalvexTag tag(nullptr);
    tag.SetTagNumber(999);
    tag.SetMarkerText("");
    EXPECT_EQ(tag.GetMarkerText(), "");
    EXPECT_EQ(tag.GetBibLevel(), ' ');
    EXPECT_EQ(tag.GetEntityCode(), ' ');
    tag.SetMarkerText("M  ");
    EXPECT_EQ(tag.GetEntityCode(), 'M');
    tag.SetBibLevel('s');
    EXPECT_EQ(tag.GetMarkerText(), "M" + std::string(10, ' ') + "s");
    EXPECT_EQ(tag.GetBibLevel(), 's');
    // Blanks are kept at both ends.
    tag.SetMarkerText(" x ");
    EXPECT_EQ(tag.GetRawSubfield('a', 0), "HALVEX x ");

    TOvelSortTag sort(nullptr);
    sort.SetTagNumber(999);
    EXPECT_EQ(sort.GetSortOrder(), "");
    sort.SetSortOrder("245,100,650");
    EXPECT_EQ(sort.GetRawSubfield('a', 0), "OVELSORT245,100,650");
    EXPECT_EQ(sort.GetSortOrder(), "245,100,650");
}

TEST_F(SystemFields, BibLevelOfOtherRecords) {
    auto record = MakeRecord('a', 'm');
    MarkSaved(*record);
    SetRecordBibLevel(*record, 's');
    EXPECT_EQ(record->GetLeader()[7], 's');
    EXPECT_EQ(GetRecordBibLevel(*record), 's');
    EXPECT_FALSE(record->GetSavedToFile());
    EXPECT_FALSE(FindHalvexTag(*record));

    auto authority = MakeRecord('z', ' ');
    EXPECT_EQ(GetRecordBibLevel(*authority), ' ');
    SetRecordBibLevel(*authority, 'd');
    EXPECT_EQ(authority->GetLeader()[7], ' ');
    ASSERT_TRUE(FindHalvexTag(*authority));
    EXPECT_EQ(GetRecordBibLevel(*authority), 'd');
    EXPECT_FALSE(authority->GetSavedToDatabase());
}

TEST_F(SystemFields, FactoryReadsSystemFieldsFromFieldData) {
    auto record = MakeRecord('a');
    record->InsertTagFromFieldData("999", "  \x1F" "aHALVEXM          s");
    record->InsertTagFromFieldData("999", "  \x1F" "aOVELSORT245,100");
    THalvexTag* system = FindHalvexTag(*record);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetEntityCode(), 'M');
    EXPECT_EQ(system->GetBibLevel(), 's');
    auto* sort = dynamic_cast<TOvelSortTag*>(record->GetTag(1));
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->GetSortOrder(), "245,100");
    // A clone keeps both classes.
    auto copy = record->Clone();
    EXPECT_TRUE(FindHalvexTag(*copy));
    EXPECT_TRUE(dynamic_cast<TOvelSortTag*>(copy->GetTag(1)));
}

TEST_F(SystemFields, OvelFFText) {
    struct Case {
        char type, level;
        std::string system;  // system data; "-" for no system tag
        std::string latest;  // 005
        std::string load;    // 039 subfield b; "" for no 039
        std::string text;
    };
    const std::string date = "19980718022935.7";
    const Case cases[] = {
        {'a', 'm', "-", date, "", "OVELFF     980718m   0000"},
        {'a', 's', "E" + std::string(14, 'x'), date, "HLOAD1234x", "OVELFFEx   980718sxxx1234"},
        {'z', 'm', "AB" + std::string(9, ' ') + "dfgh", "", "", "OVELFFAB" + std::string(9, ' ') + "dfgh0000"},
        {'a', 'm', "-", "2001", "HLOAD12", "OVELFF     01    m   12"},
        {'a', 'm', "-", "", "OTHER1234", "OVELFF" + std::string(11, ' ') + "m   0000"},
    };
    for (const Case& c : cases) {
        auto record = MakeRecord(c.type, c.level);
        if (!c.latest.empty()) record->AppendTag("005", "", c.latest);
        if (!c.load.empty()) record->AppendTag("039", "  ", "\\b " + c.load);
        if (c.system != "-") {
            EnsureHalvexTag(*record);
            FindHalvexTag(*record)->SetMarkerText(c.system);
        }
        EXPECT_EQ(BuildOvelFFText(*record), c.text) << c.system;
    }
}

TEST_F(SystemFields, OvelFFRoundTrip) {
    auto source = MakeRecord('z', ' ');
    source->AppendTag("005", "", "20240102030405.0");
    EnsureHalvexTag(*source);
    FindHalvexTag(*source)->SetMarkerText("ME" + std::string(8, 'q') + " c123xyz");
    auto target = MakeRecord('z', ' ');
    AddOvelFFField(*source, *target);
    ASSERT_EQ(target->GetTagCount(), 1);
    EXPECT_EQ(target->GetTag(0)->GetRawSubfield('a', 0), "OVELFFME   240102c1230000");

    // Read back: only positions 1-2 and 12-15 of the system data travel.
    auto loaded = MakeRecord('z', ' ');
    loaded->AppendTag("245", "10", "\\a T");
    loaded->AppendTag("999", "  ", "\\a OVELFFxx   000000zzzz0000");  // an older one
    loaded->AppendTag("999", "  ", "\\a " + target->GetTag(0)->GetRawSubfield('a', 0));
    MarkSaved(*loaded);
    ConvertOvelFFFields(*loaded);
    ASSERT_EQ(loaded->GetTagCount(), 2);
    THalvexTag* system = FindHalvexTag(*loaded);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetMarkerText(), "ME" + std::string(9, ' ') + "c123");
    EXPECT_EQ(GetRecordBibLevel(*loaded), 'c');

    // A record that has a system tag keeps it.
    auto kept = MakeRecord('a', 'm');
    EnsureHalvexTag(*kept);
    FindHalvexTag(*kept)->SetMarkerText("K");
    kept->AppendTag("999", "  ", "\\a OVELFFME");
    ConvertOvelFFFields(*kept);
    EXPECT_EQ(Layout(*kept), (std::vector<std::string>{"999:HALVEXK"}));
}

TEST_F(SystemFields, SortAndRemovalOperations) {
    auto record = MakeRecord('a', 'm');
    record->AppendTag("245", "10", "\\a T");
    record->AppendTag("999", "  ", "\\a OVELSORT245");
    record->AppendTag("999", "  ", "\\a LOADOPT \\d 1");
    record->AppendTag("999", "  ", "\\c local");
    EnsureHalvexTag(*record);
    TOvelSortTag* sort = AddSortTag(*record);
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->GetSortOrder(), "");
    EXPECT_EQ(record->GetTag(record->GetTagCount() - 1), sort);
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"245:T", "999:LOADOPT", "999", "999:HALVEX" + std::string(15, ' '),
                                                         "999:OVELSORT"}));
    RemoveLoadOptFields(*record);
    RemoveSortFields(*record);
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"245:T", "999", "999:HALVEX" + std::string(15, ' ')}));
    RemoveSystem999Fields(*record);
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"245:T", "999"}));
}

class TFakeLoadOptions : public ILoadOptionsBuilder {
public:
    std::string BuildCommonLoadOptions(char d, int kind, bool withBlank) override {
        calls.push_back("common " + std::to_string(kind) + (withBlank ? " spaced" : ""));
        return common.empty() ? "" : std::string(1, d) + common;
    }
    std::string BuildBibLoadOptions(char d, bool) override { return Group(d, "bib"); }
    std::string BuildAuthLoadOptions(char d, bool flag, int number) override {
        calls.push_back("auth " + std::to_string(flag) + " " + std::to_string(number));
        return Group(d, "auth");
    }
    std::string BuildHoldingsLoadOptions(char d) override { return Group(d, "holdings"); }
    std::string BuildPatronLoadOptions(char d) override { return Group(d, "patron"); }

    std::string Group(char d, const std::string& name) {
        calls.push_back(name);
        return groups ? std::string(1, d) + "g " + name : "";
    }

    std::string common;
    bool groups = true;
    std::vector<std::string> calls;
};

TEST_F(SystemFields, LoadOptionsField) {
    auto builder = std::make_shared<TFakeLoadOptions>();
    SetLoadOptionsBuilder(builder);
    struct Case {
        char type;
        std::string common;
        bool groups;
        std::vector<std::string> calls;
        std::string data;  // "" for no field
    };
    const Case cases[] = {
        {'w', "", true, {"common 3 spaced"}, ""},
        {'w', "d 1", true, {"common 3 spaced"}, "$a LOADOPT $d 1"},
        {'a', "d 1", true, {"common 0 spaced", "bib"}, "$a LOADOPT $d 1 $g bib"},
        {'q', "", true, {"common 5 spaced", "bib"}, "$a LOADOPT $g bib"},
        {'z', "", true, {"common 1 spaced", "auth 1 7", "auth"}, "$a LOADOPT $g auth"},
        {'y', "", false, {"common 2 spaced", "holdings"}, ""},
        {'P', "v 2", true, {"common 4 spaced", "patron"}, "$a LOADOPT $v 2 $g patron"},
        {'l', "", true, {"common 6 spaced"}, ""},
    };
    for (const Case& c : cases) {
        builder->common = c.common;
        builder->groups = c.groups;
        builder->calls.clear();
        auto record = MakeRecord(c.type, c.type == 'l' ? 'l' : ' ');
        record->SetSubfieldDelimiter('$');
        record->AppendTag("999", "  ", "$a LOADOPT $x old");
        for (int round = 0; round < 2; ++round) SetLoadOptions(*record, true, 7);
        EXPECT_EQ(builder->calls.size(), c.calls.size() * 2) << c.type;
        builder->calls.resize(c.calls.size());
        EXPECT_EQ(builder->calls, c.calls) << c.type;
        if (c.data.empty()) {
            EXPECT_EQ(record->GetTagCount(), 0) << c.type;
            continue;
        }
        ASSERT_EQ(record->GetTagCount(), 1) << c.type;
        EXPECT_EQ(record->GetTag(0)->GetData(), c.data);
        EXPECT_EQ(record->GetTag(0)->GetIndicators(), "");
    }
    SetLoadOptionsBuilder(nullptr);
    auto record = MakeRecord('a');
    record->AppendTag("999", "  ", "\\a LOADOPT \\x old");
    SetLoadOptions(*record, false, -1);
    EXPECT_EQ(record->GetTagCount(), 0);
}

}  // namespace
}  // namespace halvex
