// "Choose Template" headless: the names each kind lists from the data
// folders, and what OK and Cancel leave in ChosenFileName.

#include "client/output/file_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using TNames = std::vector<std::string>;
namespace tp = testing_parameters;

// Joins the headless UI base with a private folder tree for template files and, on request, a
// connection handler. handler_ stays null until a test calls CustomerDatabase, so the lists are
// first checked without a customer database.
class FileChooserTest : public ui::testing::TUiTest {
protected:
    void TearDown() override
    {
        // The provider captures a raw connection pointer got from handler_, and the handler itself
        // is registered by raw pointer. Both registrations are therefore withdrawn before handler_
        // is destroyed; the order matters.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.reset();
        TUiTest::TearDown();
    }
    // Asking twice for the same name is harmless: create_directories accepts a folder that is
    // already there, and the same path comes back.
    std::string Folder(const std::string& name)
    {
        const std::string path = folders_.Root() + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the next line runs.
    static void Touch(const std::string& folder, const std::string& name) { std::ofstream(folder + "/" + name) << "x"; }
    // A connection whose general parameter 156 (the customer database) is set.
    void CustomerDatabase()
    {
        handler_ = std::make_unique<TConnectionHandler>();
        SetConnectionHandler(handler_.get());
        TConnectionSettings settings;
        settings.Name = "Demo";
        settings.Address = "127.0.0.1";
        settings.Port = 1;
        TConnection* connection = handler_->AddConnection(settings, true);
        connection->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, {tp::Flat(156, 1)})));
        handler_->SetCurrentConnection(connection);
        // The lambda copies the pointer, so it stays usable after this method returns, until
        // TearDown withdraws it.
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    }

    testing_support::TTemporaryUserFolders folders_{"file-chooser"};
    std::unique_ptr<TConnectionHandler> handler_;
};

TEST_F(FileChooserTest, EachKindListsTheNamesEndingInItsSuffix)
{
    const std::string user = Folder("user");
    const std::string shipped = Folder("shipped");
    // Each name has a part to play: ".UTF" tests the case of the ending, "purchaserequest.utf.bak"
    // has the ending in the middle only, "notes.txt" fits no kind, and "mainprintvoucherQel.utf"
    // must stay out of the plain voucher list.
    for (const char* name : {"purchaserequest.utf", "BranchPurchaseRequest.UTF", "printvoucher.utf",
                             "mainprintvoucherQel.utf", "invoiceprint.utf", "receiptQelBulkSerials.utf", "receiptQel.utf",
                             "purchaserequest.utf.bak", "notes.txt"})
        Touch(user, name);
    // A folder whose name has the right ending: the expected purchase request list lacks it, since
    // only files count.
    std::filesystem::create_directories(user + "/oldpurchaserequest.utf");
    // "purchaserequest.utf" repeats a name of the user's folder and must be listed once. The
    // Barcode receipt exists only as ".odt", yet the expected list gives it as ".dot".
    for (const char* name : {"purchaserequest.utf", "zpurchaserequest.utf", "receiptQelBulkSerialsBarcode.odt"})
        Touch(shipped, name);
    const std::vector<std::string> both = {user, shipped};
    struct TCase {
        int Kind;
        TNames Names;
    } cases[] = {
        // The user's first, each name once, the endings whatever their case.
        {TFileChooser::tkPurchaseRequest, {"BranchPurchaseRequest.UTF", "purchaserequest.utf", "zpurchaserequest.utf"}},
        {TFileChooser::tkVoucher, {"printvoucher.utf"}},
        {TFileChooser::tkInvoice, {"invoiceprint.utf"}},
        // The Word receipt when it, or its ".odt", is there.
        {TFileChooser::tkBulkSerialsReceipt, {"receiptQelBulkSerials.utf", "receiptQelBulkSerialsBarcode.dot"}},
        {TFileChooser::tkReceipt, {"receiptQel.utf"}},
    };
    for (const TCase& c : cases) EXPECT_EQ(TFileChooser::TemplateNames(c.Kind, both), c.Names) << c.Kind;
    // Without the shipped folder there is no Barcode ".odt", so the ".dot" entry has to vanish
    // too.
    EXPECT_EQ(TFileChooser::TemplateNames(TFileChooser::tkBulkSerialsReceipt, {user}), TNames{"receiptQelBulkSerials.utf"});
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(TFileChooser::TemplateNames(TFileChooser::tkInvoice, {folders_.Root() + "/missing"}).empty());

    // With the customer database the voucher is the customer's.
    CustomerDatabase();
    // The folders are the same as in the voucher case above, so the parameter alone swaps the
    // name. This check comes last because the table expects lists made without the parameter.
    EXPECT_EQ(TFileChooser::TemplateNames(TFileChooser::tkVoucher, both), TNames{"mainprintvoucherQel.utf"});
}

