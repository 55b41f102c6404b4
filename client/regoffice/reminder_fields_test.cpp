// The address lines of a letter and its date, in both letter languages.

#include "client/regoffice/reminder_fields.h"

#include <gtest/gtest.h>

#include "client/regoffice/reminder_letter_manager.h"

namespace halvex {
namespace {

// One address with the lines expected from it; lines must hold lineCount entries, because the loop
// indexes it by line number.
struct TAddressCase {
    const char* address;
    std::uint8_t language;
    int lineCount;
    std::vector<std::string> lines;  // 1 .. lineCount
};

TEST(AddressLines, SplitAtTheLanguagesSeparator)
{
    // The first address has three commas but only three lines, so the last line keeps
    // "Springfield, USA" whole. Short addresses leave later lines empty, trailing blanks survive,
    // and a comma does not split a Chinese address.
    const TAddressCase cases[] = {
        {"12 Main St, Suite 4, Springfield, USA", rlEnglish, 3, {"12 Main St,", "Suite 4,", "Springfield, USA"}},
        {"PO Box 7, Leeds", rlEnglish, 3, {"PO Box 7,", "Leeds", ""}},
        {"No comma at all", rlEnglish, 3, {"No comma at all", "", ""}},
        {"", rlEnglish, 3, {"", "", ""}},
        {"  Lead, blanks ,tail  ", rlEnglish, 3, {"Lead,", "blanks ,", "tail  "}},
        {"a,b,c,d,e", rlEnglish, 4, {"a,", "b,", "c,", "d,e"}},
        {"北京市 海淀区,中关村 南大街5号 100081", rlChinese, 3, {"北京市 ", "海淀区,中关村 ", "南大街5号 100081"}},
        {"上海市,徐汇区", rlChinese, 3, {"上海市,徐汇区", "", ""}},
    };
    for (const TAddressCase& c : cases) {
        for (int line = 1; line <= c.lineCount; ++line)
            EXPECT_EQ(TDunqZunAddressParser::GetAddressLine(c.address, line, c.lineCount, c.language),
                      c.lines[size_t(line - 1)])
                << c.address << " line " << line;
        // Lines count from 1, so 0 must give an empty string and not the first line.
        EXPECT_EQ(TDunqZunAddressParser::GetAddressLine(c.address, 0, c.lineCount, c.language), "") << c.address;
    }
}

// The first value carries a fraction of .75, which is six in the evening and must not move the
// day.
TEST(LetterDate, InTheLetterLanguage)
{
    TDunqZunReminderLetterManager manager;
    // 46086 is 5 March 2026; 1 is 31 December 1899.
    EXPECT_EQ(manager.FormatLetterDate(46086.75), "5 March 2026");
    EXPECT_EQ(manager.FormatLetterDate(1), "31 December 1899");
    // The same manager is switched over, which shows that the language is read at each call.
    manager.Language = rlChinese;
    EXPECT_EQ(manager.FormatLetterDate(46086), "2026年3月5日");
    EXPECT_EQ(manager.FormatLetterDate(46330), "2026年11月4日");
}

// The book factory must set the print flag by itself, since its caller has no argument for it.
TEST(ReminderTitles, TheFactoriesAndLists)
{
    const IUndeliveredPeriodicalTitlePtr periodical = TDunqZunUndeliveredPeriodicalTitleFactory::CreateTitle("", "", 0);
    EXPECT_EQ(periodical->GetTitle(), "");
    EXPECT_EQ(periodical->GetMissingIssueCount(), 0);
    const IUndeliveredBookTitlePtr book = TDunqZunUndeliveredBookTitleFactory::CreateTitle("T", "978", 46086);
    EXPECT_TRUE(book->GetPrintDate());
    EXPECT_EQ(book->GetISBN(), "978");
    TDunqZunMissingIncorrectBookFields missing;
    // Added unsorted and with a repeat, so that sorting or merging the reasons would fail the
    // comparison.
    missing.AddReason("b");
    missing.AddReason("a");
    missing.AddReason("b");
    EXPECT_EQ(missing.GetReasons(), (std::vector<std::string>{"b", "a", "b"}));
}

}  // namespace
}  // namespace halvex
