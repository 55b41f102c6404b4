// The MARC view: real records laid out through the demo view 20003, and
// small views and records for sections, languages, "First"/"Last", the 880
// modes, code labels, display types, links and the tag snapshots.

#include "client/views/marc_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/view_builtin.h"
#include "utilities/language/language_table.h"
#include "utilities/testing/process.h"

namespace halvex {
namespace {

// Binary mode keeps the record octets free of line-end translation. A file that cannot be opened
// gives an empty string instead of an error, so a caller that needs the content has to check for
// that itself.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Cuts after each record terminator 0x1D and keeps the terminator, which is part of an ISO 2709
// record. Octets after the last terminator are dropped: "ab", 0x1D, "cd", 0x1D, "e" gives two
// records of three octets each, and the "e" is lost.
std::vector<std::string> SplitRecords(const std::string& octets) {
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end = octets.find('\x1D'); end != std::string::npos; end = octets.find('\x1D', start)) {
        records.push_back(octets.substr(start, end + 1 - start));
        start = end + 1;
    }
    return records;
}

std::string DemoView(int number) {
    return ReadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/views/" + std::to_string(number) + ".mrc");
}

// A data record of that type and level.
TPartialPtr<TMARCRec> Record(const std::vector<TViewRow>& rows, char type = 'a', char level = 'm') {
    // The leader opens the text, and its positions 6 and 7 hold the record type and the
    // bibliographic level. Overwriting them in place keeps the length of the text, so the lengths
    // and offsets stored in the leader and directory still hold.
    std::string text = BuildViewRecordText(rows);
    text[6] = type;
    text[7] = level;
    return TMARCRecFactory::CreateRecord(text, kMARC21RecordSyntax);
}

std::shared_ptr<IMARCView> View(const std::vector<TViewRow>& rows) {
    return TMARCViewFactory::CreateView(1, BuildViewRecordText(rows));
}

// "label: text" per line.
std::vector<std::string> Lines(IMARCView& view, const TMARCRec& record) {
    // Goes through GetLabelsAndData, which is compared here as text only; tests that look at links
    // or tag snapshots call GetTagDataAndDisplayInfo instead.
    std::vector<std::string> lines;
    for (const TLabelAndDataPair& pair : view.GetLabelsAndData(record)) lines.push_back(pair.Label + ": " + pair.Data);
    return lines;
}

// Sets the display language for one scope. The language table is shared, so the destructor puts
// the earlier name back, even when a failed ASSERT leaves the test early. Objects may be nested if
// they end in reverse order, which block scope gives: "french" inside the fixture's "English"
// returns to "English".
class TLanguage {
public:
    explicit TLanguage(const std::string& name) : saved_(LanguageTable().LanguageName) {
        LanguageTable().LanguageName = name;
    }
    ~TLanguage() { LanguageTable().LanguageName = saved_; }

private:
    std::string saved_;
};

// GoogleTest builds a new fixture for each test, so english_ is set before SetUp runs and undone
// when the fixture is destroyed. The labels expected below therefore do not depend on the language
// an earlier test or the environment left behind.
class MARCViewTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypedTagClasses(); }
    TLanguage english_{"English"};
};

