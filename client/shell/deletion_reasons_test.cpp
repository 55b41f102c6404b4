// Deletion reasons: the reasons of each kind from their general parameter,
// the window's Save and Cancel, and the customer database mode that decides
// whether anything is asked at all.

#include "client/shell/deletion_reasons.h"

#include <gtest/gtest.h>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
namespace tp = testing_parameters;

// Runs each test against one connection that is current both in the global connection handler and
// in the provider, so code that looks up the connection either way finds the same parameters. Each
// test then stores the parameters it needs through General().
class DeletionReasonsTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        handler_ = std::make_unique<TConnectionHandler>();
        SetConnectionHandler(handler_.get());
        TConnectionSettings settings;
        settings.Name = "Demo";
        settings.Info = "Demo Library";
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        connection_ = handler_->AddConnection(settings, true);
        handler_->SetCurrentConnection(connection_);
        // The lambda reads connection_ from the fixture at each call, so it may not outlive the
        // fixture; TearDown takes it out again.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    void TearDown() override
    {
        // Both globals lead to handler_ or to the connection it handed out, so they are cleared
        // before the handler is destroyed. In the other order, a lookup in between would reach a
        // dead object.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.reset();
        TUiTest::TearDown();
    }
    // Wraps the entries as a general parameter payload and passes them through tp::OverTheWire
    // before storing, so the connection gets them in the form that helper produces.
    void General(std::vector<TBERValue> entries)
    {
        connection_->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, std::move(entries))));
    }

    std::unique_ptr<TConnectionHandler> handler_;
    // Not owned here: it comes from AddConnection and is used only while handler_ exists.
    TConnection* connection_ = nullptr;
};

TEST_F(DeletionReasonsTest, EachKindReadsItsParameterAndSkipsUnreadableRows)
{
    General({tp::Nested(150, {{"01", "Ordered twice"}}), tp::Nested(151, {{"02", "Wrong vendor"}}),
             tp::Nested(152, {{"03", "Arrived"}}),
             tp::Nested(153, {{"03", "Damaged"}, {"04"}, {"05", {"a", "b"}}, {7, "Duplicate"}}),
             tp::Nested(154, {{"06", "Lost"}}), tp::Nested(155, {{"08", "Refunded"}})});
    // Indexed by the kind's number, so the order must follow TDeletionKind: dkItem is 4 and picks
    // "06 - Lost", the row of parameter 154.
    const char* first[] = {"01 - Ordered twice", "02 - Wrong vendor", "03 - Arrived",
                           "03 - Damaged",       "06 - Lost",         "08 - Refunded"};
    for (int kind = dkPurchaseOrder; kind <= dkPayment; ++kind) {
        auto reasons = CreateDeleteReasons(kind, connection_);
        ASSERT_TRUE(reasons);
        TStringList rows;
        reasons->FillStrings(rows);
        ASSERT_GE(rows.GetCount(), 1) << kind;
        EXPECT_EQ(rows[0], first[kind]);
        // The row carries the list's own reason, not a copy. That is why reasons is declared
        // before rows and outlives it.
        EXPECT_EQ(static_cast<TDeleteReason*>(rows.GetObject(0)), &reasons->GetReason(0));
    }
    // The bibliographic list: the row without a description and the one with
    // a list for it are left out; a number reads as its text.
    TStringList bib;
    // The list is a temporary that nothing here keeps after this statement, so only the row texts
    // are used below, not the row objects.
    CreateDeleteReasons(dkBibRecord, connection_)->FillStrings(bib);
    EXPECT_EQ(bib.ToVector(), (std::vector<std::string>{"03 - Damaged", "7 - Duplicate"}));
    EXPECT_EQ(CreateDeleteReasons(6, connection_), nullptr);
    EXPECT_EQ(CreateDeleteReasons(-1, connection_), nullptr);
    // Without a connection the list is simply empty; the constructor does not fail.
    EXPECT_EQ(TBibDeleteReasons(nullptr).GetCount(), 0);
}

TEST_F(DeletionReasonsTest, OutsideTheCustomerModeNothingIsAsked)
{
    General({tp::Nested(153, {{"03", "Damaged"}})});
    // Starts with a text, to show that the call empties the argument instead of leaving it as it
    // was.
    std::string reason = "left over";
    EXPECT_TRUE(TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason));
    EXPECT_EQ(reason, "");
    // Above, parameter 156 was not among the entries; here it is present with 0. Both count as
    // outside the mode.
    General({tp::Flat(156, 0)});
    EXPECT_TRUE(TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason));
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(DeletionReasonsTest, SaveReturnsTheChosenReasonAndCancelRefuses)
{
    General({tp::Flat(156, 1), tp::Nested(153, {{"01", "Duplicate"}, {"03", "Damaged"}})});
    Responder().ExpectForm("TDeletionReasonForm", [](TForm& form) {
        auto& dialog = dynamic_cast<TDeletionReasonForm&>(form);
        EXPECT_EQ(dialog.GetCaption(), "Deletion Reason - Demo Library");
        EXPECT_EQ(dialog.DeleteReasonCombo->GetItemIndex(), 0);
        EXPECT_TRUE(dialog.SaveButton->GetEnabled());
        // The second row is shown as "03 - Damaged" but returned as "03: Damaged": the box and the
        // saved reason use different separators.
        dialog.DeleteReasonCombo->SetItemIndex(1);
        Click(dialog.SaveButton);
    });
    std::string reason;
    EXPECT_TRUE(TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason));
    EXPECT_EQ(reason, "03: Damaged");

    // reason still holds "03: Damaged" from the saved run, so the last check proves that
    // cancelling empties it.
    Responder().ExpectForm("TDeletionReasonForm", mrCancel);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Transaction Canceled");
    EXPECT_FALSE(TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason));
    EXPECT_EQ(reason, "");
}

TEST_F(DeletionReasonsTest, WithoutReasonsOnlyCancelIsLeft)
{
    // The mode is on but the item reasons are missing.
    General({tp::Flat(156, 1)});
    Responder().ExpectForm("TDeletionReasonForm", [](TForm& form) {
        auto& dialog = dynamic_cast<TDeletionReasonForm&>(form);
        EXPECT_EQ(dialog.DeleteReasonCombo->GetItems().GetCount(), 0);
        EXPECT_FALSE(dialog.DeleteReasonCombo->GetEnabled());
        EXPECT_FALSE(dialog.SaveButton->GetEnabled());
        Click(dialog.CancelButton);
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Transaction Canceled");
    std::string reason;
    EXPECT_FALSE(TDeletionReasonHandler::AskDeletionReason(dkItem, reason));

    // Save with nothing chosen keeps the window open with the request to choose.
    auto* form = Create<TDeletionReasonForm>(&Application());
    // Used without the handler, so the kind must be set by hand; parameter 154 is still missing
    // and the box stays empty.
    form->SetDeletionKind(dkItem);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Please select a delete reason.");
    // Called directly because Save is disabled without rows; the method has its own check for an
    // empty choice.
    form->SaveButtonClick();
    EXPECT_EQ(form->GetModalResult(), mrNone);
    EXPECT_EQ(form->GetReason(), "");
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
