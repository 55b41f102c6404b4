// The line window's volume and location pages: the arithmetic as tables
// (volumes added, the vendor discount over several Applies, what may be
// cancelled), and the pages on demo lines over the real connection.
#include "client/acqz/orders/line/po_line_parts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/orders/line/po_line_money.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

namespace pp = po_line_parts;
using ui::mrOk;
using ui::TMsgDlgType;

// Gives a list holding a single blank volume. GetVolumePart(0) on the new list brings that entry
// into being, which is why a list to which nothing was added still counts 1, not 0.
std::unique_ptr<TXarAcqzVolumePartList> EmptyVolumes()
{
    auto list = std::make_unique<TXarAcqzVolumePartList>();
    list->GetVolumePart(0).Reset();
    return list;
}

// Each row runs AddVolumes on a new list and then checks the sums, so a refused range must also
// leave copies and total at zero. With a set price the amount is split over the volumes: 90 over
// 3, 4 and 5 gives 30 each, and 3 volumes of 2 copies come to 180. With a unit price each volume
// costs the full 90.
TEST(LineVolumeParts, VolumesAreAddedFromToWithASetPriceSharedEqually)
{
    struct Case {
        const char* what;
        std::string from, to, quantity;
        bool setPrice;
        pp::TApplyCheck check;
        std::vector<std::string> names;
        const char* price;  // of each volume
        int64_t copies;
        const char* total;
    };
    // The two large ranges mark the limit: 1 to 9999 is taken and gives 9999 copies at 90, so
    // 899910, while 1 to 10000 is refused. A To below From is no error: it returns acOk and adds
    // nothing.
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
        const pp::TVolumeSums sums = pp::SumVolumes(list.get());
        EXPECT_EQ(sums.Copies, c.copies);
        EXPECT_EQ(sums.Total, TDecimalAmount::Parse(c.total));
        // The row with 9999 volumes leaves its names empty on purpose: only its sums are compared,
        // and its price column is not read.
        if (!c.names.empty()) {
            ASSERT_EQ(list->Count(), static_cast<int>(c.names.size()));  // the empty entry was reused
            for (size_t i = 0; i < c.names.size(); ++i) {
                EXPECT_EQ(list->GetVolumePart(static_cast<int>(i)).VolumeDesignation, c.names[i]);
                EXPECT_EQ(list->GetVolumePart(static_cast<int>(i)).GetUnitPrice().GetValue(),
                          TDecimalAmount::Parse(c.price));
            }
        }
        // The blank entry must survive when nothing was added. The inner test on copies leaves out
        // the range of 9999, which also has no names but does fill the list.
        if (c.check != pp::TApplyCheck::acOk || c.names.empty()) {
            if (c.copies == 0) EXPECT_EQ(list->Count(), 1);
        }
    }
}

// The discount moves by the difference between the rounded discounts of the new and the previous
// total, so rounding errors don't pile up. Three separate discounts on 33.33 would be 3.33 each,
// 9.99 together, whereas 10 percent of 99.99 rounds to 10.00.
TEST(LineVolumeParts, TheVendorDiscountStaysTheShownDiscountOverThreeApplies)
{
    const TDecimalAmount percent = TDecimalAmount::Parse("10");
    struct Step {
        const char* total;
        const char* discount;
    };
    const std::vector<Step> steps{{"33.33", "3.33"}, {"66.66", "6.67"}, {"99.99", "10.00"}};
    // Both start at zero and carry over from step to step: each call needs the total and the
    // discount that the call before it left behind.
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
    // Previous and current total are equal here, so the calculated discount doesn't move and the
    // typed 11.00 stays.
    EXPECT_EQ(shown, TDecimalAmount::Parse("11.00"));
    // The calculated discount goes from 10.00 at 99.99 to 20.00 at 199.99. That rise of 10.00 is
    // added to the shown 11.00, which keeps the user's extra 1.00.
    shown = pp::VolumeDiscount(false, {}, percent, previous, TDecimalAmount::Parse("199.99"), shown, 2);
    EXPECT_EQ(shown, TDecimalAmount::Parse("21.00"));
}

