// The default period the demo offers a new item on reserve: from the day the
// stand-in starts for as long as its courses run, whatever the year.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/protocol/optional_fields.h"
#include "server/circulation/reserves.h"
#include "server/parameter_table.h"

namespace halvex::server {
namespace {

// The texts of row 0 of a tree parameter.
std::vector<std::string> FirstRow(const TParameterTable& parameters, int kind, int number)
{
    std::vector<std::string> texts;
    const TBERValue* value = parameters.Find(kind, number);
    if (!value || value->GetChoice() != 7) return texts;
    for (const TBERValue& row : value->GetAlternative().Items()) {
        if (row.GetChoice() != 3) continue;
        for (const TBERValue& cell : row.GetAlternative().Items())
            if (cell.GetChoice() == 2) texts.push_back(cell.GetAlternative().GetText());
        break;
    }
    return texts;
}

TEST(ReservePeriod, TheDemosDefaultPeriodRunsFromTodayForATerm)
{
    const struct {
        const char* Today;
        const char* Begin;
        const char* End;
    } cases[] = {
        {"20261230143000", "20261230", "20270429"},
        {"20261231000000", "20261231", "20270430"},
        {"20280615093000", "20280615", "20281013"},
    };
    for (const auto& c : cases) {
        TParameterTable parameters;
        parameters.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt");
        SetReserveDefaultPeriod(parameters, DateTimeStringToDateTime(c.Today, 0));
        EXPECT_EQ(FirstRow(parameters, 2, 2001), (std::vector<std::string>{c.Begin, c.End})) << c.Today;
        // One value goes to the client, not the file's and the day's.
        const TBERValue payload = parameters.Payload(2, {2001});
        EXPECT_EQ(payload[2].GetCount(), 1u) << c.Today;
    }
}

TEST(ReservePeriod, AReplacedLineKeepsTheOthersAndAProfilesOwn)
{
    TParameterTable parameters;
    parameters.LoadText("2 2001 tree [\"20260101\" \"20261231\"]\n2 2001/archive tree [\"20250101\" \"20251231\"]\n"
                        "2 2000 tree [1 10000]\n",
                        "test");
    parameters.ReplaceText("2 2001 tree [\"20270101\" \"20270331\"]\n", "today");
    EXPECT_EQ(FirstRow(parameters, 2, 2001), (std::vector<std::string>{"20270101", "20270331"}));
    ASSERT_NE(parameters.Find(2, 2001, "archive"), nullptr);
    EXPECT_NE(parameters.Find(2, 2001, "archive"), parameters.Find(2, 2001));
    EXPECT_NE(parameters.Find(2, 2000), nullptr);
    const TBERValue payload = parameters.Payload(2, {2001});
    EXPECT_EQ(payload[2].GetCount(), 1u);
}

}  // namespace
}  // namespace halvex::server
