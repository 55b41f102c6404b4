// "Import MARC Orders/Requests" against the stand-in server: what each
// saved record's order qualifier carried (the server's imported_orders),
// the vendor list, the masking right, records opened in an editor and the
// question about another file.

#include <algorithm>
#include <fstream>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/import/edi_marc_import_form.h"
#include "client/cat/import/import_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::import_test {
namespace {

using namespace ui;

// One complete ISO 2709 record with a single 245 field, the title in its subfield a. Results can
// be joined with + into a file of several records, as the first test does with three.
std::string OrderedTitle(const std::string& title)
{
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"245", server::DataField("10", {{'a', title}})});
    return server::BuildIso(record);
}

class EDIMARCImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        editor_test::RegisterLoopbackRecordClasses();
        folder_ = folders_->MakeDataFolder("orders");
        server_ = std::make_unique<server::testing::TTestServer>(server::TServerOptions{}, true, false);
        // These two settings outlive the fixture, so TearDown takes both back.
        SetEditorManager(editors_);
        SetConnectionHandler(&handler_);
    }
    void TearDown() override
    {
        // The window goes first, while the connection it was made on and the handlers are still in
        // place; form_ is null when Open was never reached.
        if (form_) TComponent::Free(form_);
        SetEditorManager(nullptr);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        ImportTest::TearDown();
    }
    TEDIMARCImportForm& Open(const std::string& user = "alice", const std::string& password = "secret")
    {
        TConnection* connection = editor_test::LogInToStandIn(handler_, server_->Port(), user, password);
        // The program loads these at login: the institution and its vendors.
        for (int kind : {pkGeneral, pkCirculation, pkAcquisitions}) connection->RequestParameters(kind, {});
        handler_.SetCurrentConnection(connection);
        // The lambda holds a bare pointer to the connection, so TearDown clears the provider
        // before handler_ is destroyed.
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
        form_ = Create<TEDIMARCImportForm>(&Application(), connection);
        form_->Show();
        return *form_;
    }
    // Binary mode keeps the octets as given, 0x1D and bytes above 0x7F included. The stream is a
    // temporary that is flushed and closed at the end of its statement, so the file is complete
    // when its path is returned.
    std::string File(const std::string& name, const std::string& octets)
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << octets;
        return path;
    }
    static void Choose(TComboBox& list, const std::string& text)
    {
        // A text that is not in the list gives index -1, which the assertion below reports with
        // the text. ASSERT_GE leaves only this helper, so the calling test goes on after the
        // failure.
        list.SetItemIndex(list.GetItems().IndexOf(text));
        ASSERT_GE(list.GetItemIndex(), 0) << text;
    }
    // Runs the file and answers the question about another file.
    void Run(TEDIMARCImportForm& form, const std::string& path, TModalResult another = mrNo)
    {
        form.FileNameEdit->SetText(path);
        // The answer has to be queued before the click, because the import and its closing
        // question run inside Click.
        Responder().ExpectMessage(another, TMsgDlgType::mtConfirmation, form.Text("AnotherFileMessageString"));
        form.ImportButton->Click();
        Responder().VerifyAndClear();
    }
    static std::string Counters(const TEDIMARCImportForm& form)
    {
        return form.Counters.TotalLabel->GetCaption() + " " + form.Counters.FailedLabel->GetCaption() + " " +
               form.Counters.ErrorsLabel->GetCaption() + " " + form.Counters.SuccessLabel->GetCaption();
    }
    std::vector<server::TImportedOrder> Orders() { return server::ImportedOrders(server_->Catalogue()); }

    std::string folder_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::shared_ptr<TRecordingEditors> editors_ = std::make_shared<TRecordingEditors>();
    // Declared after server_ and therefore destroyed before it, so the server still exists while
    // the handler is torn down.
    TConnectionHandler handler_;
    // Owned by the application and held here as a plain pointer. Closing the window does not free
    // it, which is why the first test can still ask for its visibility after No.
    TEDIMARCImportForm* form_ = nullptr;
};