TEST(LineVolumeParts, ACancelQuantityFitsWhatIsOutstandingAndIsNeverNegative)
{
    struct Case {
        int64_t ordered, received, cancel;
        bool serial, fits;
    };
    // With 5 ordered and 2 received, 3 are outstanding: 3 fits and 4 doesn't. A serial has no
    // upper limit, so 7 fits against 1 ordered, but a negative quantity is refused there too. Zero
    // fits even when everything has been received.
    const std::vector<Case> cases{
        {5, 2, 3, false, true}, {5, 2, 4, false, false}, {5, 2, -1, false, false},
        {1, 0, 7, true, true},  {1, 0, -1, true, false}, {2, 2, 0, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pp::CancelQuantityFits(c.ordered, c.received, c.cancel, c.serial), c.fits)
            << c.ordered << "/" << c.received << " cancel " << c.cancel << (c.serial ? " serial" : "");
}

// "Total Price:" without the line's discount and surcharge.
std::string BaseTotal(const TAcqzPO_DtlForm& form)
{
    // The form's total has the discount taken off and the surcharge put on, so adding the one and
    // subtracting the other gives back the sum of the volumes. The result is normalized because
    // the caller compares it as text with "180".
    const TDecimalAmount total = po_line_money::FromTotal(form.TotalValue());
    return po_decimal::Subtract(po_decimal::Add(total, form.DiscountValue()), form.SurchargeValue()).Normalized().ToString();
}

// Runs the real form against a test server, with a new server and session for each test. The
// connection provider, the currency controller and the window links are global hooks that point
// into this fixture, so what SetUp installs TearDown has to take out again.
class AcqzPODtlPartsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A failure here ends SetUp and skips the test body, but gtest still calls TearDown, which
        // therefore has to cope with hooks and a form that were never set.
        ASSERT_TRUE(session_->IsInitialized());
        session_->Connection().RequestParameters(pkAcquisitions,
                                                 {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        // A fixed format makes the price texts predictable: the volume tree is expected to show
        // "30.00", with a point and two decimals.
        TCurrencyFormat* euro = currencies_.GetFormats().Add();
        euro->SetCurrencyCode("EUR");
        euro->SetCurrencySymbol("");
        euro->SetDecimalSeparator(".");
        euro->SetThousandSeparator(",");
        euro->SetDecimalDigits(2);
        euro->SetGroupingSize(3);
        euro->SetLeadingZero(true);
        euro->SetConversionValue(1);
        currencies_.SetDefaultCurrency("EUR");
        InstallSharedCurrencyController(&currencies_);
        links_ = std::make_shared<order_test::TRecordingOrderWindowLinks>();
        SetOrderWindowLinks(links_);
    }
    // Takes things down in reverse: the form goes first, while its connection still exists, then
    // pending events are run, then the hooks are cleared, and the session ends before its server.
    void TearDown() override
    {
        if (form_) ui::TComponent::Free(form_);
        ui::testing::ProcessEvents();
        SetOrderWindowLinks(nullptr);
        InstallSharedCurrencyController(nullptr);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Fetches an order only when its id differs from the one held. A test can therefore change the
    // line first and then call Open with the same id, and the form gets the changed line. Once
    // order_ is reset or another order is fetched, references returned earlier must no longer be
    // used.
    TXarAcqzPODetail& Line(int64_t orderId, int index)
    {
        if (!order_ || order_->OrderId != orderId) order_ = po_hdr_test::FetchOrder(session_->Connection(), orderId);
        EXPECT_NE(order_, nullptr);
        return order_->GetLines()->GetDetail(index);
    }
    // Replaces the form of an earlier call, so a test must go on with the pointer returned last.
    // Returns null when OpenLine refuses the line, hence the ASSERT_NE after each call.
    TAcqzPO_DtlForm* Open(int64_t orderId, int index, int mode)
    {
        TXarAcqzPODetail& line = Line(orderId, index);
        if (form_) ui::TComponent::Free(form_);
        form_ = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
        form_->SetConnection(&session_->Connection());
        // The local pointer is kept because OnClosed may set form_ to null.
        TAcqzPO_DtlForm* form = form_;
        // A form that has closed clears form_, so that neither TearDown nor the next Open frees it
        // again.
        form->OnClosed = [this] { form_ = nullptr; };
        if (!form->OpenLine(line, *order_, false, mode)) return nullptr;
        ui::testing::ProcessEvents();
        return form;
    }
    // The institution's required Binding (Hardback), which the older demo lines lack.
    static void GiveBinding(TXarAcqzPODetail& line)
    {
        // Must run before Open. The tests that press Done on a line call it; those that only look
        // at or edit the pages do without. The list replaces whatever enriched values the line
        // had.
        auto values = std::make_unique<TXarAcqzEnrichedValueList>();
        values->GetValue(0).TypeId = 1;
        values->GetValue(0).ValueId = 1;
        line.SetFirstEnrichedValues(std::move(values));
    }
    // Row counts the top-level nodes from zero. Modify and Delete work on the focused row, so this
    // comes before those clicks.
    static void Focus(ui::TStringTree* tree, int row) { tree->SetFocusedNode(tree->GetRoot(row)); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TCurrencyController currencies_{nullptr};
    std::shared_ptr<order_test::TRecordingOrderWindowLinks> links_;
    TPartialPtr<TXarRecAcqzPO> order_;
    // Created with the application as its owner; null while no form is open.
    TAcqzPO_DtlForm* form_ = nullptr;
};

// Takes a range of volumes through the whole form: typed into the edits, applied to the working
// volumes, shown in the tree and the totals, and written to the line by Done.
TEST_F(AcqzPODtlPartsTest, ThreeVolumesAtASetPriceGiveTheLineItsCopiesAndTotal)
{
    TXarAcqzPODetail& line = Line(5015, 0);
    // Swaps the line's volumes for one blank entry. Apply reuses it, so the three volumes give a
    // count of 3 and not 4.
    line.SetVolumeParts(EmptyVolumes());
    GiveBinding(line);
    TAcqzPO_DtlForm* form = Open(5015, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->VolumeSheet->GetTabVisible());
    EXPECT_FALSE(form->LocationsSheet->GetTabVisible());
    EXPECT_FALSE(form->CopiesEdit->GetEnabled());
    form->SetCheckBox->SetChecked(true);
    EXPECT_EQ(form->VolumeUnitPriceLabel->GetCaption(), "Set Price:");
    form->VolumeQuantityEdit->SetText("2");
    form->FromEdit->SetText("3");
    EXPECT_EQ(form->ToEdit->GetText(), "3");  // From is copied into To
    form->ToEdit->SetText("5");
    // The edit's value counts ten-thousandths: 900000 is 90, which shared by three volumes shows
    // as 30.00.
    form->VolumeUnitPriceEdit->SetValue(900000);
    form->ApplyBtnClick();
    ASSERT_EQ(form->WorkingVolumes()->Count(), 3);
    EXPECT_EQ(form->VolumeTree->GetText(form->VolumeTree->GetRoot(2), 1), "5");
    EXPECT_EQ(form->VolumeTree->GetText(form->VolumeTree->GetRoot(2), 2), "30.00");
    EXPECT_EQ(form->CopiesEdit->GetText(), "6");
    EXPECT_EQ(BaseTotal(*form), "180");  // before discount and surcharge
    EXPECT_EQ(form->FromEdit->GetText(), "");
    form->DoneBtnClick();
    // Done has put the working volumes on the line, and the line's quantity follows them: 3
    // volumes of 2 copies make 6.
    ASSERT_NE(line.GetVolumeParts(), nullptr);
    EXPECT_EQ(line.GetVolumeParts()->Count(), 3);
    EXPECT_EQ(line.Quantity, 6);
}

TEST_F(AcqzPODtlPartsTest, InTheCancelModeAVolumeTakesNoMoreThanItsOutstandingCopies)
{
    TXarAcqzPODetail& line = Line(5241, 0);
    // Leaves 3 copies outstanding on the second volume. This has to be set before Open, which
    // passes the line to the form.
    line.GetVolumeParts()->GetVolumePart(1).Quantity = 5;
    line.GetVolumeParts()->GetVolumePart(1).ReceivedQuantity = 2;
    TAcqzPO_DtlForm* form = Open(5241, 0, TAcqzPO_DtlForm::kCancel);
    ASSERT_NE(form, nullptr);
    Focus(form->VolumeTree, 1);
    form->ModifyBtnClick();
    ASSERT_TRUE(form->VolumeCancelQtyEdit->GetVisible());
    EXPECT_FALSE(form->ToEdit->GetEnabled());
    struct Case {
        const char* typed;
        bool taken;
    };
    // The refused quantity comes first because a refusal leaves the form modifying the volume, so
    // 3 can be typed without another click on Modify. A taken quantity ends the modification.
    for (const Case& c : std::vector<Case>{{"4", false}, {"3", true}}) {
        SCOPED_TRACE(c.typed);
        form->VolumeCancelQtyEdit->SetText(c.typed);
        if (!c.taken) Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Enter a valid cancel quantity");
        form->ApplyBtnClick();
        Responder().VerifyAndClear();
        EXPECT_EQ(form->IsModifyingVolume(), !c.taken);
    }
    EXPECT_EQ(form->WorkingVolumes()->GetVolumePart(1).CancelledQuantity, 3);
    EXPECT_EQ(form->CancelQuantityOfVolumes(), 3);
}

TEST_F(AcqzPODtlPartsTest, TheLastVolumeAndTheLastLocationAreNotDeleted)
{
    TXarAcqzPODetail& line = Line(5015, 0);
    line.SetVolumeParts(EmptyVolumes());
    TAcqzPO_DtlForm* form = Open(5015, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    // The answer to a message box has to be registered before the click that raises it;
    // VerifyAndClear then checks that it was used.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Cannot delete last volume.");
    form->DeleteBtnClick();
    Responder().VerifyAndClear();

    // Fetches another order and replaces the form, so the line and form from the first half are
    // not used below.
    form = Open(5016, 0, TAcqzPO_DtlForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->WorkingLocations()->Count(), 2);
    Focus(form->LineLocationTree, 0);
    form->DeleteButtonClick();
    EXPECT_EQ(form->WorkingLocations()->Count(), 1);
    // The order's two locations hold 2 and 1 copies, so 1 is left once the first is deleted.
    EXPECT_EQ(form->CopiesEdit->GetText(), "1");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Cannot delete last Location");
    form->DeleteButtonClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->WorkingLocations()->Count(), 1);
}

TEST_F(AcqzPODtlPartsTest, InTheAddModeTheCopiesAreTheLocationsOrderTotal)
{
    GiveBinding(Line(5016, 0));
    TAcqzPO_DtlForm* form = Open(5016, 0, TAcqzPO_DtlForm::kAdd);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->LocationsSheet->GetTabVisible());
    EXPECT_FALSE(form->CopiesEdit->GetEnabled());
    EXPECT_FALSE(form->ReceivedTotalCaption->GetVisible());
    EXPECT_EQ(form->CopiesEdit->GetText(), "3");
    EXPECT_EQ(form->OrderTotalLabel->GetCaption(), "3");
    // Column 2 holds the ordered copies. The first location goes from 2 to 5 and the other keeps
    // 1, so the total becomes 6.
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), 2, "5");
    EXPECT_EQ(form->OrderTotalLabel->GetCaption(), "6");
    EXPECT_EQ(form->CopiesEdit->GetText(), "6");
    // Text that is no whole number keeps the quantity.
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), 2, "5x");
    EXPECT_EQ(form->CopiesEdit->GetText(), "6");
    // Column 1 holds the location: the name typed is looked up and stored as its id.
    form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(1), 1, "Main Library");
    EXPECT_EQ(form->WorkingLocations()->GetLocation(1).LocationId, 10000);
    form->DoneBtnClick();
    // Line returns the order already held, so this reads what Done wrote into the record without
    // fetching it again.
    EXPECT_EQ(Line(5016, 0).GetMultipleLocations()->GetLocation(0).Copies, 5);
    EXPECT_EQ(Line(5016, 0).Quantity, 6);
}