TEST_F(MARCViewTest, RealRecordsThroughTheDemoFullDisplay) {
    const std::string viewText = DemoView(20003);
    // An unreadable demo file shows up here as an empty text, before the factory is asked to parse
    // it.
    ASSERT_FALSE(viewText.empty());
    auto view = TMARCViewFactory::CreateView(20003, viewText);
    EXPECT_EQ(view->GetViewNumber(), 20003);
    const auto records = SplitRecords(ReadFile(std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc"));
    // Guards the fixed indexes 3 and 57 below: ASSERT ends the test before they could reach past
    // the end of a shorter file.
    ASSERT_EQ(records.size(), 142u);

    auto bible = TMARCRecFactory::CreateRecord(records[3], kMARC21RecordSyntax);
    const std::vector<std::string> expected = {
        "Type of Record: Language material",
        "Control Number:    73209622 //r823",
        "Language: Greek (ancient)",
        "Title: The Computer Bible / J. Arthur Baird, David Noel Freedman, editors.",
        "Publication: [Wooster, Ohio] : Biblical Research Associates, <1973-c1980   >",
        "Description: v. <2-4, 7-10, 13, 15-18, 20-24   > ; 28 cm.",
        "Note: Vols. 2, 8: Missoula, Mont. : Published by Scholars Press for Biblical Research Associates.",
        "Note: Hebrew and Greek; introductions in English.",
        "Subject: Bible. O.T. -- Concordances, Hebrew.",
        "Subject: Bible. N.T. -- Concordances, Greek.",
        "Added Entry: Baird, J. Arthur (Joseph Arthur)",
        "Added Entry: Freedman, David Noel, 1922-",
        "Added Entry: Biblical Research Associates.",
    };
    // Comparing the whole list fixes the order and the repeated labels too, such as the two
    // "Subject" lines, which a search for single lines would not notice.
    EXPECT_EQ(Lines(*view, *bible), expected);

    auto lines = view->GetTagDataAndDisplayInfo(*bible);
    // Has to be an ASSERT, because the checks below index into the list.
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines[0].TagData, nullptr);  // the leader
    EXPECT_EQ(lines[0].Link, nullptr);
    // 245 04: the link term loses the four non-filing characters ($l Second).
    ASSERT_NE(lines[3].Link, nullptr);
    EXPECT_EQ(lines[3].Link->GetTerm(), "Computer Bible / J. Arthur Baird, David Noel Freedman, editors.");
    EXPECT_EQ(lines[3].Link->GetUseAttribute(), 4);
    EXPECT_EQ(lines[3].Link->GetLinkType(), "KW");
    ASSERT_NE(lines[3].TagData, nullptr);
    EXPECT_EQ(lines[3].TagData->TagNumber, 245);
    EXPECT_EQ(lines[3].TagData->Indicator2, "4");
    // $k: the term is the displayed text.
    EXPECT_EQ(lines[8].Link->GetTerm(), "Bible. O.T. -- Concordances, Hebrew.");
    EXPECT_EQ(lines[8].Link->GetLinkType(), "BR");
    // Occurrences count from 0 within a tag, so the second Bible heading has 1.
    EXPECT_EQ(lines[9].TagData->Occurrence, 1);
    EXPECT_EQ(lines[1].Link, nullptr);

    auto whiteHouse = TMARCRecFactory::CreateRecord(records[57], kMARC21RecordSyntax);
    std::vector<std::string> online;
    // Picks the lines by label, so the rest of this record's display may change without touching
    // the check. The order of the collected texts still counts in the comparison after the loop.
    for (auto& line : view->GetTagDataAndDisplayInfo(*whiteHouse))
        if (line.Label == "Online") {
            online.push_back(line.Text);
            EXPECT_TRUE(line.TagData->IsElectronicLocation);
            EXPECT_TRUE(line.TagData->HasURL);
            EXPECT_EQ(line.Link->GetUseAttribute(), 1032);
        }
    EXPECT_EQ(online, (std::vector<std::string>{"http://www.whitehouse.gov",
                                                "http://lcweb.loc.gov/staff/wpp/whitehouse.html (Web site archive)"}));

    // Laying records out never changes the view record, and a second layout
    // equals the first.
    auto* record = dynamic_cast<TMARCView*>(view.get());
    ASSERT_NE(record, nullptr);
    // The view is a MARC record itself, so its serialised text shows whether anything in it
    // changed. It is taken once here and compared after two further layouts of each of the 142
    // records.
    const std::string before = BuildRecordText(*record, false);
    for (const std::string& octets : records) {
        auto data = TMARCRecFactory::CreateRecord(octets, kMARC21RecordSyntax);
        // State left over from a layout, such as an 880 marked as shown, would make the second
        // result differ from the first.
        const auto first = Lines(*view, *data);
        EXPECT_EQ(Lines(*view, *data), first);
    }
    EXPECT_EQ(BuildRecordText(*record, false), before);
}

// Every subfield a heading carries reaches the full display (and its
// print; it lists the first three subjects), and a projected medium is named, not shown as its code.
TEST_F(MARCViewTest, TheFullDisplayKeepsEverySubfieldOfAHeading) {
    auto view = TMARCViewFactory::CreateView(20003, DemoView(20003));
    auto record = Record({{"245", "00", {{'a', "Highlights"}}},
                          {"610", "10", {{'a', "United States."}, {'b', "Executive Office of the President."}}},
                          {"650", " 0", {{'a', "Operas"}, {'v', "Excerpts"}}},
                          {"651", " 0", {{'a', "Italy"}, {'x', "History"}, {'y', "19th century."}}}},
                         'g');
    const std::vector<std::string> lines = Lines(*view, *record);
    // Looks for each line separately, so neither the order nor additional lines matter here. The
    // line streamed into the check names the heading that is missing.
    for (const char* line : {"Type of Record: Projected medium",
                             "Subject: United States. Executive Office of the President.",
                             "Subject: Operas -- Excerpts",
                             "Subject: Italy -- History -- 19th century."})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

// The demo views are what yaz-marcdump makes of their line-format sources.
TEST(DemoViews, AreTheirSources) {
    const std::string program = test_support::FindProgram("yaz-marcdump");
    // Without the converter there is nothing to compare with, so the test is reported as skipped
    // and not as passed.
    if (program.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    for (int number : {20001, 20003}) {
        const std::string base = std::string(HALVEX_SOURCE_DIR) + "/server/demo/views/" + std::to_string(number);
        std::string octets;
        ASSERT_TRUE(test_support::RunProgram(program, {"-i", "line", "-o", "marc", base + ".txt"}, octets));
        // The comparison is octet for octet. After an edit of a .txt source the .mrc beside it has
        // to be converted again, or this fails; the number in the message tells which of the two
        // views it is.
        EXPECT_EQ(octets, ReadFile(base + ".mrc")) << number;
    }
}

TEST_F(MARCViewTest, TheLanguageMatchesWholeNamesOnly) {
    auto view = TMARCViewFactory::CreateView(20003, DemoView(20003));
    auto record = Record({{"245", "00", {{'a', "Title"}}}});
    {
        // The lower-case name still selects the French labels, so case does not matter in the
        // choice. The inner block limits the change; after it the view, which is the same object,
        // answers in English again.
        TLanguage french("french");
        // Index 1, because the line for the type of record comes first.
        EXPECT_EQ(Lines(*view, *record)[1], "Titre: Title");
        EXPECT_EQ(view->GetColumnLabel(0), "Cote");
    }
    auto english = Lines(*view, *record);
    EXPECT_EQ(english[1], "Title: Title");
    // "ENG" does not choose "English" here: the rows without language.
    auto abbreviated = View({{"050", "  ", {{'a', "ENG"}}},
                             {"100", "  ", {{'a', "Base"}, {'b', "245****"}}},
                             {"101", "  ", {{'a', "English"}, {'b', "245****"}}}});
    // Had the abbreviation matched, the 101 row would have replaced the label and the line would
    // read "English: Title".
    EXPECT_EQ(Lines(*abbreviated, *record), std::vector<std::string>{"Base: Title"});
}

TEST_F(MARCViewTest, SectionsColumnsAndTheEmptySection) {
    auto view = View({
        {"025", "  ", {{'b', "a"}}},
        {"025", "  ", {{'b', "a,t"}, {'c', "m"}}},
        {"100", "  ", {{'a', "Default"}, {'b', "245****"}}},
        {"100", " 1", {{'a', "Types only"}, {'b', "245****"}}},
        {"100", " 2", {{'a', "Both"}, {'b', "245****"}}},
        {"300", " 2", {{'a', "Call Number"}, {'b', "27"}, {'i', "15"}}},
    });
    auto record = Record({{"245", "00", {{'a', "x"}}}});
    // The second indicator of a 100 or 300 row names the section, counted by the 025 rows from 1;
    // a blank means the default section. A record of type a and level m fits both 025 rows, and
    // the second one, which names type and level, wins over the first, which names the type only.
    EXPECT_EQ(Lines(*view, *record), std::vector<std::string>{"Both: x"});
    // The columns belong to the section chosen by the latest layout, so these checks have to
    // follow the call to Lines above. The 300 row of section 2 supplies the label from $a, the
    // element from $b and the width from $i.
    EXPECT_EQ(view->GetColumnCount(), 1);
    EXPECT_EQ(view->GetColumnLabel(0), "Call Number");
    EXPECT_EQ(view->GetColumnWidth(0), "15");
    EXPECT_EQ(view->GetColumnElement(0), "27");
    // An index past the last column gives an empty label and no exception.
    EXPECT_EQ(view->GetColumnLabel(1), "");
    // Level s rules out the second 025 row and leaves the one that asks for type a alone. Section
    // 1 has no 300 row, hence the column count of 0 that follows.
    EXPECT_EQ(Lines(*view, *Record({{"245", "00", {{'a', "x"}}}}, 'a', 's')), std::vector<std::string>{"Types only: x"});
    EXPECT_EQ(view->GetColumnCount(), 0);
    // Type c is listed in neither 025 row, so the rows with a blank second indicator apply.
    EXPECT_EQ(Lines(*view, *Record({{"245", "00", {{'a', "x"}}}}, 'c', 'm')), std::vector<std::string>{"Default: x"});

    // The record is of type a while the only 025 row lists c, so the default section is chosen.
    // That section has no 100 row, and the one in section 1 does not stand in for it.
    auto empty = View({{"025", "  ", {{'b', "c"}}}, {"100", " 1", {{'a', "Music"}, {'b', "245****"}}}});
    // Caught by hand because the message is checked as well as the type. ADD_FAILURE covers the
    // case in which the call returns normally.
    try {
        empty->GetLabelsAndData(*record);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidArgument& e) {
        EXPECT_STREQ(e.what(), "There are no \"100\" tags in view");
    }
}

TEST_F(MARCViewTest, FirstAndLastCountEntries) {
    auto record = Record({{"100", "1 ", {{'a', "Author"}}},
                          {"700", "1 ", {{'a', "One"}}},
                          {"700", "1 ", {{'a', "Two"}}},
                          {"700", "1 ", {{'a', "Three"}}}});
    // The count runs over the entries of both specifications together: First3 takes the 100 and
    // two of the 700s. Last walks from the end, so its lines come in reverse order, and a count
    // above the number of entries, 9 against 4, gives them all. A word that is neither First nor
    // Last means All, but First or Last without a readable count gives no lines.
    struct Case {
        std::string occurrences;
        std::vector<std::string> lines;
    } cases[] = {
        {"All", {"N: Author", "N: One", "N: Two", "N: Three"}},
        {"Whatever", {"N: Author", "N: One", "N: Two", "N: Three"}},
        {"First02", {"N: Author", "N: One"}},
        {"First3", {"N: Author", "N: One", "N: Two"}},
        {"First 3", {}},  // the count is characters 6-7
        {"Last02", {"N: Three", "N: Two"}},
        {"Last9", {"N: Three", "N: Two", "N: One", "N: Author"}},
        {"First", {}},
        {"Lastxx", {}},
    };
    for (const Case& c : cases) {
        auto view = View({{"100", "  ", {{'a', "N"}, {'b', "100****"}, {'b', "700****"}, {'c', c.occurrences}}}});
        EXPECT_EQ(Lines(*view, *record), c.lines) << c.occurrences;
    }
    // Specifications with filters and occurrences.
    auto view = View({{"100", "  ", {{'a', "N"}, {'b', "7001*02"}, {'b', "245"}, {'b', "100 "}}}});
    // In "7001*02" the tag is followed by the first indicator 1, a second indicator left open by
    // the asterisk, and an occurrence. Occurrences count from 0, so 02 is the third 700, "Three".
    // The specification "100 " adds no line, though the record has a 100 with first indicator 1.
    EXPECT_EQ(Lines(*view, *record), std::vector<std::string>{"N: Three"});
}

TEST_F(MARCViewTest, AlternateGraphicModes) {
    // The 245 and the first 880 point at each other through the number 01 in their $6. The second
    // 880 carries 00, which pairs it with no field, and its text must not appear in the cases
    // below.
    auto record = Record({{"245", "10", {{'6', "880-01"}, {'a', "Latin"}}},
                          {"880", "10", {{'6', "245-01/(N"}, {'a', "Cyrillic"}}},
                          {"880", "10", {{'6', "245-00/(N"}, {'a', "Unlinked"}}},
                          {"500", "  ", {{'a', "Note"}}}});
    // Mode 0 or an empty mode shows the field itself, 1 and 2 show its 880 here, 3 shows the field
    // and then the 880, and 4 the 880 before the field. The occurrence count applies to the single
    // texts, not to the pairs: 4 with First01 stops after "Cyrillic". Last01 turns round the order
    // of fields but not the order within a pair, so 3 still begins with "Latin".
    struct Case {
        std::string mode;
        std::string occurrences;
        std::vector<std::string> texts;
    } cases[] = {
        {"0", "All", {"Latin"}},
        {"", "All", {"Latin"}},
        {"1", "All", {"Cyrillic"}},
        {"2", "All", {"Cyrillic"}},
        {"3", "All", {"Latin", "Cyrillic"}},
        {"4", "All", {"Cyrillic", "Latin"}},
        {"5", "All", {}},
        {"4", "First01", {"Cyrillic"}},
        {"3", "Last01", {"Latin"}},
    };
    for (const Case& c : cases) {
        // The format takes $a alone, so the texts compared do not contain the $6 linking data.
        auto view = View({{"100", "  ", {{'a', "T"}, {'b', "245****"}, {'c', c.occurrences}, {'n', c.mode}, {'f', "%a*"}}}});
        std::vector<std::string> texts;
        for (const auto& pair : view->GetLabelsAndData(*record)) texts.push_back(pair.Data);
        EXPECT_EQ(texts, c.texts) << c.mode << " " << c.occurrences;
    }
    // Unlinked 880s: after a field without $6, and for a tag the record lacks;
    // each shown once per layout.
    auto unlinked = View({{"100", "  ", {{'a', "A"}, {'b', "130****"}, {'b', "245****"}, {'o', ""}, {'f', "%a*"}}},
                          {"100", "  ", {{'a', "B"}, {'b', "245****"}, {'o', ""}, {'n', "9"}, {'f', "%a*"}}},
                          {"100", "  ", {{'a', "C"}, {'b', "500****"}, {'o', ""}, {'f', "%a*"}}}});
    // This record has neither 130 nor 245, yet its first 880 names 245. Row A shows that 880, row
    // B asks for 245 again and adds no line, and row C shows the 500 followed by the 880 that
    // names it.
    auto withoutLink = Record({{"500", "  ", {{'a', "Note"}}}, {"880", "  ", {{'6', "245-00"}, {'a', "Unlinked"}}},
                               {"880", "  ", {{'6', "500-00"}, {'a', "Note 880"}}}});
    const std::vector<std::string> expected = {"A: Unlinked", "C: Note", "C: Note 880"};
    EXPECT_EQ(Lines(*unlinked, *withoutLink), expected);
    // The same call again: a note of the 880s already shown that outlived the first layout would
    // leave only "C: Note" here.
    EXPECT_EQ(Lines(*unlinked, *withoutLink), expected);
}

TEST_F(MARCViewTest, FormatsLabelsAndPunctuation) {
    // The blanks before the comma and the full stop are there to be removed by the layout. The $x
    // has no format that names it, and the 300 has no subfields at all.
    auto record = Record({{"245", "10", {{'a', "Title ,"}, {'b', "sub ."}, {'x', "skipped"}, {'c', "by me"}}},
                          {"650", " 0", {{'a', "One"}, {'a', "Two"}}},
                          {"041", "  ", {{'a', "eng"}, {'a', "fre"}, {'a', "ger"}}},
                          {"300", "  ", {}}});
    auto view = View({
        {"050", "  ", {{'a', "English"}}},
        {"100", "  ", {{'b', "245****"}}},
        {"101", "  ", {{'a', "Title"}, {'d', "["}, {'e', "]"}, {'f', "%a*"}, {'f', "%b*"}, {'f', "/ %c*\\n"}}},
        {"100", "  ", {{'b', "650****"}}},
        {"101", "  ", {{'a', "Subject"}, {'f', "%a0"}, {'f', "-- %a1."}}},
        {"100", "  ", {{'b', "041****"}, {'g', "0,eng,fre,eng"}}},
        {"101", "  ", {{'a', "Language"}, {'f', "%a*"}, {'h', "0,English,French,Again"}}},
        {"100", "  ", {{'b', "300****"}}},
        {"101", "  ", {{'a', "Empty"}, {'d', "pre"}}},
        {"100", "  ", {{'b', "999****"}}},
        {"101", "  ", {{'a', "Missing base"}}},
        {"101", "  ", {{'a', "No base row"}}},
    });
    auto* viewRecord = dynamic_cast<TMARCView*>(view.get());
    // Kept for the comparison at the end: combining the 100 rows with the English 101 rows during
    // a layout must not be written back into the view record.
    const std::string before = BuildRecordText(*viewRecord, false);
    // $d and $e enclose the finished text, and the two characters backslash and n become a
    // carriage return and line feed. %a0 and %a1 pick the first and second $a. In the code list
    // eng stands twice and the first place wins, giving "English" and not "Again"; ger is not
    // listed and stays as it is. The 300 without subfields gives no line despite its $d, nor do
    // the absent 999 and the 101 row that has no 100 row.
    EXPECT_EQ(Lines(*view, *record), (std::vector<std::string>{
                                         "Title: [Title, sub. / by me\r\n]",
                                         "Subject: One -- Two",
                                         "Language: English French ger",
                                     }));
    EXPECT_EQ(BuildRecordText(*viewRecord, false), before);
}

TEST_F(MARCViewTest, FixedPositionsDisplayTypesTheLeaderAnd004Links) {
    // The blank in place of a subfield code marks the data of a control field, which has no
    // subfields.
    auto record = Record({{"004", "  ", {{' ', "123456789012"}}},
                          {"007", "  ", {{' ', "cr |||||||||"}}},
                          {"007", "  ", {{' ', "ta"}}},
                          {"008", "  ", {{' ', "780306s1900    ohu           00000 grc  "}}}});
    auto view = View({
        {"100", "  ", {{'a', "Leader"}, {'b', "Leader"}, {'f', "Type: %6.7"}}},
        {"100", "  ", {{'a', "Empty leader"}, {'b', "Leader"}}},
        {"100", "  ", {{'a', "Parent"}, {'b', "004****"}, {'j', ""}, {'m', "12101"}, {'r', "CN"}, {'f', "#%0.3"}}},
        {"100", "  ", {{'a', "Form"}, {'b', "007****"}, {'f', "c%0.1"}, {'f', "tText %1.1"}, {'f', "c (%2.2)"}}},
        {"100", "  ", {{'a', "Date"}, {'b', "008****"}, {'f', "%7.10"}, {'f', "; %15.17 ;"}}},
        {"100", "  ", {{'a', "Raw"}, {'b', "008****"}, {'c', "First01"}}},
    });
    auto lines = view->GetTagDataAndDisplayInfo(*record);
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.Label + ": " + line.Text);
    // Positions count from 0 and both ends are included: %6.7 takes "am" from the leader, and
    // %7.10 takes "1900" from the 008. A format for 007 starts with the type it applies to, so "cr
    // " uses the two c formats and "ta" the t format, and that letter is not printed. A leader row
    // without a format gives no line, whereas an 008 row without one shows the whole field with
    // its blanks.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Leader: Type: am",
                         "Parent: #1234",
                         "Form: cr ( )",
                         "Form: Text a",
                         "Date: 1900; ohu ;",
                         "Raw: 780306s1900    ohu           00000 grc  ",
                     }));
    ASSERT_EQ(lines.size(), 6u);
    ASSERT_NE(lines[1].Link, nullptr);
    // The term holds the four characters taken from the 004, without the "#" that the format adds
    // for display.
    EXPECT_EQ(lines[1].Link->GetTerm(), "1234");
    EXPECT_EQ(lines[1].Link->GetLinkType(), "CN");
    EXPECT_EQ(lines[2].Link, nullptr);
    EXPECT_TRUE(lines[2].TagData->HasDisplayType);
    EXPECT_EQ(lines[2].TagData->DisplayType, 'c');
}

