/*
 * Runs diagnostics through the formatting path and compares the resulting text, blanks and line
 * breaks included. A fake diagnostic supplies set, condition and additional information;
 * FormatDiagnostic then finds its formatters in the singleton factories, while some tests ask a
 * factory for a formatter directly. Factories, message translator and currency formatter belong to
 * the whole process, so the fixture clears the two hooks after each of its tests, and the test
 * that takes the default formatters away puts them back. Two tests work without the fixture: one
 * reads texts straight from the message table, the other decodes captured PDUs from disk and is
 * skipped when a capture is absent.
 */
#include "client/protocol/diagnostic_formatter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/diagnostic_messages.h"
#include "utilities/exceptions.h"
#include "utilities/text_routines.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// Diagnostic held in memory whose three answers are fixed at construction. It lets a test pair any
// set with any condition and text, including pairs such as condition -1, without a server or a
// decoded PDU.
class TFakeDiagnostic : public IDiagnostic {
public:
    // The case tables pass C strings, which become std::string here. A null pointer would be
    // undefined behaviour in that conversion, so a case without additional information has to say
    // "" and not nullptr.
    TFakeDiagnostic(std::string set, int condition, std::string addInfo)
        : set_(std::move(set)), condition_(condition), addInfo_(std::move(addInfo))
    {
    }
    std::string GetDiagnosticSetId() const override { return set_; }
    int GetCondition() const override { return condition_; }
    std::string GetAddInfo() const override { return addInfo_; }

private:
    std::string set_;
    int condition_;
    std::string addInfo_;
};

class DiagnosticFormatterTest : public ::testing::Test {
protected:
    // Runs after each test of the fixture, also when an ASSERT has ended the body early, so a
    // translator or currency formatter cannot leak into the next test. Formatters registered with
    // a factory are not undone here; a test that changes a factory has to think of that itself.
    void TearDown() override
    {
        SetMessageTranslator(nullptr);
        SetCurrencyAmountFormatter(nullptr);
    }
};

// A set that is neither Bib-1 nor the private warning or error set. Its lines get no prefix, and
// the formatter for Bib-1 1026 and 3262 does not take it.
const char* const kOtherSet = "1.2.840.10003.4.1000.24.1";

// The default line is prefix, condition text, one blank, additional information. The blank is
// written even when nothing follows, which is why several expected lines end in one, such as
// "Permanent system error ".
TEST_F(DiagnosticFormatterTest, LinesPerSetAndCondition)
{
    // The amounts are hundredths: 250 gives 2.50, -5 gives -0.05, and " 1234 \r\n" is trimmed to
    // 1234 and gives 12.34. The value of twenty nines does not fit a 64-bit integer and so stays
    // as it came. For locks, 101 is looked up as a record type, 999 has no entry and shows its key
    // RecordType999, and "yesterday" is no time stamp and is kept. Condition 1026 appears in two
    // sets to show that only Bib-1 drops the "Diagnostic message: 1026" part.
    const struct {
        const char* set;
        int condition;
        const char* addInfo;
        const char* line;
    } cases[] = {
        {kBib1DiagnosticSet, 9000, "extra", "Diagnostic message: 9000 extra"},
        {kBib1DiagnosticSet, 1, "", "Permanent system error "},
        {kBib1DiagnosticSet, 0, "x", "Database returned an invalid diagnostic code,\r\nplease report this error. x"},
        {kBib1DiagnosticSet, 1022, "", "Password has expired so a new one must be supplied. "},
        {kBib1DiagnosticSet, -1, "", "Diagnostic message: -1 "},
        {kWarningDiagnosticSet, 3100, "db", "Warning: Unspecified database error. db"},
        {kErrorDiagnosticSet, 3107, "42", "Error: Failed to lock the record 42"},
        {kErrorDiagnosticSet, 9999, "", "Error: Diagnostic message: 9999 "},
        {kOtherSet, 4004, "Unpaid fines", "Patron is blocked for the following reason -  Unpaid fines"},
        // The condition text ends in a blank and another comes before the amount.
        {kBib1DiagnosticSet, 24028, "250", "Overdue fine added to patron account:  2.50"},
        {kBib1DiagnosticSet, 24029, " 1234 \r\n", "Renewal will add late renewal fee: 12.34"},
        {kBib1DiagnosticSet, 14039, "-5", "Placing this request will charge a request fee to the patron in the amount of  -0.05"},
        // Malformed amounts show as they came.
        {kBib1DiagnosticSet, 24041, "12.50", "Total outstanding balance for this item:  12.50"},
        {kBib1DiagnosticSet, 24041, "n/a", "Total outstanding balance for this item:  n/a"},
        {kBib1DiagnosticSet, 24041, "", "Total outstanding balance for this item:  "},
        {kBib1DiagnosticSet, 24041, "99999999999999999999", "Total outstanding balance for this item:  99999999999999999999"},
        // Only the additional information for Bib-1 1026 and 3262.
        {kBib1DiagnosticSet, 1026, "12345\n101 \njsmith\n20240315093000",
         "Record locked: bibliographic record 12345 - jsmith 3/15/2024 9:30:00 AM"},
        {kOtherSet, 1026, "12345\n101\njsmith\n20240315093000",
         "Diagnostic message: 1026 Record locked: bibliographic record 12345 - jsmith 3/15/2024 9:30:00 AM"},
        {kBib1DiagnosticSet, 1026, "7\r\n999\r\nbob\r\nyesterday", "Record locked: RecordType999 7 - bob yesterday"},
        {kBib1DiagnosticSet, 3262, "PO-17\n3\n31234000", "Purchase Order PO-17 Line number: 3 Barcode: 31234000 does not exist"},
        {kBib1DiagnosticSet, 3262, "", "Purchase Order  Line number:  Barcode:  does not exist"},
    };
    for (const auto& c : cases) {
        const TFakeDiagnostic diagnostic(c.set, c.condition, c.addInfo);
        // EXPECT lets the remaining cases run after a mismatch; the set and condition in the
        // message tell which row failed.
        EXPECT_EQ(FormatDiagnostic(diagnostic), c.line) << c.set << " " << c.condition;
    }
}