TEST_F(AcqzPODtlPartsTest, CancelQuantitiesOnTheLocationsPage)
{
    struct Case {
        const char* what;
        int64_t order;
        const char* typed;
        const char* refusal;  // empty: taken
    };
    const std::vector<Case> cases{
        {"a serial takes any quantity", 5013, "7", ""},
        {"a serial takes no negative one", 5013, "-1", "Enter a valid cancel quantity"},
        {"more than outstanding", 5242, "2", "Cancel quantity entered exceeds quantity eligible for canceling"},
        {"outstanding", 5242, "1", ""},
        {"negative", 5242, "-1", "Enter a valid cancel quantity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases share an order id, and Line would hand back the record the previous case
        // worked on. Dropping it makes each case start from a newly fetched one.
        order_.reset();
        TXarAcqzPODetail& line = Line(c.order, 0);
        // Gives the serial one location with a single copy, so that a cancel quantity of 7 is
        // clearly above what was ordered and still has to be taken.
        if (c.order == 5013) {
            auto places = std::make_unique<TXarAcqzMultipleLocationList>();
            places->GetLocation(0).Copies = 1;
            places->GetLocation(0).LocationId = 10001;
            places->GetLocation(0).ShipToId = 1;
            line.SetMultipleLocations(std::move(places));
        }
        TAcqzPO_DtlForm* form = Open(c.order, 0, TAcqzPO_DtlForm::kCancel);
        ASSERT_NE(form, nullptr);
        // Read before the edit, because a refused text must leave this value as it was.
        const int32_t before = form->WorkingLocations()->GetLocation(0).CancelledCopies;
        if (*c.refusal) Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, c.refusal);
        // Column 4 holds the cancel quantity. A negative number and one above the outstanding
        // copies are refused with different messages.
        form->LineLocationTreeNewText(form->LineLocationTree->GetRoot(0), 4, c.typed);
        Responder().VerifyAndClear();
        EXPECT_EQ(form->WorkingLocations()->GetLocation(0).CancelledCopies,
                  *c.refusal ? before : std::stoi(c.typed));
    }
}

TEST_F(AcqzPODtlPartsTest, OpenCopiesAreThoseNeitherReceivedNorCancelled)
{
    TAcqzPO_DtlForm* form = Open(5242, 0, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->HasOpenCopies());
    // Makes the next call fetch the order anew, so the received copies are set on a fresh record.
    order_.reset();
    TXarAcqzPODetail& line = Line(5242, 0);
    TXarAcqzMultipleLocationList* places = line.GetMultipleLocations();
    // Marks every copy at every location as received; one location with copies left would be
    // enough to keep the line open.
    for (int i = 0; i < places->Count(); ++i) places->GetLocation(i).ReceivedCopies = places->GetLocation(i).Copies;
    form = Open(5242, 0, TAcqzPO_DtlForm::kView);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->HasOpenCopies());
}

}  // namespace
}  // namespace halvex
