// The purchase-request list over the stand-in server: the rows and their
// texts, a status change over several requests of which some may not be
// changed, a deletion that takes the title along, and orders made of
// approved requests.
#include "client/acqz/requests/purchase_request_management_form.h"

#include <gtest/gtest.h>

#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/requests/purchase_request_output.h"
#include "client/output/email_form.h"
#include "client/output/export/export_data_set.h"
#include "client/output/file_chooser.h"
#include "client/output/export/generator_registry.h"
#include "client/output/record_commands.h"
#include "platform/ui/menus.h"
#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/protocol/management/record_commands.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {
namespace {

using namespace ui;

// The helpers take request ids and look the row up at each call, so a test stays right when a
// deletion or a reload moves the rows.
class PurchaseRequestListTest : public request_test::TRequestWindowTest {
protected:
    TPurchaseRequestManagementForm* Open(const char* user, const char* password)
    {
        // The check below is an EXPECT because a fatal gtest assertion cannot be used in a
        // function that returns a value. Each test therefore repeats it as ASSERT_NE before it
        // uses the form.
        TPurchaseRequestManagementForm* form = TPurchaseRequestManagementForm::ShowSearchResults(LogOn(user, password), nullptr);
        EXPECT_NE(form, nullptr);
        return form;
    }
    static int RowOf(TPurchaseRequestManagementForm* form, int32_t id)
    {
        // The first match wins, and -1 means the request is not listed. The deletion test reads
        // that -1 as "gone".
        for (int row = 0; row < form->GetRowCount(); ++row)
            if (form->GetRowRecord(row)->GetRequestId() == id) return row;
        return -1;
    }
    // Replaces the selection by exactly these requests. The ASSERT ends only this function, not
    // the calling test: after a missing id, the ids behind it stay unselected and the test goes
    // on.
    static void Select(TPurchaseRequestManagementForm* form, std::initializer_list<int32_t> ids)
    {
        // SelectRow(row, true) adds to the selection, so without this the rows of an earlier
        // Select would still be in it.
        form->PurchaseRequestTree->ClearSelection();
        for (int32_t id : ids) {
            ASSERT_GE(RowOf(form, id), 0) << id;
            form->SelectRow(RowOf(form, id), true);
        }
    }
    static int32_t StatusOf(TPurchaseRequestManagementForm* form, int32_t id)
    {
        // A request that is not listed gives -1, which no test expects as a status, so a lost row
        // fails the comparison instead of asking for the record of row -1.
        const int row = RowOf(form, id);
        return row < 0 ? -1 : form->GetRowRecord(row)->GetStatusId();
    }
};

TEST_F(PurchaseRequestListTest, EveryRequestIsListedWithItsColumns)
{
    TPurchaseRequestManagementForm* form = Open("alice", "secret");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetRowCount(), 16);
    const int row = RowOf(form, 1);
    ASSERT_GE(row, 0);
    const std::vector<std::string> texts = {"Book", "The Left Hand of Darkness", "Le Guin, Ursula K.", "1", "Reader 1",
                                            "Submitted for review", "Ace Books"};
    // The seven texts stand for columns 0 to 6; the failing column's number is printed with the
    // error.
    for (size_t column = 0; column < texts.size(); ++column)
        EXPECT_EQ(form->GetCellText(row, static_cast<int>(column)), texts[column]) << column;
    EXPECT_EQ(form->GetCellText(row, 8), "Reference");
    EXPECT_EQ(form->GetCellText(row, 11), "9780441478125");
    EXPECT_EQ(form->GetCellText(row, 13), "EUR");
    EXPECT_EQ(form->GetCellText(row, 14), "*");
    EXPECT_EQ(form->GetCellText(row, 15), "1");
    // A serial shows its ISSN, a request of neither a blank.
    EXPECT_EQ(form->GetCellText(RowOf(form, 6), 11), "0363-0277");
    // The cell holds one blank, not an empty text. The print template's ISSN_ISBN field differs
    // here: it is empty for such a request.
    EXPECT_EQ(form->GetCellText(RowOf(form, 2), 11), " ");
    // The title in error is painted red.
    EXPECT_TRUE(form->GetRowRecord(RowOf(form, 9103))->GetBibInError());
    // RowOf gives a row number while GetCellStyle wants a tree node, so GetRoot turns the one into
    // the other. Column 1 is the title.
    EXPECT_EQ(form->PurchaseRequestTree->GetCellStyle(form->PurchaseRequestTree->GetRoot(RowOf(form, 9103)), 1).Color,
              clRed);