// The lending desk's codes as its server sends them: the additional
// information carries the particulars, the text comes from the table.
TEST_F(DiagnosticFormatterTest, TheLendingDesksCodesReadAsSentences)
{
    const struct {
        int condition;
        const char* addInfo;
        const char* line;
    } cases[] = {
        {14001, "Card reported lost", "Patron is blocked: Card reported lost"},
        {14002, "12.50", "Patron owes fines: 12.50"},
        {14003, "2020-01-01", "Patron card expired on 2020-01-01"},
        {14010, "3 of 3", "Loan limit of the item class reached: 3 of 3"},
        {14011, "2 of 2", "Renewal limit reached: 2 of 2"},
        {14014, "a move needs a priority", "The request step was refused: a move needs a priority"},
        {14021, "", "The item is requested by another patron. "},
        {14045, "", "The item is part of a group. Check out the whole group? "},
        {4001, "P9999", "Patron not found: P9999"},
        {4002, "39500001099", "Item not found: 39500001099"},
        {4024, "", "Transaction canceled "},
        {4041, "Renewal limit reached", "Renewal blocked: Renewal limit reached"},
        {4103, "39500001021", "The item is checked out: 39500001021"},
        {4107, "2 of 2", "The item has used up its renewals: 2 of 2"},
        {24012, "", "The item was not checked out. "},
        {24013, "", "The item was overdue when renewed. "},
        {24031, "ask for the new address", "Patron note: ask for the new address"},
        // Amounts in hundredths are money; a recall's fee is a request fee, not a question.
        {24028, "300", "Overdue fine added to patron account:  3.00"},
        {14039, "150", "Placing this request will charge a request fee to the patron in the amount of  1.50"},
    };
    for (const auto& c : cases) {
        const std::string line = FormatDiagnostic(TFakeDiagnostic(kBib1DiagnosticSet, c.condition, c.addInfo));
        EXPECT_EQ(line, c.line) << c.condition;
        EXPECT_EQ(line.find("Diagnostic message"), std::string::npos) << c.condition;
    }
}

