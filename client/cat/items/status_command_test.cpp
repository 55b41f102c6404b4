// The status commands on items in memory: queue admission, add, delete and
// modify with and without only-if-latest, the report lines they leave, and
// the report file's columns.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_status_report.h"
#include "client/cat/items/status_command.h"
#include "client/protocol/records/grs1_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

constexpr TDateTime kStatusCmdEarly = 46000;
constexpr TDateTime kStatusCmdLate = 46100;

// Names by code; location 20000 belongs to an institution that knows none.
class TStatusCmdNames : public IItemStatusNames {
public:
    // The commands and the report hold this object by shared pointer, so a test can switch the
    // connection off between two calls and the next call sees it.
    bool Connected = true;
    std::map<int32_t, std::string> Names{{5701, "Missing"}, {5702, "Damaged"}, {5703, "At bindery"}};
    bool HasConnection() const override { return Connected; }
    std::string StatusName(int32_t code, int32_t location) override
    {
        // The location is tested before the code, so 5701 is "Missing" at 10000 but has no name at
        // 20000. An unknown code such as 9999 also gives the empty string.
        if (location == 20000) return {};
        const auto found = Names.find(code);
        return found == Names.end() ? std::string() : found->second;
    }
};

// Location comes last with a default, so a case can be written as a code and a date alone, and its
// status then stands at 10000.
struct TStatusCmdStatus {
    int32_t Code;
    TDateTime Date;
    int32_t Location = 10000;
};

// Builds an item whose statuses keep the order of the list, so the first entry becomes status 1.
// The tests lean on this order for first match, last status and changed position.
TPartialPtr<TItemRecord> StatusCmdItem(const std::vector<TStatusCmdStatus>& statuses, int32_t location = 10000)
{
    TItemRecord built;
    built.SetBarcode("3900100");
    built.SetLocation(location);
    for (const TStatusCmdStatus& s : statuses) {
        // One nested element per status, holding its code, its location and its date. They are
        // added straight to the element tree, so the fixture does not depend on the commands under
        // test.
        auto element = test::Element(4, 5, 1);
        element->AddElement(test::Element(4, 47, 1, ElementValue(s.Code)));
        element->AddElement(test::Element(4, 51, 1, ElementValue(s.Location)));
        element->AddElement(test::Element(4, 53, 1, ElementValue::FromDateTime(s.Date)));
        built.GetElement()->AddElement(std::move(element));
    }
    // The returned record gets its own copy of the tree, because the local record and its elements
    // go away when this function returns.
    return MakePartial<TItemRecord>(TXarTaggedElement::CreateCopy(built.GetElement()));
}

// Status positions count from 1, so the loop runs up to and including the count. An item without
// statuses gives an empty list.
std::vector<int32_t> StatusCmdCodes(const TItemRecord& item)
{
    std::vector<int32_t> codes;
    for (int i = 1; i <= item.GetStatusCount(); ++i) codes.push_back(item.GetStatus(i)->GetCode());
    return codes;
}

// Without names the builder gets a fresh, connected set. The tests that use this builder read its
// lines in memory and do not write the report, so the path need not exist.
std::shared_ptr<TItemStatusReportBuilder> StatusCmdReport(std::shared_ptr<TStatusCmdNames> names = nullptr)
{
    return std::make_shared<TItemStatusReportBuilder>(names ? names : std::make_shared<TStatusCmdNames>(),
                                                      "/nonexistent/ItemStatuses.txt");
}

