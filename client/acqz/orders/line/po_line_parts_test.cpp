// The arithmetic of the line window's volume and location pages as tables:
// volumes added, the vendor discount over several Applies, what may be
// cancelled.
#include "client/acqz/orders/line/po_line_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/po_line_lists.h"

namespace halvex {
namespace {

namespace pp = po_line_parts;

// A fresh list already holds one entry. Resetting it gives the single empty entry that AddVolumes
// reuses and SumVolumes counts as nothing.
std::unique_ptr<TXarAcqzVolumePartList> EmptyVolumes()
{
    auto list = std::make_unique<TXarAcqzVolumePartList>();
    list->GetVolumePart(0).Reset();
    return list;
}

TEST(LineVolumeParts, VolumesAreAddedFromToWithASetPriceSharedEqually)
{
    struct Case {
        const char* what;
        std::string from, to, quantity;
        bool setPrice;
        pp::TApplyCheck check;
        // Expected designations in list order. The row of 9999 volumes leaves them out, so only
        // its sums are checked.
        std::vector<std::string> names;
        const char* price;  // of each volume
        int64_t copies;
        const char* total;
    };
    // With a set price, 90 over the three volumes 3, 4 and 5 is 30 each, and 2 copies of each make
    // 3 x 2 x 30 = 180. The ranges of 9999 and 10000 volumes lie on either side of
    // kMostVolumesAdded; the first totals 9999 x 90 = 899910.
    const std::vector<Case> cases{
        {"3 to 5, 2 each, set price 90", "3", "5", "2", true, pp::TApplyCheck::acOk, {"3", "4", "5"}, "30", 6, "180"},
        {"unit price 90", "1", "2", "1", false, pp::TApplyCheck::acOk, {"1", "2"}, "90", 2, "180"},
        {"To below From adds nothing", "5", "3", "2", true, pp::TApplyCheck::acOk, {}, "", 0, "0"},
        {"a range of 10000", "1", "10000", "1", false, pp::TApplyCheck::acInvalidVolume, {}, "", 0, "0"},
        {"a range of 9999", "1", "9999", "1", false, pp::TApplyCheck::acOk, {}, "90", 9999, "899910"},
        {"From no whole number", "3a", "5", "1", false, pp::TApplyCheck::acInvalidVolume, {}, "", 0, "0"},
        {"To empty", "3", "", "1", false, pp::TApplyCheck::acInvalidVolume, {}, "", 0, "0"},
        {"no quantity", "3", "5", "0", false, pp::TApplyCheck::acInvalidQuantity, {}, "", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TXarAcqzVolumePartList> list = EmptyVolumes();
        pp::TVolumeInput input;
        input.From = c.from;
        input.To = c.to;
        input.Quantity = c.quantity;
        input.Price = TDecimalAmount::Parse("90");
        input.Currency = "EUR";
        input.SetPrice = c.setPrice;
        EXPECT_EQ(pp::AddVolumes(*list, input), c.check);
        // Summed for refused rows too: a failed check must leave no volume behind, so copies and
        // total stay zero.
        const pp::TVolumeSums sums = pp::SumVolumes(list.get());
        EXPECT_EQ(sums.Copies, c.copies);
        EXPECT_EQ(sums.Total, TDecimalAmount::Parse(c.total));
        if (!c.names.empty()) {
            ASSERT_EQ(list->Count(), static_cast<int>(c.names.size()));  // the empty entry was reused
            for (size_t i = 0; i < c.names.size(); ++i) {
                EXPECT_EQ(list->GetVolumePart(static_cast<int>(i)).VolumeDesignation, c.names[i]);
                EXPECT_EQ(list->GetVolumePart(static_cast<int>(i)).GetUnitPrice().GetValue(),
                          TDecimalAmount::Parse(c.price));
            }
        }
        // Where nothing was added, the empty entry must still be the only one. The copies test
        // lets the 9999 row pass by, as it has no names but does add volumes.
        if (c.check != pp::TApplyCheck::acOk || c.names.empty()) {
            if (c.copies == 0) { EXPECT_EQ(list->Count(), 1); }
        }
    }
}

TEST(LineVolumeParts, TheVendorDiscountStaysTheShownDiscountOverThreeApplies)
{
    const TDecimalAmount percent = TDecimalAmount::Parse("10");
    struct Step {
        const char* total;
        const char* discount;
    };
    // Ten percent of the totals is 3.333, 6.666 and 9.999, shown as 3.33, 6.67 and 10.00. Each
    // step passes in the discount shown before it, so a rounding difference mistaken for a user's
    // change would build up here.
    const std::vector<Step> steps{{"33.33", "3.33"}, {"66.66", "6.67"}, {"99.99", "10.00"}};
    TDecimalAmount previous, shown;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.total);
        const TDecimalAmount current = TDecimalAmount::Parse(step.total);
        shown = pp::VolumeDiscount(false, {}, percent, previous, current, shown, 2);
        EXPECT_EQ(shown, TDecimalAmount::Parse(step.discount));
        previous = current;
    }
    // A discount the user changed keeps the change on top.
    shown = pp::VolumeDiscount(false, {}, percent, previous, previous, TDecimalAmount::Parse("11.00"), 2);
    EXPECT_EQ(shown, TDecimalAmount::Parse("11.00"));
    // At 99.99 the rule gives 10.00, so the shown 11.00 holds 1.00 of the user's own. At 199.99
    // the rule gives 20.00, and the 1.00 on top makes 21.00.
    shown = pp::VolumeDiscount(false, {}, percent, previous, TDecimalAmount::Parse("199.99"), shown, 2);
    EXPECT_EQ(shown, TDecimalAmount::Parse("21.00"));
}

TEST(LineVolumeParts, ACancelQuantityFitsWhatIsOutstandingAndIsNeverNegative)
{
    struct Case {
        int64_t ordered, received, cancel;
        bool serial, fits;
    };
    // Of 5 ordered and 2 received, 3 are outstanding: 3 fits and 4 does not. A serial order lifts
    // that upper limit, so 7 of 1 passes, but -1 is still refused. Zero fits even when nothing is
    // outstanding.
    const std::vector<Case> cases{
        {5, 2, 3, false, true}, {5, 2, 4, false, false}, {5, 2, -1, false, false},
        {1, 0, 7, true, true},  {1, 0, -1, true, false}, {2, 2, 0, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pp::CancelQuantityFits(c.ordered, c.received, c.cancel, c.serial), c.fits)
            << c.ordered << "/" << c.received << " cancel " << c.cancel << (c.serial ? " serial" : "");
}

}  // namespace
}  // namespace halvex