// Asks the factory for the formatter by condition and calls it directly, so the expected texts
// hold only the captions and values, without the question that condition 14030 puts in front in a
// full line.
TEST_F(DiagnosticFormatterTest, ActiveReserveValues)
{
    const TAddInfoFormatterFactory& factory = TSingleton<TAddInfoFormatterFactory>::Instance();
    const IAddInfoFormatterPtr formatter = factory.FindFormatter(14030);
    // The cast proves that the special formatter was picked and not the default, which would
    // accept 14030 too. ASSERT is used because the cases below make no sense with another
    // formatter.
    ASSERT_TRUE(std::dynamic_pointer_cast<TActiveReserveAddInfoFormatter>(formatter));
    // Values are taken by position: from, to, item class, location, requests allowed. 20240102
    // reads 1/2/2024, and 20240301123000 adds the time 12:30:00 PM. A date of zeros, "0" or
    // "00000000", becomes empty, while text that is no valid date, such as 20241399 with month 13,
    // is shown unchanged.
    const struct {
        const char* addInfo;
        const char* text;
    } cases[] = {
        {"20240102\n20240301123000\nReserve\nMain Desk\nYes",
         "Active Period: 1/2/2024 - 3/1/2024 12:30:00 PM, Item Class: Reserve, Reserve Location: Main Desk, "
         "Allow Requests: Yes"},
        // Two lines: all captions, the missing values empty.
        {"20240102\n20240301", "Active Period: 1/2/2024 - 3/1/2024, Item Class: , Reserve Location: , Allow Requests: "},
        {"0\n00000000\nA", "Active Period:  - , Item Class: A, Reserve Location: , Allow Requests: "},
        {"2024-01-02\n20241399", "Active Period: 2024-01-02 - 20241399, Item Class: , Reserve Location: , Allow Requests: "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatter->Format(c.addInfo), c.text) << c.addInfo;
}

// The fourth line, the lock time, is left out, and the formatter then puts the present time there.
// That value differs on each run, so the test checks the fixed beginning and that something
// follows it.
TEST_F(DiagnosticFormatterTest, LockWithoutTimeShowsNow)
{
    const std::string line = TSingleton<TAddInfoFormatterFactory>::Instance().FindFormatter(1026)->Format("1\n128\nann");
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test
    // that does not search the rest of the line.
    EXPECT_EQ(line.rfind("Record locked: item 1 - ann ", 0), 0u) << line;
    EXPECT_GT(line.size(), std::string("Record locked: item 1 - ann ").size());
}

TEST_F(DiagnosticFormatterTest, TextsComeFromTheLanguageTableFirst)
{
    // The translator is asked with a section and a key. Its third argument is ignored here.
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) {
        if (section == "DiagnosticMessageModule" && key == "Diagnostic1") return std::string("Dauerhafter Fehler");
        if (section == "DiagnosticMessageModule" && key == "Warning") return std::string("Warnung: ");
        if (section == "DiagnosticMessageModule" && key == "Diagnostic9000") return std::string("Neun");
        if (section == "RecordIdTypeModule" && key == "RecordType128") return std::string("Exemplar");
        if (section == "GeneralDataModule" && key == "LockMessage") return std::string("Gesperrt:");
        if (section == "CircRsrvItemForm" && key == "ItemClassLabel") return std::string("Klasse:");
        if (section == "NewMessages" && key == "NotExistMessage") return std::string("fehlt");
        // An empty string means that there is no translation, and the built-in text is used. That
        // is why the 3262 case mixes both languages: "fehlt" is translated while "Purchase Order"
        // and "Barcode:" stay English.
        return std::string();
    });
    // Diagnostic9000 has no row in the condition table, yet the translator's "Neun" replaces the
    // usual "Diagnostic message: 9000". The prefix is translated apart from the condition text, so
    // "Warnung: " stands before "Dauerhafter Fehler". The last case has no values at all and still
    // shows each caption of the reserve list.
    const struct {
        const char* set;
        int condition;
        const char* addInfo;
        const char* line;
    } cases[] = {
        {kBib1DiagnosticSet, 1, "a", "Dauerhafter Fehler a"},
        {kWarningDiagnosticSet, 1, "", "Warnung: Dauerhafter Fehler "},
        {kBib1DiagnosticSet, 9000, "", "Neun "},
        {kBib1DiagnosticSet, 1026, "5\n128\nx\n20240101", "Gesperrt: Exemplar 5 - x 1/1/2024"},
        {kBib1DiagnosticSet, 3262, "a\nb\nc", "Purchase Order a Line number: b Barcode: c fehlt"},
        {kBib1DiagnosticSet, 14030, "", "This item is already active on another reserve list.  Do you want to overwrite "
                                        "the following existing values? Active Period:  - , Klasse: , Reserve Location: , "
                                        "Allow Requests: "},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDiagnostic(TFakeDiagnostic(c.set, c.condition, c.addInfo)), c.line);
}

