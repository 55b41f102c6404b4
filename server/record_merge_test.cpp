#include "server/record_merge.h"

#include <gtest/gtest.h>

#include <string>

namespace halvex::server {
namespace {

// "tag:indicators:$a" of every field, one blank between.
std::string Shown(const TIsoRecord& record)
{
    std::string shown;
    for (const TIsoField& field : record.Fields) {
        if (!shown.empty()) shown += ' ';
        const size_t a = field.Data.find("\x1f" "a");
        const size_t end = a == std::string::npos ? a : field.Data.find('\x1f', a + 2);
        shown += field.Tag + ":" + field.Data.substr(0, 2) + ":" +
                 (a == std::string::npos ? "" : field.Data.substr(a + 2, end == std::string::npos ? end : end - a - 2));
    }
    return shown;
}

TIsoRecord Record(char level, const std::string& title, const std::string& note, const std::string& subject)
{
    return TIsoRecord{std::string("00000nam a2200000") + level + "a 4500",
                      {{"020", DataField("  ", {{'a', "0839108826"}})},
                       {"245", DataField("10", {{'a', title}})},
                       {"500", DataField("  ", {{'a', note}})},
                       {"650", DataField(" 0", {{'a', "Shared"}})},
                       {"650", DataField(" 0", {{'a', subject}})},
                       {"650", DataField(" 7", {{'a', subject + " local"}})}}};
}

TEST(RecordMerge, EachRuleKeepsTheFieldsItsCodeSays)
{
    // Held: full level; incoming: minimal level (leader/17 7).
    const TIsoRecord held = Record(' ', "Held", "held note", "Old");
    const TIsoRecord incoming = Record('7', "New", "new note", "New");
    const struct {
        const char* Rules;
        const char* Merged;
    } cases[] = {
        {"/E", "020:  :0839108826 245:10:Held 500:  :held note 650: 0:Shared 650: 0:Old 650: 7:Old local"},
        {"/I", "020:  :0839108826 245:10:New 500:  :new note 650: 0:Shared 650: 0:New 650: 7:New local"},
        {"T245/I/E", "020:  :0839108826 245:10:New 500:  :held note 650: 0:Shared 650: 0:Old 650: 7:Old local"},
        // Both, the incoming record's first; the other rule's code stands for the rest.
        {"T500/bIE/I", "020:  :0839108826 245:10:New 500:  :new note 500:  :held note 650: 0:Shared 650: 0:New 650: 7:New local"},
        {"T500/bEI/I", "020:  :0839108826 245:10:New 500:  :held note 500:  :new note 650: 0:Shared 650: 0:New 650: 7:New local"},
        // One record's, and the other's that it does not hold with the same data.
        {"T650/1IE/E", "020:  :0839108826 245:10:Held 500:  :held note 650: 0:Shared 650: 0:New 650: 7:New local 650: 0:Old 650: 7:Old local"},
        {"T650/1EI/E", "020:  :0839108826 245:10:Held 500:  :held note 650: 0:Shared 650: 0:Old 650: 7:Old local 650: 0:New 650: 7:New local"},
        {"T500/D/E", "020:  :0839108826 245:10:Held 650: 0:Shared 650: 0:Old 650: 7:Old local"},
        // A tag range with an indicator range: only 6XX with second indicator 7 from the incoming record.
        {"T600-699_s7/I/E", "020:  :0839108826 245:10:Held 500:  :held note 650: 0:Shared 650: 0:Old 650: 7:New local"},
        {"T600-699_f -1_s0/D/E", "020:  :0839108826 245:10:Held 500:  :held note 650: 7:Old local"},
        // The first rule a field meets decides.
        {"T245/I/T200-299/D/E", "020:  :0839108826 245:10:New 500:  :held note 650: 0:Shared 650: 0:Old 650: 7:Old local"},
        // The stronger level is the held record's, the weaker the incoming one's.
        {"T245/S/E", "020:  :0839108826 245:10:Held 500:  :held note 650: 0:Shared 650: 0:Old 650: 7:Old local"},
        {"T245/W/E", "020:  :0839108826 245:10:New 500:  :held note 650: 0:Shared 650: 0:Old 650: 7:Old local"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(MergeRecords(held, incoming, c.Rules)), c.Merged) << c.Rules;
}

TEST(RecordMerge, EqualLevelsGoToTheRecordTheCodeNamesAndTheLeaderIsTheHeldOne)
{
    const TIsoRecord held = Record('5', "Held", "held note", "Old");
    TIsoRecord incoming = Record('5', "New", "new note", "New");
    incoming.Leader[5] = 'c';
    const std::pair<const char*, const char*> cases[] = {
        {"T245/SE/E", "Held"}, {"T245/SI/E", "New"}, {"T245/WE/E", "Held"}, {"T245/WI/E", "New"}};
    for (const auto& [rules, title] : cases) {
        const TIsoRecord merged = MergeRecords(held, incoming, rules);
        EXPECT_EQ(merged.Subfield("245", 'a'), title) << rules;
        EXPECT_EQ(merged.Leader, held.Leader) << rules;
    }
}

}  // namespace
}  // namespace halvex::server
