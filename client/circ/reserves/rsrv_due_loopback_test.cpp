// "Reserves Due" against the stand-in's desk over a real connection: the
// lent HIST-101 item found by its barcode alone and by today's date, not by
// a time before it is due; Time ticking Date, and a time without a date or
// an empty search refused before anything is sent.

#include <gtest/gtest.h>

#include "client/circ/reserves/reserves_test_support.h"
#include "client/circ/reserves/rsrv_due_form.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/reserve_messages.h"
#include "components/ovel_grid.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using reserves_testing::TReservesDesk;
using namespace ui;
using namespace ui::testing;

class ReservesDueLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterCirculationClasses();
        desk_ = std::make_unique<TReservesDesk>();
        form_ = ShowReservesDue(desk_->Connection());
    }
    void TearDown() override
    {
        Responder().VerifyAndClear();
        if (CurrentReservesDueForm()) CurrentReservesDueForm()->Release();
        ProcessEvents();
        desk_.reset();
        TUiTest::TearDown();
    }
    std::string Detail(const std::string& label) const
    {
        for (const auto& [caption, value] : form_->DetailTexts())
            if (caption == label) return value;
        return "<none>";
    }

    std::unique_ptr<TReservesDesk> desk_;
    TCircRsrvDueForm* form_ = nullptr;
};

TEST_F(ReservesDueLoopback, TheLentItemByItsBarcodeAlone)
{
    ASSERT_NE(form_, nullptr);
    EXPECT_FALSE(form_->DataPanel->GetVisible());
    const std::string lent = desk_->LentBarcode();
    form_->ItemNumEdit->SetText(lent);
    form_->SearchBtnClick(nullptr);
    ASSERT_EQ(form_->Entries().size(), 1u);
    EXPECT_TRUE(form_->DataPanel->GetVisible());
    EXPECT_EQ(form_->LogGrid->GetCells(0, 0), lent);
    EXPECT_EQ(form_->LogGrid->GetCells(1, 0), "P0092");
    EXPECT_FALSE(form_->LogGrid->GetCells(2, 0).empty());
    // The details of the entry: its call number among them.
    EXPECT_EQ(Detail(CircObjText("CallNumber")), form_->Entries().front()->CallNumber);
    EXPECT_FALSE(form_->Entries().front()->CallNumber.empty());
    // The popup offers the patron and the item.
    form_->RsrvDueMenu->OnPopup(form_->RsrvDueMenu);
    EXPECT_TRUE(form_->PatronRecordMenuItem->GetVisible());
    EXPECT_TRUE(form_->ItemRecordMenuItem->GetVisible());

    // Cancel goes back to the search part.
    form_->CancelBtn->Click();
    EXPECT_FALSE(form_->DataPanel->GetVisible());
    EXPECT_TRUE(form_->Entries().empty());
    EXPECT_EQ(form_->ItemNumEdit->GetText(), "");
}

TEST_F(ReservesDueLoopback, ByDateAndTime)
{
    // Due at six tonight: found by today's date, not by today at noon.
    form_->SearchDate->SetChecked(true);
    EXPECT_TRUE(form_->DateEdit->GetEnabled());
    form_->DateEdit->SetDate(Date());
    form_->SearchBtnClick(nullptr);
    ASSERT_EQ(form_->Entries().size(), 1u);
    EXPECT_EQ(form_->LogGrid->GetCells(0, 0), desk_->LentBarcode());

    form_->SearchTime->SetChecked(true);
    form_->TimeEdit->SetTime(EncodeTime(12, 0, 0, 0));
    form_->SearchBtnClick(nullptr);
    EXPECT_TRUE(form_->Entries().empty());
    EXPECT_FALSE(form_->DataPanel->GetVisible());
}

TEST_F(ReservesDueLoopback, ATimeNeedsADateAndAnEmptySearchIsRefused)
{
    form_->SearchTime->SetChecked(true);
    EXPECT_TRUE(form_->SearchDate->GetChecked());
    EXPECT_TRUE(form_->TimeEdit->GetEnabled());
    form_->SearchDate->SetChecked(false);
    form_->ItemNumEdit->SetText(desk_->LentBarcode());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Need to have a date to search for the specified time");
    form_->SearchBtnClick(nullptr);
    Responder().VerifyAndClear();
    EXPECT_TRUE(form_->Entries().empty());

    form_->SearchTime->SetChecked(false);
    EXPECT_FALSE(form_->TimeEdit->GetEnabled());
    form_->ItemNumEdit->SetText("");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must enter a search term first to perform a search.");
    form_->SearchBtnClick(nullptr);
    Responder().VerifyAndClear();
}

}  // namespace
}  // namespace halvex
