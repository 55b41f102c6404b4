// Browse line texts and pictures, the heading-type texts, the author
// suggestion, tab captions, ids in terms, the filter tables, the skip
// dialog's count and the heading notes' lines.

#include <gtest/gtest.h>

#include "client/opac/headings/browse_data.h"
#include "client/opac/headings/browse_heading_types.h"
#include "client/opac/headings/browse_skip_form.h"
#include "client/protocol/scan_test_support.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// One scan entry in short form, filled by position. Apart from the count, a member left at its
// default adds no information unit in BrowseDataResponse, so a case spells out just the parts it
// is about.
struct TBrowseDataEntry {
    std::string Term;
    int Count = -1;  // -1: none sent
    int References = 0;
    bool Blind = false;
    char Type = 0;
    std::string Annotation, Source, MultiLingual;
};

// Turns the short entries into a scan response. The units under the heading id differ by their
// number: 3 carries the type letter, 4 the source, 9 the annotation that a line shows between bars
// after the text, and 11 the text that ends the line when MultiLingual is set.
TBERValue BrowseDataResponse(const std::vector<TBrowseDataEntry>& entries)
{
    const char* heading = "1.2.840.10003.1.1000.24.3";
    std::vector<TBERValue> list;
    for (const TBrowseDataEntry& e : entries) {
        std::vector<TBERValue> units;
        if (e.References) units.push_back(ScanEntryInfo("1.2.840.10003.1.1000.24.1", e.References));
        if (e.Blind) units.push_back(ScanEntryInfo("1.2.840.10003.1.1000.24.4", 1));
        if (e.Type) units.push_back(ScanEntryInfo(heading, 3, std::string(1, e.Type)));
        if (!e.Source.empty()) units.push_back(ScanEntryInfo(heading, 4, e.Source));
        if (!e.Annotation.empty()) units.push_back(ScanEntryInfo(heading, 9, e.Annotation));
        if (!e.MultiLingual.empty()) units.push_back(ScanEntryInfo(heading, 11, e.MultiLingual));
        list.push_back(scan_test::TermEntry(e.Term, e.Count, std::move(units)));
    }
    return scan_test::Response(std::move(list));
}

// Runs the entries with every setting off or every setting on. Entries 3 and 4 appear under both,
// which shows that the settings alone make the difference between a hidden and a shown line, or a
// short and a long one.
TEST(BrowseLine, TextsAndPicturesBySettings)
{
    TXarScanResponse response(nullptr, BrowseDataResponse({
                                           {"Smith, John", 12, 3},
                                           {"Smyth, J.", -1, 1},
                                           {"Smith, Adam", 4, 0, false, 0, "1723-1790"},
                                           {"Hidden", 2, 0, true},
                                           {"Sujet", 5, 0, false, 'x', "", "LCSH", "Subject"},
                                           {"Nothing yet", 0, 2},
                                       }));
    TBrowseLineSettings plain;
    struct Case {
        int Entry;
        TBrowseLineSettings Settings;
        bool Shown;
        std::string Text;
        TBrowseLinePicture Picture;
    };
    TBrowseLineSettings all{true, true, true, true};
    // The blanks count. For "Sujet" with all settings on, the empty type adds one blank and the
    // source begins with two, giving three before "[SRC=LCSH]"; the source then ends with one and
    // the suffix begins with one, giving two before "|Subject|".
    const Case cases[] = {
        {0, plain, true, "12\tSmith, John", TBrowseLinePicture::Plus},
        {1, plain, true, "\tSmyth, J.", TBrowseLinePicture::Minus},
        {2, plain, true, "4\tSmith, Adam |1723-1790| ", TBrowseLinePicture::None},
        {3, plain, false, "", TBrowseLinePicture::None},
        {3, all, true, "2\tHidden ", TBrowseLinePicture::None},
        {4, plain, true, "5\tSujet", TBrowseLinePicture::None},
        // A code without a type text still gets its blank, before the source.
        {4, all, true, "5\tSujet   [SRC=LCSH]  |Subject|", TBrowseLinePicture::None},
        // A count of 0 is sent: not a see-only line.
        {5, plain, true, "0\tNothing yet", TBrowseLinePicture::Plus},
    };
    for (const Case& c : cases) {
        const TBrowseLine line = BrowseLineOf(*response.GetEntry(c.Entry), 1003, c.Settings);
        EXPECT_EQ(line.Shown, c.Shown) << c.Entry;
        EXPECT_EQ(line.Text, c.Text) << c.Entry;
        EXPECT_EQ(line.Picture, c.Picture) << c.Entry;
    }
}