    // Sorting by title folds the case; again reverses it.
    form->SortByColumn(1);
    // Read from the tree's first node, as it is the order shown that matters. The two checks pin
    // both ends of the order: the title that comes first ascending, and the one that comes first
    // once reversed.
    EXPECT_EQ(form->PurchaseRequestTree->GetText(form->PurchaseRequestTree->GetFirst(), 1),
              "A Suggestion Without a Name");
    form->SortByColumn(1);
    EXPECT_EQ(form->PurchaseRequestTree->GetText(form->PurchaseRequestTree->GetFirst(), 1), "Winter Gardens");
}

TEST_F(PurchaseRequestListTest, AStatusChangeChangesEverySelectedRequestTheUserMayUpdate)
{
    // The clerk may not update an approved request (9100) nor give "Approved".
    TPurchaseRequestManagementForm* form = Open("bob", "builder");
    ASSERT_NE(form, nullptr);
    Select(form, {9100, 1, 8});
    // The button does not tell whether an order can be made. The selection holds request 1, which
    // is not approved; the approval check comes only with the click, as the order test shows with
    // {9100, 1}.
    EXPECT_TRUE(form->CreateOrderButton->GetEnabled());
    EXPECT_FALSE(form->UpdateButton->GetEnabled());
    form->ChangeStatus(3);
    // 9100 keeps its status 2 while the other two get 3, so one refusal does not undo or stop the
    // rest.
    EXPECT_EQ(StatusOf(form, 9100), 2);
    EXPECT_EQ(StatusOf(form, 1), 3);
    EXPECT_EQ(StatusOf(form, 8), 3);
    // One message for three selected requests: it fits the single one that stayed as it was.
    ASSERT_EQ(form->GetActionMessageWindow()->GetMessageCount(), 1);

    // The answer has to be queued before the call, because the box opens inside ChangeStatus.
    // Pending() back at 0 then proves that it was shown.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Sorry, you do not have permission to change to this Status.");
    Select(form, {1});
    form->ChangeStatus(2);
    EXPECT_EQ(Responder().Pending(), 0u);
    // Still the 3 given above, so the refused change left the request alone.
    EXPECT_EQ(StatusOf(form, 1), 3);
}

TEST_F(PurchaseRequestListTest, AFirstRequestWithTheChosenStatusDoesNotStopTheOthers)
{
    TPurchaseRequestManagementForm* form = Open("alice", "secret");
    ASSERT_NE(form, nullptr);
    // 9100 already has status 2 and request 1 does not, so the selection mixes a request with
    // nothing to change and one that must change.
    Select(form, {9100, 1});
    form->ChangeStatus(2);
    EXPECT_EQ(StatusOf(form, 9100), 2);
    EXPECT_EQ(StatusOf(form, 1), 2);
    // Nothing to say: the change's Messages window went with the reload.
    if (TMsgDispForm* messages = form->GetActionMessageWindow()) {
        // Reached only when a window is left over. The check after this block then fails in any
        // case; this one adds whether the window also held messages.
        EXPECT_EQ(messages->GetMessageCount(), 0);
    }
    EXPECT_EQ(form->GetActionMessageWindow(), nullptr);
}

