// Binding slips from fixture titles: names from the binding tables, notes
// joined without a leading separator, participants per copy location, the
// spine label's issues, and one print job through the slip template.
#include "client/acqz/binding/binding_slip.h"

#include <gtest/gtest.h>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_records.h"
#include "client/output/formatters/print_device_test_support.h"
#include "client/organisation/reference_list_test_support.h"

namespace halvex {
namespace {

using namespace testing_parameters;

// One bound copy as a test writes it down: where it is, the text of its issues and its note sheets
// in order.
struct TSlipCopy {
    int32_t Location;
    const char* Issues;
    std::vector<const char*> Notes;
};

// Written out again instead of shared with the slip code, so that a change to the rule there shows
// up here. Being a std::string, it can be added to the literals in the cases below.
const std::string kRule = " _____________________________________";

// Supplies the names the slips look up and builds titles to make slips from. The tables know
// locations 10000 and 20000, types 1 and 2 and attributes 7 and 8; the tests use ids outside these
// to see how an unnamed one is printed.
class BindingSlipTest : public organisation_test::TReferenceListTest {
protected:
    void SetUp() override
    {
        TReferenceListTest::SetUp();
        Connection.General({Nested(2, {TItem{10000, "Main", "MAIN", 1, 1, 1, 0, 0, "", "", 1, 0, "MN", 1},
                                       TItem{20000, "County", "CTY", 1, 1, 2, 0, 0, "", "", 1, 0, "CO", 0}}),
                            Nested(kBindingTypesParameter, {TItem{1, "Buckram", 0, 1, 0}, TItem{2, "Leather", 0, 0, 1}}),
                            Nested(kBindingAttributesParameter, {TItem{7, "Note Sheet", 0}, TItem{8, "Map Pocket", 0}})});
    }
    // Appends a new title to list_ and returns a reference to it, so the title lives as long as
    // the fixture and several can exist side by side. Rows become bound copies in the order given.
    TQelBindingTitleRecord& Title(const char* name, const char* remarks, const std::vector<TSlipCopy>& rows)
    {
        auto titles = list_.GetTitles();
        titles->Append();
        TQelBindingTitleRecord& title = *titles->Current();
        title.SetTitle(name);
        title.SetRemarks(remarks);
        title.SetLCCN("sn 90-1");
        title.SetCallNumber("QA76");
        title.SetQelBindingType(1);
        // Type 99 is not in the table, so the slip is expected to show the number.
        title.SetParticipantBindingType(99);
        // Id 55 has no name either, and comes last to show that it is joined like the others.
        for (const int32_t id : {7, 8, 55}) {
            auto it = title.GetQelAttributes();
            it->Append();
            it->SetAttribute(id);
        }
        auto copies = title.GetBoundCopies();
        for (const TSlipCopy& row : rows) {
            copies->Append();
            TQelBoundCopyRecord& copy = *copies->Current();
            copy.SetLocation(row.Location);
            copy.SetIssues(row.Issues);
            copy.SetCopyStatus(4);  // at the binder: nobody asks the server for issues
            auto notes = copy.GetNoteSheets();
            for (const char* note : row.Notes) {
                notes->Append();
                notes->SetNote(note);
            }
        }
        return title;
    }

private:
    // Owns every title that Title returns a reference to.
    TQelBindingListRecord list_;
};

// Three copies at two locations: the empty note leaves no stray comma, and County comes before
// Main because its copy is met first, not by id or name.
TEST_F(BindingSlipTest, FieldsNotesAndParticipants)
{
    TQelBindingSlip slip(Title("Journal", "", {{20000, "", {"torn", ""}}, {10000, "", {"loose"}}, {20000, "", {}}}),
                         4);
    EXPECT_EQ(slip.GetLineNumberText(), "4");
    EXPECT_EQ(slip.GetControlNumber(), "sn 90-1");
    EXPECT_EQ(slip.GetCallNumber(), "QA76");
    EXPECT_EQ(slip.GetQelBindingType(), "Buckram");
    EXPECT_EQ(slip.GetParticipantBindingType(), "99");
    EXPECT_EQ(slip.GetQelAttributes(), "Note Sheet; Map Pocket; 55");
    EXPECT_EQ(slip.GetParticipantAttributes(), "");
    // Every copy counts, whichever side its location is on.
    EXPECT_EQ(slip.GetParticipantSummaryText(), "County (2); Main (1); ");
    EXPECT_EQ(slip.GetNotes(), "torn, loose");
}

// Location 31234 is missing from the table, so its id takes the place of the name, while the
// remark and the note are joined by a comma.
TEST_F(BindingSlipTest, RemarksLeadTheNotesAndAnUnknownLocationIsNamedByItsId)
{
    TQelBindingSlip slip(Title("Journal", "Fragile", {{31234, "", {"torn"}}}), 1);
    EXPECT_EQ(slip.GetNotes(), "Fragile, torn");
    EXPECT_EQ(slip.GetParticipantSummaryText(), "31234 (1); ");
}

// Covers when an issue text is left out of the label: only when an equal text was added before.
// Being part of another text or of the title does not count.
TEST_F(BindingSlipTest, SpineLabelAddsEachIssuesTextOnce)
{
    const struct {
        const char* Name;
        const char* Title;
        std::vector<const char*> Issues;
        std::string Want;
    } cases[] = {
        {"repeated", "Journal", {"1-12", "1-12", "13-24"}, "Journal, 1-12, 13-24" + kRule},
        {"contained but different", "Journal", {"1-12", "1-1"}, "Journal, 1-12, 1-1" + kRule},
        {"found in the title", "Journal, 1-12", {"1-12"}, "Journal, 1-12, 1-12" + kRule},
        {"empty texts", "Journal", {"", "v.2"}, "Journal, v.2" + kRule},
        {"no copies", "Journal", {}, "Journal" + kRule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TSlipCopy> rows;
        // All copies share one location and have no notes, so the cases differ in title and issues
        // alone.
        for (const char* issues : c.Issues) rows.push_back({10000, issues, {}});
        TQelBindingSlip slip(Title(c.Title, "Remark", rows), 1);
        EXPECT_EQ(slip.GetSpineLabel(), c.Want);
        // With no copies there are no participants to name, but the remark still reaches the
        // notes.
        if (c.Issues.empty()) {
            EXPECT_EQ(slip.GetParticipantSummaryText(), "");
            EXPECT_EQ(slip.GetNotes(), "Remark");
        }
    }
}

TEST_F(BindingSlipTest, PrintSlipsPrintsOneJobAndNothingWithoutSlips)
{
    auto device = std::make_shared<testing_support::TRecordingPrintDevice>();
    TQelBindingSlipManager empty(nullptr, device);
    // The device is given here too, so a job started for an empty manager would be counted.
    empty.PrintSlips();
    EXPECT_EQ(device->Jobs, 0);

    TQelBindingSlipManager manager(nullptr, device);
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(manager.AddSlip(Title(("Journal " + std::to_string(line)).c_str(), "", {{20000, "1-12", {}}}), line),
                  line - 1);
    manager.PrintSlips();
    EXPECT_EQ(device->Jobs, 1);
    const std::vector<std::string> printed = device->Texts();
    // Counts printed texts holding both the title and the issue, which shows that all three slips
    // went into the one job.
    int labels = 0;
    for (const std::string& text : printed)
        if (text.find("Journal ") != std::string::npos && text.find(", 1-12") != std::string::npos) ++labels;
    EXPECT_EQ(labels, 3) << ::testing::PrintToString(printed);
}

}  // namespace
}  // namespace halvex