// The text depends on the letter together with the numbers beside it: 'g' alone gives "[series]",
// with authority type 1 it is wrapped in "Corporate Name", and 't' has a text for use 4 but none
// for use 21. Upper and lower case are not always equal either, as 'a' and 'A' show.
TEST(AuthorityHeadingTypeTranslator, Translate)
{
    struct Case {
        char Code;
        int AuthorityType, Use, TitleKind;
        const char* Text;
    };
    const Case cases[] = {
        {'d', -1, 21, -1, "[subdivision]"},
        {'x', 2, 1003, -1, "[Conference/Meeting Name]"},
        {'E', 1, 1003, -1, "[Corporate Name]"},
        {'e', 3, 1003, -1, ""},
        {'g', 1, 1003, -1, "[Corporate Name [series]]"},
        {'g', -1, 1003, -1, "[series]"},
        {'h', -1, 4, -1, "[AAP]"},
        {'I', 2, 4, -1, "[Conference/Meeting Name [AAP]]"},
        {'i', -1, 4, -1, "[AAP]"},
        {'t', -1, 4, 4, "[multi-volume title]"},
        {'T', -1, 4, -1, "[series title]"},
        {'t', -1, 21, 4, ""},
        {'u', -1, 4, -1, "[uniform title]"},
        {'W', -1, 21, -1, "[genre/form]"},
        {'a', -1, 4, -1, "[key title]"},
        {'b', -1, 4, -1, "[variant title]"},
        {'c', -1, 4, -1, "[abbreviated title]"},
        {'A', -1, 4, -1, ""},
        {'C', -1, 4, -1, ""},
        {' ', -1, 4, -1, ""},
    };
    TAuthorityHeadingTypeTranslator translator;
    for (const Case& c : cases)
        EXPECT_EQ(translator.Translate(c.Code, c.AuthorityType, c.Use, c.TitleKind), c.Text) << c.Code;
}

// A single word has nothing to turn round, so it gives an empty suggestion even with blanks on
// both sides. Removing punctuation leaves no blank behind, which is why the two years run
// together.
TEST(BrowseSuggestion, LastWordFirst)
{
    EXPECT_EQ(BuildSuggestion("Alpha Beta Gamma"), "Gamma Alpha Beta");
    EXPECT_EQ(BuildSuggestion("john smith"), "smith john");
    EXPECT_EQ(BuildSuggestion("  smith  "), "");
    EXPECT_EQ(BuildSuggestion(""), "");
    EXPECT_EQ(RemovePunctuation("Smith, John (1900-1990)."), "Smith John 19001990");
}

// The lengths 30 and 31 are the two sides of the limit: the first stays whole, the second loses
// one character and gains three dots.
TEST(BrowseCaptions, TabCaptionIsShortenedAndAmpersandsDoubled)
{
    EXPECT_EQ(BrowseTabCaption("Author: smith"), "Author: smith");
    EXPECT_EQ(BrowseTabCaption("Subject: Rock & roll"), "Subject: Rock && roll");
    EXPECT_EQ(BrowseTabCaption(std::string(30, 'a')), std::string(30, 'a'));
    EXPECT_EQ(BrowseTabCaption(std::string(31, 'a')), std::string(30, 'a') + "...");
}

// The literals are split after "\x01" because a hexadecimal escape takes in every hex digit that
// follows and would swallow the id. Position 2 steps over that first character.
TEST(BrowseTermId, NineDigitsFromAPosition)
{
    int id = 0;
    EXPECT_TRUE(TermId("\x01" "000001234smith", 2, id));
    EXPECT_EQ(id, 1234);
    EXPECT_FALSE(TermId("\x01" "00000x234smith", 2, id));
    EXPECT_FALSE(TermId("\x01" "0001", 2, id));
    // 726 + 8 = 734 characters are one short of the 735 needed at position 727; the next check
    // adds the missing digit.
    EXPECT_FALSE(TermId(std::string(726, ' ') + "12345678", 727, id));
    EXPECT_TRUE(TermId(std::string(726, ' ') + "123456789", 727, id));
    EXPECT_EQ(id, 123456789);
}