TEST(StatusCommandQueue, AdmissionByStatusAndLocation)
{
    auto report = StatusCmdReport();
    auto names = std::make_shared<TStatusCmdNames>();
    const auto add = [&](int32_t code, int32_t location) -> IStatusCommandPtr {
        return std::make_shared<TAddStatusCommand>(code, location, names);
    };
    const auto del = [&](int32_t code) -> IStatusCommandPtr {
        return std::make_shared<TDeleteStatusCommand>(code, report, false);
    };
    const auto modify = [&](int32_t code, int32_t location) -> IStatusCommandPtr {
        return std::make_shared<TModifyStatusCommand>(code, report, true, location);
    };
    struct TCase {
        const char* Name;
        TStatusQueue Queue;
        int32_t Code;
        int32_t Location;
        bool Admitted;
    };
    // Two rules are crossed here. Adding 5703 at 10000 is refused although the code is new,
    // because the queued 5701 already carries 10000; the same queue admits 5702 at 10001. A delete
    // passes -1, so only its code counts: 5702 is admitted beside 5701 and 5703.
    const TCase cases[] = {
        {"empty queue", {}, 5701, 10000, true},
        {"add T at L after delete S", {del(5702)}, 5701, 10000, true},
        {"add U at L after add T at L", {add(5701, 10000)}, 5703, 10000, false},
        {"delete S twice", {del(5702)}, 5702, -1, false},
        {"modify at the location of a queued add", {add(5701, 10000)}, 5702, 10000, false},
        {"modify elsewhere", {add(5701, 10000)}, 5702, 10001, true},
        {"delete of a status queued as an add", {add(5701, 10000)}, 5701, -1, false},
        {"delete after an add elsewhere", {add(5701, 10000), modify(5703, 10001)}, 5702, -1, true},
    };
    // The queue is handed over on each call, so one constant manager serves all the cases.
    const TStatusCommandsManager manager;
    for (const TCase& c : cases) EXPECT_EQ(manager.CanQueue(c.Code, c.Queue, c.Location), c.Admitted) << c.Name;
}

TEST(StatusCommand, AddOnlyWhenAbsentAndNamedForTheItemsInstitution)
{
    auto names = std::make_shared<TStatusCmdNames>();
    struct TCase {
        const char* Name;
        int32_t Code;
        int32_t ItemLocation;
        bool Connected;
        std::vector<int32_t> After;
    };
    // Each case starts from an item that holds only 5702. In the third one the command's own
    // location, 10001, would find the name "Missing"; the add is skipped only if the name is asked
    // for the item's location, 20000.
    const TCase cases[] = {
        {"added", 5701, 10000, true, {5702, 5701}},
        {"already present", 5702, 10000, true, {5702}},
        {"no name at the item's institution", 5701, 20000, true, {5702}},
        {"unknown code", 9999, 10000, true, {5702}},
        {"no connection", 5701, 10000, false, {5702}},
    };
    for (const TCase& c : cases) {
        names->Connected = c.Connected;
        auto item = StatusCmdItem({{5702, kStatusCmdEarly}}, c.ItemLocation);
        TAddStatusCommand(c.Code, 10001, names).Execute(*item);
        EXPECT_EQ(StatusCmdCodes(*item), c.After) << c.Name;
    }
    // The last case left the connection off, and without one the add below would be skipped.
    names->Connected = true;
    auto item = StatusCmdItem({});
    TAddStatusCommand(5701, 10001, names).Execute(*item);
    ASSERT_EQ(item->GetStatusCount(), 1);
    // The new status must carry the command's location, 10001, and not the item's own, 10000.
    EXPECT_EQ(dynamic_cast<TItemSpecialStatus*>(item->GetStatus(1))->GetLocation(), 10001);
}

