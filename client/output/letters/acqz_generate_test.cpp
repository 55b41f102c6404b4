// The template blocks written into a formatter that records each call:
// captioned values by alignment, fields mirrored for right-to-left text,
// wrapping fields and columns, the post-table's skips, the vendor block, the
// head's bold, empty sections, and dates in a letter's language.

#include "client/output/letters/acqz_generate.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "client/output/export/export_data_sets.h"
#include "client/output/letters/marc_language_date.h"
#include "client/output/formatters/text_formatter.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "platform/ui/ui_testing.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// The text layout, with every line piece, wrap and line end recorded; "*"
// marks bold.
class TBlockRecorder : public TTextLinesFormatter {
public:
    // Calls the base class makes while it wraps are passed on but not recorded, so a wrapped text
    // shows as one wrap entry and not as its pieces.
    void OutputLine(const std::string& text, int alignment, int left, int right) override
    {
        if (!wrapping_) Record("line", text, alignment, left, right);
        TTextLinesFormatter::OutputLine(text, alignment, left, right);
    }
    void OutputStringWithWrap(const std::string& text, int alignment, int left, int right) override
    {
        Record("wrap", text, alignment, left, right);
        // The layout writes the wrapped lines through OutputLine.
        wrapping_ = true;
        TTextLinesFormatter::OutputStringWithWrap(text, alignment, left, right);
        wrapping_ = false;
    }
    void NewLine() override
    {
        Calls.push_back("nl");
        TTextLinesFormatter::NewLine();
    }
    // Tests compare this list as a whole, so the order of pieces and line ends counts as much as
    // their text.
    std::vector<std::string> Calls;

private:
    bool wrapping_ = false;
    void Record(const char* kind, const std::string& text, int alignment, int left, int right)
    {
        // Indexed by the alignment value itself, so L, R, C must keep the order of oaLeft, oaRight
        // and oaCentre. Bold is read when the call arrives: an entry starting *line R 10-57 is a
        // bold piece, right-aligned between 10 and 57.
        static const char* const alignments[] = {"L", "R", "C"};
        Calls.push_back(std::string(GetBold() ? "*" : "") + kind + " " + alignments[alignment] + " " +
                        std::to_string(left) + "-" + std::to_string(right) + " " + text);
    }
};

// Starts with empty sections that a test fills by assignment, so no template text is parsed.
class TFixtureParser : public TAcqzFileParser {
public:
    TFixtureParser() = default;
};

class TTestLetter : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Letter"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet&) const override { return true; }
    // Gives the prepared parser away, so a letter can generate only once: a second run would leave
    // Parser null. Changes to Next have to come before Generate.
    std::unique_ptr<TAcqzFileParser> CreateParser() override { return std::move(Next); }
    void GenerateBody() override
    {
        // The base call comes first because the blocks in Body read the parser it makes.
        TCustomAcqzFormatGenerator::GenerateBody();
        Body(*this);
    }
    std::unique_ptr<TFixtureParser> Next = std::make_unique<TFixtureParser>();
    // Has to be set before Generate, as calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(TTestLetter&)> Body;
};

class TTestVoucher : public TAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Voucher"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet&) const override { return true; }
    void GenerateBody() override { Body(*this); }
    std::function<void(TTestVoucher&)> Body;
};

class TFixtureAddress : public IVendorAddress {
public:
    std::string GetAddressLine1() const override { return Line1; }
    std::string GetAddressLine2() const override { return ""; }
    std::string GetAddressLine3() const override { return ""; }
    std::string GetCity() const override { return "Springfield"; }
    std::string GetState() const override { return "IL"; }
    std::string GetPostalCode() const override { return "62701"; }
    std::string GetCountry() const override { return Country; }
    std::string Line1 = "1 Main St";
    std::string Country;
};

class TFixtureVendor : public IVendorRecord {
public:
    std::string GetName() const override { return "Acme Books"; }
    std::string GetLanguage() const override { return "eng"; }
    // Null for a type not in the map is what drives the fallback in WriteVendor. The pointer leads
    // into a map node, which stays in place when other addresses are added.
    const IVendorAddress* FindAddressOfType(int32_t type) override
    {
        const auto found = Addresses.find(type);
        return found == Addresses.end() ? nullptr : &found->second;
    }
    int32_t GetVendorId() const override { return 1; }
    std::vector<std::string> GetPrintNoteTexts(int32_t) override { return {}; }
    std::map<int32_t, TFixtureAddress> Addresses;
};

std::string RuleOf200() { return std::string(200, '-'); }

using TBlockCalls = std::vector<std::string>;