TEST_F(FileChooserTest, OkGivesTheSelectedNameAndCancelNone)
{
    const std::string data = folders_.MakeDataFolder("");
    Touch(data, "apurchaserequest.utf");
    Touch(data, "bpurchaserequest.utf");
    auto* chooser = ui::Create<TFileChooser>(&ui::Application());
    EXPECT_EQ(chooser->GetCaption(), "Choose Template");
    EXPECT_EQ(chooser->GetHelpContext(), 3280);
    EXPECT_EQ(chooser->OKBtn->GetHelpContext(), 3281);
    EXPECT_EQ(chooser->CancelBtn->GetHelpContext(), 1002);
    EXPECT_EQ(chooser->ChosenFileName, "");
    // Registered before the call that shows the window: that call is modal and returns only once
    // this handler has clicked a button.
    Responder().ExpectForm("TFileChooser", [](ui::TForm& form) {
        auto& window = dynamic_cast<TFileChooser&>(form);
        EXPECT_EQ(window.TemplateLabel->GetCaption(), "Select a template file:");
        EXPECT_EQ(window.TemplateCombo->GetItemIndex(), 0);
        // The two of the library's data folder and the shipped one.
        EXPECT_EQ(window.TemplateCombo->GetItems().GetCount(), 3);
        // ASSERT_GE leaves only this lambda, not the test. It keeps a missing name, index -1, from
        // being selected and confirmed.
        const int chosen = window.TemplateCombo->GetItems().IndexOf("bpurchaserequest.utf");
        ASSERT_GE(chosen, 0);
        // The choice is not the preselected entry, as "apurchaserequest.utf" sorts before it in
        // the same folder. The result thus shows that OK reads the selection.
        window.TemplateCombo->SetItemIndex(chosen);
        window.OKBtn->Click();
    });
    chooser->ChoosePurchaseRequestTemplate();
    EXPECT_EQ(chooser->ChosenFileName, "bpurchaserequest.utf");

    // The same chooser runs again while ChosenFileName still holds "bpurchaserequest.utf", so
    // Cancel has to leave it empty, not merely unchanged.
    Responder().ExpectForm("TFileChooser", [](ui::TForm& form) { dynamic_cast<TFileChooser&>(form).CancelBtn->Click(); });
    chooser->ChoosePurchaseRequestTemplate();
    EXPECT_EQ(chooser->ChosenFileName, "");

    // The shipped bulk serials receipt template is offered.
    Responder().ExpectForm("TFileChooser", [](ui::TForm& form) {
        auto& window = dynamic_cast<TFileChooser&>(form);
        EXPECT_EQ(window.TemplateCombo->GetItems().GetCount(), 1);
        // OK without touching the combo takes the entry that FillTemplateList preselected.
        window.OKBtn->Click();
    });
    chooser->ChooseBulkSerialsReceiptTemplate();
    EXPECT_EQ(chooser->ChosenFileName, "receiptQelBulkSerials.utf");
    // The shipped customer receipt template is offered.
    Responder().ExpectForm("TFileChooser", [](ui::TForm& form) {
        auto& window = dynamic_cast<TFileChooser&>(form);
        // One entry means that the shipped "receiptQelBulkSerials.utf", offered just before, does
        // not count as a customer receipt.
        EXPECT_EQ(window.TemplateCombo->GetItems().GetCount(), 1);
        window.OKBtn->Click();
    });
    chooser->ChooseReceiptTemplate();
    EXPECT_EQ(chooser->ChosenFileName, "receiptQel.utf");
    // The shipped invoice template is offered.
    Responder().ExpectForm("TFileChooser", [](ui::TForm& form) {
        auto& window = dynamic_cast<TFileChooser&>(form);
        EXPECT_EQ(window.TemplateCombo->GetItems().GetCount(), 1);
        window.OKBtn->Click();
    });
    chooser->ChooseInvoiceTemplate();
    EXPECT_EQ(chooser->ChosenFileName, "invoiceprint.utf");
    Responder().VerifyAndClear();
    ui::TComponent::Free(chooser);
}

}  // namespace
}  // namespace halvex
