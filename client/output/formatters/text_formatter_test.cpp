// The text formatters' layout in memory, the file formatters' bytes (CR LF,
// the byte-order mark, write modes) and the MARC exchange file read back by
// yaz-marcdump.

#include "client/output/formatters/text_formatter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/output/formatters/file_formatter.h"
#include "client/output/formatters/formatter_factory.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"
#include "utilities/utf8.h"

namespace halvex {
namespace {

const std::string kE = "\xC3\xA9";  // é, two bytes

std::string Times(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// The arguments of one OutputLine call. Left and Right are percentages of the 120 % width, not
// columns of the buffer.
struct TPlacement {
    std::string Text;
    int Alignment;
    int Left;
    int Right;
};

// The line the placements make, in order, on one line.
std::string PlacedLine(const std::vector<TPlacement>& placements)
{
    TTextLinesFormatter formatter;
    formatter.BeginDoc();
    for (const TPlacement& p : placements) formatter.OutputLine(p.Text, p.Alignment, p.Left, p.Right);
    formatter.NewLine();
    // NewLine drops trailing blanks, so the expected lines carry no padding after their last text.
    // The at(0) throws if no line was written.
    return formatter.GetLines().at(0);
}

TEST(TextFormatter, ColumnsOfTheLineBuffer)
{
    // Each entry pairs the percentages with the columns they must give. The division truncates: 48
    // % starts at 48 * 158 / 120 + 1 = 64, and 68 % ends at 68 * 158 / 120 = 89.
    const std::pair<int, int> columns[][2] = {
        {{0, 100}, {1, 131}}, {{0, 120}, {1, 158}}, {{0, 42}, {1, 55}}, {{48, 68}, {64, 89}}, {{80, 95}, {106, 125}}};
    for (const auto& [percent, column] : columns) {
        EXPECT_EQ(TTextFormatter::StartColumn(percent.first), column.first) << percent.first;
        EXPECT_EQ(TTextFormatter::EndColumn(percent.second), column.second) << percent.second;
    }
}

TEST(TextFormatter, PlacingTextInTheBuffer)
{
    // 200 digits against a column of 131 leave 69 to drop: all at the end for left, all at the
    // start for right, and 69 / 2 = 34 at the start for centred text.
    std::string digits;
    for (int i = 0; i < 200; ++i) digits += static_cast<char>('0' + i % 10);
    // Line is the whole expected line, blanks included. For 0-10 % the column is 13 wide, so "abc"
    // gets 10 blanks when right-aligned and 5 when centred. In the voucher case the columns are
    // 1-55, 64-89 and 106-125, which leaves gaps of 8 and 16. After the three two-byte characters,
    // the x's begin at byte 29 instead of column 27 and still end at 52, so 24 of the 40 remain.
    struct TCase {
        const char* Name;
        std::vector<TPlacement> Placements;
        std::string Line;
    } cases[] = {
        {"left keeps the first 131 bytes", {{digits, oaLeft, 0, 100}}, digits.substr(0, 131)},
        {"right keeps the last 131 bytes", {{digits, oaRight, 0, 100}}, digits.substr(69)},
        {"centred keeps the middle", {{digits, oaCentre, 0, 100}}, digits.substr(34, 131)},
        {"right within the column", {{"abc", oaRight, 0, 10}}, std::string(10, ' ') + "abc"},
        {"centred within the column", {{"abc", oaCentre, 0, 10}}, std::string(5, ' ') + "abc"},
        {"an earlier column placed after a later one blanks it",
         {{"later", oaLeft, 40, 60}, {"earlier", oaLeft, 10, 30}},
         std::string(13, ' ') + "earlier"},
        {"the voucher columns",
         {{std::string(60, 'a'), oaLeft, 0, 42}, {std::string(30, 'b'), oaLeft, 48, 68}, {std::string(30, 'c'), oaLeft, 80, 95}},
         std::string(55, 'a') + std::string(8, ' ') + std::string(26, 'b') + std::string(16, ' ') + std::string(20, 'c')},
        {"a short multi-byte text goes whole", {{Times(kE, 5), oaLeft, 0, 10}}, Times(kE, 5)},
        // Cut to the whole characters within the column's bytes.
        {"a longer multi-byte text", {{Times(kE, 10), oaLeft, 0, 10}}, Times(kE, 6)},
        // The multi-byte text before a column takes more bytes than columns:
        // the next column starts E / 2 further right, and a single-byte text
        // there is cut at its end column.
        {"after a multi-byte column",
         {{Times(kE, 3), oaLeft, 0, 10}, {std::string(40, 'x'), oaLeft, 20, 40}},
         Times(kE, 3) + std::string(22, ' ') + std::string(24, 'x')},
        {"ill-formed bytes become U+FFFD", {{"a\xFF" "b", oaLeft, 0, 10}}, "a\xEF\xBF\xBD" "b"},
        {"an empty text changes nothing", {{"abc", oaLeft, 0, 10}, {"", oaLeft, 0, 10}}, "abc"},
    };
    for (const TCase& c : cases) EXPECT_EQ(PlacedLine(c.Placements), c.Line) << c.Name;
}

TEST(TextFormatter, MultiByteTextStaysInsideTheBufferAsWholeCharacters)
{
    // Characters of two, three and four bytes, then a mix of one and two. Every text is longer
    // than the 159 bytes of the buffer (the shortest has 241), so each placement has to cut. The
    // leading "a" moves the four-byte characters off multiples of four.
    const std::string texts[] = {Times(kE, 200), Times("\xE2\x80\x94", 120), "a" + Times("\xF0\x9F\x93\x9A", 60),
                                 Times("ab" + kE, 80)};
    for (const std::string& text : texts)
        for (const int alignment : {oaLeft, oaRight, oaCentre})
            for (const auto& [left, right] : {std::pair{0, 100}, std::pair{0, 120}, std::pair{100, 120}, std::pair{90, 120}}) {
                // The short multi-byte text in front makes the second placement start from a line
                // that already takes more bytes than columns. The ranges that end at 120 % reach
                // the last column, 158, where extra bytes have the least room.
                const std::string line = PlacedLine({{"x" + kE, oaLeft, 0, 5}, {text, alignment, left, right}});
                EXPECT_LE(line.size(), 159u);
                // Converting a well-formed line gives the same bytes back, so a character cut in
                // half shows up as a difference.
                EXPECT_EQ(UTF8ToAnsi(line), line) << alignment << " " << left << "-" << right;
            }
}

TEST(TextFormatter, MaxWordExtent)
{
    // Extent is in bytes. A 0-10 % column holds 13, so "aaaaa bbbbb ccccc" gives 12, the prefix up
    // to and including the second blank; ten two-byte characters also give 12, as a seventh would
    // need byte 14. A 0-5 % column holds 6, which leaves the second of two blanks for the next
    // piece.
    struct TCase {
        std::string Text;
        int Left, Right, Extent;
    } cases[] = {
        {"abc def ghi", 0, 10, 11},
        {"aaaaa bbbbb ccccc", 0, 10, 12},
        {"aaaaa  bbbbb", 0, 5, 6},
        {"abcdefghijklmnopq", 0, 10, 13},
        {Times(kE, 10), 0, 10, 12},
        // Not one character fits the column: one goes all the same.
        {Times(kE, 3), 0, 1, 2},
        {"\xE2\x80\x94\xE2\x80\x94", 0, 1, 3},
        {"abc", 0, 1, 1},
    };
    // Measuring needs no BeginDoc: it depends on the text and the percentages alone.
    TTextLinesFormatter formatter;
    for (const TCase& c : cases) EXPECT_EQ(formatter.MaxWordExtent(c.Text, c.Left, c.Right), c.Extent) << c.Text;
    // One range past the right edge, one of no width and one before the left edge. By the column
    // formulas 121 % would end at 159 and -1 % would start at 0, both outside columns 1-158.
    for (const auto& [left, right] : {std::pair{0, 121}, std::pair{50, 50}, std::pair{-1, 10}}) {
        try {
            formatter.MaxWordExtent("x", left, right);
            ADD_FAILURE() << left << "-" << right;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "TFormatGenerator: Invalid boundary percent for MaxWordExtent.  Please report this error.");
        }
        // The same ranges must be refused when placing text; here only the exception's type is
        // compared.
        EXPECT_THROW(formatter.OutputLine("x", oaLeft, left, right), Exception);
    }
}

TEST(TextFormatter, WrappedText)
{
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // four letters
    // Lines holds what comes out after a single NewLine. CR and LF each become a blank, hence two
    // blanks between "ab" and "cd" but one before "ef". The Hebrew text has 8 bytes in a 13-byte
    // column, so right alignment puts 5 blanks before it although left was asked.
    struct TCase {
        const char* Name;
        std::string Text;
        int Alignment, Left, Right;
        std::vector<std::string> Lines;
    } cases[] = {
        {"words", "aaaaa bbbbb ccccc", oaLeft, 0, 10, {"aaaaa bbbbb", "ccccc"}},
        {"line breaks are blanks", "ab\r\ncd\nef", oaLeft, 0, 10, {"ab  cd ef"}},
        {"a long word is cut", "abcdefghijklmnopq", oaLeft, 0, 10, {"abcdefghijklm", "nopq"}},
        {"right-to-left text is right-aligned", hebrew, oaLeft, 0, 10, {std::string(5, ' ') + hebrew}},
        {"one character a line where none fits", Times(kE, 3), oaLeft, 0, 1, {kE, kE, kE}},
    };
    for (const TCase& c : cases) {
        TTextLinesFormatter formatter;
        formatter.BeginDoc();
        formatter.OutputStringWithWrap(c.Text, c.Alignment, c.Left, c.Right);
        // Wrapping writes the full lines itself but leaves the last piece in the buffer; without
        // this call that piece would be missing from GetLines.
        formatter.NewLine();
        EXPECT_EQ(formatter.GetLines(), c.Lines) << c.Name;
    }
}

TEST(TextFormatter, StateErrors)
{
    TTextLinesFormatter formatter;
    try {
        // Nothing has been begun yet, so there is no line to finish. The second half checks the
        // opposite order, a BeginDoc while output is active.
        formatter.NewLine();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TTextFormatter: Cannot begin new line until output begins.");
    }
    formatter.BeginDoc();
    try {
        formatter.BeginDoc();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TTextFormatter: Output has already begun.");
    }
}

// ---------------------------------------------------------------------------

class FileFormatterTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folders.Root() + "/" + name; }
    // Binary mode keeps CR LF as two bytes on every platform. A file that can't be opened reads as
    // an empty string.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a formatter opens it.
    static void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // One generator's run: headers set, two lines.
    static void Run(IPSEFormatter& formatter, bool headers)
    {
        // Names and headings are set before BeginDoc because the header lines come out ahead of
        // the body.
        formatter.SetPrintHeaders(headers);
        formatter.SetServerName("Main Library");
        formatter.SetHeading("Report from Catalogue");
        formatter.SetTitle("Titles A-C");
        formatter.BeginDoc();
        formatter.OutputLine("caf\xC3\xA9", oaLeft, 0, 10);
        // The column 20-30 % ends at column 39, so "12" takes 38 and 39. The word before it has 5
        // bytes, which leaves the 32 blanks that the expected body spells out.
        formatter.OutputLine("12", oaRight, 20, 30);
        formatter.NewLine();
        // A second NewLine on a blank buffer writes an empty line, the last CR LF of the body.
        formatter.NewLine();
        formatter.EndDoc();
    }
    // The date line, the one that changes, as "DATE".
    static std::string WithoutDate(std::string bytes)
    {
        const size_t server = bytes.find("Main Library\r\n");
        if (server == std::string::npos) return bytes;
        // 14 is the length of the server name (12) plus its CR LF. Output without headers has no
        // such line and is returned unchanged.
        const size_t date = server + 14;
        const size_t end = bytes.find("\r\n", date);
        // An empty date line is left as it is, so a missing date fails the comparison instead of
        // passing as "DATE".
        if (end != std::string::npos && end > date) bytes.replace(date, end - date, "DATE");
        return bytes;
    }

