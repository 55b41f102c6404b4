// The shared rules of the receipt and slip formatters, their settings and
// defaults, and the heading and texts of a receipt built against the demo
// server over loopback.

#include "client/circ/receipts/receipt_formatter.h"

#include <gtest/gtest.h>

#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/ckin_receipt_formatter.h"
#include "client/circ/receipts/ckout_receipt_formatter.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "client/connect/location_change.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/new_messages.h"
#include "platform/registry/registry.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex {
namespace {

using namespace receipt_rules;
using receipts_test::TReceiptTest;

// Splitting reads no settings, so a plain TEST without a fixture is enough. The cases with a final
// or lone CR LF fix when an empty line appears.
TEST(ReceiptRules, TextSplitting)
{
    const struct {
        const char* Text;
        TReceiptLines Lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"", {}},
        // A lone line feed is no line end here.
        {"a\nb", {"a\nb"}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh list, because the rule appends and would otherwise carry lines
        // over.
        TReceiptLines lines;
        AddTextLines(lines, c.Text);
        EXPECT_EQ(lines, c.Lines) << c.Text;
    }
}

TEST(ReceiptRules, LabelledLines)
{
    // Label and value are joined by one added blank, so the label of two blanks gives three before
    // the value. With the switch on, an empty value still prints the label and leaves the added
    // blank at its end.
    const struct {
        const char* Label;
        const char* Value;
        bool KeepEmptyValue;
        TReceiptLines Lines;
    } cases[] = {
        {"Call Number:", "823.912 TOL", false, {"Call Number: 823.912 TOL"}},
        {"", "823.912 TOL", false, {}},
        // A label of blanks is a label.
        {"  ", "823.912 TOL", false, {"   823.912 TOL"}},
        {"Call Number:", "", false, {}},
        {"Call Number:", "", true, {"Call Number: "}},
    };
    for (const auto& c : cases) {
        TReceiptLines lines;
        AddLabelledLine(lines, c.Label, c.Value, c.KeepEmptyValue);
        EXPECT_EQ(lines, c.Lines) << "[" << c.Label << "]";
    }
}

TEST(ReceiptRules, PatronBarcodeMasking)
{
    // The barcode has 14 characters: a count of 4 masks the first 10, while 14 and 20 both show it
    // whole and 0 masks all of it. An empty barcode gives an empty text, not a bare label.
    const struct {
        const char* Barcode;
        int Show;
        const char* Line;
    } cases[] = {
        {"21234000567890", 4, "User ID: **********7890"},
        {"21234000567890", 14, "User ID: 21234000567890"},
        {"21234000567890", 20, "User ID: 21234000567890"},
        {"21234000567890", 0, "User ID: **************"},
        {"21234000567890", -1, "User ID: 21234000567890"},
        {"", 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCircPatronBarcodeReceiptUtil::FormatPatronBarcode("User ID:", c.Barcode, c.Show), c.Line)
            << c.Show;
    // An empty label switches the whole line off, even with a barcode to print.
    EXPECT_EQ(TCircPatronBarcodeReceiptUtil::FormatPatronBarcode("", "21234000567890", 4), "");
}

TEST(ReceiptRules, Titles)
{
    // Lengths are compared in characters, the unit the wrapping uses.
    const auto utf8Length = [](const std::string& s) { return TStringWizard::UTF8CharCount(s); };
    // 130 characters of words: at most three lines, the later ones between
    // two blanks on each side.
    std::string longTitle;
    while (longTitle.size() < 130) longTitle += "Journey ";
    // The loop adds 8 characters at a time and overshoots to 136, so the text is cut back to 130,
    // which ends inside a word.
    longTitle.resize(130);
    TReceiptLines lines;
    AddTitleLines(lines, "Title:", longTitle);
    // Label, blank and title make 137 characters, more than three lines of 40 can hold, so a count
    // of three shows the limit at work.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Title: Journey", 0), 0u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        if (i == 0) {
            EXPECT_LE(utf8Length(lines[i]), TitleWidth);
            continue;
        }
        EXPECT_EQ(lines[i].substr(0, 2), "  ");
        EXPECT_EQ(lines[i].substr(lines[i].size() - 2), "  ");
        // The wrapped text itself is still at most 40 characters; the two blanks on each side make
        // 44.
        EXPECT_LE(utf8Length(lines[i]), TitleWidth + 4);
        // The third character must belong to the text, so the indent is exactly two blanks.
        EXPECT_NE(lines[i][2], ' ');
    }

