// View definitions: format and language choice, the rows a view builds from
// its record, the $9 test by connection, the built-in views.

#include "client/views/view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "client/protocol/records/marc_rec_factory.h"
#include "client/views/view_builtin.h"
#include "utilities/language/language_table.h"

namespace halvex {
namespace {

// Goes through the record text and the factory, so the views under test read a parsed record and
// not a structure built by hand.
TPartialPtr<TMARCRec> Record(const std::vector<TViewRow>& rows) {
    return TMARCRecFactory::CreateRecord(BuildViewRecordText(rows), kMARC21RecordSyntax);
}

// The labels of the field rows for a syntax.
std::vector<std::string> Labels(IView& view, const std::string& syntax = kMARC21RecordSyntax) {
    std::vector<std::string> labels;
    // The iterator is kept for the whole loop. Calling GetFields() again inside it would build a
    // new set of rows and start over.
    auto rows = view.GetFields(syntax);
    for (rows->First(); !rows->IsDone(); rows->Next()) labels.push_back(rows->Current()->GetLabel());
    return labels;
}

// Sets the language table's language for one test.
class TLanguage {
public:
    // The language table is shared by the whole process, so the old name is saved before it is
    // overwritten.
    explicit TLanguage(const std::string& name) : saved_(LanguageTable().LanguageName) {
        LanguageTable().LanguageName = name;
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // its language does not reach the tests after it.
    ~TLanguage() { LanguageTable().LanguageName = saved_; }

private:
    std::string saved_;
};

// The label becomes the first $a and the rest follow in the order given. That order counts for
// repeated subfields, since the view reads several $b as a list of tags and several $f as a list
// of formats.
TViewRow Row(const std::string& tag, const std::string& indicators, const std::string& label,
             std::vector<std::pair<char, std::string>> more = {}) {
    TViewRow row{tag, indicators, {{'a', label}}};
    row.Subfields.insert(row.Subfields.end(), more.begin(), more.end());
    return row;
}

// Each 025 is one format, and the answer is its position counted from 1, or 0 if none fits. A $b
// or $c that is present and does not fit rules its format out: with "a,t" and "m", type 'c' gets 0
// although the level agrees. A format fitting in both beats one fitting in a single part, and a
// level alone beats a type alone, so {"a", "-"}, {"-", "m"} gives 2 for 'a' and 'm'. Letters are
// compared with their case.
TEST(View, FormatChoice) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> formats;  // $b, $c ("-" leaves it out)
        char type, level;
        int chosen;
    } cases[] = {
        {{}, 'a', 'm', 0},
        {{{"a,t", "m"}, {"-", "s"}}, 'a', 's', 2},
        {{{"a,t", "m"}, {"-", "s"}}, 'a', 'm', 1},
        {{{"a,t", "m"}, {"-", "s"}}, 't', 'm', 1},
        {{{"a,t", "m"}, {"-", "s"}}, 'c', 'm', 0},
        {{{"-", "-"}}, 'a', 'm', 0},
        {{{"a", "-"}, {"-", "m"}, {"a", "m"}}, 'a', 'm', 3},
        {{{"a", "-"}, {"-", "m"}}, 'a', 'm', 2},
        {{{"a", "-"}, {"-", "s"}}, 'a', 'm', 1},
        {{{"A", "-"}}, 'a', 'm', 0},
        {{{" ", " "}}, ' ', ' ', 1},
        {{{"", ""}, {"a", ""}}, 'a', 'm', 2},
    };
    for (const Case& c : cases) {
        std::vector<TViewRow> rows;
        for (const auto& [types, levels] : c.formats) {
            TViewRow row{"025", "  ", {}};
            if (types != "-") row.Subfields.push_back({'b', types});
            if (levels != "-") row.Subfields.push_back({'c', levels});
            rows.push_back(row);
        }
        TView view(Record(rows), c.type, c.level);
        EXPECT_EQ(view.GetFormatNumber(), c.chosen) << c.type << c.level << " formats " << c.formats.size();
    }
}

// The chosen format number, right-aligned in two characters, is what the rows' indicators must
// equal. Format 12 picks "12" and format 1 picks " 1", so the row marked "1 " is there to catch a
// number aligned to the left.
TEST(View, FormatIndicatorsChooseTheRows) {
    std::vector<TViewRow> rows;
    // Only the last of the twelve formats accepts type 'a', which forces a number of two digits.
    for (int i = 0; i < 12; ++i) rows.push_back({"025", "  ", {{'b', i == 11 ? "a" : "x"}, {'c', "m"}}});
    rows.push_back(Row("100", "  ", "none"));
    rows.push_back(Row("100", " 1", "one"));
    rows.push_back(Row("100", "1 ", "one left"));
    rows.push_back(Row("100", "12", "twelve"));
    TView twelve(Record(rows), 'a', 'm');
    EXPECT_EQ(twelve.GetFormatIndicators(), "12");
    EXPECT_EQ(Labels(twelve), std::vector<std::string>{"twelve"});
    // Now the first and the twelfth format fit equally well, and the earlier one wins.
    rows[0].Subfields = {{'b', "a"}, {'c', "m"}};
    TView one(Record(rows), 'a', 'm');
    EXPECT_EQ(one.GetFormatIndicators(), " 1");
    EXPECT_EQ(Labels(one), std::vector<std::string>{"one"});
    // No format accepts type 'c', so the rows with blank indicators are used.
    TView none(Record(rows), 'c', 'm');
    EXPECT_EQ(none.GetFormatIndicators(), "");
    EXPECT_EQ(Labels(none), std::vector<std::string>{"none"});
}

// An entry matches when it is found within the current language's name, whatever the case: "ENG"
// is part of "English", so {"FRE", "ENG"} gives 2, counted from 1. It does not work the other way
// round, and "English" is not found in "Eng". The result 0 means that no entry matched.
TEST(View, LanguageChoiceMatchesInsideTheLanguageName) {
    struct Case {
        std::vector<std::string> languages;
        std::string current;
        int index;
    } cases[] = {
        {{"FRE", "ENG"}, "English", 2}, {{"ENG", "FRE"}, "English", 1}, {{"French", "English"}, "ENGLISH", 2},
        {{"GER"}, "English", 0},        {{"", "ENG"}, "English", 2},   {{}, "English", 0},
        {{"English"}, "Eng", 0},
    };
    for (const Case& c : cases) {
        TViewRow languages{"050", "  ", {}};
        for (const std::string& name : c.languages) languages.Subfields.push_back({'a', name});
        EXPECT_EQ(TView::ChooseLanguage(*Record({languages}), c.current), c.index) << c.current;
    }
    // Without an 050 there is no language.
    EXPECT_EQ(TView::ChooseLanguage(*Record({Row("100", "  ", "x")}), "English"), 0);
}

// The last digit of a row's tag is the language index, and 0 marks the base rows. English finds
// "ENG" as the second entry, so the rows 102, 202 and 302 supply the labels and texts for 100, 200
// and 300. Rows pair up in order, so the second 100 has no partner and is dropped. Where both rows
// carry $d, $f or $p, the language row's value is used; tags, codes, widths and link settings come
// from the base row.
TEST(View, LanguageRowsGiveTheTextsAndBaseRowsTheRest) {
    // Must be set before the view is made and asked for its index, or the result would depend on
    // the language the table happens to hold.
    TLanguage language("English");
    auto view = std::make_shared<TView>(
        Record({{"050", "  ", {{'a', "FRE"}, {'a', "ENG"}}},
                Row("100", "  ", "Base author",
                    {{'b', "100****"}, {'b', "700****"}, {'c', "Last2"}, {'d', "base #"}, {'g', "0,a,b"},
                     {'j', ""}, {'k', ""}, {'l', "Second"}, {'m', "1003"}, {'n', "3"}, {'o', ""}, {'p', "0"},
                     {'q', ""}, {'r', "BR"}, {'s', "ORG"}, {'f', "%z*"}}),
                Row("100", "  ", "Surplus base row", {{'b', "245****"}}),
                Row("101", "  ", "Auteur", {{'f', "%b*"}}),
                Row("102", "  ", "Author",
                    {{'d', "By #"}, {'e', "# (ed.)"}, {'f', "%a*"}, {'f', "%d*"}, {'h', "1,x"}, {'h', "0,Alpha,Beta"},
                     {'p', "1"}}),
                Row("200", "  ", "Base column", {{'b', "852****"}, {'i', "40"}, {'f', "%z*"}}),
                Row("202", "  ", "Location", {{'f', "%b*"}}),
                Row("300", "  ", "Base", {{'b', "27"}, {'i', "15"}}),
                Row("302", "  ", "Call Number")}),
        'a', 'm');
    EXPECT_EQ(view->GetLanguageIndex(), 2);
    auto fields = view->GetFields("");
    ASSERT_EQ(fields->GetCount(), 1);  // the 100 without a 102 is not shown
    auto row = fields->Current();
    EXPECT_EQ(row->GetLabel(), "Author");
    EXPECT_EQ(row->GetPrefix(), "By ");
    EXPECT_EQ(row->GetSuffix(), " (ed.)");
    EXPECT_TRUE(row->GetShowLast());
    EXPECT_FALSE(row->GetShowFirst());
    // "Last2" carries both the choice of the last occurrences and their number.
    EXPECT_EQ(row->GetOccurrenceCount(), 2);
    EXPECT_TRUE(row->GetHasSearchLink());
    EXPECT_TRUE(row->GetTermFromFormattedSubfields());
    EXPECT_FALSE(row->GetNonFilingIndicator1());
    EXPECT_TRUE(row->GetNonFilingIndicator2());
    EXPECT_EQ(row->GetUseAttribute(), "1003");
    EXPECT_EQ(row->GetAltGraphicMode(), 3);
    EXPECT_TRUE(row->GetShowUnlinkedAltGraphics());
    EXPECT_EQ(row->GetTermFormats(), "1");
    EXPECT_TRUE(row->GetLinkEachSubfield());
    EXPECT_EQ(row->GetLinkType(), "BR");
    EXPECT_EQ(row->GetOrganizationCode(), "ORG");
    auto tags = row->AsCommon()->GetTagInformation();
    ASSERT_EQ(tags->GetCount(), 2);
    tags->Next();
    EXPECT_EQ(tags->Current()->GetTagNumber(), 700);
    auto formats = row->AsCommon()->GetFieldFormatInfo();
    ASSERT_EQ(formats->GetCount(), 2);
    EXPECT_EQ(formats->Current()->AsSubfieldSpecifier()->GetCode(), 'a');
    // The number at the front of $g and $h names the format they belong to, not their own order.
    // "0,a,b" and "0,Alpha,Beta" therefore meet at format 0, although the $h for format 1 comes
    // first in the row.
    EXPECT_EQ(formats->Current()->GetCodeList(), "a,b");
    EXPECT_EQ(formats->Current()->GetTranslationList(), "Alpha,Beta");
    formats->Next();
    EXPECT_EQ(formats->Current()->GetIndex(), 1);
    EXPECT_EQ(formats->Current()->GetCodeList(), "");
    EXPECT_EQ(formats->Current()->GetTranslationList(), "x");
    // Format 1 has a translation but no code list, so there is no place to look up and the value
    // comes back unchanged.
    EXPECT_EQ(row->AsCommon()->Translate("b", *formats->Current()), "b");

    auto columns = view->GetMARCColumns();
    ASSERT_EQ(columns->GetCount(), 1);
    EXPECT_EQ(columns->Current()->GetLabel(), "Location");
    EXPECT_EQ(columns->Current()->GetWidth(), 40);
    EXPECT_EQ(columns->Current()->AsCommon()->GetFieldFormatInfo()->Current()->AsSubfieldSpecifier()->GetCode(), 'b');
    auto grs1 = view->GetGRS1Columns();
    ASSERT_EQ(grs1->GetCount(), 1);
    EXPECT_EQ(grs1->Current()->GetLabel(), "Call Number");
    EXPECT_EQ(grs1->Current()->GetElement(), 27);
    EXPECT_EQ(grs1->Current()->GetWidth(), 15);
    // Each call builds new rows.
    EXPECT_NE(view->GetFields("")->Current(), row);
}

// The count is the number after the word: "First3" gives 3 and "Last02" gives 2. Without a
// readable number it is 1, as for "First" and "Lastx", while "All" gives -1 for no limit. An
// unreadable $n such as "x" becomes 0 instead of raising, in contrast to the widths and elements
// of columns.
TEST(View, OccurrenceChoiceAndNumbersNeverFail) {
    struct Case {
        std::string c, n;
        bool first, last;
        int count, mode;
    } cases[] = {
        {"All", "", false, false, -1, 0}, {"First", "x", true, false, 1, 0}, {"First3", "2", true, false, 3, 2},
        {"Last02", "4", false, true, 2, 4}, {"Lastx", "", false, true, 1, 0}, {"", "-1", false, false, -1, -1},
    };
    for (const Case& c : cases) {
        TView view(Record({Row("100", "  ", "x", {{'c', c.c}, {'n', c.n}})}), 'a', 'm');
        auto row = view.GetFields("")->Current();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetShowFirst(), c.first) << c.c;
        EXPECT_EQ(row->GetShowLast(), c.last) << c.c;
        EXPECT_EQ(row->GetOccurrenceCount(), c.count) << c.c;
        EXPECT_EQ(row->GetAltGraphicMode(), c.mode) << c.n;
    }
}