TEST_F(MARCViewTest, LinkTermsDropTheirNonFilingPart) {
    // U+0088 and U+0089 in UTF-8, the control characters that enclose a part to be ignored in
    // filing.
    const std::string begin = "\xC2\x88", end = "\xC2\x89";
    auto record = Record({{"245", "14", {{'a', "The Gänse"}}},
                          {"245", "00", {{'a', begin + "Die " + end + "Gänse"}, {'b', "und Enten"}}},
                          {"245", "00", {{'a', "Le " + end + "Éléphant"}}}});
    // First and Second cut as many characters as that indicator says: for the 245 with indicators
    // 1 and 4, First cuts one and leaves "he Gänse", and Second cuts "The ". With None the marks
    // decide, so "Die " and "Le " go, while "The " stays because nothing marks it. With First and
    // Second the marks vanish from the term but the marked words stay.
    struct Case {
        std::string mode;
        std::vector<std::string> terms;
    } cases[] = {
        {"First", {"he Gänse", "Die Gänse und Enten", "Le Éléphant"}},
        {"Second", {"Gänse", "Die Gänse und Enten", "Le Éléphant"}},
        {"None", {"The Gänse", "Gänse und Enten", "Éléphant"}},
    };
    for (const Case& c : cases) {
        auto view = View({{"100", "  ", {{'a', "T"}, {'b', "245****"}, {'j', ""}, {'l', c.mode}, {'m', "4"}}}});
        std::vector<std::string> terms;
        // Link is used without a check, so each of the three lines must have one; the single $j in
        // the row sees to that.
        for (const auto& line : view->GetTagDataAndDisplayInfo(*record)) terms.push_back(line.Link->GetTerm());
        EXPECT_EQ(terms, c.terms) << c.mode;
    }
    // Two $j are not one: no link.
    auto twice = View({{"100", "  ", {{'a', "T"}, {'b', "245****"}, {'j', ""}, {'j', ""}}}});
    EXPECT_EQ(twice->GetTagDataAndDisplayInfo(*record)[0].Link, nullptr);
}

