// Patron Information's output: the summaries and details placed as the
// layout wants them (counted categories before the bold total, disputed and
// waived fees after it, totals in whole hundredths, columns from the view's
// widths), and the real window's Checked Out tab, whole activity, whole
// account and card against the stand-in's desk as golden text.

#include "client/output/generators/patron_generators.h"

#include <gtest/gtest.h>

#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/circ/patron_info/patron_export_data.h"
#include "client/output/export/export_records.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/export/generator_registry.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/generators/circ_output_test_support.h"
#include "client/output/generators/install_generators.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "utilities/int_unit.h"
#include "utilities/text_routines.h"

namespace halvex {
namespace {

using output_test::FileLines;
using output_test::TPlacingFormatter;

// Sets the data set and the formatter before Generate, which reads both, and returns a copy of the
// lines the formatter placed. A test that also looks at Sections or PrintHeaders passes in its own
// formatter and reads it afterwards; otherwise a new one is made for each call, so no lines carry
// over.
std::vector<std::string> PlacePatronSection(TFormatGenerator& generator, TExportDataSet& data,
                               std::shared_ptr<TPlacingFormatter> formatter = std::make_shared<TPlacingFormatter>())
{
    generator.SetDataSet(&data);
    generator.SetFormatter(formatter);
    generator.Generate();
    return formatter->Lines;
}

// An account record of fees: category and amount in hundredths each.
struct TFeeRecord {
    // The tree the fees are added to. Build hands its data on to a second record, so fees go in
    // before Build is called.
    TXarGenericRecord scratch;
    // Owns the record that Build returns as a plain pointer, so that pointer and the items taken
    // from it are good only while this object lives.
    TPartialPtr<TXarGenericRecord> held;
    // The schema element goes into the root before any fee, so the data Build passes on carries it
    // from the start.
    TFeeRecord() { TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(6)), 1, 1, -1, true, scratch.GetRoot()); }
    // The amount is a whole number of hundredths: with a scale factor of 2, "500" stands for 5.00
    // and "10" for 0.10.
    static std::unique_ptr<TXarTaggedElement> Money(int tag, const std::string& cents)
    {
        auto element = test::Element(4, tag, 1);
        TIntUnitRecord amount;
        amount.Value = cents;
        amount.Unit.ScaleFactor = 2;
        element->SetIntUnitContent(&amount);
        return element;
    }
    // One entry element per fee, holding the category and two amounts. Both amounts get the same
    // figure, so an expected total does not depend on which of the two is read.
    void Add(int category, const std::string& cents)
    {
        TXarTaggedElement* entry = scratch.GetRoot()->AddElement(test::Element(4, 20, 1));
        entry->AddElement(test::Element(4, 22, 1, ElementValue(int32_t(category))));
        entry->AddElement(Money(24, cents));
        entry->AddElement(Money(25, cents));
    }
    TXarPatAccountRecord* Build()
    {
        // The circulation classes are registered before the record is created. If the result is
        // not a patron account record the cast gives nullptr, which the caller asserts against
        // before it reads items.
        RegisterCirculationClasses();
        held = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, scratch.GetData());
        return dynamic_cast<TXarPatAccountRecord*>(held.get());
    }
};

// The tests of this suite need no connection: they build their data by hand and read back the
// lines placed by the formatter.
class PatronSections : public ui::testing::TUiTest {};

TEST_F(PatronSections, ActivitySummaryCountsFirstThenABoldTotalAnEmptyLineAndTheOthers)
{
    // Each summary takes a category and a count. They are handed over with pending ahead of
    // overdue, so the expected lines also show the regrouping: 3 checked out and 1 overdue make
    // the total of 4, while the 2 pending and the 4 of category 25 come after it and are not
    // added.
    TXarPatActivSummary checkedOut(nullptr, 1, 3), pending(nullptr, 5, 2), overdue(nullptr, 2, 1),
        unknown(nullptr, 25, 4);
    TExportPatronActivitySummaryData data({&checkedOut, &pending, &overdue, &unknown}, nullptr, "Ada  ID:  P1");
    TPatronActivitySummaryGenerator generator;
    auto formatter = std::make_shared<TPlacingFormatter>();
    // A category outside the table prints its number.
    EXPECT_EQ(PlacePatronSection(generator, data, formatter),
              (std::vector<std::string>{"*Category@0-36", "Checked Out@0-36 | 3@40-100", "Overdue@0-36 | 1@40-100",
                                        "*Total@0-36 | *4@40-100", "", "Pending@0-36 | 2@40-100",
                                        "25@0-36 | 4@40-100"}));
    EXPECT_TRUE(formatter->PrintHeaders);
    EXPECT_EQ(formatter->Sections, std::vector<std::string>{"Activity Summary from patron record: Ada  ID:  P1"});
}