// Each Write builds a new letter and Run a new recorder, so neither bold nor recorded calls pass
// from one expectation to the next.
class AcqzGenerateTest : public ui::testing::TUiTest {
protected:
    // The letter's calls; prepare fills its template first.
    TBlockCalls Write(const std::function<void(TFixtureParser&)>& prepare,
                      const std::function<void(TTestLetter&)>& body)
    {
        TTestLetter letter;
        prepare(*letter.Next);
        letter.Body = body;
        return Run(letter);
    }
    TBlockCalls Write(const std::function<void(TTestLetter&)>& body)
    {
        return Write([](TFixtureParser&) {}, body);
    }
    template <class T>
    TBlockCalls Run(T& generator)
    {
        auto formatter = std::make_shared<TBlockRecorder>();
        TExportText data({}, "a letter");
        generator.SetDataSet(&data);
        // The formatter is set before Generate because page headers are switched off only on a
        // formatter that is already there.
        generator.SetFormatter(formatter);
        generator.Generate();
        // Checked on each run, so the block tests cover the switched-off page headers for letters
        // and vouchers alike.
        EXPECT_FALSE(formatter->GetPrintHeaders());
        return formatter->Calls;
    }
};

TEST_F(AcqzGenerateTest, CaptionedValuesByAlignmentCountCharactersOrBytes)
{
    // 12 characters in 13 bytes, 7 in 9.
    const std::string caption = "Überweisung:", value = "12,50 €";
    // At position 10 the centred caption ends at 12 + 55 - 10 = 57 by characters and at 13 + 55 -
    // 12 = 56 by bytes. Right-aligned it ends at 119 - 7 = 112 or 99 - 9 = 90. Left-aligned the
    // value starts at 10 + 12 + 1 = 23, or at (10 + 13 + 10) / 2 = 16, rounded down.
    struct TCase {
        uint8_t Alignment;
        TBlockCalls Labelled;    // characters, right bound 119
        TBlockCalls LabelValue;  // bytes, right bound 99
    } cases[] = {
        {oaCentre,
         {"*line R 10-57 " + caption, "line L 58-120 " + value, "nl"},
         {"*line R 10-56 " + caption, "line L 57-120 " + value, "nl"}},
        {oaRight,
         {"*line R 10-112 " + caption, "line R 10-120 " + value, "nl"},
         {"*line R 10-90 " + caption, "line R 10-120 " + value, "nl"}},
        {oaLeft,
         {"*line L 10-120 " + caption, "line L 23-120 " + value, "nl"},
         {"*line L 10-120 " + caption, "line L 16-120 " + value, "nl"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Alignment));
        const TPlacement placement{c.Alignment, 10};
        EXPECT_EQ(Write([&](TTestLetter& g) { g.WriteLabelledValue(caption, value, placement); }), c.Labelled);
        TTestVoucher voucher;
        voucher.Body = [&](TTestVoucher& g) { g.WriteLabelValue(caption, value, placement); };
        EXPECT_EQ(Run(voucher), c.LabelValue);
    }
}

TEST_F(AcqzGenerateTest, FieldsMirrorForRightToLeftTextUnlessOverriddenAndWrapInTheirColumns)
{
    const std::string hebrew = "שלום עולם";
    // The right bound of 20 becomes 102 - 20 = 82 for the caption's start and 100 - 20 = 80 for
    // the value's end, so the columns change sides.
    EXPECT_EQ(Write([&](TTestLetter& g) { g.WriteField(TParseItem("Note=Note:,0,20", false), hebrew); }),
              (TBlockCalls{"*line L 82-120 Note:", "line L 0-80 " + hebrew, "nl"}));
    // The second argument is the override: the same Hebrew value now leaves the caption on the
    // left.
    EXPECT_EQ(Write([&](TTestLetter& g) { g.WriteField(TParseItem("Note=Note:,0,20", true), hebrew); }),
              (TBlockCalls{"*line L 0-20 Note:", "line L 20-100 " + hebrew, "nl"}));
    // 105 bytes fit from 20 to 100 %: the rest goes on under an empty caption.
    const std::string first(100, 'x'), second(20, 'y');
    // The first word and the blank make 101 bytes, and the second word would bring them to 121.
    // The blank is used up at the break, so neither line shows it.
    EXPECT_EQ(Write([&](TTestLetter& g) { g.WriteField(TParseItem("Note=,0,20", false), first + " " + second); }),
              (TBlockCalls{"line L 20-100 " + first, "nl", "line L 20-100 " + second, "nl"}));
}

