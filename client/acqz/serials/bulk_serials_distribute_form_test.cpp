// "Quantity" without a server: a whole number from 1 to 999 reaches the
// handler and closes the window; anything else is asked again and reaches
// nothing.
#include "client/acqz/serials/bulk_serials_distribute_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// Keeps every quantity in call order, so a test can check both the number of calls and their
// values.
class TQuantityRecorder : public IQelBulkSerialsDistributeHandler {
public:
    void Distribute(int quantity) override { Quantities.push_back(quantity); }
    std::vector<int> Quantities;
};

// GoogleTest builds a new fixture for each test, so the recorder starts empty in each.
class BulkSerialsDistributeForm : public ui::testing::TUiTest {
protected:
    TQuantityRecorder recorder_;
};

// Covers both ends of the range, 1 and 999, and uses " 12 " to show that surrounding spaces are
// dropped.
TEST_F(BulkSerialsDistributeForm, AWholeNumberFromOneTo999ReachesTheHandler)
{
    const struct {
        const char* typed;
        int quantity;
    } cases[] = {{"1", 1}, {"3", 3}, {" 12 ", 12}, {"999", 999}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* form = new TBulkSerialsDistributeForm(&ui::Application());
        form->SetHandler(&recorder_);
        form->QuantityEdit->SetText(c.typed);
        form->DistributeBtnClick();
        EXPECT_EQ(form->GetModalResult(), ui::mrOk);
        // ASSERT leaves the test on a mismatch, so element 0 is never read from an empty vector.
        ASSERT_EQ(recorder_.Quantities.size(), 1u);
        EXPECT_EQ(recorder_.Quantities[0], c.quantity);
        // The recorder is shared by all rounds; without this the size check would fail from the
        // second one on.
        recorder_.Quantities.clear();
        delete form;
    }
}

// 0 and 1000 sit just outside the range, and "2.5" must be refused rather than rounded or cut to
// 2.
TEST_F(BulkSerialsDistributeForm, AnythingElseIsAskedAgain)
{
    const std::string refusal = "Please enter a whole number of copies from 1 to 999.";
    for (const char* typed : {"", "0", "-2", "1000", "two", "2.5"}) {
        SCOPED_TRACE(typed);
        auto* form = new TBulkSerialsDistributeForm(&ui::Application());
        form->SetHandler(&recorder_);
        form->QuantityEdit->SetText(typed);
        // The expected answer is registered first because the message box opens inside
        // DistributeBtnClick.
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, refusal);
        form->DistributeBtnClick();
        EXPECT_EQ(form->GetModalResult(), ui::mrNone);
        delete form;
    }
    // Nothing clears the recorder in the loop, so this one check covers all the refused texts.
    EXPECT_TRUE(recorder_.Quantities.empty());
}

// Types the same 4 in both rounds and leaves by a different button each time. The recorder isn't
// cleared between them, so a single 4 at the end proves that Cancel added nothing.
TEST_F(BulkSerialsDistributeForm, ShownModallyItsCancelSendsNothing)
{
    Responder().ExpectForm("TBulkSerialsDistributeForm", [](ui::TForm& form) {
        auto& quantity = static_cast<TBulkSerialsDistributeForm&>(form);
        EXPECT_EQ(quantity.GetCaption(), "Quantity");
        EXPECT_EQ(quantity.QuantityLabel->GetCaption(), "Quantity per Issue");
        quantity.QuantityEdit->SetText("4");
        quantity.CancelBtn->Click();
    });
    EXPECT_EQ(TBulkSerialsDistributeForm::ShowDistribute(recorder_), ui::mrCancel);
    // Queued before ShowDistribute, which doesn't return until the callback has pressed a button.
    Responder().ExpectForm("TBulkSerialsDistributeForm", [](ui::TForm& form) {
        auto& quantity = static_cast<TBulkSerialsDistributeForm&>(form);
        quantity.QuantityEdit->SetText("4");
        quantity.DistributeBtn->Click();
    });
    EXPECT_EQ(TBulkSerialsDistributeForm::ShowDistribute(recorder_), ui::mrOk);
    EXPECT_EQ(recorder_.Quantities, std::vector<int>{4});
}

}  // namespace
}  // namespace halvex