    testing_support::TTemporaryUserFolders folders{"file-formatter"};
};

TEST_F(FileFormatterTest, LinesEndInCrLfAndTheByteOrderMarkStartsOnlyAFile)
{
    const std::string body = "caf\xC3\xA9" + std::string(32, ' ') + "12\r\n\r\n";
    const std::string headed = "Main Library\r\nDATE\r\nReport from Catalogue\r\nTitles A-C\r\n\r\n" + body;
    const std::string bom = "\xEF\xBB\xBF";
    struct TCase {
        const char* Name;
        // A null pointer and an empty string are different cases: no file at all, and a file of
        // zero bytes. Both get the byte-order mark when headers are on, whereas a file that has
        // content keeps its start and gets none.
        const char* Before;  // nullptr: no file
        TWriteMode Mode;
        bool Headers;
        std::string After;
    } cases[] = {
        {"headers off", nullptr, TWriteMode::wmOverwrite, false, body},
        {"headers on", nullptr, TWriteMode::wmOverwrite, true, bom + headed},
        {"overwrite", "old\r\n", TWriteMode::wmOverwrite, true, bom + headed},
        {"append headers off", "old\r\n", TWriteMode::wmAppend, false, "old\r\n" + body},
        {"append to a file", "old\r\n", TWriteMode::wmAppend, true, "old\r\n" + headed},
        {"append to an empty file", "", TWriteMode::wmAppend, true, bom + headed},
        {"append to no file", nullptr, TWriteMode::wmAppend, true, bom + headed},
    };
    for (const TCase& c : cases) {
        const std::string path = Path("out.txt");
        // All cases use the same path, so the previous case's output must go first, or "no file"
        // would not hold.
        std::filesystem::remove(path);
        if (c.Before) Write(path, c.Before);
        IPSEFormatterPtr formatter = TFormatterFactory::CreateFileFormatter(path, c.Mode, false);
        Run(*formatter, c.Headers);
        EXPECT_EQ(WithoutDate(Bytes(path)), c.After) << c.Name;
        EXPECT_FALSE(formatter->IsActive());
    }
}