// The views themselves are built without trouble; the error comes when the columns are asked for.
// The first has a width that is no number, the second lacks the $b that gives its element number.
TEST(View, ColumnsWithoutNumbersRaise) {
    TView marc(Record({Row("200", "  ", "Location", {{'b', "852****"}, {'i', "wide"}})}), 'a', 'm');
    EXPECT_THROW(marc.GetMARCColumns(), EConvertError);
    TView grs1(Record({Row("300", "  ", "Call Number", {{'i', "15"}})}), 'a', 'm');
    EXPECT_THROW(grs1.GetGRS1Columns(), EConvertError);
}

// A view accepts a null record and still returns iterators, already at their end, so callers can
// loop over them without a null check.
TEST(View, WithoutARecordEveryIteratorIsEmpty) {
    TView view(nullptr, 'a', 'm');
    EXPECT_TRUE(view.GetFields(kMARC21RecordSyntax)->IsDone());
    EXPECT_TRUE(view.GetMARCColumns()->IsDone());
    EXPECT_TRUE(view.GetGRS1Columns()->IsDone());
}

// Which row of a view with rows of 0, 1 and 2 $9 a record of a syntax gets,
// by the state of the view's connection.
TEST(View, SubfieldNineRowsFollowTheViewsOwnConnection) {
    // For UNIMARC, a multi-format connection gets the row with one matching $9 in place of the
    // plain one, and a foreign server gets both. MARC21 gets the plain row in all three states,
    // and the row with two $9 is shown in none of the cases.
    auto record = [] {
        return Record({Row("100", "  ", "none"), Row("100", "  ", "one", {{'9', "UNIMARC"}}),
                       Row("100", "  ", "two", {{'9', "UNIMARC"}, {'9', "MARC21"}})});
    };
    struct Case {
        std::string syntax;
        TCurrentConnectionState state;  // multi-format, foreign
        std::vector<std::string> shown;
    } cases[] = {
        {kUNIMARCRecordSyntax, {false, false}, {"none"}},
        {kUNIMARCRecordSyntax, {true, false}, {"one"}},
        {kUNIMARCRecordSyntax, {false, true}, {"none", "one"}},
        {kMARC21RecordSyntax, {false, false}, {"none"}},
        {kMARC21RecordSyntax, {true, false}, {"none"}},
        {kMARC21RecordSyntax, {false, true}, {"none"}},
    };
    // The current connection says the opposite of the view's own: the view's wins.
    for (const Case& c : cases) {
        // With the flags reversed, a view that read this source would give itself away: for {true,
        // false} it would see {false, true} and show "none" and "one" instead of "one". The lambda
        // holds the case by reference, so it must be replaced before that case goes out of scope
        // for good.
        Globals().SetCurrentConnectionSource([&] {
            return TCurrentConnectionState{!c.state.MultiFormatMARCFlag, !c.state.ForeignServer};
        });
        TView view(record(), 'a', 'm', c.state);
        std::vector<std::string> shown = Labels(view, c.syntax);
        EXPECT_EQ(shown, c.shown) << c.syntax << c.state.MultiFormatMARCFlag << c.state.ForeignServer;
    }
    // A view made without a connection reads the current one.
    Globals().SetCurrentConnectionSource([] { return TCurrentConnectionState{true, false}; });
    TView unbound(record(), 'a', 'm');
    EXPECT_EQ(Labels(unbound, kUNIMARCRecordSyntax), std::vector<std::string>{"one"});
    // The source is process-wide and has to be cleared for the tests that follow.
    Globals().SetCurrentConnectionSource(nullptr);
}

