// Which receipts print by themselves: the first-start values, the receipt
// types as the radio buttons read them, and the names as they are stored.

#include "utilities/settings/print_options.h"

#include <gtest/gtest.h>

#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

class PrintOptionsTest : public testing_support::SettingsTest {};

// Ties the stored name of one yes/no option to its first-start value and its accessors, so that
// the tests can run the same steps over the whole table.
struct TPrintOptionRow {
    const char* Name;
    bool FirstStart;
    // Pointers to members, called on an instance as (options.*row.Get)(). Get is const so that it
    // also works on a const TPrintOptions.
    bool (TPrintOptions::*Get)() const;
    void (TPrintOptions::*Set)(bool);
};

// The names are spelt out here apart from the class, "Chekin" included, so that changing one there
// fails a test instead of losing settings already kept. An option without a row is not covered by
// the loops below.
const TPrintOptionRow kPrintOptionRows[] = {
    {"CheckOutRenewPrintOption", true, &TPrintOptions::GetCheckOutRenewPrintOption,
     &TPrintOptions::SetCheckOutRenewPrintOption},
    {"RenewPrintOption", true, &TPrintOptions::GetRenewPrintOption, &TPrintOptions::SetRenewPrintOption},
    {"CheckInPrintOption", true, &TPrintOptions::GetCheckInPrintOption, &TPrintOptions::SetCheckInPrintOption},
    {"ChekinBilledMaterialPrintOption", true, &TPrintOptions::GetCheckInBilledMaterialPrintOption,
     &TPrintOptions::SetCheckInBilledMaterialPrintOption},
    {"ChekinIntransitPrintOption", true, &TPrintOptions::GetCheckInInTransitPrintOption,
     &TPrintOptions::SetCheckInInTransitPrintOption},
    {"ChekinRequestedPrintOption", true, &TPrintOptions::GetCheckInRequestedPrintOption,
     &TPrintOptions::SetCheckInRequestedPrintOption},
    {"ChekinRequestedIntransitPrintOption", true, &TPrintOptions::GetCheckInRequestedInTransitPrintOption,
     &TPrintOptions::SetCheckInRequestedInTransitPrintOption},
    {"PrintRequestWrapper", false, &TPrintOptions::GetPrintRequestWrapper, &TPrintOptions::SetPrintRequestWrapper},
    {"PrintRequestWrapperAtAnyCheckInLocation", false, &TPrintOptions::GetPrintRequestWrapperAtAnyCheckInLocation,
     &TPrintOptions::SetPrintRequestWrapperAtAnyCheckInLocation},
    {"PrintAgencyRequestedSlip", false, &TPrintOptions::GetPrintAgencyRequestedSlip,
     &TPrintOptions::SetPrintAgencyRequestedSlip},
    {"PatronActivityRenewPrintOption", true, &TPrintOptions::GetPatronActivityRenewPrintOption,
     &TPrintOptions::SetPatronActivityRenewPrintOption},
    {"PatronAccountReceiptOption", true, &TPrintOptions::GetPatronAccountReceiptOption,
     &TPrintOptions::SetPatronAccountReceiptOption},
};

TEST_F(PrintOptionsTest, AFirstStartPrintsEverythingButTheWrappersAndTheAgencySlip)
{
    {
        const TPrintOptions options;
        // The row name in the message tells which option failed, since each pass checks the same
        // expression.
        for (const auto& row : kPrintOptionRows) EXPECT_EQ((options.*row.Get)(), row.FirstStart) << row.Name;
        EXPECT_EQ(options.GetCkoutReceiptType(), 1);
        EXPECT_EQ(options.GetRenewReceiptType(), 1);
        EXPECT_TRUE(TPrintOptions::IsPerItemType(options.GetCkoutReceiptType()));
    }
    // Reading stored nothing.
    EXPECT_FALSE(Raw("ReceiptPrinting")->ValueExists("CheckInPrintOption"));
}

TEST_F(PrintOptionsTest, EachValueIsStoredUnderItsOwnNameAndSeenByTheNextInstance)
{
    // Nothing is put back between passes, so the changes pile up: after row 2, rows 0 to 2 hold
    // the opposite of their first-start value and the later ones are untouched. That is why the
    // inner loop looks only at rows behind the current one, found by comparing addresses within
    // the one array.
    for (const auto& row : kPrintOptionRows) {
        SCOPED_TRACE(row.Name);
        {
            // This instance is gone before the value is checked, so the value has to come from the
            // store.
            TPrintOptions options;
            (options.*row.Set)(!row.FirstStart);
        }
        EXPECT_TRUE(Raw("ReceiptPrinting")->ValueExists(row.Name));
        // The opposite of the first-start value is written because the default itself would read
        // back correctly even if nothing had been stored. PrintRequestWrapper, for example, starts
        // as false and must now read true.
        EXPECT_EQ((TPrintOptions().*row.Get)(), !row.FirstStart);
        // The others keep their first-start value.
        for (const auto& other : kPrintOptionRows)
            if (&other > &row) { EXPECT_EQ((TPrintOptions().*other.Get)(), other.FirstStart) << other.Name; }
    }
}

TEST_F(PrintOptionsTest, AReceiptTypeOtherThanOneSelectsTheEndOfTheRun)
{
    // 0 and 7 lie on either side of the two known types. They must come back as written, without
    // being replaced by a valid type.
    TPrintOptions().SetCkoutReceiptType(0);
    TPrintOptions().SetRenewReceiptType(7);
    const TPrintOptions options;
    EXPECT_EQ(options.GetCkoutReceiptType(), 0);
    EXPECT_EQ(options.GetRenewReceiptType(), 7);
    // Only 1 counts as per item, so 0, 7 and ReceiptAfterAll, which is 2, all give false.
    EXPECT_FALSE(TPrintOptions::IsPerItemType(options.GetCkoutReceiptType()));
    EXPECT_FALSE(TPrintOptions::IsPerItemType(options.GetRenewReceiptType()));
    EXPECT_FALSE(TPrintOptions::IsPerItemType(TPrintOptions::ReceiptAfterAll));
    EXPECT_TRUE(Raw("ReceiptPrinting")->ValueExists("CkoutReceiptType"));
    EXPECT_TRUE(Raw("ReceiptPrinting")->ValueExists("RenewReceiptType"));
}

}  // namespace
}  // namespace halvex
