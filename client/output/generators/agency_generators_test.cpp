// The agency request lists on fixture rows: the heading line alone for an
// empty list, the last column to 120, dates without their time, no location
// name without a connection, and an abort that stops before the next row.

#include "client/output/generators/agency_generators.h"

#include <gtest/gtest.h>

#include "client/output/generators/circ_output_test_support.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using output_test::TPlacingFormatter;

// Fixture row whose fields are constant except for the title, so tests that need several rows can
// tell them apart by that column alone.
class TFixtureAgencyRow : public IAgencyRequestManageRow {
public:
    explicit TFixtureAgencyRow(std::string title) : title_(std::move(title)) {}
    // The number is nonzero, yet the tests expect an empty first cell: they pass a null
    // connection, and the name of a location can be looked up only through one.
    int GetRequestingLocation() const override { return 10001; }
    std::string GetCallNumber() const override { return "823 AUS"; }
    std::string GetAuthor() const override { return "Austen, Jane"; }
    std::string GetTitle() const override { return title_; }
    int GetNumberRequested() const override { return 3; }
    int GetNumberSent() const override { return 1; }
    // Both dates carry a time of day on purpose, 9:30 here and 17:00 below. With midnight values
    // the list could print the time and the date-only check would not notice the difference.
    TDateTime GetRequestDate() const override { return EncodeDateTime(2026, 12, 1, 9, 30, 0, 0); }
    TDateTime GetExpireDate() const override { return EncodeDateTime(2027, 1, 15, 17, 0, 0, 0); }

private:
    std::string title_;
};

// Placed lines are written as text@left-right, joined by " | ", with "*" marking bold text. "*Call
// No.@18-26" is thus a bold heading running from 18 to 26. The data rows in the tests carry no
// "*", so bold that is left on after the headings shows up as a mismatch.
const std::string kRequestHeadings =
    "*Requesting Location@0-16 | *Call No.@18-26 | *Author@28-40 | *Title@42-58 | *No. Req.@60-66 | "
    "*No. Sent@68-76 | *Request Date@78-88 | *Expire Date@90-120";
// The pull list has seven columns against eight above and ends with the number to pull, so its
// positions differ from those of the request list.
const std::string kPullHeadings = "*Call No.@0-13 | *Author@15-28 | *Title@30-43 | *Bib Id.@45-58 | "
                                  "*Request Date@60-73 | *Expire Date@75-88 | *No. To Pull@90-120";

// Runs one generator into a fresh recording formatter and returns the placed lines. A nonzero
// stopAfter makes the formatter stop after that many lines, the heading included; the default 0
// lets the whole list through.
std::vector<std::string> PlaceAgencyList(TFormatGenerator& generator, TExportDataSet& data, int stopAfter = 0)
{
    auto formatter = std::make_shared<TPlacingFormatter>();
    formatter->StopAfterLines = stopAfter;
    // Data set and formatter must both be set before Generate, which reads its rows from the one
    // and writes to the other.
    generator.SetDataSet(&data);
    generator.SetFormatter(formatter);
    generator.Generate();
    // Checked here so that each list run through the helper also proves that Generate turned the
    // page headers on.
    EXPECT_TRUE(formatter->PrintHeaders);
    return formatter->Lines;
}

class AgencyLists : public ui::testing::TUiTest {};

TEST_F(AgencyLists, AnEmptyListPrintsTheHeadingLineOnly)
{
    const std::vector<const IAgencyRequestManageRow*> none;
    TExportCircAgencyRequestData requests(&none, nullptr, "Agency Requests");
    TCircAgencyRequestGenerator requestGenerator;
    EXPECT_EQ(PlaceAgencyList(requestGenerator, requests), std::vector<std::string>{kRequestHeadings});
    // The first case passes an empty vector, this one no vector at all. Both must end as a single
    // heading line, so a null row list counts as an empty one.
    TExportCircARPullListData pulls(nullptr, nullptr, "Agency Requests Pull List");
    TCircARPullListGenerator pullGenerator;
    EXPECT_EQ(PlaceAgencyList(pullGenerator, pulls), std::vector<std::string>{kPullHeadings});
    EXPECT_EQ(requests.GetFormatName(), "Agency Requests");
    EXPECT_EQ(pulls.GetFormatName(), "Agency Request Pull List");
}

TEST_F(AgencyLists, RowsRunToTheLastColumnAtOneHundredTwentyWithDatesAlone)
{
    const TFixtureAgencyRow emma("Emma");
    const std::vector<const IAgencyRequestManageRow*> rows{&emma};
    TExportCircAgencyRequestData requests(&rows, nullptr, "Agency Requests");
    TCircAgencyRequestGenerator requestGenerator;
    // The expected dates are built from pure dates with the same format instead of being spelled
    // out, so the comparison does not depend on the short date format in force.
    const std::string requestDate = FormatDateTime("ddddd", EncodeDate(2026, 12, 1));
    const std::string expireDate = FormatDateTime("ddddd", EncodeDate(2027, 1, 15));
    // Without a connection the requesting location stays empty.
    EXPECT_EQ(PlaceAgencyList(requestGenerator, requests),
              (std::vector<std::string>{kRequestHeadings, "@0-16 | 823 AUS@18-26 | Austen, Jane@28-40 | Emma@42-58 | "
                                                          "3@60-66 | 1@68-76 | " + requestDate + "@78-88 | " +
                                                              expireDate + "@90-120"}));

    // The three numbers differ so that mixed-up columns are caught: 1234 must land at 45-58 and 2
    // at 90-120. The request id 7 has no column, which is why it is checked through its getter.
    const TAgencyRequestPullListRecordType pull(7, 1234, "823 AUS", "Austen, Jane", "Emma", 2,
                                                EncodeDateTime(2026, 12, 1, 9, 30, 0, 0),
                                                EncodeDateTime(2027, 1, 15, 17, 0, 0, 0));
    EXPECT_EQ(pull.GetRequestID(), 7);
    const std::vector<const TAgencyRequestPullListRecordType*> pulls{&pull};
    TExportCircARPullListData list(&pulls, nullptr, "Agency Requests Pull List");
    TCircARPullListGenerator pullGenerator;
    EXPECT_EQ(PlaceAgencyList(pullGenerator, list),
              (std::vector<std::string>{kPullHeadings, "823 AUS@0-13 | Austen, Jane@15-28 | Emma@30-43 | 1234@45-58 | " +
                                                           requestDate + "@60-73 | " + expireDate + "@75-88 | 2@90-120"}));
}

TEST_F(AgencyLists, AnAbortStopsBeforeTheNextRow)
{
    const TFixtureAgencyRow first("First"), second("Second"), third("Third");
    const std::vector<const IAgencyRequestManageRow*> rows{&first, &second, &third};
    TExportCircAgencyRequestData requests(&rows, nullptr, "Agency Requests");
    TCircAgencyRequestGenerator generator;
    // The formatter stops after the heading and the first row.
    const std::vector<std::string> lines = PlaceAgencyList(generator, requests, 2);
    // An assertion that ends the test here, because the next check indexes lines[1]. Of the four
    // lines possible, the heading and three rows, two must remain.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("First@42-58"), std::string::npos);
}

}  // namespace
}  // namespace halvex