TEST(View, BuiltInViews) {
    // Flattens each column to its label, element number and width, so "Barcode 104 25" is element
    // 104 with width 25.
    auto grs1 = [](int number) {
        std::vector<std::string> columns;
        auto view = TViewFactory::CreateView(nullptr, number, ' ', ' ');
        auto it = view->GetGRS1Columns();
        for (; !it->IsDone(); it->Next())
            columns.push_back(it->Current()->GetLabel() + " " + std::to_string(it->Current()->GetElement()) + " " +
                              std::to_string(it->Current()->GetWidth()));
        return columns;
    };
    EXPECT_EQ(grs1(20019), (std::vector<std::string>{"Item Number 28 20", "Title 34 20", "Date Posted 23 20",
                                                     "Fee Amount 24 20", "Balance 25 20"}));
    EXPECT_EQ(grs1(20018), (std::vector<std::string>{"Barcode 104 25", "Title 101 75"}));
    EXPECT_EQ(grs1(20029), grs1(20010));
    // A view with number 99999 still has three columns, whereas 20030 gives a usable view that has
    // none.
    EXPECT_EQ(grs1(99999), (std::vector<std::string>{"Title 101 50", "Check Out Date 150 25", "Check In Date 156 25"}));
    EXPECT_TRUE(grs1(20030).empty());

    auto titles = TViewFactory::CreateView(nullptr, 20020, 'a', 'm');
    const std::vector<std::string> labels = Labels(*titles);
    // Has to stop the test on failure, because front() and back() are undefined on an empty
    // vector.
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.front(), "Author");
    EXPECT_EQ(labels.back(), "Multimedia");
    auto author = titles->GetFields("")->Current();
    EXPECT_EQ(author->GetOccurrenceCount(), -1);
    EXPECT_EQ(author->AsCommon()->GetTagInformation()->GetCount(), 3);
    auto columns = titles->GetMARCColumns();
    ASSERT_EQ(columns->GetCount(), 3);
    columns->Next();
    EXPECT_EQ(columns->Current()->GetLabel(), "Copy Number");
    EXPECT_EQ(columns->Current()->GetWidth(), 20);

    // 20027 links by control number and builds its term from format 2 alone.
    auto linked = TViewFactory::CreateView(nullptr, 20027, 'a', 'm')->GetFields("")->Current();
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->GetTermFormats(), "2");
    EXPECT_TRUE(linked->GetHasSearchLink());
    EXPECT_EQ(linked->GetLinkType(), "CN");
    EXPECT_EQ(linked->GetUseAttribute(), "12101");
    EXPECT_EQ(linked->GetOrganizationCode(), "XrOmVD");
    auto formats = linked->AsCommon()->GetFieldFormatInfo();
    ASSERT_EQ(formats->GetCount(), 3);
    EXPECT_EQ(formats->Current()->AsSubfieldSpecifier()->GetSuffix(), " - ");

    auto address = TViewFactory::CreateView(nullptr, 20022, 'a', 'm')->GetFields("");
    ASSERT_EQ(address->GetCount(), 3);
    address->Next();
    EXPECT_EQ(address->Current()->AsCommon()->GetTagInformation()->Current()->GetIndicator1(), "1");
    EXPECT_EQ(address->Current()->AsCommon()->GetFieldFormatInfo()->GetCount(), 6);
    auto language = TViewFactory::CreateView(nullptr, 20026, 'a', 'm')->GetFields("")->Current();
    EXPECT_EQ(language->AsCommon()->GetFieldFormatInfo()->Current()->AsFixedFieldSpecifier()->GetStartPosition(), 35);
}