TEST_F(FileFormatterTest, SectionsRawLinesAndColumns)
{
    const std::string path = Path("sections.txt");
    // The last argument asks for the column variant; the end of this test shows that with false
    // the result has no IColumnFormatter.
    IPSEFormatterPtr formatter = TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, true);
    auto* columns = dynamic_cast<IColumnFormatter*>(formatter.get());
    auto* raw = dynamic_cast<IFileFormatter*>(formatter.get());
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(formatter->GetProgressText(), "Not saving.");
    formatter->BeginDoc();
    EXPECT_EQ(formatter->GetProgressText(), "Saving...");
    // A raw line goes out as given, without passing through the column layout. Headers were not
    // turned on, so it is also the first line of the file.
    raw->WriteLine("\"a\",\"b\"");
    formatter->SetHeading("Next");
    formatter->SetTitle("Set");
    formatter->BeginSection();
    formatter->OutputStringWithWrap("aaaaa bbbbb ccccc", oaLeft, 0, 10);
    formatter->OutputStringWithWrap("x", oaLeft, 20, 30);
    // The first cell wraps and leaves "ccccc" waiting. The flush ends the shared line, where "x"
    // stands at column 27 after 11 bytes and 15 blanks, then writes the rest below it. No NewLine
    // is needed after a true result.
    EXPECT_TRUE(columns->FlushColumns());
    formatter->EndDoc();
    EXPECT_EQ(Bytes(path), "\"a\",\"b\"\r\n\r\n\r\nNext\r\nSet\r\n\r\naaaaa bbbbb" + std::string(15, ' ') +
                               "x\r\nccccc\r\n");
    EXPECT_EQ(dynamic_cast<IColumnFormatter*>(TFormatterFactory::CreateFileFormatter(path, TWriteMode::wmOverwrite, false).get()),
              nullptr);
}