TEST(ViewHyperlink, RemoveNonFilingPart) {
    const std::string b = "\xC2\x88", e = "\xC2\x89", s = "\xC2\x98", c = "\xC2\x9C";
    // An end mark without a begin mark drops everything before it, but only the first time: in "x
    // ", end, "y ", end, "z" the second end mark just disappears, leaving "y z". A begin mark that
    // is never closed disappears and its text stays. The pair U+0098 and U+009C loses only the
    // marks, so "Sort" is kept.
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"plain", "plain"},
        {b + "The " + e + "Title", "Title"},
        {"The " + e + "Title", "Title"},
        {"A " + b + "the " + e + "Title", "A Title"},
        {b + "Le " + e + "a " + b + "la " + e + "b", "a b"},
        {"x " + e + "y " + e + "z", "y z"},
        {b + "open only", "open only"},
        {s + "Sort" + c + " mark", "Sort mark"},
        {"Ä " + e + "ö", "ö"},
    };
    for (const Case& k : cases) EXPECT_EQ(RemoveNonFilingPart(k.text), k.expected) << k.text;
}

TEST(ViewHyperlink, SearchLinksComeFromTheRegisteredFactory) {
    int executed = 0;
    // A local class cannot use the variables of the enclosing function, so the counter is handed
    // in by reference. It has to outlive the links that hold it.
    class TCountingLink : public TSearchLink {
    public:
        explicit TCountingLink(int& count) : count_(count) {}
        void Execute() override { ++count_; }

    private:
        int& count_;
    };
    auto plain = CreateSearchLink();
    plain->SetUseAttribute("12101");
    EXPECT_EQ(plain->GetUseAttribute(), 12101);
    plain->SetUseAttribute("1003x");
    // The whole text has to be a number; "1003x" gives -1 and not 1003, and the text itself
    // remains available.
    EXPECT_EQ(plain->GetUseAttribute(), -1);
    EXPECT_EQ(plain->GetUseAttributeText(), "1003x");
    plain->Execute();
    // The factory is kept outside this test and refers to the local counter, so it must be taken
    // out again before the test returns.
    SetSearchLinkFactory([&] { return std::make_shared<TCountingLink>(executed); });
    std::shared_ptr<IViewHyperlink> link = CreateSearchLink();
    link->Execute();
    EXPECT_EQ(executed, 1);
    SetSearchLinkFactory(nullptr);
    // With nullptr installed the plain link is back: Execute can still be called, and the counter
    // stays at 1.
    CreateSearchLink()->Execute();
    EXPECT_EQ(executed, 1);
}