// One line end is removed, whether it is "\n" or "\r\n": "a\nb\n\n" keeps its first final "\n",
// and line ends inside the text are untouched.
TEST(View, RecordFilesLoseOneFinalLineEndOnly) {
    const std::string folder = ::testing::TempDir();
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"abc\r\n", "abc"}, {"abc\n", "abc"}, {"a\nb\n\n", "a\nb\n"}, {"a\r\nb", "a\r\nb"}, {"", ""},
    };
    for (const Case& c : cases) {
        // The process number keeps test processes running at the same time from writing to each
        // other's file.
        const std::string path = folder + "/view-record-" + std::to_string(::getpid()) + ".rec";
        // Binary mode keeps "\r\n" as two bytes on every platform. The stream is a temporary, so
        // the file is flushed and closed at the end of this statement, before it is read.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(TViewFactory::ReadRecordFile(path), c.text) << c.bytes;
        std::remove(path.c_str());
    }
    // A file that cannot be opened gives nullopt, which callers can tell from a file that is there
    // but empty.
    EXPECT_EQ(TViewFactory::ReadRecordFile(folder + "/none/such.rec"), std::nullopt);
    EXPECT_EQ(TViewFactory::RecordFileName(20001, kUNIMARCRecordSyntax), "CATALOG\\UNIMARC List of Titles.REC");
    EXPECT_EQ(TViewFactory::RecordFileName(20003, kMARC21RecordSyntax),
              "CATALOG\\MARC21 View Bibliographic Record - Full Display.REC");
    EXPECT_EQ(TViewFactory::RecordFileName(20002, kMARC21RecordSyntax), "");
}

}  // namespace
}  // namespace halvex