TEST_F(DiagnosticFormatterTest, CentsFormatterIsReplaceable)
{
    SetCurrencyAmountFormatter([](const std::string&, int64_t amount) { return "EUR " + std::to_string(amount / 100); });
    EXPECT_EQ(FormatDiagnostic(TFakeDiagnostic(kBib1DiagnosticSet, 14040, "250")),
              "Checking out this requested item will charge a request fee to the patron in the amount of  EUR 250");
    SetCurrencyAmountFormatter(nullptr);
    // The awkward values are those between -100 and 0, where the whole part is 0 and the sign must
    // still appear, as -99 gives -0.99, and the smallest int64_t, whose magnitude has no positive
    // int64_t and so cannot be had by plain negation.
    const struct {
        int64_t cents;
        const char* text;
    } cases[] = {
        {0, "0.00"}, {5, "0.05"}, {250, "2.50"}, {-250, "-2.50"}, {-99, "-0.99"},
        {std::numeric_limits<int64_t>::min(), "-92233720368547758.08"},
        {std::numeric_limits<int64_t>::max(), "92233720368547758.07"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCents(c.cents), c.text);
}

// A formatter of another module for one private set.
class TPrivateSetFormatter : public IDiagnosticFormatter {
public:
    bool Handles(const IDiagnostic& d) const override { return d.GetDiagnosticSetId() == "1.2.840.10003.4.1000.24.9"; }
    std::string Format(const IDiagnostic& d) const override { return "private " + d.GetAddInfo(); }
};

TEST_F(DiagnosticFormatterTest, RegisteredFormatterAndMissingDefault)
{
    TDiagnosticFormatterFactory& factory = TSingleton<TDiagnosticFormatterFactory>::Instance();
    // There is no call here that takes a formatter out again, so this one stays in the singleton
    // for the rest of the process. It accepts one set that no other case uses, and so does not
    // change their lines.
    factory.Register(std::make_shared<TPrivateSetFormatter>());
    EXPECT_EQ(FormatDiagnostic(TFakeDiagnostic("1.2.840.10003.4.1000.24.9", 1, "x")), "private x");

    // Bib-1 condition 1 has no special formatter, so the search falls through to the default. The
    // shared pointer keeps that object alive after the factory lets go of it, so the same one can
    // be put back.
    const IDiagnosticFormatterPtr saved = factory.FindFormatter(TFakeDiagnostic(kBib1DiagnosticSet, 1, ""));
    ASSERT_TRUE(std::dynamic_pointer_cast<TDefaultDiagnosticFormatter>(saved));
    // From here until the default is back only non-fatal checks are used. An ASSERT that failed in
    // between would return from the test and leave later tests without a default formatter.
    factory.SetDefault(nullptr);
    try {
        factory.FindFormatter(TFakeDiagnostic(kBib1DiagnosticSet, 1, ""));
        // Reached only when FindFormatter returns instead of raising; it records the failure and
        // lets the test go on to restore the default.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No default formatter available for diagnostic");
    }
    // The Bib-1 lock still has its own formatter.
    EXPECT_TRUE(std::dynamic_pointer_cast<TNoTextDiagnosticFormatter>(
        factory.FindFormatter(TFakeDiagnostic(kBib1DiagnosticSet, 1026, ""))));
    factory.SetDefault(saved);

    TAddInfoFormatterFactory& addInfo = TSingleton<TAddInfoFormatterFactory>::Instance();
    // The second factory is taken through the same steps: condition 1 leads to its default, which
    // is saved, removed and restored.
    const IAddInfoFormatterPtr savedAddInfo = addInfo.FindFormatter(1);
    addInfo.SetDefault(nullptr);
    try {
        addInfo.FindFormatter(1);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No default formatter available for additional info");
    }
    // Registered formatters are asked before the default, so fee condition 24028 is still served
    // while the default is gone.
    EXPECT_TRUE(std::dynamic_pointer_cast<TCurrencyAddInfoFormatter>(addInfo.FindFormatter(24028)));
    addInfo.SetDefault(savedAddInfo);
}

TEST(DiagnosticMessagesTest, ModuleTexts)
{
    // Rows 1026 and 3262 expect the name itself back: the table has no entry for them, and a
    // missing text shows as its own key. The rows for 14041 and 14042 end in a blank that belongs
    // to the text.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"Diagnostic2", "Temporary system error"},
        {"Diagnostic100", "(unspecified) error"},
        {"Diagnostic101", "Access-control failure"},
        {"Diagnostic3200", "Payments Exist: Illegal Operation"},
        {"Diagnostic3999", "Error releasing MOD lock."},
        {"Diagnostic4999", "Please report this error."},
        {"Diagnostic5001", "Memory allocation failure"},
        {"Diagnostic5999", "Cataloging error:"},
        {"Diagnostic10000", "Password was used previously."},
        {"Diagnostic16020", "Prediction failed.  Missing chronology level."},
        {"Diagnostic1000000", "Invalid category change to ISSN record LDR/7: '0' to LDR/"},
        {"Diagnostic14041", "Placing this request will block the patron from at least one type of circulation "
                            "transaction due to a request placement fee being assessed in the amount of "},
        {"Diagnostic14042", "Checking out this item will block the patron from at least one type of circulation "
                            "transaction due to a request pickup fee being assessed in the amount of "},
        {"Error", "Error: "},
        {"Warning", "Warning: "},
        {"UntilText", "until"},
        {"Diagnostic1026", "Diagnostic1026"},
        {"Diagnostic3262", "Diagnostic3262"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetDiagnosticMessage(c.name), c.text) << c.name;
}

// Diagnostics that real servers sent: the set, condition and additional
// information of the first default-format diagnostic in the PDU.
bool FindDefaultDiag(const TBERValue& v, std::string& set, int& condition, std::string& addInfo)
{
    // An absent value has nothing to look into, so it ends this branch of the search.
    if (!v.IsPresent()) return false;
    // The shape looked for is a sequence of exactly three: an object identifier under the Z39.50
    // diagnostic sets, an integer, and the additional information. Count and kinds are tested
    // before the elements are read as text or number, so the order of the conditions matters. The
    // prefix ends in a dot, so 1.2.840.10003.4.1 matches and an arc such as 1.2.840.10003.41 does
    // not.
    if (v.GetKind() == TTagKind::TTbSeq && v.GetCount() == 3 && v[0].GetKind() == TTagKind::TTbPOID &&
        v[0].GetText().rfind("1.2.840.10003.4.", 0) == 0 && v[1].GetKind() == TTagKind::TTbInt) {
        set = v[0].GetText();
        condition = static_cast<int>(v[1].GetInt());
        // Absent additional information is read as empty text. The kind of the third element is
        // not tested.
        addInfo = v[2].IsPresent() ? v[2].GetText() : "";
        return true;
    }
    // Depth first and in the order of the elements, so the first match in the PDU wins. The output
    // arguments are written only on a match and keep their old values when false is returned.
    for (const TBERValue& child : v.Items())
        if (FindDefaultDiag(child, set, condition, addInfo)) return true;
    return false;
}

TEST(DiagnosticCapturesTest, ServerDiagnosticsRead)
{
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"11-searchResponse-diag-109-database-unavailable.ber", "Database unavailable Nonexistent"},
        {"20-presentResponse-diag-13-out-of-range.ber", "Present request out of range 40"},
        {"22-presentResponse-diag-30-no-such-set.ber", "Specified result set does not exist 5"},
        {"z05-searchResponse-diag-114-unsupported-use.ber", "Unsupported Use attribute 9999"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = std::filesystem::path(HALVEX_SHARED_DATA) / "z3950" / c.file;
        // Binary mode keeps the BER octets unchanged; text mode may translate line ends on some
        // platforms and so spoil lengths and values.
        std::ifstream in(path, std::ios::binary);
        // GTEST_SKIP leaves the whole test, not just this case, so one absent capture also leaves
        // the files after it unread.
        if (!in) GTEST_SKIP() << "no capture " << path;
        std::ostringstream octets;
        octets << in.rdbuf();
        std::string set, addInfo;
        int condition = -1;
        // ASSERT, because without a diagnostic the condition would still be -1 and the comparisons
        // below would only add noise.
        ASSERT_TRUE(FindDefaultDiag(DecodePDU(octets.str()), set, condition, addInfo)) << c.file;
        EXPECT_EQ(set, kBib1DiagnosticSet);
        EXPECT_EQ(FormatDiagnostic(TFakeDiagnostic(set, condition, addInfo)), c.line) << c.file;
    }
}

}  // namespace
}  // namespace halvex