// The columns are the same as in the activity summary, names at 0-36 and figures at 40-100, but
// here the second column has a heading too.
TEST_F(PatronSections, AccountSummaryPutsDisputeAndWaiveAfterTheTotalEachAfterAnEmptyLine)
{
    // Builds the expected line from the same name and money functions the program has, so the
    // cases check order, position and sums rather than spelling.
    const auto line = [](int code, int64_t cents) {
        return GetFineCodeName(code) + "@0-36 | " + FormatCents(cents) + "@40-100";
    };
    struct TCase {
        std::vector<std::pair<int, int64_t>> Entries;
        std::vector<std::string> Lines;
    };
    // In the first case 1250 and 100 make the total of 1350; the 300 of code 1 and the 200 of code
    // 2 stay out of it. Code 13 is given after code 1 yet prints before the total, so the order of
    // the input does not decide the group.
    const std::vector<TCase> cases{
        {{{6, 1250}, {1, 300}, {13, 100}, {2, 200}},
         {"*Category@0-36 | *Amount@40-100", line(6, 1250), line(13, 100),
          "*Total@0-36 | *" + FormatCents(1350) + "@40-100", "", line(1, 300), "", line(2, 200)}},
        // Nothing owed: no total line.
        {{{1, 300}, {2, 200}}, {"*Category@0-36 | *Amount@40-100", "", line(1, 300), "", line(2, 200)}},
    };
    for (const TCase& c : cases) {
        // The summaries are owned here and the data set gets plain pointers to them. Growing this
        // vector moves the owning pointers but not the summaries, so the addresses already in
        // items stay good.
        std::vector<std::unique_ptr<TXarPatAccountSummary>> entries;
        std::vector<TXarPatDataItem*> items;
        for (const auto& [code, cents] : c.Entries) {
            entries.push_back(std::make_unique<TXarPatAccountSummary>(nullptr, code, cents));
            items.push_back(entries.back().get());
        }
        TExportPatronAccountSummaryData data(items, nullptr, "Ada  ID:  P1");
        TPatronAccountSummaryGenerator generator;
        // The number of entries, 4 or 2, tells the cases apart in a failure message.
        EXPECT_EQ(PlacePatronSection(generator, data), c.Lines) << c.Entries.size();
    }
}

TEST_F(PatronSections, AccountDetailTotalsTheCategoryInHundredthsAndOnlyAboveZero)
{
    // Category 6 has two fees, 10 and 20 hundredths, for a total of 30. The 500 of category 13
    // must appear in neither run, and the single fee of category 11 is zero, which gives a row but
    // no total line.
    TFeeRecord fees;
    fees.Add(6, "10");
    fees.Add(6, "20");
    fees.Add(13, "500");
    fees.Add(11, "0");
    TXarPatAccountRecord* record = fees.Build();
    ASSERT_NE(record, nullptr);
    // An empty string stands for "no total line expected"; the line count and the last check below
    // both go by it.
    for (const auto& [category, total] : {std::pair{6, std::string("*Total@79-84 | *" + FormatCents(30) + "@88-100")},
                                          std::pair{11, std::string()}}) {
        // Every item of the record goes in, whatever its category; the category given to the data
        // set picks the rows. The pointers are borrowed from the record that fees holds.
        std::vector<TXarPatDataItem*> items;
        for (const auto& item : record->GetItems()) items.push_back(item.get());
        TExportPatronAccountData data(items, nullptr, "Ada  ID:  P1", category);
        TPatronAccountGenerator generator;
        const std::vector<std::string> lines = PlacePatronSection(generator, data);
        ASSERT_GE(lines.size(), 1u);
        // Headings, one row per fee of the category, then the total.
        const size_t rows = category == 6 ? 2 : 1;
        // Category 6 gives 1 + 2 + 1 = 4 lines, category 11 gives 1 + 1 + 0 = 2. A row of another
        // category would break the count.
        ASSERT_EQ(lines.size(), 1 + rows + (total.empty() ? 0 : 1)) << category;
        // The placing formatter puts a star before bold text, so this checks that the headings are
        // bold.
        EXPECT_EQ(lines.front().front(), '*');
        if (!total.empty()) { EXPECT_EQ(lines.back(), total); }
    }
}

