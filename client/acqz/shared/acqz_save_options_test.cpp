// The user's acquisitions defaults: what a fresh user reads, the range of
// the save options, and one set per connection and location.

#include "client/acqz/shared/acqz_save_options.h"

#include <gtest/gtest.h>

#include <limits>

#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

using AcqzSaveOptionsTest = testing_support::SettingsTest;

// Nothing is written before the reads, so each value is the default its getter passes to the
// store. The lists are kept by hand: a new getter is tested only once it is added here. The fiscal
// year is no id but shares their -1.
TEST_F(AcqzSaveOptionsTest, AFreshUserReadsTheDefaults)
{
    const TAcqzSaveOptions options("Lib", 10000);
    for (const std::int32_t id :
         {options.GetUserDefaultVendorId(), options.GetUserDefaultOrderTypeId(), options.GetUserDefaultPaymentTypeId(),
          options.GetUserDefaultShipToId(), options.GetUserDefaultShipMethodId(), options.GetUserDefaultBillToId(),
          options.GetUserDefaultBillMethodId(), options.GetUserDefaultSubjectId(), options.GetUserDefaultStatusId(),
          options.GetUserDefaultLocationId(), options.GetUserDefaultSubLocationId(), options.GetUserDefaultAccountId(),
          options.GetUserDefaultFiscalYear(), options.GetUserDefaultCollectionCodeId(),
          options.GetUserDefaultMaterialTypeId()})
        EXPECT_EQ(id, -1);
    for (const std::int32_t option : {options.GetPurchaseOrderSaveOption(), options.GetReceiptSaveOption(),
                                      options.GetInvoiceSaveOption(), options.GetPaymentSaveOption(),
                                      options.GetBoxSaveOption()})
        EXPECT_EQ(option, 0);
    EXPECT_EQ(options.GetUserDefaultAccountName(), "");
}

// The value is read back through a second object, so the check is on what reached the store and
// not on anything the writing object might hold.
TEST_F(AcqzSaveOptionsTest, SaveOptionsAreStoredOnlyInRange)
{
    using TSet = void (TAcqzSaveOptions::*)(std::int32_t);
    using TGet = std::int32_t (TAcqzSaveOptions::*)() const;
    // Member pointers let one loop run over different options; the name tells in a failure message
    // which row it was.
    struct Case {
        const char* name;
        TSet set;
        TGet get;
        std::int32_t given;
        std::int32_t stored;
    };
    // The limits are 2 for receipts, invoices and boxes and 1 for payments, so 2 is kept for a
    // receipt but becomes 0 for a payment. As unsigned numbers -1 is 4294967295 and the lowest
    // int32 is 2147483648, both above any limit. The purchase order option has no range check, so
    // its 5 stays 5.
    const Case cases[] = {
        {"receipt 3", &TAcqzSaveOptions::SetReceiptSaveOption, &TAcqzSaveOptions::GetReceiptSaveOption, 3, 0},
        {"receipt 2", &TAcqzSaveOptions::SetReceiptSaveOption, &TAcqzSaveOptions::GetReceiptSaveOption, 2, 2},
        {"payment 2", &TAcqzSaveOptions::SetPaymentSaveOption, &TAcqzSaveOptions::GetPaymentSaveOption, 2, 0},
        {"payment 1", &TAcqzSaveOptions::SetPaymentSaveOption, &TAcqzSaveOptions::GetPaymentSaveOption, 1, 1},
        {"invoice -1", &TAcqzSaveOptions::SetInvoiceSaveOption, &TAcqzSaveOptions::GetInvoiceSaveOption, -1, 0},
        {"box 1", &TAcqzSaveOptions::SetBoxSaveOption, &TAcqzSaveOptions::GetBoxSaveOption, 1, 1},
        {"box -2147483648", &TAcqzSaveOptions::SetBoxSaveOption, &TAcqzSaveOptions::GetBoxSaveOption,
         std::numeric_limits<std::int32_t>::min(), 0},
        {"order 5", &TAcqzSaveOptions::SetPurchaseOrderSaveOption, &TAcqzSaveOptions::GetPurchaseOrderSaveOption, 5,
         5},
    };
    for (const Case& c : cases) {
        TAcqzSaveOptions options("Lib", 10000);
        (options.*c.set)(7);  // something else first, so that 0 is really written
        (options.*c.set)(c.given);
        EXPECT_EQ((TAcqzSaveOptions("Lib", 10000).*c.get)(), c.stored) << c.name;
    }
}

// All places are written before the first is read: if two of them shared a section, the earlier
// one would read back the later one's vendor.
TEST_F(AcqzSaveOptionsTest, EachConnectionAndLocationKeepsItsOwnSet)
{
    struct Place {
        const char* connection;
        std::int32_t location;
        std::int32_t vendor;
    };
    // The last two rows would both become "Lib110000" if name and number were simply joined, and
    // vendor 5 would then replace vendor 4.
    const Place places[] = {{"Lib", 10000, 1}, {"Lib", 10010, 2}, {"Branch", 10000, 3},
                            {"Lib1", 10000, 4}, {"Lib", 110000, 5}};
    for (const Place& p : places) {
        TAcqzSaveOptions options(p.connection, p.location);
        options.SetUserDefaultVendorId(p.vendor);
        options.SetUserDefaultAccountName(std::string("acct-") + p.connection);
    }
    for (const Place& p : places) {
        const TAcqzSaveOptions options(p.connection, p.location);
        EXPECT_EQ(options.GetUserDefaultVendorId(), p.vendor) << p.connection << p.location;
        EXPECT_EQ(options.GetUserDefaultAccountName(), std::string("acct-") + p.connection);
    }
    EXPECT_EQ(TAcqzSaveOptions::SectionName("Lib1", 10000), "Lib1#10000");
    // Reads past the class to pin the section and key as stored; changing either would leave
    // users' saved choices unread. The default 0 is no vendor used here, so 4 must come from the
    // store.
    EXPECT_EQ(TRegistryInterface("Lib1#10000").ReadInteger("UserDefaultVendorId", 0), 4);
}

}  // namespace
}  // namespace halvex