TEST(StatusCommand, DeleteAndModifyWithOnlyIfLatest)
{
    struct TCase {
        const char* Name;
        bool Modify;
        bool OnlyIfLatest;
        std::vector<TStatusCmdStatus> Before;
        std::vector<int32_t> After;     // codes left
        // Counted from 1 like the statuses, so 0 matches no position in the loop below and every
        // status left is then expected at 10000.
        int ChangedPosition;            // modify: the status moved to 10005; 0 none
        bool Reported;
    };
    // Only-if-latest asks that no status be dated later than the first match; an equal date does
    // not block. In the first case 5701 at position 1 shares its date with the other two, so it is
    // deleted and 5702, 5701 remain. In the second, 46100 is later than 46000, so the item stays
    // as it was and a line is reported.
    const TCase cases[] = {
        {"delete the first of equal dates", false, true,
         {{5701, kStatusCmdEarly}, {5702, kStatusCmdEarly}, {5701, kStatusCmdEarly}}, {5702, 5701}, 0, false},
        {"delete refused by a later status", false, true, {{5701, kStatusCmdEarly}, {5702, kStatusCmdLate}},
         {5701, 5702}, 0, true},
        {"delete any occurrence", false, false, {{5701, kStatusCmdEarly}, {5702, kStatusCmdLate}}, {5702}, 0, false},
        {"delete of an absent status", false, false, {{5702, kStatusCmdEarly}}, {5702}, 0, true},
        {"modify the latest", true, true, {{5702, kStatusCmdEarly}, {5701, kStatusCmdLate}}, {5702, 5701}, 2, false},
        {"modify refused by a later status", true, true, {{5701, kStatusCmdEarly}, {5702, kStatusCmdLate}},
         {5701, 5702}, 0, true},
        {"modify any occurrence", true, false, {{5701, kStatusCmdEarly}, {5702, kStatusCmdLate}}, {5701, 5702}, 1,
         false},
    };
    // A fresh report and item for each case keep the expected number of lines at 0 or 1.
    for (const TCase& c : cases) {
        auto report = StatusCmdReport();
        auto item = StatusCmdItem(c.Before);
        if (c.Modify) TModifyStatusCommand(5701, report, c.OnlyIfLatest, 10005).Execute(*item);
        else
            TDeleteStatusCommand(5701, report, c.OnlyIfLatest).Execute(*item);
        EXPECT_EQ(StatusCmdCodes(*item), c.After) << c.Name;
        // Checking every location, not just the changed one, also catches a modify that moves the
        // wrong status.
        for (int i = 1; i <= item->GetStatusCount(); ++i)
            EXPECT_EQ(dynamic_cast<TItemSpecialStatus*>(item->GetStatus(i))->GetLocation(),
                      i == c.ChangedPosition ? 10005 : 10000)
                << c.Name << " " << i;
        ASSERT_EQ(report->GetLines().size(), c.Reported ? 1u : 0u) << c.Name;
        if (c.Reported) {
            const TReportLine& line = *report->GetLines()[0];
            EXPECT_EQ(line.Action, c.Modify ? "MODIFY" : "DELETE") << c.Name;
            EXPECT_EQ(line.Status, "Missing") << c.Name;
            // The last status is the last by position. A refused command leaves the item
            // unchanged, so it can be read from the item afterwards.
            EXPECT_EQ(line.LastStatus, item->GetStatus(item->GetStatusCount())->GetText()) << c.Name;
            EXPECT_EQ(line.Barcode, "3900100") << c.Name;
        }
    }
}

TEST(StatusCommand, ReportLinesOfAnItemWithoutStatusesAndWithoutConnection)
{
    auto names = std::make_shared<TStatusCmdNames>();
    auto report = StatusCmdReport(names);
    auto item = StatusCmdItem({});
    TDeleteStatusCommand(5701, report, true).Execute(*item);
    // The report shares this object. The first line was added while connected and must still read
    // "Missing" after the switch; the second must fall back to the bare code.
    names->Connected = false;
    TModifyStatusCommand(5703, report, false, 10001).Execute(*item);
    ASSERT_EQ(report->GetLines().size(), 2u);
    EXPECT_EQ(report->GetLines()[0]->LastStatus, "Item has no statuses");
    EXPECT_EQ(report->GetLines()[0]->Status, "Missing");
    EXPECT_EQ(report->GetLines()[1]->Status, "Status Code: 5703");
}

