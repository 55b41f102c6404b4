// The binder's invoice document from the shipped template, with the names
// of the stand-in server's binders, statuses and binding tables: the line
// table under the template's captions, the header bookmarks, and the
// print through a stand-in soffice.
#include "client/acqz/binding/binding_invoice_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_list_output_test_support.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Row = std::vector<std::string>;

// Each test gets its own server and a session signed in to it, which is also made the current
// connection for code that asks for one.
class BindingInvoiceOutputLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        InstallBindingServices();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
        // The lambda reads session_ through this at each call, so it may be installed only while
        // the session exists.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the provider goes before the session it dereferences, and the
        // session before the server it is connected to.
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The server's proposal for the bound list, cut to three lines, one of
    // whose titles holds the table's separator.
    TPartialPtr<TQelBindingInvoiceRecord> ThreeLines()
    {
        TQelBindingInvoiceSearchManager search(&session_->Connection());
        search.SearchNewInvoice("OT-2026-60", 4, "BL-2026-0005");
        TPartialPtr<TQelBindingInvoiceRecord> invoice = search.GetRecord();
        if (!invoice) return nullptr;
        // The deleted last line is what brings the proposal down to the three lines the tests
        // count on.
        invoice->DeleteLine(invoice->GetLines().back());
        // Element 17 is where the line's title is read from. The bar would split the cell if rows
        // were joined with separators, and the angle brackets would damage the XML if they were
        // written unescaped.
        acq_grs1::WriteText(invoice->GetLines()[1]->GetElement(), 17, "Maps | Charts <1900>");
        for (const auto& line : invoice->GetLines()) line->RecomputeTotal();
        invoice->SetStatus(1);
        return invoice;
    }
    // Goes through SetRecord and BuildDocument, so nothing is saved or printed. The manager ends
    // with this call, while the document belongs to the caller.
    std::unique_ptr<TOdfTextDocument> Build(IQelBindingInvoiceRecord& invoice, const std::string& folder)
    {
        TQelBindingInvoiceOutputManager manager(&session_->Connection());
        manager.TemplateFolder = folder;
        manager.SetRecord(&invoice);
        return manager.BuildDocument();
    }
    static std::string Shipped() { return std::string(HALVEX_SOURCE_DIR) + "/data"; }

    testing_support::TTemporaryUserFolders folders_{"binding-invoice-output"};
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(BindingInvoiceOutputLoopbackTest, ThreeLinesFillTheTableUnderTheTemplatesCaptions)
{
    TPartialPtr<TQelBindingInvoiceRecord> invoice = ThreeLines();
    ASSERT_NE(invoice, nullptr);
    // An active binder's name (Old Town Binders is no longer one).
    invoice->SetBinderId(120);
    const std::unique_ptr<TOdfTextDocument> document = Build(*invoice, Shipped());
    ASSERT_NE(document, nullptr);
    const std::string xml = document->ContentXml();
    EXPECT_EQ(binding_test::RangeBookmarkText(xml, "Invoice_Id"), "OT-2026-60");
    EXPECT_EQ(binding_test::RangeBookmarkText(xml, "Binder_Name"), "Riverside Bindery");
    EXPECT_EQ(binding_test::RangeBookmarkText(xml, "Binding_List"), "BL-2026-0005");
    EXPECT_EQ(binding_test::RangeBookmarkText(xml, "Currency"), "EUR");
    EXPECT_EQ(binding_test::RangeBookmarkText(xml, "Status"), "Open");
    const std::vector<binding_test::TDocumentTable> tables = binding_test::DocumentTables(xml);
    ASSERT_EQ(tables.size(), 1u);
    // One caption row and three invoice lines make four rows.
    ASSERT_EQ(tables[0].size(), 4u);
    for (const Row& row : tables[0]) EXPECT_EQ(row.size(), 12u);
    EXPECT_EQ(tables[0][0], (Row{"Line", "Order - Line No.", "Title", "Participant", "Copy", "Binding", "Country",
                                 "Size", "Binding Fee", "Attribute Fee", "Correction Fee", "Line Total"}));
    EXPECT_EQ(tables[0][1][0], "1");
    EXPECT_EQ(tables[0][3][0], "3");
    // Row 0 holds the captions, so row 2 is the second invoice line, the one whose title
    // ThreeLines changed.
    EXPECT_EQ(tables[0][2][2], "Maps | Charts <1900>");
}

TEST_F(BindingInvoiceOutputLoopbackTest, WhatTheTemplateAndTheRecordLack)
{
    TPartialPtr<TQelBindingInvoiceRecord> invoice = ThreeLines();
    ASSERT_NE(invoice, nullptr);
    // Old Town Binders, no longer among the binder vendors.
    ASSERT_EQ(invoice->GetBinderId(), 4);
    const std::unique_ptr<TOdfTextDocument> document = Build(*invoice, Shipped());
    ASSERT_NE(document, nullptr);
    // No vendor matches the id, so the bookmark is left alone and the template's own wording shows
    // through.
    EXPECT_EQ(binding_test::RangeBookmarkText(document->ContentXml(), "Binder_Name"), "(binder not on file)");

    // The expectation is set before Build because the message box is answered while BuildDocument
    // is still running.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "Sorry, the binding invoice cannot be printed because the template file is missing.");
    // The test's own root folder holds no template, so the lookup there fails before the record is
    // touched.
    EXPECT_EQ(Build(*invoice, folders_.Root()), nullptr);
    // Nothing may be left pending: a null result alone would not show that the user had been told.
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(BindingInvoiceOutputLoopbackTest, PrintingHandsTheDocumentToTheOfficeSuite)
{
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Office();
    const std::string pdf = folders_.Root() + "/invoice.pdf";
    // The main printer is set to a file path, so the printed output can be read back from there.
    TRegistryPrinterConfiguration().SetMainPrinter(pdf);
    TPartialPtr<TQelBindingInvoiceRecord> invoice = ThreeLines();
    ASSERT_NE(invoice, nullptr);
    TQelBindingInvoiceOutputManager manager(&session_->Connection());
    manager.TemplateFolder = Shipped();
    manager.Print(*invoice);
    // Print returns nothing, so the absence of messages is the sign that no step reported a
    // failure.
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_EQ(wordproc_testing::Slurp(pdf), "PDF of binding-invoice");
    const std::vector<std::string> args = wordproc_testing::Lines(wordproc_testing::Slurp(fakes.Log() + "/soffice.args"));
    ASSERT_FALSE(args.empty());
    EXPECT_NE(args.back().find("binding-invoice.odt"), std::string::npos);
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes.Log() + "/converted.odt")) << printed.Error();
    // at(0) throws if the document has no table, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(binding_test::DocumentTables(printed.ContentXml()).at(0).size(), 4u);
}

}  // namespace
}  // namespace halvex