TEST_F(FileFormatterTest, FailuresLeaveTheFormatterInactive)
{
    // Runs the operation and compares the whole message; an operation that returns normally counts
    // as a failure too.
    const auto expectMessage = [](const std::function<void()>& operation, const std::string& message) {
        try {
            operation();
            ADD_FAILURE() << "no exception for " << message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), message);
        }
    };
    TFileFormatter unnamed("", TWriteMode::wmOverwrite);
    expectMessage([&] { unnamed.BeginDoc(); }, "TFileFormatter: Cannot save without a file name.");
    expectMessage([&] { unnamed.EndDoc(); },
                  "TFileFormatter: An attempt was made to close the  file but there is no file being saved.");
    expectMessage([&] { unnamed.WriteLine("x"); }, "TFileFormatter: Cannot write line until output begins.");

    // The folder "missing" doesn't exist, so opening fails, and the formatter must not count
    // itself as active afterwards.
    TFileFormatter nowhere(Path("missing/out.txt"), TWriteMode::wmOverwrite);
    EXPECT_THROW(nowhere.BeginDoc(), EFileError);
    EXPECT_FALSE(nowhere.IsActive());

    // On Linux this device opens normally, but writes to it fail with "no space left". Buffering
    // decides when that surfaces, so the loop and EndDoc stand in one EXPECT_THROW: either may
    // raise.
    TFileFormatter full("/dev/full", TWriteMode::wmOverwrite);
    full.BeginDoc();
    EXPECT_THROW({
        for (int i = 0; i < 10000; ++i) full.WriteLine(std::string(100, 'x'));
        full.EndDoc();
    }, EFileError);
    EXPECT_FALSE(full.IsActive());
}

