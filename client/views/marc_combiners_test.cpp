// The list-view and tabular MARC combiners: which tags a row shows, the 880
// modes, labels and punctuation, search and web links by presentation; the
// search-link terms and the linking-field test; holdings tables.

#include "client/views/marc_combiners.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/search_link_builders.h"
#include "client/views/view.h"
#include "client/views/view_combiner_test_support.h"

namespace halvex {
namespace {

using namespace view_testing;

using TWrites = std::vector<std::string>;

// Writes the rows with a fresh presentation and returns what it recorded, in order. "v:" stands
// for a plain value, "search:" for a search link with its term, use attribute and link type in
// brackets, and "url:" for a web link with its address. With links set to false the presentation
// offers none.
TWrites Combine(const std::vector<std::shared_ptr<TViewMARCField>>& rows, const TMARCRec& record, bool links = true) {
    auto presentation = std::make_shared<TRecordingPresentation>(links);
    TListViewMARCCombiner combiner(Rows(rows), presentation, record);
    // Counts as a set connection, so Write does not ask the connection handler and the test needs
    // no connection.
    combiner.SetConnection(nullptr);
    combiner.Write(0);
    return presentation->Writes;
}

class ListViewMARCCombinerTest : public ::testing::Test {
protected:
    // Runs before each test builds its records. The web link depends on the tag classes: the
    // formatter finds the address of an 856 only if the tag is a TElectronicLocationTag.
    void SetUp() override { RegisterTypedTagClasses(); }
};

TEST_F(ListViewMARCCombinerTest, FirstLastAndOccurrenceChoices) {
    auto record = Record({{"100", "1 ", {{'a', "Smith"}}},
                          {"500", "  ", {{'a', "One"}}},
                          {"500", "  ", {{'a', "Two"}}},
                          {"500", "  ", {{'a', "Three"}}},
                          {"650", " 0", {{'a', "Cats"}}},
                          {"650", " 7", {{'a', "Dogs"}}},
                          {"650", " 0", {{'a', "Birds"}}}});
    // Only the 100 is in the record, so the row stays below its limit of two after all three tag
    // informations have been searched.
    auto firstTwo = Row("Author", {"100****", "110****", "111****"}, {"%a*"});
    firstTwo->SetShowFirst(true);
    firstTwo->SetOccurrenceCount(2);
    auto firstSubject = Row("Subject", {"650****"}, {"%a*"});
    firstSubject->SetShowFirst(true);
    // The limit stops the search at "Cats", though "Birds" would fit as well.
    firstSubject->SetOccurrenceCount(1);
    // The last two are expected with the last one first: "Three", then "Two".
    auto lastTwo = Row("Note", {"500****"}, {"%a*"});
    lastTwo->SetShowLast(true);
    lastTwo->SetOccurrenceCount(2);
    // The second 650 with second indicator 0 (the third 650).
    auto second = Row("Topic", {"650 001"}, {"%a*"});
    // The blank at the end of the values comes from the subfield formats. Cleaning leaves it, as
    // it only removes blanks before a full stop or comma.
    EXPECT_EQ(Combine({firstTwo, firstSubject, lastTwo, second}, *record),
              (TWrites{"v:Author:", "v:Smith ", "v:Subject:", "v:Cats ", "v:Note:", "v:Three ", "v:Note:", "v:Two ",
                       "v:Topic:", "v:Birds "}));
}

TEST_F(ListViewMARCCombinerTest, AlternateGraphicModes) {
    // The 245 and the first 880 point to each other with 01. The second 880 names 245 with 00, so
    // it belongs to no field and must stay out of the results until the row asks for unlinked
    // ones.
    auto record = Record({{"245", "10", {{'6', "880-01"}, {'a', "Title"}}},
                          {"246", "1 ", {{'a', "Other"}}},
                          {"880", "10", {{'6', "245-01"}, {'a', "Alt title"}}},
                          {"880", "1 ", {{'6', "245-00"}, {'a', "Unlinked"}}}});
    // Modes 3 and 4 repeat the label because each tag collected is written with its own label.
    // Mode 5 collects no tag, so not even a label appears.
    const std::pair<int, TWrites> cases[] = {
        {0, {"v:T:", "v:Title "}},
        {1, {"v:T:", "v:Alt title "}},
        {2, {"v:T:", "v:Alt title "}},
        {3, {"v:T:", "v:Title ", "v:T:", "v:Alt title "}},
        {4, {"v:T:", "v:Alt title ", "v:T:", "v:Title "}},
        {5, {}},
    };
    for (const auto& [mode, writes] : cases) {
        // A new row for each mode, so no setting carries over.
        auto row = Row("T", {"245****"}, {"%a*"});
        row->SetAltGraphicMode(mode);
        EXPECT_EQ(Combine({row}, *record), writes) << mode;
    }
    // A field without $6 shows in every mode.
    auto other = Row("V", {"246****"}, {"%a*"});
    // The 246 has no $6 and is added before the mode is looked at, which is why the unknown mode 5
    // does not hide it.
    other->SetAltGraphicMode(5);
    EXPECT_EQ(Combine({other}, *record), (TWrites{"v:V:", "v:Other "}));
    // The mode is left at its default, which shows the field alone. "Alt title" is missing from
    // the result because its $6 starts with 245-01, not 245-00.
    auto unlinked = Row("T", {"245****"}, {"%a*"});
    unlinked->SetShowUnlinkedAltGraphics(true);
    EXPECT_EQ(Combine({unlinked}, *record), (TWrites{"v:T:", "v:Title ", "v:T:", "v:Unlinked "}));
}

TEST_F(ListViewMARCCombinerTest, LabelsPunctuationAndTheLeader) {
    // The data has blanks before a full stop, before commas and before an ellipsis, so one row
    // shows that only the ellipsis keeps its blank.
    auto record = Record({{"100", "1 ", {{'a', "Smith,"}, {'d', "1900-"}}},
                          {"245", "00", {{'a', "Waiting ..."}, {'b', "a play ,,, in two acts ."}}},
                          {"008", "  ", {{'a', "850101s1999    xxu           000 0 eng d"}}}});
    auto author = Row("Author", {"100****"}, {"%a*"});
    // The formatted name ends in a comma and a blank; the blank goes once the suffix follows it,
    // giving "Smith,.".
    author->SetSuffix(".");
    auto title = Row("Title", {"245****"}, {"%a*", "%b*"});
    // Positions count from 0 and include both ends: 35 to 37 of this 008 hold "eng".
    auto language = Row("Language", {"008****"}, {"%35.37"});
    // Number 000 stands for the leader, which is neither a control nor a data field to the
    // combiner; position 6 is the "a" expected below, under a label without a colon.
    auto leader = Row("Leader", {"000****"}, {"%06.06"});
    // Names no tag, so neither its label nor a value is expected.
    auto nothing = Row("Nothing", {}, {"%a*"});
    EXPECT_EQ(Combine({author, title, language, leader, nothing}, *record),
              (TWrites{"v:Author:", "v:Smith,.", "v:Title:", "v:Waiting ... a play,,, in two acts. ", "v:Language:",
                       "v:eng ", "v:Leader", "v:a "}));
}

TEST_F(ListViewMARCCombinerTest, WrapAndCleanKeepsEllipsesAndCommasOfTheData) {
    const std::pair<std::string, std::string> cases[] = {
        {"Smith, .", "Smith,."},  {"word ...", "word ..."}, {"a , b", "a, b"},
        {"one ,,, two", "one,,, two"}, {"end .", "end."},   {"", ""},
    };
    // Prefix and suffix are empty here, so only the cleaning is tested.
    for (const auto& [text, cleaned] : cases) EXPECT_EQ(WrapAndClean("", text, ""), cleaned) << text;
    // The blank before the bracket stays, since only those before a full stop or comma are
    // removed. The suffix is joined to the text as it is.
    EXPECT_EQ(WrapAndClean("[", "x", " ]."), "[x ].");
}

TEST_F(ListViewMARCCombinerTest, SearchAndWebLinksOnlyWhereThePresentationHasLinks) {
    auto record = Record({{"650", " 0", {{'a', "Cats"}, {'x', "History"}}},
                          {"856", "40", {{'u', "https://example.org/cats"}, {'z', "Online"}}}});
    auto subject = Row("Subject", {"650****"}, {"%a*", "%x*"});
    subject->SetHasSearchLink(true);
    subject->SetUseAttribute("21");
    subject->SetLinkType("BR");
    // Shows $z but has no search link set; the link comes from the address in $u, which the row
    // does not select.
    auto web = Row("Online", {"856****"}, {"%z*"});
    EXPECT_EQ(Combine({subject, web}, *record),
              (TWrites{"v:Subject:", "search:Cats History [Cats History|21|BR]", "v:Online:",
                       "url:Online [https://example.org/cats]"}));
    // The same rows without link support: both fall back to plain values under the same labels.
    EXPECT_EQ(Combine({subject, web}, *record, false),
              (TWrites{"v:Subject:", "v:Cats History ", "v:Online:", "v:Online "}));
}

TEST_F(ListViewMARCCombinerTest, LinkedRecordOfBuiltInView20027) {
    // Both fields have a $w; the first has the own code in brackets, the second that of another
    // library.
    auto record = Record({{"787", "08", {{'g', "Part 2"}, {'t', "Sequel"}, {'w', "(XrOmVD)4711"}}},
                          {"787", "08", {{'t', "Elsewhere"}, {'w', "(OtHeR)99"}}}});
    std::shared_ptr<IView> view = TViewFactory::CreateView(nullptr, 20027, 'a', 'm');
    // An ASSERT, because the next lines use the view and could not run without it.
    ASSERT_NE(view, nullptr);
    auto presentation = std::make_shared<TRecordingPresentation>();
    TListViewMARCCombiner combiner(view->GetFields(kMARC21RecordSyntax), presentation, *record);
    combiner.SetConnection(nullptr);
    combiner.Write(0);
    // Has to hold before front() is called, which is not defined for an empty vector.
    ASSERT_FALSE(presentation->Writes.empty());
    EXPECT_EQ(presentation->Writes.front(), "v:Linked record:");
    // The own code in brackets gives a control-number search for the bare number.
    bool found = false;
    // Looks for the one link among all writes instead of comparing the whole list, so the test
    // does not depend on what else the built-in view shows.
    for (const std::string& write : presentation->Writes)
        if (write.find("[4711|12101|CN]") != std::string::npos) found = true;
    EXPECT_TRUE(found) << ::testing::PrintToString(presentation->Writes);
    // Another library's record is not linked.
    for (const std::string& write : presentation->Writes)
        EXPECT_EQ(write.find("search:(OtHeR)"), std::string::npos) << write;
}

TEST_F(ListViewMARCCombinerTest, OneLinkPerSelectedSubfieldOnRowsOfTheirOwn) {
    auto record = Record({{"700", "1 ", {{'a', "Smith"}, {'d', "1900-"}, {'t', "Works"}}}});
    auto row = Row("Name", {"700****"}, {"%a*", "%d*", "%t*"});
    row->SetHasSearchLink(true);
    row->SetLinkEachSubfield(true);
    // The numbers are places in the row's list of formats, counted from 0: 0 is $a and 2 is $t. So
    // $d is not selected and gets no row.
    row->SetTermFormats("0,2");
    row->SetUseAttribute("1003");
    row->SetLinkType("AU");
    // The second link stands under an empty label, which shows that it belongs to the same field.
    EXPECT_EQ(Combine({row}, *record),
              (TWrites{"v:Name:", "search:Smith [Smith|1003|AU]", "v:", "search:Works [Works|1003|AU]"}));
}

TEST(SubfieldTagSearchLinkBuilder, TermsFromSubfieldsAndTheirNonFilingParts) {
    // The start and end marks enclose a part that is not filed, wherever it stands in the text.
    // The third mark has no partner: what stands before it is dropped, so "Der " before "Hund"
    // leaves "Hund".
    const std::string start = "\xC2\x98", end = "\xC2\x9C", endMark = "\xC2\x89";
    // One field, the formats of its row, the settings that differ from case to case, and the
    // search term expected from them.
    struct Case {
        TViewRow field;
        std::vector<std::string> formats;
        std::function<void(TViewMARCField&)> setup;
        std::string term;
    } cases[] = {
        {{"245", "04", {{'a', "The cat"}}}, {"%a*"}, [](TViewMARCField& r) {
             // The second indicator, 4, is the number of characters to drop: "The " goes and "cat"
             // is left.
             r.SetNonFilingIndicator2(true);
             r.SetTermFormats("0");
         },
         "cat"},
        {{"245", "20", {{'a', "L'été"}}}, {"%a*"}, [](TViewMARCField& r) {
             // Here the count is in the first indicator: 2 drops "L'" and leaves the accented word
             // whole.
             r.SetNonFilingIndicator1(true);
             r.SetTermFormats("0");
         },
         "été"},
        {{"245", "00", {{'a', start + "The " + end + "cat"}}}, {"%a*"}, [](TViewMARCField& r) { r.SetTermFormats("0"); }, "cat"},
        {{"245", "00", {{'a', "x " + start + "The " + end + "cat"}}}, {"%a*"}, [](TViewMARCField& r) { r.SetTermFormats("0"); }, "x cat"},
        {{"245", "00", {{'a', "Der " + endMark + "Hund"}}}, {"%a*"}, [](TViewMARCField& r) { r.SetTermFormats("0"); }, "Hund"},
        // The whole field's text keeps the non-filing part, without its marks.
        {{"245", "04", {{'a', "The cat"}}}, {"%a*"}, [](TViewMARCField& r) { r.SetNonFilingIndicator2(true); },
         "The cat"},
        {{"260", "  ", {{'a', "London"}, {'b', "Faber"}, {'c', "1999"}}},
         {"%a*", "%b*", "%c*"},
         [](TViewMARCField& r) { r.SetTermFormats("0,2"); },
         "London 1999"},
        {{"260", "  ", {{'a', "London"}, {'b', "Faber"}, {'c', "1999"}}},
         {"%b*"},
         [](TViewMARCField& r) { r.SetTermFromFormattedSubfields(true); },
         "Faber"},
        {{"260", "  ", {{'a', "London"}, {'b', "Faber"}}}, {"%b*"}, [](TViewMARCField&) {}, "London Faber"},
        {{"776", "08", {{'t', "Other"}, {'w', "(xromvd)123"}}},
         {"%w*"},
         [](TViewMARCField& r) {
             // With a term format set, the term is expected as it stands in the field, code and
             // brackets included. The next case has no term format, and its own code is cut off to
             // leave the bare number.
             r.SetTermFormats("0");
             r.SetOrganizationCode("XrOmVD");
         },
         "(xromvd)123"},
        {{"776", "08", {{'w', "(XrOmVD)123"}}},
         {"%w*"},
         [](TViewMARCField& r) { r.SetOrganizationCode("XrOmVD"); },
         "123"},
    };
    // Each case builds its own record and row, so the settings of one cannot reach the next.
    for (const Case& c : cases) {
        auto record = Record({c.field});
        auto row = Row("L", {c.field.Tag + "****"}, c.formats);
        c.setup(*row);
        row->SetUseAttribute("4");
        row->SetLinkType("KW");
        auto link = TSubfieldTagSearchLinkBuilder(row, *record->FindTag(ParseTagNumber(c.field.Tag), 0)).BuildLink();
        // The text of the first subfield goes into the message to tell which case failed.
        EXPECT_EQ(link->GetTerm(), c.term) << c.field.Subfields.front().second;
        EXPECT_EQ(link->GetUseAttribute(), 4);
        EXPECT_EQ(link->GetLinkType(), "KW");
    }
}

TEST(FixedFieldTagSearchLinkBuilder, ControlNumbersGetTheOwnCode) {
    // A bare number gets the row's code in brackets in front; one that already has it is left
    // alone, so the code does not appear twice.
    const std::pair<std::string, std::string> cases[] = {{"12345", "(XrOmVD)12345"}, {"(XrOmVD)12345", "(XrOmVD)12345"}};
    for (const auto& [data, term] : cases) {
        auto record = Record({{"001", "  ", {{'a', data}}}});
        auto row = Row("Control number", {"001****"}, {"%0.20"});
        row->SetTermFormats("0,7");
        row->SetOrganizationCode("XrOmVD");
        EXPECT_EQ(TFixedFieldTagSearchLinkBuilder(row, *record->FindTag(1, 0)).BuildLink()->GetTerm(), term);
    }
}

TEST(LinkingFieldManager, OwnCodeInAnyCase) {
    auto row = Row("L", {"787****"}, {"%w*"});
    // No organization code is set yet, and the row then takes another code as its own.
    EXPECT_TRUE(TLinkingFieldManager(row, "(Anyone)1").IsOwnRecordLink());
    row->SetOrganizationCode("XrOmVD");
    // Capitals do not matter when the codes are compared, but a different code fails, as the next
    // line shows.
    EXPECT_TRUE(TLinkingFieldManager(row, "(xromvd)1").IsOwnRecordLink());
    EXPECT_FALSE(TLinkingFieldManager(row, "(OCoLC)1").IsOwnRecordLink());
}

// An OPAC record of holdings records only.
class TFakeHoldings : public IHoldingsRecord {
public:
    // The record may be null, which stands for a holdings entry without MARC data.
    TFakeHoldings(TPartialPtr<TMARCRec> record, bool flag) : record_(std::move(record)), flag_(flag) {}
    TXarRecord* GetMARCRecord() override { return record_.get(); }
    std::shared_ptr<IItemRecordIterator> GetItemIterator() override { return nullptr; }
    int GetRecordState() override { return 0; }
    bool IsMasked() override { return false; }
    // The tabular combiner marks the row when this is true. Apart from the record it reads nothing
    // else of an entry, so the other methods return fixed values.
    bool GetFlag135() override { return flag_; }
    bool GetFlag139() override { return false; }
    int32_t GetRequestKind() override { return 1; }

private:
    TPartialPtr<TMARCRec> record_;
    bool flag_;
};

class TFakeHoldingsIterator : public TInterfaceListIterator, public IHoldingsRecordIterator {
public:
    using TInterfaceListIterator::TInterfaceListIterator;
    std::shared_ptr<IHoldingsRecord> CurrentHoldings() override { return Supports<IHoldingsRecord>(CurrentInterface()); }
};

class TFakeOPACRecord : public IOPACRecord {
public:
    std::shared_ptr<IItemRecordIterator> GetItemIterator() override { return nullptr; }
    // Gives a new iterator at each call, over the same list, so a test may add entries until Write
    // runs.
    std::shared_ptr<IHoldingsRecordIterator> GetHoldingsIterator() override {
        return std::make_shared<TFakeHoldingsIterator>(Holdings);
    }
    int GetHoldingsCount() override { return static_cast<int>(Holdings->size()); }
    int GetItemCount() override { return 0; }
    int GetHoldingsItemCount(int) override { return 0; }
    int GetAcqStatusCount() override { return 0; }
    int GetCircularCount() override { return 0; }
    int GetShipmentCount() override { return 0; }
    TXarRecord* GetHoldingsRecord(int) override { return nullptr; }
    TXarOvelItemRecord* GetItem(int) override { return nullptr; }
    TXarOvelItemRecord* GetHoldingsItem(int, int) override { return nullptr; }
    TXarAcqzBibStatusRecord* GetAcqStatus(int) override { return nullptr; }
    // The combiner reads this record only for leader columns; the holdings bring their own.
    TMARCRec* GetMARCRecord() override { return Bibliographic.get(); }
    std::shared_ptr<IQelCircular> GetCircular(int) override { return nullptr; }
    std::shared_ptr<IQelShipment> GetShipment(int) override { return nullptr; }
    int GetRecordState() override { return 0; }
    bool HasLinkedRecords() override { return false; }
    bool IsMasked() override { return false; }
    bool HasArchive() override { return false; }
    bool GetFlag61() override { return false; }
    bool GetItemFlag138() override { return false; }
    bool GetItemFlag139() override { return false; }
    void SetMasked(bool) override {}
    std::string GetXMLText() override { return ""; }
    TXarOvelItemRecord* FindItemWithStatus() override { return nullptr; }