TEST_F(EDIMARCImportTest, RequestsWithoutAVendorAndOrdersOfTheEmptyEntry)
{
    TEDIMARCImportForm& form = Open();
    EXPECT_EQ(form.GetCaption().rfind("Import MARC Orders/Requests", 0), 0u);
    EXPECT_EQ(form.GetActiveControl(), form.FileNameEdit);
    // The empty entry, then the institution's active vendors in the list's order.
    const std::vector<std::string> vendors = form.VendorComboBox->GetItems().ToVector();
    ASSERT_GE(vendors.size(), 2u);
    EXPECT_EQ(vendors[0], "");
    EXPECT_NE(std::find(vendors.begin(), vendors.end(), "Demo Books Ltd"), vendors.end());
    EXPECT_EQ(std::find(vendors.begin(), vendors.end(), "Old Town Binders"), vendors.end());
    EXPECT_TRUE(form.MaskCheckBox->GetEnabled());

    Choose(*form.CharacterSetComboBox, "MARC-8");
    form.MARCRequestsRadio->SetChecked(true);
    form.MARCRequestsRadio->Click();
    EXPECT_EQ(form.VendorComboBox->GetItemIndex(), -1);
    // Yes to another file: the window stays with its counters at zero.
    Run(form, File("three.mrc", OrderedTitle("Qqreqone") + OrderedTitle("Qqreqtwo") + OrderedTitle("Qqreqthree")),
        mrYes);
    EXPECT_TRUE(form.GetVisible());
    EXPECT_EQ(Counters(form), "0 0 0 0");
    EXPECT_TRUE(form.ImportButton->GetEnabled());
    std::vector<server::TImportedOrder> orders = Orders();
    ASSERT_EQ(orders.size(), 3u);
    for (const server::TImportedOrder& order : orders) {
        EXPECT_EQ(order.Vendor, -1);
        EXPECT_EQ(order.Workflow, 2);
        EXPECT_FALSE(order.Masked);
        EXPECT_EQ(order.Destination, 1);
    }

    // The empty first entry sends 0; Demo Books its own number.
    form.MARCOrdersRadio->SetChecked(true);
    form.MARCOrdersRadio->Click();
    form.VendorComboBox->SetItemIndex(0);
    Run(form, File("one.mrc", OrderedTitle("Qqorderone")), mrYes);
    Choose(*form.VendorComboBox, "Demo Books Ltd");
    form.MaskCheckBox->SetChecked(true);
    Run(form, File("two.mrc", OrderedTitle("Qqordertwo")));
    orders = Orders();
    // Orders add up on the server over the runs of a test: the three requests are 0 to 2, the
    // order with the empty vendor is 3 and the Demo Books order 4.
    ASSERT_EQ(orders.size(), 5u);
    EXPECT_EQ(orders[3].Vendor, 0);
    EXPECT_EQ(orders[3].Workflow, 1);
    EXPECT_EQ(orders[4].Vendor, 101);
    EXPECT_TRUE(orders[4].Masked);
    // No: the window closes.
    EXPECT_FALSE(form.GetVisible());
}

TEST_F(EDIMARCImportTest, AUserWhoMayNotMaskSendsUnmasked)
{
    TEDIMARCImportForm& form = Open("bob", "builder");
    EXPECT_FALSE(form.MaskCheckBox->GetEnabled());
    // Checking the disabled box from code makes the test strict: a window that sent the state of
    // the box would save a masked record and fail below.
    form.MaskCheckBox->SetChecked(true);
    Choose(*form.CharacterSetComboBox, "MARC-8");
    Run(form, File("bob.mrc", OrderedTitle("Qqbobsorder")));
    const std::vector<server::TImportedOrder> orders = Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_FALSE(orders[0].Masked);
    EXPECT_EQ(orders[0].User, "bob");
}

TEST_F(EDIMARCImportTest, RecordsOpenedInTheEditorAreConvertedToo)
{
    TEDIMARCImportForm& form = Open();
    Choose(*form.CharacterSetComboBox, "MARC-8");
    form.OpenRecordRadio->SetChecked(true);
    form.OpenRecordRadio->Click();
    EXPECT_FALSE(form.MaskCheckBox->GetEnabled());
    // MARC-8 writes the acute accent (0xE2) before its letter.
    Run(form, File("marc8.mrc", OrderedTitle("Caf\xE2" "e society")));
    ASSERT_EQ(editors_->Opened.size(), 1u);
    EXPECT_EQ(editors_->Opened[0].Connection, nullptr);
    const TMARCTag* title = editors_->Opened[0].Record->FindTag(245, 0);
    ASSERT_NE(title, nullptr);
    // UTF-8 puts the combining acute (U+0301, CC 81) after its letter, so E2 65 in the file comes
    // out as 65 CC 81: the mark is both recoded and moved behind the e.
    EXPECT_EQ(title->GetSubfield('a', 0), "Cafe\xCC\x81 society");
    // Opened, not saved: nothing reached the server and none counted imported.
    EXPECT_TRUE(Orders().empty());
}

TEST_F(EDIMARCImportTest, WhatIsMissingIsSaidFirst)
{
    TEDIMARCImportForm& form = Open();
    // Each case supplies one thing more than the one before: no name, a name without a file, a
    // file with no character set chosen. The message expected is the one for the first thing still
    // missing.
    const struct {
        std::string File;
        const char* Message;
    } cases[] = {
        {"", "EnterAFileMessageString"},
        {folder_ + "/none.mrc", "FileDoesNotExistMessageString"},
        {File("any.mrc", OrderedTitle("Qqany")), "SelectCharacterSet"},
    };
    for (const auto& c : cases) {
        form.FileNameEdit->SetText(c.File);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, form.Text(c.Message));
        form.ImportButton->Click();
        Responder().VerifyAndClear();
        EXPECT_TRUE(form.ImportButton->GetEnabled());
    }
    EXPECT_TRUE(Orders().empty());
}

}  // namespace
}  // namespace halvex::import_test