TEST_F(FileFormatterTest, MarcRecordsGoAsTheyAreAndYazReadsThem)
{
    struct TName {
        // A name without an extension gets ".rec", and one that has an extension stays. The dot in
        // the folder's name must not be taken for one.
        std::string Given, Used;
    } names[] = {{Path("with.dots/records"), Path("with.dots/records.rec")},
                 {Path("with.dots/records.mrc"), Path("with.dots/records.mrc")}};
    std::filesystem::create_directories(Path("with.dots"));
    for (const TName& name : names) {
        IPSEFormatterPtr formatter = TFormatterFactory::CreateMARC2709Formatter(name.Given, TWriteMode::wmOverwrite);
        auto* marc = dynamic_cast<IMARC2709Formatter*>(formatter.get());
        ASSERT_NE(marc, nullptr);
        EXPECT_EQ(dynamic_cast<TFileFormatter*>(formatter.get())->GetFileName(), name.Used);
    }

    const std::string all = Bytes(std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc");
    ASSERT_FALSE(all.empty());
    std::vector<std::string> records;
    std::vector<size_t> ends;
    // Byte 1D ends a record in ISO 2709. Each piece keeps its terminator, and ends[i] is the
    // file's size once records 0 to i are written.
    for (size_t start = 0, end; (end = all.find('\x1D', start)) != std::string::npos; start = end + 1) {
        records.push_back(all.substr(start, end + 1 - start));
        ends.push_back(end + 1);
    }
    ASSERT_EQ(records.size(), 142u);
    const std::string path = Path("with.dots/records.rec");
    // Overwrite, then append the rest.
    for (const TWriteMode mode : {TWriteMode::wmOverwrite, TWriteMode::wmAppend}) {
        IPSEFormatterPtr formatter = TFormatterFactory::CreateMARC2709Formatter(Path("with.dots/records"), mode);
        auto* marc = dynamic_cast<IMARC2709Formatter*>(formatter.get());
        marc->Open();
        // The first pass writes records 0-99, the second appends 100-141. The size check against
        // ends[i] therefore also proves that appending continues where the first pass stopped.
        const size_t from = mode == TWriteMode::wmOverwrite ? 0 : 100;
        const size_t to = mode == TWriteMode::wmOverwrite ? 100 : records.size();
        for (size_t i = from; i < to; ++i) {
            marc->WriteRecord(records[i]);
            // On disk at once, without a line end.
            EXPECT_EQ(std::filesystem::file_size(path), ends[i]);
        }
        marc->Close();
    }
    EXPECT_EQ(Bytes(path), all);

    const std::string marcdump = test_support::FindProgram("yaz-marcdump");
    // The byte comparison above has already run, so a machine without the tool skips only the
    // outside reading.
    if (marcdump.empty()) GTEST_SKIP() << "yaz-marcdump is not installed";
    std::string text;
    ASSERT_TRUE(test_support::RunProgram(marcdump, {"-p", path}, text));
    size_t count = 0;
    // Stepping one past each match keeps find from returning the same marker again.
    for (size_t at = 0; (at = text.find("<!-- Record ", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, 142u) << text.substr(0, 400);
}

}  // namespace
}  // namespace halvex
