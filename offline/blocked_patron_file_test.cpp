/*
 * Checks reading, lookup and warning texts of the blocked-patron list against literal
 * expectations. The folder tests write small text files first and then build a TBlockedPatronFile
 * over them, because the object reads its files when it is constructed and does not see later
 * changes. Warnings are answered through Responder(), whose expected answer has to be queued
 * before the call that shows the message.
 */
#include "offline/blocked_patron_file.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "offline/tarvik_test_support.h"
#include "platform/ui/dialogs.h"

namespace halvex::tarvik {
namespace {

using namespace ui::testing;

class BlockedPatronFileTest : public tarvik_testing::TTarvikFolderTest {
protected:
    // Binary mode keeps "\r\n" exactly as given on every platform. The temporary stream closes at
    // the end of the statement, so the text is on disk before a test reads it. The name is
    // appended directly, so folder_ must end with a separator.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ + name, std::ios::binary) << text;
    }
};

TEST_F(BlockedPatronFileTest, EachKindOfLineAndItsWarning) {
    // Twelve lines, and their order matters because the skipped ones are reported by number. The
    // last line ends in a bare "\n" and must be read like the others.
    Write("ptrnblok",
          "21234000000001;1234;A;B\r\n"
          "21234000000002;500\r\n"
          "21234000000003;0;A\r\n"
          "21234000000004;0;A;\r\n"
          "21234000000005;100;Z\r\n"
          "p0006;-1234;b\r\n"
          "21234000000007;12.34;A\r\n"
          "21234000000008;abc\r\n"
          "\r\n"
          "21234000000009\r\n"
          "21234000000001;99;B\r\n"
          "21234000000010;-5\n");
    // Only the first ";" of a definition separates, so the description of B keeps its own
    // semicolon.
    Write("ptrnblok.txt", "A;Overdue items\r\nB;Lost card; reported\r\n");
    const TBlockedPatronFile file(folder_, "ptrnblok");
    EXPECT_EQ(file.GetFileName(), folder_ + "ptrnblok");
    struct Case {
        const char* barcode;
        const char* message;  // nullptr: not blocked
    } cases[] = {
        {"21234000000001",
         "Account Balance:     12.34.  This patron is blocked for the following reason(s) -- Overdue items -- Lost "
         "card; reported"},
        // No codes: the balance and the sentence, no reasons.
        {"21234000000002", "Account Balance:      5.00.  This patron is blocked for the following reason(s)"},
        {"21234000000003", "Account Balance:      0.00.  This patron is blocked for the following reason(s) -- Overdue items"},
        {"21234000000004", "Account Balance:      0.00.  This patron is blocked for the following reason(s) -- Overdue items"},
        // A code without a definition shows as itself.
        {"21234000000005", "Account Balance:      1.00.  This patron is blocked for the following reason(s) -- Z"},
        // Other letter case, a negative balance, a code in other case.
        {"P0006", "Account Balance:    -12.34.  This patron is blocked for the following reason(s) -- Lost card; reported"},
        {"21234000000010", "Account Balance:     -0.05.  This patron is blocked for the following reason(s)"},
        // Skipped: the balance is no whole number, or there is none.
        {"21234000000007", nullptr},
        {"21234000000008", nullptr},
        {"21234000000009", nullptr},
        {"21234000009999", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const TBlockedPatron* patron = file.FindPatron(c.barcode);
        if (!c.message) {
            EXPECT_EQ(patron, nullptr) << c.barcode;
            continue;
        }
        // ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(patron, nullptr) << c.barcode;
        EXPECT_EQ(file.BlockMessage(*patron), c.message) << c.barcode;
    }
    // Twelve lines less the blank one and the three skipped leave 8. The second line for
    // 21234000000001 is counted too, although FindPatron gives the first, with 12.34.
    EXPECT_EQ(file.GetPatronCount(), 8u);
    EXPECT_EQ(file.GetSkippedLines(), (std::vector<int>{7, 8, 10}));
    EXPECT_EQ(SkippedLinesWarning(file),
              "Tarvik skipped lines of the blocked-patron file " + folder_ +
                  "ptrnblok whose balance is not a whole number of hundredths, so those patrons are not warned "
                  "about: lines 7, 8, 10.");
    EXPECT_EQ(file.GetBlockDescription("a"), "Overdue items");
    EXPECT_EQ(file.GetBlockDescription("Q"), "Q");
}

TEST_F(BlockedPatronFileTest, CheckPatronAsksOnlyForABlockedPatron) {
    Write("ptrnblok", "21234000000001;1234;A\r\n");
    const TBlockedPatronFile file(folder_, "ptrnblok");
    // No definitions file is written here, so the reason is the bare code A.
    const std::string message =
        "Account Balance:     12.34.  This patron is blocked for the following reason(s) -- A";
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, message);
    EXPECT_TRUE(file.CheckPatron("21234000000001"));
    Responder().ExpectMessage(ui::mrCancel, ui::TMsgDlgType::mtWarning, message);
    EXPECT_FALSE(file.CheckPatron("21234000000001"));
    ASSERT_EQ(Responder().Messages().size(), 2u);
    EXPECT_EQ(Responder().Messages()[0].buttons, ui::mbOKCancel);
    // An unlisted patron passes without a question: the message count stays at 2.
    EXPECT_TRUE(file.CheckPatron("21234000000002"));
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

TEST_F(BlockedPatronFileTest, MissingFilesBlockNobodyAndNamesMatchWithoutCase) {
    const TBlockedPatronFile none(folder_, "ptrnblok");
    EXPECT_EQ(none.GetPatronCount(), 0u);
    // With no file to find, the name is the path that was asked for.
    EXPECT_EQ(none.GetFileName(), folder_ + "ptrnblok");
    EXPECT_TRUE(none.CheckPatron("21234000000001"));
    EXPECT_TRUE(SkippedLinesWarning(none).empty());

    // Files copied from a Windows share keep their letter case.
    Write("PTRNBLOK", "x1;1\r\n");
    Write("PTRNBLOK.TXT", "L;Lost\r\n");
    const TBlockedPatronFile upper(folder_, "ptrnblok");
    // The name as it is on disk, not as requested.
    EXPECT_EQ(upper.GetFileName(), folder_ + "PTRNBLOK");
    EXPECT_NE(upper.FindPatron("X1"), nullptr);
    EXPECT_EQ(upper.GetBlockDescription("l"), "Lost");
}

TEST(BlockBalance, NineCharactersWithTwoDecimals) {
    // -5 needs care: its whole part, -5 / 100, is 0 and loses the sign. 123456789 takes ten
    // characters, so nine is the least width and longer amounts are not cut.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1234, "    12.34"}, {0, "     0.00"}, {-5, "    -0.05"}, {-1234, "   -12.34"},
        {7, "     0.07"},    {123456789, "1234567.89"}, {-100, "    -1.00"},
    };
    for (const auto& [hundredths, text] : cases) EXPECT_EQ(FormatBlockBalance(hundredths), text) << hundredths;
}

}  // namespace
}  // namespace halvex::tarvik
