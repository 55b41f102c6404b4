#include "utilities/patron_ids/card_line.h"

#include <gtest/gtest.h>

namespace halvex::patron_ids {
namespace {

TEST(CardLineRule, FinishedLinesAndTheEntriesReadFromTheEnd) {
    const struct {
        const char* name;
        const char* text;
        bool complete;
        const char* number;
        const char* issue;
        const char* error;
    } cases[] = {
        {"number and date", "HKID-A1234563+DOI-20190301+END", true, "A1234563", "20190301", ""},
        {"a line break after it", "HKID-A1234563+DOI-20190301+END\r\n", true, "A1234563", "20190301", ""},
        {"still typing", "HKID-A1234563+DOI-2019", false, "", "", ""},
        {"END alone", "END", false, "", "", ""},
        // The reader's own error: the entries before it are not read.
        {"the reader's error", "HKID-A1234563+ERR-<-503> no reader+END", true, "", "", "<-503> no reader"},
        {"an error before the number", "ERR-x+HKID-A1234563+DOI-20190301+END", true, "A1234563", "20190301", ""},
        // The number ends the scan: what is before it stays unread.
        {"entries before the number", "DOI-19990101+HKID-A1234563+END", true, "A1234563", "", ""},
        {"no date", "HKID-A1234563+ENG-LEE+END", true, "A1234563", "", ""},
        {"empty entries", "++END", true, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCardLineComplete(c.text), c.complete);
        const std::optional<TCardLine> card = ParseCardLine(c.text);
        ASSERT_EQ(card.has_value(), c.complete);
        if (!card) continue;
        EXPECT_EQ(card->CardNumber, c.number);
        EXPECT_EQ(card->DateOfIssue, c.issue);
        EXPECT_EQ(card->Error, c.error);
    }
    // What lies before the entry that ended the scan.
    EXPECT_EQ(ParseCardLine("DOI-19990101+HKID-A1234563+END")->Remaining, "DOI-19990101");
}

}  // namespace
}  // namespace halvex::patron_ids