TEST_F(AcqzGenerateTest, ATableLineIsAsLongAsItsLongestColumn)
{
    // The three words need a line each: even the last two with their blank make 31 bytes, more
    // than the column from 20 to 40 takes. The columns beside it are done after the first line and
    // make no further calls.
    const std::string a(20, 'a'), b(20, 'b'), c(10, 'c');
    std::map<std::string, std::string> texts = {{"One", "1"}, {"Two", a + " " + b + " " + c}, {"Three", "3"}};
    TParseItemList columns;
    for (const char* line : {"One=One,0,20", "Two=Two,20,40", "Three=Three,40,100"})
        columns.push_back(std::make_unique<TParseItem>(line, false));
    EXPECT_EQ(Write([&](TTestLetter& g) { g.WriteColumns(columns, [&](const std::string& n) { return texts[n]; }); }),
              (TBlockCalls{"line L 0-20 1", "line L 20-40 " + a, "line L 40-100 3", "nl", "line L 20-40 " + b, "nl",
                           "line L 20-40 " + c, "nl"}));
    // Empty texts still give the line.
    EXPECT_EQ(Write([&](TTestLetter& g) { g.WriteColumns(columns, [](const std::string&) { return ""; }); }),
              TBlockCalls{"nl"});
}

// Right to left, the bold text ends at 119 less the length of the field's caption: 114 for the 5
// characters of Note: and Kept:, 113 for the 6 of Empty:.
TEST_F(AcqzGenerateTest, ThePostTableSkipsNoneButRightToLeftWritesEveryField)
{
    // The fields stand for the cases the rules tell apart: the text None, an empty text and an
    // ordinary one.
    TParseItemList fields;
    for (const char* line : {"Note=Note:,0,20", "Empty=Empty:,0,20", "Kept=Kept:,0,20"})
        fields.push_back(std::make_unique<TParseItem>(line, false));
    const TFieldLookup lookup = [](const std::string& name) {
        return name == "Note" ? "None" : name == "Kept" ? "x" : "";
    };
    // Skipped fields leave no line end either, so only Kept follows the leading blank line.
    EXPECT_EQ(Write([&](TTestLetter& g) { g.WritePostTable(fields, false, lookup); }),
              (TBlockCalls{"nl", "*line L 0-20 Kept:", "line L 20-100 x", "nl"}));
    // The looked-up text in bold before the caption, which ends at the edge.
    EXPECT_EQ(Write([&](TTestLetter& g) { g.WritePostTable(fields, true, lookup); }),
              (TBlockCalls{"nl", "*line R 0-114 None", "line R 0-120 Note:", "nl", "*line R 0-113 ",
                           "line R 0-120 Empty:", "nl", "*line R 0-114 x", "line R 0-120 Kept:", "nl"}));
    // As a row the same fields keep the text None and drop only the empty one. The rule is plain
    // because WriteField leaves bold off.
    EXPECT_EQ(Write([&](TTestLetter& g) { g.WriteRowFields(fields, lookup); }),
              (TBlockCalls{"nl", "*line L 0-20 Note:", "line L 20-100 None", "nl",
                           "*line L 0-20 Kept:", "line L 20-100 x", "nl", "line L 0-100 " + RuleOf200(), "nl"}));
}

TEST_F(AcqzGenerateTest, TheVendorBlockFallsBackToTheDefaultAddressOrTheNameAlone)
{
    const auto vendorSection = [](const std::string& format) {
        // The inner lambda copies format, because it runs inside Write, after the call that
        // received the argument has returned.
        return [format](TFixtureParser& p) {
            p.Vendor.LinesDown = 1;
            p.Vendor.Placement = {oaLeft, 5};
            p.Vendor.Values = {format};
        };
    };
    TFixtureVendor vendor;
    // The index operator creates the address of type 3. As neither type 1 nor type 6 exists yet,
    // the first case prints no address lines.
    vendor.Addresses[3].Line1 = "Claims Dept";
    EXPECT_EQ(Write(vendorSection("WordWrapCityStateZip"), [&](TTestLetter& g) { g.WriteVendor(&vendor, 1); }),
              (TBlockCalls{"nl", "wrap L 5-100 Acme Books", "nl", "nl"}));
    // From here on type 6 exists and serves the request for type 1; its empty country still takes
    // a line of its own.
    vendor.Addresses[6] = TFixtureAddress();
    EXPECT_EQ(Write(vendorSection("ZipCityStateCountry"), [&](TTestLetter& g) { g.WriteVendor(&vendor, 1); }),
              (TBlockCalls{"nl", "line L 5-100 Acme Books", "nl", "line L 5-100 1 Main St", "nl",
                           "line L 5-100 62701 Springfield IL", "nl", "line L 5-100 ", "nl", "nl"}));
    // An address of the wanted type wins over type 6, which is present as well.
    EXPECT_EQ(Write(vendorSection("CityStateZip"), [&](TTestLetter& g) { g.WriteVendor(&vendor, 3); }),
              (TBlockCalls{"nl", "line L 5-100 Acme Books", "nl", "line L 5-100 Claims Dept", "nl",
                           "line L 5-100 Springfield IL 62701", "nl", "nl"}));
    // A section without its format line prints the address as CityStateZip.
    EXPECT_EQ(Write(vendorSection(""), [&](TTestLetter& g) { g.WriteVendor(&vendor, 6); }),
              (TBlockCalls{"nl", "line L 5-100 Acme Books", "nl", "line L 5-100 1 Main St", "nl",
                           "line L 5-100 Springfield IL 62701", "nl", "nl"}));
}