// The file's lines without their CR: five heading lines (source, date,
// format and title, title, blank), the column headings, then the rows.
std::vector<std::string> StatusCmdFileLines(const std::string& path)
{
    // Binary mode keeps the CR on every platform; getline removes only the LF. A blank line
    // therefore arrives as a lone CR, and an empty string here means that the CR is absent.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line " << lines.size() << " ends without CR LF";
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(ItemStatusReport, ColumnsOfTheFileAndEveryLineOfTheWindowsLife)
{
    // Made before the builder, whose default path lies in the data folder that this object
    // provides, and kept until the test ends.
    testing_support::TTemporaryUserFolders folders("status-report");
    ASSERT_TRUE(folders.Made());
    auto names = std::make_shared<TStatusCmdNames>();
    TItemStatusReportBuilder builder(names);
    EXPECT_EQ(builder.GetReportPath(), folders.DataFolder() + "/ItemStatuses.txt");
    // A report without lines still writes its headings: five heading lines and the column headings
    // make six.
    builder.WriteReport();
    std::vector<std::string> lines = StatusCmdFileLines(builder.GetReportPath());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "\xEF\xBB\xBFLocal");
    // The date changes from run to run, so it is only required to be present.
    EXPECT_FALSE(lines[1].empty());
    EXPECT_EQ(lines[2], "Item Status Update Failures from Halvex Client Batch Item Editor");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    const std::string& heading = lines[5];
    // 1-based character positions 1-23, 27-56, 60-96 and 99-131.
    EXPECT_EQ(heading.substr(0, 6), "ACTION");
    EXPECT_EQ(heading.substr(26, 17), "STATUS FOR UPDATE");
    EXPECT_EQ(heading.substr(59, 16), "ITEM LAST STATUS");
    EXPECT_EQ(heading.substr(98), "ITEM BARCODE");
    // Only blanks may stand between the end of "ACTION" at offset 6 and the second column at
    // offset 26.
    EXPECT_EQ(heading.find_first_not_of(' ', 6), 26u);

    // Longer than both columns it goes into, so it must be cut to 37 characters in 60-96 and to 33
    // in 99-131 without running into the gaps.
    const std::string longText(60, 'x');
    builder.AddLine("DELETE", 5701, longText, longText, 10000);
    builder.WriteReport();
    builder.AddLine("ADD", 5702, "Damaged", "39001", 10000);
    // Eight lines are expected after three writes: six of headings and two rows. The builder keeps
    // its lines and each write replaces the file; appending would leave 6 + 7 + 8 = 21.
    builder.WriteReport();
    lines = StatusCmdFileLines(builder.GetReportPath());
    ASSERT_EQ(lines.size(), 8u);
    const std::string& first = lines[6];
    EXPECT_EQ(first.substr(0, 26), "DELETE" + std::string(20, ' '));
    EXPECT_EQ(first.substr(26, 30), "Missing" + std::string(23, ' '));
    EXPECT_EQ(first.substr(56, 3), "   ");
    EXPECT_EQ(first.substr(59, 37), std::string(37, 'x'));
    EXPECT_EQ(first.substr(96, 2), "  ");
    EXPECT_EQ(first.substr(98), std::string(33, 'x'));
    EXPECT_EQ(lines[7].substr(0, 3), "ADD");
    EXPECT_EQ(lines[7].substr(26, 7), "Damaged");
    // Reading to the end of the line also proves that no padding follows a short barcode.
    EXPECT_EQ(lines[7].substr(98), "39001");
}

TEST(ItemStatusReport, GeneratorRefusesAnotherDataSet)
{
    class TOtherData : public TExportDataSet {
    public:
        std::string GetFormatName() const override { return ""; }
        std::string GetTitle() const override { return "other"; }
        TConnection* GetConnection() const override { return nullptr; }
    } other;
    TItemStatusReportGenerator generator;
    EXPECT_FALSE(generator.SupportsDataSet(&other));
    // Outside the try block on purpose: setting a wrong data set must pass quietly, and the
    // refusal is expected from GenerateBody.
    generator.SetDataSet(&other);
    try {
        generator.GenerateBody();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid dataset type selected.  Please report this error.");
    }
}

}  // namespace
}  // namespace halvex
