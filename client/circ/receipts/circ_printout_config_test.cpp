// The printout configuration manager over small parameter trees (through
// the parameter codec, as a connection stores them) and over the demo
// server's parameter 111 through a real connection on loopback.

#include "client/circ/receipts/circ_printout_config_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "client/circ/receipts/receipts_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TFakeParameterSource;
using testing_parameters::TItem;

// A row with the kind (nullptr: an empty value at position 0) and values by
// position; the positions between are empty texts, or 0 where a number or
// switch belongs.
TItem Row(const TItem* kind, const std::map<int, TItem>& values)
{
    // The kind goes in first, so the index of an item in the row is its position: Row(1, {{3,
    // "A"}}) becomes the kind, two empty texts for positions 1 and 2, and "A" at index 3. Pushing
    // values in any other order would shift every label.
    TItem row{};
    row.Items.push_back(kind ? *kind : TItem{});
    // The map is sorted by position, so its last key is the highest one given. The row stops
    // there, and an empty map leaves a row with the kind alone; nothing stands for the positions
    // behind it.
    const int last = values.empty() ? 0 : values.rbegin()->first;
    for (int p = 1; p <= last; ++p) {
        const auto it = values.find(p);
        // The filler follows the type of its position, so a position that a case does not mention
        // never puts a text where a number or switch is expected.
        if (it != values.end()) row.Items.push_back(it->second);
        else if (PrintoutValueType(p) == TPrintoutValueType::Text) row.Items.push_back(TItem(""));
        else row.Items.push_back(TItem(0));
    }
    return row;
}
TItem Row(int kind, const std::map<int, TItem>& values)
{
    // The other overload copies the item into the row, so the pointer to this local need not
    // outlive the call. A nullptr argument can only choose the pointer overload, which is how a
    // case asks for a row without a kind.
    const TItem k(kind);
    return Row(&k, values);
}

using TCheck = std::function<void(const ICircPrintoutConfig&)>;