    // A word of 60 characters is cut at 40, so the wrap always advances.
    lines.clear();
    // The label goes out alone because cutting a long word starts on a new line. The last 20
    // characters then form the third line, still within the limit.
    AddTitleLines(lines, "Title:", std::string(60, 'x'));
    EXPECT_EQ(lines, (TReceiptLines{"Title:", "  " + std::string(40, 'x') + "  ", "  " + std::string(20, 'x') + "  "}));

    // Characters, not bytes: 40 characters of which 32 take two bytes fit one line.
    std::string umlauts;
    for (int i = 0; i < 16; ++i) umlauts += "\xC3\xA4";  // ä
    std::string oes;
    for (int i = 0; i < 16; ++i) oes += "\xC3\xB6";  // ö
    lines.clear();
    // This is 6 + 1 + 16 + 1 + 16 = 40 characters but 72 bytes, so a count in bytes would break
    // the line.
    AddTitleLines(lines, "Title:", umlauts + " " + oes);
    EXPECT_EQ(lines, TReceiptLines{"Title: " + umlauts + " " + oes});
    lines.clear();
    // One more character makes 41, so the second word moves to the next line whole instead of
    // being cut.
    AddTitleLines(lines, "Title:", umlauts + " " + oes + "\xC3\xB6");
    EXPECT_EQ(lines, (TReceiptLines{"Title: " + umlauts, "  " + oes + "\xC3\xB6  "}));

    lines.clear();
    // One list takes both calls, so a line added by either of them fails the check.
    AddTitleLines(lines, "", "The Hobbit");
    AddTitleLines(lines, "Title:", "");
    EXPECT_TRUE(lines.empty());
}