// The using declaration makes columns_ public here, so the test can see how many columns the last
// headings left for the rows.
class TColumnsProbe : public TPatronActivityGenerator {
public:
    using TListViewFormatGenerator::columns_;
};

TEST_F(PatronSections, ColumnsRunFromTheWidthsAndTheLastValueToTheMargin)
{
    TExportPatronActivityData data({}, nullptr, "Ada  ID:  P1", 1);
    TColumnsProbe probe;
    auto formatter = std::make_shared<TPlacingFormatter>();
    probe.SetDataSet(&data);
    probe.SetFormatter(formatter);
    // The document is begun by hand because the test calls the heading and row writers directly
    // and never runs Generate.
    formatter->BeginDoc();
    // A column ends 2 short of its width: A, 30 wide, covers 0-28 and B starts at 30. B is only 2
    // wide and keeps its whole width, 30-32. C starts at 32 and would reach 112, so it ends at the
    // margin, 100.
    const TItemColumns widths{{"A", 30, 1}, {"B", 2, 2}, {"C", 80, 3}};
    probe.WriteColumnHeadings(widths, true);
    // The flag decides how the last column ends. With false B keeps its width, 30 + 60 less the
    // gap of 2, so 30-88; with true, in the next call, it runs to 100.
    probe.WriteColumnHeadings({{"A", 30, 1}, {"B", 60, 2}}, false);
    probe.WriteColumnHeadings({{"A", 30, 1}, {"B", 60, 2}}, true);
    // The three columns are written once more because the rows below are placed by the columns of
    // the latest headings. The size of 3 also shows that each call replaces the columns and does
    // not add to them.
    probe.WriteColumnHeadings(widths, true);
    ASSERT_EQ(probe.columns_.size(), 3u);
    EXPECT_EQ(formatter->Lines, (std::vector<std::string>{"A@0-28 | B@30-32 | C@32-100", "A@0-28 | B@30-88",
                                                          "A@0-28 | B@30-100", "A@0-28 | B@30-32 | C@32-100"}));
    // The progress window of a real generation.
    probe.SetProgressForm(new ui::TForm(&ui::Application()));
    auto* label = new ui::TLabel(probe.GetProgressForm());
    label->SetName("Message");
    formatter->Lines.clear();
    struct TRow {
        const char* Text;
        const char* Line;
    };
    // The last value of a row runs to the margin even if columns are left over: a lone "a" gets
    // 0-100, not 0-28, and in "a\tb" the b gets 30-100. A value beyond the third column, the d of
    // the first row, is dropped.
    for (const TRow& row : {TRow{"a\tb\tc\td", "a@0-28 | b@30-32 | c@32-100"}, TRow{"a", "a@0-100"},
                            TRow{"a\tb", "a@0-28 | b@30-100"}}) {
        formatter->Lines.clear();
        EXPECT_TRUE(probe.WriteRow(row.Text, 1));
        EXPECT_EQ(formatter->Lines, std::vector<std::string>{row.Line}) << row.Text;
    }
    ui::TComponent::Free(probe.GetProgressForm());
}

TEST_F(PatronSections, TheTabDetailOfATabOutsideThePageWritesNothing)
{
    TXarPatActivSummary checkedOut(nullptr, 1, 3);
    auto summary = std::make_shared<TExportPatronActivitySummaryData>(std::vector<TXarPatDataItem*>{&checkedOut},
                                                                      nullptr, "Ada  ID:  P1");
    // The combined data holds one section, at index 0. The two values are the nearest ones outside
    // it: -1 below and 1 just past the end. Neither may open a section or place a line.
    for (int tab : {-1, 1}) {
        TExportPatronActivityCombinedData combined({summary}, nullptr, tab);
        TPatronActivityTabDetailGenerator generator;
        auto formatter = std::make_shared<TPlacingFormatter>();
        EXPECT_TRUE(PlacePatronSection(generator, combined, formatter).empty()) << tab;
        EXPECT_TRUE(formatter->Sections.empty()) << tab;
    }
}

// ---------------------------------------------------------------------------
// The real window's data sets on the stand-in's desk.

using namespace patinfo_testing;