TEST_F(AcqzGenerateTest, TheHeadStaysBoldAndEmptySectionsGiveEmptyTexts)
{
    bool boldAfter = false;
    EXPECT_EQ(Write(
                  [](TFixtureParser& p) {
                      p.Header.LinesDown = 2;
                      p.Header.Placement = {oaLeft, 40};
                      // The empty second value accounts for the last line end, which has no text
                      // before it.
                      p.Header.Values = {"Acquisitions", ""};
                  },
                  [&](TTestLetter& g) {
                      g.WriteHeader();
                      // Bold is read inside the body, right after the header and before anything
                      // else can change it.
                      boldAfter = dynamic_cast<TFormatter*>(g.GetFormatter())->GetBold();
                  }),
              (TBlockCalls{"nl", "nl", "*line L 40-120 Acquisitions", "nl", "nl"}));
    EXPECT_TRUE(boldAfter);
    // No date picture, no order-number caption, no date label.
    EXPECT_EQ(Write([](TTestLetter& g) {
                  // An empty caption counts 0 at position 0, so the value starts at 0 + 0 + 1 = 1,
                  // and the caption is still sent to the formatter as an empty piece. Without a
                  // picture the date prints as empty text, whichever day is given.
                  g.WriteDate("eng", EncodeDate(2026, 3, 5));
                  g.WriteEntityNumber(42, "");
                  g.WriteDateWithLabel("eng", 0);
              }),
              (TBlockCalls{"line L 0-120 ", "nl", "*line L 0-120 ", "line L 1-120 42", "nl", "*line L 0-120 ",
                           "line L 1-120 ", "nl", "nl"}));
}

TEST_F(AcqzGenerateTest, TheDateIsWrittenInTheLettersLanguage)
{
    const TDateTime day = EncodeDate(2026, 3, 5);
    // These cases call the interpreter directly, past the letter's change of m to M, so their
    // pictures use capital month letters. The code xyz gives English names.
    struct TCase {
        const char* Language;
        const char* Picture;
        const char* Text;
    } cases[] = {
        {"eng", "MMMM d, yyyy", "March 5, 2026"},
        {"FRE", "d MMMM yyyy", "5 mars 2026"},
        {"ger", "d. MMMM yyyy", "5. März 2026"},
        {"spa", "dddd d 'de' MMMM", "jueves 5 de marzo"},
        {"xyz", "MMMM d, yyyy", "March 5, 2026"},
        {"eng", "dd/MM/yy", "05/03/26"},
        {"eng", "", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMARCLanguageDateInterpreter(c.Language, day, c.Picture).DateText, c.Text) << c.Language;
    // The two pictures differ in the month letters: the interpreter takes MM where FormatDateTime
    // takes mm.
    EXPECT_EQ(TMARCLanguageDateInterpreter("eng", 0, "yyyy-MM-dd").DateText, FormatDateTime("yyyy-mm-dd", Date()));
    // The template's month letters in either case, the code in either case.
    EXPECT_EQ(Write(
                  [](TFixtureParser& p) {
                      p.Date.Placement = {oaLeft, 70};
                      // Lower-case month letters reach the interpreter as MMMM by way of
                      // DatePicture, which the table above does not pass through.
                      p.Date.Values = {"d mmmm yyyy"};
                  },
                  [&](TTestLetter& g) { g.WriteDate("FRE", day); }),
              (TBlockCalls{"line L 70-120 5 mars 2026", "nl"}));
}

TEST_F(AcqzGenerateTest, WritingWithoutAFormatterIsAProgrammingError)
{
    // WriteBlankLines suits this case because it asks for the formatter before anything else and
    // needs no parser, which this letter does not have either.
    TTestLetter letter;
    try {
        letter.WriteBlankLines(1);
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below does not see it.
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "Formatter has not been started.");
    }
}

}  // namespace
}  // namespace halvex