// Each case wraps its rows into parameter 111, asks a manager for one kind and runs its check on
// the result. The cases pin down how a row is found, which positions a kind reads, how values
// convert and where a final number sign is cut.
TEST(CircPrintoutConfigManager, SmallParameterTrees)
{
    struct TCase {
        const char* Name;
        std::vector<TItem> Rows;
        std::int32_t Kind;
        TCheck Check;  // nullptr: no configuration
    };
    const TItem text("x");
    const TCase cases[] = {
        {"a row without a kind counts as kind 0",
         {Row(1, {{1, "Borrower:"}}), Row(nullptr, {{1, "Returner:"}, {36, "Phone:"}})}, pkCheckInReceipt,
         [](const ICircPrintoutConfig& c) {
             // The empty kind value is read as 0, the number of the check-in receipt, so the
             // second row is the one found although it names no kind.
             EXPECT_EQ(c.GetPrintoutKind(), 0);
             EXPECT_EQ(c.GetPatronNameLabel(), "Returner:");
             // Position 36 is not read for the check-in receipt.
             EXPECT_EQ(c.GetPatronPhoneLabel(), "");
         }},
        {"only the first of two rows of a kind is used",
         {Row(2, {{1, "First"}, {38, "Thanks"}}), Row(2, {{1, "Second"}})}, pkFineReceipt,
         [](const ICircPrintoutConfig& c) {
             // "Second" would show here if a later row of the same kind replaced or was merged
             // into the earlier one.
             EXPECT_EQ(c.GetPatronNameLabel(), "First");
             EXPECT_EQ(c.GetEndingText(), "Thanks");
         }},
        {"a kind that is no number ends the search", {Row(&text, {}), Row(1, {{1, "Patron:"}})}, pkCheckOutReceipt,
         nullptr},
        {"the loan page cuts a final blank and number sign from its texts",
         {Row(7, {{1, "Patron #"}, {6, "Item#"}, {38, "Ending"}, {39, "Heading"}, {40, "Closing"}, {49, "Record #"}})},
         pkLoanPage,
         [](const ICircPrintoutConfig& c) {
             // Only the number sign goes and the blank before it stays: "Patron #" becomes "Patron
             // ". "Item#" has no blank before its sign and is kept whole.
             EXPECT_EQ(c.GetPatronNameLabel(), "Patron ");
             EXPECT_EQ(c.GetItemIdLabel(), "Item#");
             EXPECT_EQ(c.GetBibIdLabel(), "Record ");
             // The row does carry texts at positions 38, 39 and 40. They come back empty because
             // the loan page does not read these positions.
             EXPECT_EQ(c.GetEndingText(), "");
             EXPECT_EQ(c.GetHeadingText(), "");
             EXPECT_EQ(c.GetClosingText(), "");
         }},
        {"the deposit account receipt cuts it at positions 1, 2 and 21 only",
         {Row(9, {{1, "Holder #"}, {2, "Card #"}, {21, "Date #"}, {23, "Method #"}})}, pkDepositAccountReceipt,
         [](const ICircPrintoutConfig& c) {
             // The cut depends on the position as well as the kind: position 23 ends in the same
             // blank and sign, yet "Method #" is kept.
             EXPECT_EQ(c.GetPatronNameLabel(), "Holder ");
             EXPECT_EQ(c.GetPatronIdLabel(), "Card ");
             EXPECT_EQ(c.GetPaymentDateLabel(), "Date ");
             EXPECT_EQ(c.GetPaymentTypeLabel(), "Method #");
         }},
        {"the check-out receipt keeps a final number sign",
         {Row(1, {{1, "Patron #"}})}, pkCheckOutReceipt,
         [](const ICircPrintoutConfig& c) { EXPECT_EQ(c.GetPatronNameLabel(), "Patron #"); }},
        {"a value that does not convert to its type: no configuration",
         {Row(1, {{1, "Patron:"}, {14, "both"}})}, pkCheckOutReceipt, nullptr},
        {"values the kind does not read are not converted",
         {Row(1, {{1, "Patron:"}, {22, "maybe"}, {44, "perhaps"}})}, pkCheckOutReceipt,
         [](const ICircPrintoutConfig& c) { EXPECT_EQ(c.GetPatronNameLabel(), "Patron:"); }},
        {"numbers and switches may come as text",
         {Row(1, {{11, "1"}, {14, " 1 "}, {19, "1"}, {20, "6"}})}, pkCheckOutReceipt,
         [](const ICircPrintoutConfig& c) {
             // Values arrive as text here and are converted by the type of their position; blanks
             // around a number do no harm, so " 1 " at position 14 gives 1.
             EXPECT_TRUE(c.GetCheckedOutDateWithTime());
             EXPECT_EQ(c.GetLocationsToShow(), 1);
             EXPECT_EQ(c.GetPatronBarcodeCharactersToShow(), 6);
         }},
        {"a row with only the kind and the ending text",
         {Row(1, {{38, "Goodbye"}})}, pkCheckOutReceipt,
         [](const ICircPrintoutConfig& c) {
             // The row ends at position 38, before some positions the receipt can use, such as 51
             // for the reference label. A short row still gives a configuration, and what it
             // leaves unset reads as an empty text, 0 or false.
             EXPECT_EQ(c.GetEndingText(), "Goodbye");
             EXPECT_EQ(c.GetPatronNameLabel(), "");
             EXPECT_EQ(c.GetLocationsToShow(), 0);
             EXPECT_FALSE(c.GetDueDateWithTime());
         }},
        {"position 8 is the bill date of the billed material slip only",
         {Row(3, {{8, "Billed:"}})}, pkBilledMaterialSlip,
         [](const ICircPrintoutConfig& c) {
             // One position can feed different getters depending on the kind. For this slip, 8
             // fills the bill date and must leave the due date and the request expiration date
             // empty.
             EXPECT_EQ(c.GetBillDateLabel(), "Billed:");
             EXPECT_EQ(c.GetDueDateLabel(), "");
             EXPECT_EQ(c.GetRequestExpirationDateLabel(), "");
         }},
        {"position 37 is the requesting location of the agency requested slip",
         {Row(8, {{8, "Expires:"}, {37, "Requested by:"}})}, pkAgencyRequestedSlip,
         [](const ICircPrintoutConfig& c) {
             // In this kind, position 8 is the request expiration date, where the case before had
             // the bill date, and position 37 must not also appear as the pickup location.
             EXPECT_EQ(c.GetRequestingLocationLabel(), "Requested by:");
             EXPECT_EQ(c.GetPickupLocationLabel(), "");
             EXPECT_EQ(c.GetRequestExpirationDateLabel(), "Expires:");
         }},
        {"no row of the kind", {Row(1, {{1, "Patron:"}})}, pkInTransitSlip, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new source for each case keeps the rows of one case from answering the next.
        TFakeParameterSource source;
        source.Arrive(pkGeneral, {Nested(111, c.Rows)});
        // The manager is a temporary that is gone at the end of this statement, so the
        // configuration has to stand on its own afterwards.
        const ICircPrintoutConfigPtr config = TCircPrintoutConfigManager(&source).GetConfig(c.Kind);
        // An empty function compares equal to nullptr, so this demands a configuration exactly
        // when the case has a check. ASSERT leaves the whole test at the first mismatch, and the
        // cases behind it do not run.
        ASSERT_EQ(config != nullptr, c.Check != nullptr);
        if (config) {
            EXPECT_EQ(config->GetPrintoutKind(), c.Kind);
            c.Check(*config);
        }
    }
}

TEST(CircPrintoutConfigManager, NoParameterOrNoConnectionGivesNothing)
{
    // Nothing arrives at this source, so the manager finds no parameter 111. The result has to be
    // a null pointer, not a configuration with empty labels.
    TFakeParameterSource source;
    auto manager = TCircPrintoutConfigManagerFactory::GetManager(&source);
    EXPECT_EQ(manager->GetCheckInReceiptConfig(), nullptr);
    // Without a current connection either.
    EXPECT_EQ(TCircPrintoutConfigManagerFactory::GetManager()->GetFineReceiptConfig(), nullptr);
}

TEST(CircPrintoutConfigManager, TheLogNamesARowWhoseKindIsNoNumber)
{
    auto log = std::make_shared<TMemoryLogger>();
    // The logger is set for the whole program, so it is put back to nullptr before the text is
    // examined; otherwise later tests would go on writing into this log.
    SetLogger(log);
    TFakeParameterSource source;
    const TItem kind("receipt");
    // The row of kind 2, the fine receipt, stands behind the row with the unreadable kind. The
    // search stops at that row, so the result is null although a matching row exists. Rows are
    // counted from 0, which makes the bad one row 1.
    source.Arrive(pkGeneral, {Nested(111, {Row(1, {}), Row(&kind, {}), Row(2, {})})});
    EXPECT_EQ(TCircPrintoutConfigManagerFactory::GetManager(&source)->GetFineReceiptConfig(), nullptr);
    SetLogger(nullptr);
    EXPECT_NE(log->GetText().find("row 1 has the kind \"receipt\""), std::string::npos) << log->GetText();
}

TEST(CircPrintoutConfigManager, EveryReadAsksTheParameterAgain)
{
    TFakeParameterSource source;
    source.Arrive(pkGeneral, {Nested(111, {Row(1, {{1, "Before"}})})});
    // One manager serves both reads. If it kept the configuration or the rows from the first read,
    // the second would still say "Before".
    auto manager = TCircPrintoutConfigManagerFactory::GetManager(&source);
    EXPECT_EQ(manager->GetCheckOutReceiptConfig()->GetPatronNameLabel(), "Before");
    source.Arrive(pkGeneral, {Nested(111, {Row(1, {{1, "After"}})})});
    EXPECT_EQ(manager->GetCheckOutReceiptConfig()->GetPatronNameLabel(), "After");
}

// Takes over the setup of the receipt tests unchanged; the class of its own only gives these tests
// their own suite name.
class DemoPrintoutConfigTest : public receipts_test::TReceiptTest {};

TEST_F(DemoPrintoutConfigTest, TheDemoServersLayoutsArriveOverTheConnection)
{
    receipts_test::TDemoConnection demo;
    auto manager = TCircPrintoutConfigManagerFactory::GetManager(&demo.Connection());
    // Each of the ten kinds must be found in the parameter as the connection delivers it, and must
    // report the number it was asked for.
    for (std::int32_t kind = 0; kind <= 9; ++kind) {
        const ICircPrintoutConfigPtr config = TCircPrintoutConfigManager(&demo.Connection()).GetConfig(kind);
        ASSERT_NE(config, nullptr) << kind;
        EXPECT_EQ(config->GetPrintoutKind(), kind);
    }
    // The check-in receipt's row has no kind value.
    const auto checkIn = manager->GetCheckInReceiptConfig();
    // These values come from the row found by its empty kind, so they also show that the empty
    // kind survives the way through the connection.
    EXPECT_EQ(checkIn->GetHeadingText(), "City Library - Returns");
    EXPECT_TRUE(checkIn->GetCheckInDateWithTime());
    EXPECT_FALSE(checkIn->GetDueDateWithTime());
    EXPECT_EQ(checkIn->GetLimitPatronBarcode(), 1);
    EXPECT_EQ(checkIn->GetPatronBarcodeCharactersToShow(), 4);
    // The first of the two fine receipt rows.
    EXPECT_EQ(manager->GetFineReceiptConfig()->GetPatronNameLabel(), "Patron:");
    EXPECT_EQ(manager->GetFineReceiptConfig()->GetEndingText(), "Thank you.");
    const auto loanPage = manager->GetLoanPageConfig();
    // "Record " has lost its number sign, while the second call number label below keeps its own
    // because no blank stands before it.
    EXPECT_EQ(loanPage->GetBibIdLabel(), "Record ");
    EXPECT_EQ(loanPage->GetItemIdLabel(), "Item ");
    EXPECT_EQ(loanPage->GetSecondCallNumberLabel(), "Second call no.#");
    const auto deposit = manager->GetDepositAccountReceiptConfig();
    EXPECT_EQ(deposit->GetPatronNameLabel(), "Account holder ");
    EXPECT_EQ(deposit->GetPaymentDateLabel(), "Date ");
    // Position 23 lies outside the positions where the deposit account receipt cuts the sign, so
    // the demo's label arrives whole next to two that were cut.
    EXPECT_EQ(deposit->GetPaymentTypeLabel(), "Method #");
    EXPECT_EQ(manager->GetAgencyRequestedSlipConfig()->GetRequestingLocationLabel(), "Requested by:");
    EXPECT_EQ(manager->GetSatisfiedRequestSlipConfig()->GetRequestExpirationDateLabel(), "Hold until:");
}

// A patron's barcode is masked by one rule on every receipt and slip of the
// demo that prints it: the fine receipt as the loan receipt.
TEST_F(DemoPrintoutConfigTest, EveryDemoPrintoutOfThePatronsBarcodeMasksItAlike)
{
    receipts_test::TDemoConnection demo;
    TCircPrintoutConfigManager manager(&demo.Connection());
    // These are the kinds whose demo layout prints the patron's barcode. A further kind that
    // starts to print it has to be added here, or its masking goes unchecked.
    for (std::int32_t kind : {0, 1, 2, 3, 5, 6}) {
        const ICircPrintoutConfigPtr config = manager.GetConfig(kind);
        ASSERT_NE(config, nullptr) << kind;
        EXPECT_EQ(config->GetLimitPatronBarcode(), 1) << kind;
        EXPECT_EQ(config->GetPatronBarcodeCharactersToShow(), 4) << kind;
    }
}

}  // namespace
}  // namespace halvex