    std::shared_ptr<TInterfaceList> Holdings = std::make_shared<TInterfaceList>();
    TPartialPtr<TMARCRec> Bibliographic;
};

class THiddenLocation : public IHoldingsLocationFilter {
public:
    bool IsLocationShown(const TMARCRec& holdings, TConnection*) override {
        // Looks at the first 852 only; a holdings record without one is shown.
        const TMARCTag* tag = holdings.FindTag(852, 0);
        return !tag || tag->GetSubfield('b', 0) != "99";
    }
};

std::shared_ptr<IViewMARCColumnIterator> Columns(
    const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>& columns) {
    auto list = std::make_shared<TInterfaceList>();
    for (const auto& [label, specs, format] : columns)
        list->push_back(std::static_pointer_cast<IViewMARCColumn>(
            std::make_shared<TViewMARCColumn>(label, 30, Specs(specs), Formats({format}))));
    return std::make_shared<TViewMARCColumnIterator>(list);
}

TEST(TabularViewMARCCombiner, OneRowPerShownHoldingsRecord) {
    auto opac = std::make_shared<TFakeOPACRecord>();
    // Built with the default record type, while the holdings get "x". The "a" expected in the Type
    // column therefore proves that the leader comes from this record.
    opac->Bibliographic = Record({{"245", "00", {{'a', "Title"}}}});
    // Two locations in one holdings record must share a single row, their texts joined within each
    // cell.
    opac->Holdings->push_back(std::make_shared<TFakeHoldings>(
        Record({{"852", "  ", {{'b', "12"}, {'h', "QA 76"}}}, {"852", "  ", {{'b', "13"}, {'h', "QA 77"}}}}, 'x'),
        false));
    // Has no MARC record, so no cells are expected for it, not even empty ones.
    opac->Holdings->push_back(std::make_shared<TFakeHoldings>(nullptr, false));
    // Hidden by the filter because of its $b 99.
    opac->Holdings->push_back(std::make_shared<TFakeHoldings>(Record({{"852", "  ", {{'b', "99"}}}}, 'x'), false));
    // The only flagged entry, so "mark" is expected once, before its cells. It has no $h, which
    // leaves the Call Number cell empty, and positions 2 to 4 of its 008 give "234".
    opac->Holdings->push_back(std::make_shared<TFakeHoldings>(
        Record({{"852", "  ", {{'b', "13"}}}, {"008", "  ", {{'a', "0123456789"}}}}, 'x'), true));
    // The filter is shared by the whole program, so it is taken out again after Write to keep it
    // from other tests.
    SetHoldingsLocationFilter(std::make_shared<THiddenLocation>());
    auto connection = std::make_shared<TFakeViewConnection>();
    // The location codes in $b are shown by these names: 12 becomes "Main" and 13 "Branch".
    connection->Locations = {{12, "Main"}, {13, "Branch"}};
    auto presentation = std::make_shared<TRecordingPresentation>();
    TTabularViewMARCCombiner combiner(Columns({{"Location", {"852****"}, "%b*"},
                                               {"Call Number", {"852****"}, "%h*"},
                                               {"Coded", {"008****"}, "%2.4"},
                                               {"Type", {"000****"}, "%06.06"}}),
                                      nullptr, presentation, opac);
    // Replaces the view of the null connection given to the constructor and has to come before
    // Write, which needs it for the location names.
    combiner.SetConnection(connection);
    combiner.Write(0);
    SetHoldingsLocationFilter(nullptr);
    // Four headings, then four values for each of the two shown records. The empty "v:" entries
    // keep the columns in line.
    EXPECT_EQ(presentation->Writes,
              (TWrites{"column Location 30", "column Call Number 30", "column Coded 30", "column Type 30", "v:Main Branch",
                       "v:QA 76  QA 77 ", "v:", "v:a ", "mark", "v:Branch", "v:", "v:234 ", "v:a "}));
}

}  // namespace
}  // namespace halvex