TEST_F(MARCViewTest, TagSnapshots) {
    auto record = Record({{"008", "  ", {{' ', "780306s1900"}}},
                          {"245", "1 ", {{'a', "Title /"}, {'c', "by me"}}},
                          {"856", "40", {{'u', "http://example.org/"}}},
                          {"856", "40", {{'z', "no address"}}}});
    TString fixed(*record->FindTag(8, 0));
    // A control field gives one line without a code. The lines of a data field begin with their
    // subfield code, as in "aTitle /" below, while Text joins the contents with a blank and leaves
    // the codes out.
    EXPECT_EQ(fixed.Lines, std::vector<std::string>{"780306s1900"});
    EXPECT_TRUE(fixed.IsBibliographic);
    TString title(*record->FindTag(245, 0));
    EXPECT_EQ(title.Lines, (std::vector<std::string>{"aTitle /", "cby me"}));
    EXPECT_EQ(title.Text, "Title / by me");
    EXPECT_EQ(title.Indicator1, "1");
    // A blank indicator is given as an empty string.
    EXPECT_EQ(title.Indicator2, "");
    TString address(*record->FindTag(856, 0));
    EXPECT_TRUE(address.IsElectronicLocation);
    EXPECT_TRUE(address.HasURL);
    // Being an electronic location follows from the tag 856, having an address from its $u; this
    // one has only a $z.
    TString none(*record->FindTag(856, 1));
    EXPECT_TRUE(none.IsElectronicLocation);
    EXPECT_FALSE(none.HasURL);
    EXPECT_EQ(none.Occurrence, 1);
    // A clone stands outside the record it was copied from, so its snapshot cannot report a
    // bibliographic record and gives occurrence 0.
    auto loose = record->FindTag(245, 0)->Clone();
    TString free(*loose);
    EXPECT_EQ(free.Occurrence, 0);
    EXPECT_FALSE(free.IsBibliographic);
}

}  // namespace
}  // namespace halvex