TEST(ReceiptRules, DatesLocationsAndAmounts)
{
    // The day is no valid month, and hour, minute and second differ, so swapped parts would show.
    const TDateTime due = EncodeDateTime(2027, 1, 15, 14, 5, 9, 0);
    const TFormatSettings& settings = FormatSettings();
    // The short forms depend on the format settings in force, so the expected texts are built from
    // the same settings. The long date has a fixed pattern and is compared as text.
    EXPECT_EQ(FormatReceiptDate(due, TReceiptDateFormat::ShortDate), FormatDateTime(settings.ShortDateFormat, due));
    EXPECT_EQ(FormatReceiptDate(due, TReceiptDateFormat::ShortDateTime),
              FormatDateTime(settings.ShortDateFormat, due) + " " + FormatDateTime(settings.LongTimeFormat, due));
    EXPECT_EQ(FormatReceiptDate(due, TReceiptDateFormat::LongDate), "January 15, 2027");
    EXPECT_EQ(FormatReceiptDate(due, true), FormatReceiptDate(due, TReceiptDateFormat::ShortDateTime));
    EXPECT_EQ(FormatReceiptDate(due, false), FormatReceiptDate(due, TReceiptDateFormat::ShortDate));

    // A 7 means both, like 2, because only 0 and 1 are singled out. The text "-1" is what a
    // missing location reads as, and it is printed like any name.
    const struct {
        const char* Owning;
        const char* Shelving;
        int Show;
        const char* Text;
    } locations[] = {
        {"Main Library", "Branch Library", 0, "Main Library"},
        {"Main Library", "Branch Library", 1, "Branch Library"},
        {"Main Library", "Branch Library", 2, "Main Library -- Branch Library"},
        {"Main Library", "Main Library", 2, "Main Library"},
        {"Main Library", "-1", 7, "Main Library -- -1"},
    };
    for (const auto& c : locations) EXPECT_EQ(FormatLocations(c.Owning, c.Shelving, c.Show), c.Text) << c.Show;

    // Whole hundredths reach the currency controller exactly (four decimals).
    std::vector<std::int64_t> seen;
    // The recording formatter refers to the local list, so it must not stay installed once this
    // test ends.
    SetCurrencyAmountFormatter([&seen](const std::string& code, std::int64_t amount) {
        seen.push_back(amount);
        return code + "EUR " + std::to_string(amount);
    });
    // The hook receives ten-thousandths: 1250 hundredths times 100 are 125000, and the sign is
    // kept.
    EXPECT_EQ(FormatReceiptAmount(1250), "EUR 125000");
    EXPECT_EQ(FormatReceiptAmount(-5), "EUR -500");
    // This amount is far beyond 32 bits, so a narrower type on the way would change it.
    EXPECT_EQ(FormatReceiptAmount(3333333333333), "EUR 333333333333300");
    SetCurrencyAmountFormatter(nullptr);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(ReceiptRules, TheFormattersMessagesAreInTheNewMessagesModule)
{
    // Messages are looked up by name at run time, so the compiler can't notice a missing one.
    EXPECT_EQ(GetNewMessage("CkInReceiptFormatUnspecified"), "Unspecified");
    EXPECT_EQ(GetNewMessage("FineReceiptFormatAccount"), "Account");
    EXPECT_EQ(GetNewMessage("FineReceiptFormatCategory"), "Category");
    EXPECT_EQ(GetNewMessage("FineReceiptFormatCharge"), "Charge");
}

// Adds nothing to its base; the name sets the tests that work with settings apart from the plain
// rules above.
class ReceiptSettingsTest : public TReceiptTest {};

TEST_F(ReceiptSettingsTest, SectionsNamesAndDefaults)
{
    // Each kind has its own section, so a value stored for one leaves the others alone. Titles may
    // repeat, as the two headed "Requested Slip" do, and one setting name may have different
    // defaults: ItemIdFieldLabel reads "Item Barcode:" for the fine kind and "Item ID:" for
    // check-out and check-in.
    const struct {
        TReceiptKind Kind;
        const char* Section;
        const char* Title;
        const char* Ending;
        const char* ItemLabelName;
        const char* ItemLabel;
    } cases[] = {
        {TReceiptKind::CheckOutRenew, "CheckOutRenewReceiptSetup", "Check-Out Receipt", SignatureEndingText,
         "ItemIdFieldLabel", "Item ID:"},
        {TReceiptKind::CheckIn, "CheckInReceiptSetup", "Check-In Receipt", ThankYouEndingText, "ItemIdFieldLabel",
         "Item ID:"},
        {TReceiptKind::InTransit, "InTransitSlipSetup", "In Transit Slip", SlipEndingText, "ItemBarcodeFieldLabel",
         "Item Barcode:"},
        {TReceiptKind::InTransitRequested, "InTransitRequestedSlipSetup", "Requested In Transit Slip", SlipEndingText,
         "ItemBarcodeFieldLabel", "Item Barcode:"},
        {TReceiptKind::SatisfiedRequest, "SatisfiedRequestSlipSetup", "Requested Slip", SlipEndingText,
         "ItemBarcodeFieldLabel", "Item Barcode:"},
        {TReceiptKind::BilledMaterial, "BilledMaterialSlipSetup", "Billed Material Slip", SlipEndingText,
         "ItemBarcodeFieldLabel", "Item Barcode:"},
        {TReceiptKind::AgencyRequest, "AgencyRequestSlipSetup", "Requested Slip", SlipEndingText,
         "ItemBarcodeFieldLabel", "Item Barcode:"},
        {TReceiptKind::Fine, "FineReceiptSetup", "Fine Receipt", ThankYouEndingText, "ItemIdFieldLabel",
         "Item Barcode:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Section);
        const auto settings = CreateReceiptSettings(c.Kind);
        EXPECT_EQ(settings->GetSection(), c.Section);
        EXPECT_EQ(ReadReceiptString(*settings, c.Kind, "EndingText"), c.Ending);
        EXPECT_EQ(ReadReceiptString(*settings, c.Kind, c.ItemLabelName), c.ItemLabel);
        EXPECT_EQ(ReadReceiptInteger(*settings, c.Kind, "CopiesToPrint"), 1);
        TReceiptLines lines;
        AddTextLines(lines, ReadReceiptString(*settings, c.Kind, "StartingText"));
        // The default starting text splits into six lines, with the title at index 4 between two
        // empty ones. The size is asserted because the next checks index into the list.
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(lines[4], c.Title);
        EXPECT_EQ(lines[5], "");
    }
    TReceiptLines signature;
    AddTextLines(signature, SignatureEndingText);
    EXPECT_EQ(signature, (TReceiptLines{"", "", std::string(40, '_'), "Signature", "", "Thank you for your patronage!"}));

    // A label stored empty removes its line; removing the value brings the default back.
    TFineReceiptSetupRegistryInterface fine;
    EXPECT_EQ(ReadReceiptString(fine, TReceiptKind::Fine, "ReceiptNumber"), "Receipt Number: ");
    fine.WriteString("ReceiptNumber", "");
    EXPECT_EQ(ReadReceiptString(fine, TReceiptKind::Fine, "ReceiptNumber"), "");
    fine.GetRegistry().DeleteValue("ReceiptNumber");
    EXPECT_EQ(ReadReceiptString(fine, TReceiptKind::Fine, "ReceiptNumber"), "Receipt Number: ");
}

TEST_F(ReceiptSettingsTest, MaskingFollowsTheLayoutOrTheSettings)
{
    const std::string barcode = "21234000567890";
    // The count is read anew at each call, so the same lambda shows the effect of a setting
    // written in between.
    const auto line = [&](const ICircPrintoutConfig* config) {
        return TCircPatronBarcodeReceiptUtil::FormatPatronBarcode(
            "User ID:", barcode, PatronBarcodeCharactersToShow(config, TReceiptKind::CheckIn));
    };
    // Before anything is written here, the default shows the whole barcode.
    EXPECT_EQ(line(nullptr), "User ID: 21234000567890");
    TCheckInReceiptSetupRegistryInterface settings;
    settings.WriteBool("ShowAllPatronBarcodeCharactersLabel", false);
    // Switching the show-all setting off brings in the default count of 4.
    EXPECT_EQ(line(nullptr), "User ID: **********7890");

    TPrintoutValues values;
    // Entry 19 acts as the limit switch and entry 20 as the count. With the switch at 0 the count
    // of 2 is ignored; with 1 it leaves the last two characters after 12 stars.
    values[19].Integer = 0;
    values[20].Integer = 2;
    const auto showAll = TCircPrintoutConfigFactory::CreateCheckInReceiptConfig(pkCheckInReceipt, values);
    // The stored settings would mask all but four characters, so the whole barcode shows that the
    // layout decides alone.
    EXPECT_EQ(line(showAll.get()), "User ID: 21234000567890");
    values[19].Integer = 1;
    const auto limited = TCircPrintoutConfigFactory::CreateCheckInReceiptConfig(pkCheckInReceipt, values);
    EXPECT_EQ(line(limited.get()), "User ID: ************90");
}

TEST_F(ReceiptSettingsTest, TheEndingTextComesFromTheLayoutWhenThereIsOne)
{
    // A temporary settings object is enough here: the text is stored, and the formatter opens the
    // section again by itself.
    TCheckInReceiptSetupRegistryInterface().WriteString("EndingText", "Goodbye\r\n");
    TReceiptLines lines;
    TCkInReceiptFormatter::AddEndingText(lines, nullptr);
    EXPECT_EQ(lines, TReceiptLines{"Goodbye"});

    TPrintoutValues values;
    // A layout made from untouched values has no texts. It still overrules the stored "Goodbye",
    // so the ending adds nothing instead of falling back to the settings.
    const auto empty = TCircPrintoutConfigFactory::CreateCheckInReceiptConfig(pkCheckInReceipt, values);
    lines.clear();
    TCkInReceiptFormatter::AddEndingText(lines, empty.get());
    TCkInReceiptFormatter::AddTextAfterHeading(lines, empty.get());
    TCkInReceiptFormatter::AddTextBeforeEnding(lines, empty.get());
    EXPECT_TRUE(lines.empty());
    // Without a layout these two add nothing, since they have no counterpart in the user's
    // settings.
    TCkInReceiptFormatter::AddTextAfterHeading(lines, nullptr);
    TCkInReceiptFormatter::AddTextBeforeEnding(lines, nullptr);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ReceiptSettingsTest, TheHeadingIsTheLocationsOwnElseTheStartingText)
{
    receipts_test::TDemoConnection demo;
    TConnection& connection = demo.Connection();
    const TLocationList locations(connection, -1);
    // The librarian also sees the Rare Books Room, which has no heading either,
    // and the closed stacks with their way station and reading room.
    ASSERT_EQ(locations.GetCount(), 7);
    EXPECT_EQ(locations.FindLocation(10005)->StackRole, 1);
    EXPECT_EQ(locations.FindLocation(10006)->StackRole, 3);
    EXPECT_EQ(locations.FindLocation(10007)->StackRole, 2);
    EXPECT_EQ(locations.FindLocation(10002)->SlipHeading, "");
    EXPECT_EQ(locations.FindLocation(10000)->SlipHeading, "Halvex City Library - Main Library");
    // Location 10000 with a heading and 10001 without one are the two cases the formatter is run
    // against below.
    EXPECT_EQ(locations.FindLocation(10001)->SlipHeading, "");
    EXPECT_EQ(locations.FindLocation(10000)->StackRole, 0);
    EXPECT_EQ(locations.FindLocation(10001)->StackRole, 2);
    EXPECT_EQ(locations.FindLocation(20000)->StackRole, 1);

    TReceiptLines lines;
    TCkOutReceiptFormatter::AddStartingText(lines, &connection);
    // The connection starts out at the main library, whose own heading replaces the starting text
    // completely.
    EXPECT_EQ(lines, TReceiptLines{"Halvex City Library - Main Library"});

    // The branch has no receipt heading of its own.
    connection.GetCirculationParameters().SetLocation(10001);
    // The formatter asks for the current location at each call, so the change takes effect on the
    // same connection.
    lines.clear();
    TCkOutReceiptFormatter::AddStartingText(lines, &connection);
    TReceiptLines expected;
    // The expected lines are split by the same rule, so this checks which text was chosen, not how
    // it is split.
    AddTextLines(expected, DefaultStartingText(TReceiptKind::CheckOutRenew));
    EXPECT_EQ(lines, expected);

    TCheckOutRenewReceiptSetupRegistryInterface().WriteString("StartingText", "Branch Library\r\n\r\n");
    lines.clear();
    TCkOutReceiptFormatter::AddStartingText(lines, &connection);
    // The first CR LF ends the name and the second gives one empty line, after which nothing
    // follows.
    EXPECT_EQ(lines, (TReceiptLines{"Branch Library", ""}));
    lines.clear();
    // Without a connection there is no location to ask, so the stored text is used straight away.
    TCkOutReceiptFormatter::AddStartingText(lines, nullptr);
    EXPECT_EQ(lines, (TReceiptLines{"Branch Library", ""}));
}

TEST_F(ReceiptSettingsTest, AReceiptFromTheServersLayoutPrintsTheStoredNumberOfCopies)
{
    receipts_test::TDemoConnection demo;
    // The number of copies is stored with the user's settings and must hold even though the texts
    // come from the server's layout.
    TCheckInReceiptSetupRegistryInterface().WriteInteger("CopiesToPrint", 3);
    const ICircPrintoutConfigPtr config =
        TCircPrintoutConfigManagerFactory::GetManager(&demo.Connection())->GetCheckInReceiptConfig();
    // The layout is dereferenced below, so the test has to stop here when there is none.
    ASSERT_NE(config, nullptr);
    TReceiptLines lines;
    // The calls follow the order in which a receipt is built, because each one appends to the end
    // of the same list.
    TCkInReceiptFormatter::AddStartingText(lines, &demo.Connection());
    TCkInReceiptFormatter::AddTextAfterHeading(lines, config.get());
    AddTitleLines(lines, config->GetTitleLabel(), "The Hobbit");
    TCkInReceiptFormatter::AddTextBeforeEnding(lines, config.get());
    TCkInReceiptFormatter::AddEndingText(lines, config.get());
    // Each call contributed one line: the location's heading, the layout's heading text, the title
    // as the body, the closing text and the ending text.
    EXPECT_EQ(lines, (TReceiptLines{"Halvex City Library - Main Library", "City Library - Returns",
                                    "Title: The Hobbit", "Keep this receipt for your records.",
                                    "Thank you for returning your items."}));
    ApplyReceiptPrinterSettings();
    PrintReceiptLines(lines, TCkInReceiptFormatter::GetCopiesToPrint());
    // Three copies make one job that carries the copy count, not three jobs.
    ASSERT_EQ(printer->Jobs.size(), 1u);
    EXPECT_EQ(printer->Jobs[0].Copies, 3);
    EXPECT_EQ(printer->Jobs[0].Draws.size(), lines.size() + 8);
}

}  // namespace
}  // namespace halvex