// Runs the real patron window against the desk, catches the data set it hands to the output and
// runs the installed generators on that data set.
class PatronOutputDesk : public TPatInfoDeskTest<> {
protected:
    PatronOutputDesk() : TPatInfoDeskTest("patron-output") {}
    void SetUp() override
    {
        // The base class is set up before the log-in, which comes before any window is opened.
        // TearDown takes this class's own pieces away first and leaves the base for last.
        TPatInfoDeskTest::SetUp();
        LogIn({20012, 20013, 20014, 20019, 20025});
        SetRecordOutput(output_);
        InstallOutputGenerators();
    }
    void TearDown() override
    {
        // The generators and the record output are set through static and free functions, not
        // through this object, so they would outlast the test if they were not cleared here.
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        SetRecordOutput(nullptr);
        TPatInfoDeskTest::TearDown();
    }
    // Forgets earlier calls, prints, and returns the data set only if exactly one call was
    // recorded. None or several give nullptr, so callers assert on the result before using it.
    std::shared_ptr<TExportDataSet> Handed(TCircPatInfoForm& form)
    {
        output_->Calls.clear();
        form.DoOutput(cmPrint);
        return output_->Calls.size() == 1 ? output_->Calls[0].Data : nullptr;
    }
    // The registered generator of that class for the data set, into a text file.
    std::vector<std::string> Generate(const std::string& className, TExportDataSet& data)
    {
        // Goes through the generators registered for this data set and runs the first one with the
        // wanted class name. Asking the registry, and not creating the generator directly, also
        // checks that the program offers it for such data.
        for (const IFormatGeneratorPtr& generator : TPSEGeneratorFactory::GetRegisteredGenerators(data)) {
            if (dynamic_cast<TFormatGenerator&>(*generator).ClassName() != className) continue;
            const std::string path = folders_.Root() + "/out.txt";
            generator->SetDataSet(&data);
            // Every call writes the same path in overwrite mode, so a second generation in one
            // test starts from an empty file. The lines are returned by value and survive it.
            generator->SetFormatter(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false));
            generator->Generate();
            return FileLines(path);
        }
        // This failure does not end the test; the empty result makes the caller's comparison fail
        // as well.
        ADD_FAILURE() << className << " is not offered";
        return {};
    }
    // Tries the tabs one after the other, because the form tells only the category of the tab now
    // selected. What goes to the form's own ShowActivityCategory is the index of the tab, not the
    // category.
    static void ShowActivityCategory(TCircPatInfoForm& form, int category)
    {
        for (int i = 0; i < form.ItemsTab->GetTabCount(); ++i) {
            form.ItemsTab->SetTabIndex(i);
            if (form.GetCurrentCategory() == category) {
                form.ShowActivityCategory(i);
                return;
            }
        }
        ADD_FAILURE() << "no tab of category " << category;
    }

    // Shared with the program's record output from SetUp on, so the tests can read the recorded
    // calls and their data sets here.
    std::shared_ptr<TRecordingRecordOutput> output_ = std::make_shared<TRecordingRecordOutput>();
};

// The lines from the first that starts with `first` on.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& first)
{
    // A search from the end limited to position 0 matches only at the start of a line. If no line
    // matches the result is empty, which is why the callers check the size before they cut out a
    // range.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(first, 0) == 0) return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
    return {};
}

// Keeps only the section headings, in document order, so a test can check the sections without
// listing every row.
std::vector<std::string> Headings(const std::vector<std::string>& lines)
{
    std::vector<std::string> headings;
    for (const std::string& line : lines)
        if (line.find(" from patron record: ") != std::string::npos) headings.push_back(line);
    return headings;
}

// The end shared by all section headings of this patron; the name of the section goes in front.
const std::string kAino = " from patron record: Active, Aino  ID:  P0021";