TEST_F(PurchaseRequestListTest, DeletingALinkedRequestAsksAndMayTakeItsTitle)
{
    TPurchaseRequestManagementForm* form = Open("alice", "secret");
    ASSERT_NE(form, nullptr);
    // Record 5 is the title of request 9105. It has to be there at the start, or its absence at
    // the end would prove nothing.
    ASSERT_TRUE(server_->Catalogue().HasRecord(5));
    // Not linked: nothing asked.
    Select(form, {9104});
    form->DeleteButtonClick();
    EXPECT_EQ(RowOf(form, 9104), -1);
    // Cancel keeps it; Yes takes the title along.
    Select(form, {9105});
    Responder().ExpectMessage(mrCancel, TMsgDlgType::mtWarning,
                              "Delete associated bibliographic record and any other associated purchase requests?");
    form->DeleteButtonClick();
    EXPECT_GE(RowOf(form, 9105), 0);
    // Selected again so that the second try does not depend on what the cancelled one left
    // selected.
    Select(form, {9105});
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning,
                              "Delete associated bibliographic record and any other associated purchase requests?");
    form->DeleteButtonClick();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(RowOf(form, 9105), -1);
    EXPECT_FALSE(server_->Catalogue().HasRecord(5));
    // 16 rows at the start, as the first test counts them, less 9104 and 9105. No other listed
    // request went along with the title.
    EXPECT_EQ(form->GetRowCount(), 14);
}

TEST_F(PurchaseRequestListTest, CreateOrderChecksTheRequestsAndOpensTheOrderWindow)
{
    TPurchaseRequestManagementForm* form = Open("alice", "secret");
    ASSERT_NE(form, nullptr);
    // Ids may be an initializer_list because the braces below initialise this aggregate directly,
    // which keeps the arrays alive as long as refusals. With a constructor in between they would
    // be gone after the initialisation.
    struct TRefusal {
        std::initializer_list<int32_t> Ids;
        const char* Message;
    };
    // The first row fails for request 1, still submitted for review; the second for the title in
    // error, the one painted red in the first test; the third for its currencies alone.
    const TRefusal refusals[] = {
        {{9100, 1}, "Cannot create purchase order from selected lines. One or more purchase requests have not been "
                    "approved or have a bibliographic record in error state."},
        {{9103}, "Cannot create purchase order from selected lines. One or more purchase requests have not been "
                 "approved or have a bibliographic record in error state."},
        {{9100, 9102}, "Cannot create purchase order from selected lines. Selected purchase requests have different "
                       "currencies."},
    };
    for (const TRefusal& refusal : refusals) {
        Select(form, refusal.Ids);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, refusal.Message);
        form->CreateOrderButtonClick();
        EXPECT_EQ(Responder().Pending(), 0u) << refusal.Message;
        // A refusal must open nothing. This also makes sure that the window found further down
        // comes from the click that was accepted.
        EXPECT_EQ(FindOpenWindow("TAcqzPORequestForm"), nullptr);
    }

    // Two vendors give none; someone else deletes one of them meanwhile.
    Select(form, {9100, 9101});
    {
        // A second session with its own connection deletes 9101, so the form is not told and still
        // has the row selected. The block ends that session before the order is made.
        opac_test::TOPACSession other(server_->Port(), "alice", "secret");
        TSimpleRecordManager manager(SearchConnectionOf(other.Connection()), "DEFAULT-PURCHASE_REQUESTS",
                                     form->GetMessageWindow()->GetReporter());
        EXPECT_TRUE(manager.DeleteRecord(form->GetRowRecord(RowOf(form, 9101))));
    }
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "At least one of the selected purchase requests no longer exists. Purchase order will be "
                              "created with existing selected requests. ");
    form->CreateOrderButtonClick();
    EXPECT_EQ(Responder().Pending(), 0u);
    // The cast gives null both when no window is open and when it is of another type, so the one
    // ASSERT covers both.
    auto* order = dynamic_cast<TAcqzPORequestForm*>(FindOpenWindow("TAcqzPORequestForm"));
    ASSERT_NE(order, nullptr);
    // The click dropped the deleted 9101 from the selection, leaving 9100.
    EXPECT_EQ(form->GetSelectedRecords().size(), 1u);
    // No vendor is chosen although only 9100 is left, because the two requests selected had
    // different vendors. With {9100, 2} below it is vendor 1.
    EXPECT_EQ(order->ChosenVendorId(), -1);
    // Freed so that the next FindOpenWindow cannot find this order instead of the new one.
    TComponent::Free(order);

    Select(form, {9100, 2});
    form->CreateOrderButtonClick();
    order = dynamic_cast<TAcqzPORequestForm*>(FindOpenWindow("TAcqzPORequestForm"));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->ChosenVendorId(), 1);
}