// The values sit at the edges: 12215 is the last of the range and 12216 the first beyond it, while
// 12143 lies between two listed attributes. 2004 is checked in both tables because it takes
// locations but no groups.
TEST(BrowseFilterTables, ByUseAttribute)
{
    for (int use : {4, 20, 21, 1003, 2004, 12200, 12215, 12148}) EXPECT_TRUE(IsLocationBrowseAttribute(use)) << use;
    for (int use : {1, 8, 2010, 12216, 12143}) EXPECT_FALSE(IsLocationBrowseAttribute(use)) << use;
    for (int use : {8, 2004, 2010, 12106, 12130}) EXPECT_FALSE(IsGroupAndItemClassBrowseAttribute(use)) << use;
    for (int use : {4, 21, 1003}) EXPECT_TRUE(IsGroupAndItemClassBrowseAttribute(use)) << use;
}

TEST(ScanDataValues, BeyondTheEndReadsZero)
{
    EXPECT_EQ(ScanData::ValueAt({5, 7}, 1), 7);
    EXPECT_EQ(ScanData::ValueAt({5, 7}, 2), 0);
}

class BrowseSkipFormTest : public ui::testing::TUiTest {};

// The sign comes from the radio button and not from the text. Top and Bottom give 0 even with "25"
// in the edit, since they name a place and not a distance, and an empty text counts as 0.
TEST_F(BrowseSkipFormTest, SkipCountByChoiceAndText)
{
    auto* skip = ui::Create<TOPACScanSkipForm>(&ui::Application());
    EXPECT_TRUE(skip->ForwardRadio->GetChecked());
    struct Case {
        ui::TRadioButton* Radio;
        const char* Text;
        int Count;
    };
    // Bottom has to stay the last case, because the checks after the loop rely on it still being
    // chosen.
    const Case cases[] = {
        {skip->ForwardRadio, "12", 12}, {skip->BackwardRadio, "25", -25}, {skip->BackwardRadio, "", 0},
        {skip->ForwardRadio, " 7 ", 7}, {skip->TopRadio, "25", 0},         {skip->BottomRadio, "25", 0},
    };
    for (const Case& c : cases) {
        c.Radio->SetChecked(true);
        skip->SkipEdit->SetText(c.Text);
        EXPECT_EQ(skip->GetSkipCount(), c.Count) << c.Text;
    }
    EXPECT_TRUE(skip->IsBottomOfList());
    EXPECT_FALSE(skip->IsTopOfList());
    ui::TComponent::Free(skip);
}

// The minus sign is refused like a letter, as the direction is chosen by the radio buttons. With
// Top or Bottom the count has no use, so the Tab key passes over the edit until a direction is
// chosen again.
TEST_F(BrowseSkipFormTest, TheEditTakesDigitsOnlyAndLeavesTheTabOrderForTopAndBottom)
{
    auto* skip = ui::Create<TOPACScanSkipForm>(&ui::Application());
    ui::testing::Type(skip->SkipEdit, "1a2-3");
    EXPECT_EQ(skip->SkipEdit->GetText(), "123");
    skip->TopRadio->SetChecked(true);
    EXPECT_FALSE(skip->SkipEdit->GetTabStop());
    skip->BackwardRadio->SetChecked(true);
    EXPECT_TRUE(skip->SkipEdit->GetTabStop());
    skip->BottomRadio->SetChecked(true);
    // A click into the edit with neither direction chosen chooses Forward.
    skip->SkipEditClick(skip->SkipEdit);
    EXPECT_TRUE(skip->ForwardRadio->GetChecked());
    ui::TComponent::Free(skip);
}

// Texts of blanks or tabs count as empty, and the "see also:" line appears only when there is
// something to put under it.
TEST(HeadingNotes, NotesAndSeeAlsoLines)
{
    EXPECT_EQ(THeadingNotesForm::NotesLines("A note", ""), std::vector<std::string>{"A note"});
    EXPECT_EQ(THeadingNotesForm::NotesLines("  ", "Other headings"),
              (std::vector<std::string>{"see also:", "Other headings"}));
    EXPECT_TRUE(THeadingNotesForm::NotesLines(" ", "\t").empty());
}

}  // namespace
}  // namespace halvex