TEST_F(PatronOutputDesk, TheCheckedOutTabAndTheWholeActivityAsText)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    form->ShowPatronActivity("P0021");
    ASSERT_TRUE(form->GetVisible());
    // The tab is chosen before printing, because the data set carries the tab to be written and
    // the detail generator writes that one alone.
    ShowActivityCategory(*form, 1);
    std::shared_ptr<TExportDataSet> data = Handed(*form);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(output_->Calls[0].Class, "TExportPatronActivityCombinedData");
    // The shown tab alone: its heading, the count and an empty line, the
    // view's captions, a row per loan.
    EXPECT_EQ(From(Generate("TPatronActivityTabDetailGenerator", *data), "Checked Out"),
              (std::vector<std::string>{
                  "Checked Out Activity" + kAino,
                  "All Records",
                  "",
                  "Total        3",
                  "",
                  "Barcode                Title                                                   Due Date               "
                  "     Renewals",
                  "39000019704            Shame of Man                                            12/20/2026 11:59:00 PM "
                  "     1",
                  "39000019602            Isle of Woman                                           12/27/2026 11:59:00 PM "
                  "     0",
                  "39000019801            It's okay to say no : choosing sexual abstinence        1/10/2027 11:59:00 PM  "
                  "     0",
              }));
    // Every tab a section of one document, in tab order; the summary's
    // counted categories before the total, the others after it.
    const std::vector<std::string> all = Generate("TPatronActivityCompleteDetailGenerator", *data);
    // The whole activity opens with the summary, and the sections of the tabs follow it.
    EXPECT_EQ(Headings(all), (std::vector<std::string>{
                                 "Activity Summary" + kAino, "Checked Out Activity" + kAino, "Overdue Activity" + kAino,
                                 "Pending Activity" + kAino, "Disputed Activity" + kAino, "Waived Activity" + kAino,
                                 "History Activity" + kAino, "Undefined Activity" + kAino}));
    const std::vector<std::string> summary = From(all, "Category");
    // Guards the range of 11 lines taken next; with fewer lines the iterator would run past the
    // end.
    ASSERT_GE(summary.size(), 11u);
    // The total of 5 is 3 checked out, 1 overdue and 1 disputed. Pending, waived, history and
    // stack requests are listed after the empty line and not added. Disputed items count here,
    // although disputed fees stay outside the account's total.
    EXPECT_EQ(std::vector<std::string>(summary.begin(), summary.begin() + 11),
              (std::vector<std::string>{"Category", "Checked Out                                         3",
                                        "Overdue                                             1",
                                        "Disputed                                            1",
                                        "Total                                               5", "",
                                        "Pending                                             2",
                                        "Waived                                              1",
                                        "History                                             2",
                                        "Stack Requests                                      1", ""}));
}

TEST_F(PatronOutputDesk, TheWholeAccountAndTheCardAsText)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    form->ShowPatronAccount("P0021", false);
    ASSERT_TRUE(form->GetVisible());
    std::shared_ptr<TExportDataSet> account = Handed(*form);
    ASSERT_NE(account, nullptr);
    const std::vector<std::string> all = Generate("TPatronAccountCompleteDetailGenerator", *account);
    // The details put dispute and waive right after the summary and before the other categories,
    // the reverse of the order within the summary itself.
    EXPECT_EQ(Headings(all),
              (std::vector<std::string>{"Account Summary" + kAino, "Dispute account information" + kAino,
                                        "Waive account information" + kAino, "Overdue account information" + kAino,
                                        "Request Placed account information" + kAino}));
    const std::vector<std::string> summary = From(all, "Category");
    ASSERT_GE(summary.size(), 8u);
    // 12.00 and 1.00 make 13.00; the disputed 6.40 and the waived 8.40 each stand alone below it
    // after an empty line.
    EXPECT_EQ(std::vector<std::string>(summary.begin(), summary.begin() + 8),
              (std::vector<std::string>{"Category                                            Amount",
                                        "Overdue                                             12.00",
                                        "Request Placed                                      1.00",
                                        "Total                                               13.00", "",
                                        "Dispute                                             6.40", "",
                                        "Waive                                               8.40"}));
    // Collects the totals of the detail sections. They stand far to the right, so a line that
    // begins with "Total" belongs to the summary and is left out.
    std::vector<std::string> totals;
    for (const std::string& line : all)
        if (line.find("Total      ") != std::string::npos && line.rfind("Total", 0) != 0) totals.push_back(line);
    const std::string margin(104, ' ');
    EXPECT_EQ(totals, (std::vector<std::string>{margin + "Total      6.40", margin + "Total      8.40",
                                                margin + "Total      12.00", margin + "Total      1.00"}));

    // The same window goes on to its card page. The account's data set is still held by its own
    // pointer, though Handed now clears the recorded calls.
    form->PatronInfoPageControl->SetActivePageIndex(piCard);
    std::shared_ptr<TExportDataSet> card = Handed(*form);
    ASSERT_NE(card, nullptr);
    // The comparison starts at the name, past any heading, and runs to the end of the file, so the
    // closing empty line is part of what is expected.
    EXPECT_EQ(From(Generate("TPatronCardGenerator", *card), "Name:"),
              (std::vector<std::string>{"Name:                                     Active, Aino",
                                        "Barcode:                                  P0021",
                                        "Patron Type:                              Adult",
                                        "Expires:                                  12/14/2028", ""}));
}

}  // namespace
}  // namespace halvex