TEST_F(PurchaseRequestListTest, TheListsMenusFollowTheSelectionAndEmailTakesEveryRow)
{
    TPurchaseRequestManagementForm* form = Open("alice", "secret");
    ASSERT_NE(form, nullptr);
    // The window's own menu: Bib Record, then one entry per status.
    ASSERT_EQ(form->MainMenu->GetItems()->GetCount(), 1);
    EXPECT_EQ(form->PurchaseRequestListMenuItem->GetCaption(), "Purchase Request List");
    ASSERT_GE(form->PurchaseRequestListMenuItem->GetCount(), 6);
    EXPECT_EQ(form->PurchaseRequestListMenuItem->GetItem(0), form->MainBibRecordMenuItem);
    // Bib Record takes place 0, so the statuses start at 1 and "Approved" is the second of them.
    EXPECT_EQ(form->PurchaseRequestListMenuItem->GetItem(2)->GetCaption(), "Approved");
    Select(form, {2});
    EXPECT_TRUE(form->MainBibRecordMenuItem->GetEnabled());
    EXPECT_TRUE(form->BibRecordMenuItem->GetEnabled());
    Select(form, {2, 7});
    EXPECT_FALSE(form->MainBibRecordMenuItem->GetEnabled());
    EXPECT_FALSE(form->BibRecordMenuItem->GetEnabled());

    // E-mail > All: the template, then the E-mail window over every row.
    TPSEGeneratorFactory::ClearRegisteredGenerators();
    // Registered right after the registry was emptied, so the format read at index 0 below can
    // only come from this generator.
    InstallPurchaseRequestListGenerator();
    InstallRecordCommands();
    // Windows are queued in the order they open: the chooser first, then the E-mail window.
    Responder().ExpectForm(
        "TFileChooser",
        [](TForm& window) {
            auto& chooser = dynamic_cast<TFileChooser&>(window);
            chooser.TemplateCombo->SetItemIndex(chooser.TemplateCombo->GetItems().IndexOf(kDefaultPurchaseRequestTemplate));
        },
        mrOk);
    // Stays -1 when the window never opens or holds another kind of data set, and so cannot equal
    // the row count.
    int rows = -1;
    std::string format;
    // The lambda writes to rows and format by reference. It runs during the click and the event
    // processing below, while both are still in scope.
    Responder().ExpectForm("THalvexEmailForm", [&](TForm& window) {
        auto& email = dynamic_cast<THalvexEmailForm&>(window);
        auto* data = dynamic_cast<TPurchaseRequestListExportDataSet*>(email.GetDataSet());
        rows = data ? data->GetPurchaseRequestCount() : -1;
        format = email.FormatCombo->GetItems().GetCount() > 0 ? email.FormatCombo->GetItems().Get(0) : "";
        // Closes the window from inside, as no result is queued for it, unlike the chooser with
        // its mrOk.
        email.CancelBtn->Click();
    });
    form->EmailAllMenuItem->Click();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Responder().Pending(), 0u);
    RemoveRecordCommands();
    TPSEGeneratorFactory::ClearRegisteredGenerators();
    // Two rows are selected at this point, {2, 7}, yet the data set holds every row of the list.
    EXPECT_EQ(rows, form->GetRowCount());
    EXPECT_EQ(format, "Purchase Request Records");
    // Without a template chosen nothing is handed on.
    Responder().ExpectForm("TFileChooser", mrCancel);
    // Only the chooser is queued, no print window: Cancel has to end the command there.
    form->PrintSelectedMenuItem->Click();
    EXPECT_EQ(Responder().Pending(), 0u);
}

}  // namespace
}  // namespace halvex
